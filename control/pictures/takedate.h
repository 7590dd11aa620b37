#pragma once
// The shooting date of a picture file: the Exif DateTimeOriginal of a JPEG whose first
// segment is APP1 "Exif", or one APP0 directly followed by it.

#include "control/base/orviexport.h"
#include <QByteArrayView>
#include <QString>

namespace orvi {

// True with TakeDate set (a date value) when a shooting date was read; false, TakeDate
// untouched, for a file that is missing, unreadable, not such a JPEG, or whose date text is
// not a valid "YYYY:MM:DD HH:MM:SS".
ORVI_EXPORT bool ReadTakeDate(const QString& FilePath, double& TakeDate);
// The same of a file's bytes already read (its start is enough).
bool ReadTakeDateData(QByteArrayView bytes, double& TakeDate);

} // namespace orvi
