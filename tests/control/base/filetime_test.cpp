#include "control/base/filetime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace orvi {
namespace {

// A folder listing converts each file's time from its milliseconds with one conversion to
// local time; it must give the date value that the time read on its own gives, in a zone
// with summer time too (its changes, and times before 1970, included).
TEST(FileTime, TimeOfAListingIsTheTimeOfTheFileOnItsOwn)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "JST-9", "NST3:30NDT,M3.2.0,M11.1.0"}) {
        qputenv("TZ", zone);
        ::tzset();
        const qint64 summerStart = QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 summerEnd = QDateTime(QDate(2024, 10, 27), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
        for (const qint64 ms : {qint64(0), qint64(999), qint64(-1), qint64(-1000), qint64(-1001), qint64(-86400500),
                                qint64(1700000000123), summerStart - 1, summerStart, summerStart + 1500, summerEnd - 1,
                                summerEnd, summerEnd + 3600999, qint64(4102444800000)}) {
            EXPECT_EQ(FileTime::dateValueOfMSecs(ms), FileTime::dateValue(QDateTime::fromMSecsSinceEpoch(ms)))
                << zone << " " << ms;
        }
    }
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
    ::tzset();
}

// A file's time read on its own (on the job threads of an open) is its time as Qt gives it,
// the fraction of a second cut off, before 1970 too; a file that is not there has none.
TEST(FileTime, AFilesTimeIsItsLocalTimeInWholeSeconds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const qint64 ms : {qint64(1700000000999), qint64(-86400500), qint64(1711846800000)}) {
        const qint64 seconds = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
        const struct timespec times[2] = {{seconds, 0}, {seconds, long((ms - seconds * 1000) * 1000000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        const std::optional<double> date = FileTime::modifiedDate(path);
        ASSERT_TRUE(date.has_value()) << ms;
        EXPECT_EQ(*date, FileTime::dateValue(QFileInfo(path).lastModified())) << ms;
    }
    EXPECT_FALSE(FileTime::modifiedDate(dir.filePath(QStringLiteral("missing.jpg"))).has_value());
}

} // namespace
} // namespace orvi
