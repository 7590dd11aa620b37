// Feeds arbitrary bytes to the program's version values (Zendravolist.conf, read as an INI
// file) and its start counter (StartupNo.afi): the values read at start are written at exit
// and read back the same; the counter reads from any bytes.
#include "app/foundation/startupvalues.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)startupCountOf(bytes);

    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    // A new name for every input: QSettings keeps a file it has read by its name and reads it
    // again only when its size or time stamp changed, which two inputs written within one tick
    // of the clock may not do, so what was read would follow the machine's speed.
    static int input = 0;
    const QString path = dir.path() + QStringLiteral("/Zendravolist-%1.conf").arg(++input);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    // A fixed first date: the clock's would steer the fuzzer's compared values, and with them
    // the inputs it explores, differently in every run.
    const QDateTime firstStart(QDate(2024, 1, 2), QTime(3, 4, 5));
    StartupValues first;
    {
        QSettings registry(path, QSettings::IniFormat);
        first.readAtStart(registry, firstStart);
        first.writeAtExit(registry);
    }
    StartupValues second;
    {
        QSettings registry(path, QSettings::IniFormat);
        second.readAtStart(registry, firstStart);
    }
    // What was read reads back from the first save; the dates to the second (the text form's
    // precision).
    const auto same = [](double a, double b) { return std::fabs(a - b) <= 1.0 / 86400.0 + 1e-9; };
    if (!same(first.FirstDate, second.FirstDate) || !same(first.NetVerifiedDate, second.NetVerifiedDate) ||
        !same(first.NewVersionAnnounceDate, second.NewVersionAnnounceDate) || first.NowVersion != second.NowVersion)
        __builtin_trap();
    QFile::remove(path);
    return 0;
}
