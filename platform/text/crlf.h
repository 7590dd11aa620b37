#pragma once
// The line end of the program's texts: the CP932 files it reads and writes and the messages
// it shows keep the carriage return and line feed they were always written with.

#include <QString>

namespace zv {

inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace zv
