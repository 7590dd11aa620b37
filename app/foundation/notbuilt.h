#pragma once
// The box that tells the user a command is not part of this version yet, titled and
// worded with the command's own name. Every enabled item or button whose work is still
// to come shows it, so that none of them is silent. UI thread.

#include <QString>

namespace zv {

// The text of the box: "<name>は、このバージョンにはまだ組み込まれていません。".
QString notBuiltText(const QString& name);
// Shows the box (OK only, titled with the name).
void showNotBuilt(const QString& name);

} // namespace zv
