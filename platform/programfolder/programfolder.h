#pragma once
// programFolder: where the program's own files lie (help pages, bitmaps, templates, the
// movie thumbnail backgrounds). An installed program finds them in share/zendravolist
// beside its bin folder; a program run from the build tree finds the source tree's data/.
// Any thread.

#include <QString>

namespace zv {

// The folder of the program's own files, without a trailing "/".
QString programFolder();

// The same rule for a given program folder (the folder the executable lies in).
QString programFolderFor(const QString& applicationDir);

} // namespace zv
