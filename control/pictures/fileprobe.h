#pragma once
// Existence tests of the picture operations. Names in one folder are matched ignoring
// letter case (the derived names spell an extension sometimes as the file does and sometimes
// as the extension list does); a name holding a wildcard character is matched exactly, so a
// picture called "a?.jpg" never stands for "ab.jpg".

#include "control/base/orviexport.h"
#include <QString>

namespace orvi {

// The path of the entry as it is spelled on disk, found through SafeDir with the mask;
// empty when there is none.
ORVI_EXPORT QString FindExisting(const QString& path, int mask);

// FindExisting, and for a found read-only or hidden entry its attributes cleared, then
// deleted. True when nothing of that name is left.
ORVI_EXPORT bool DeleteIfExists(const QString& path, int mask, QString* why = nullptr);

} // namespace orvi
