#include "control/pictures/takedate.h"

#include "platform/exif/shootingdate.h"
#include "platform/fs/regularfile.h"
#include "platform/text/datevalue.h"

#include <QFile>

namespace orvi {

namespace {

// Start marker, at most one APP0 and one APP1 segment of at most 65535 bytes each plus their
// markers: nothing beyond this is ever looked at.
constexpr qint64 kMostBytesRead = 2 + 2 * (2 + 65535);

} // namespace

bool ReadTakeDate(const QString& FilePath, double& TakeDate)
{
    QFile file(FilePath);
    if (!zv::openRegularFile(file))
        return false;
    const QByteArray head = file.read(kMostBytesRead);
    file.close();
    return ReadTakeDateData(head, TakeDate);
}

bool ReadTakeDateData(QByteArrayView bytes, double& TakeDate)
{
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), kMostBytesRead));
    const auto date = zv::exif::parseShootingDate(zv::exif::shootingDateText(head));
    if (!date)
        return false;
    const double value = zv::dateValueFromDateTime(*date);
    if (value == 0)
        return false;
    TakeDate = value;
    return true;
}

} // namespace orvi
