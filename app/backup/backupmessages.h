#pragma once
// The longer texts of the disk backup dialog: its help, the explanation of folders whose
// information and files disagree, the notice of folders left out of a table, and the
// notes after a copy. Stateless; lines are joined by CR LF.

#include "app/backup/backupplan.h"

#include <QString>
#include <QStringList>

namespace zv {

QString buildHelpText();
// The folders whose information and files disagree (at most five; five end with " ･･･").
QString mismatchText(const QList<BackupAlbum>& mismatches);
// Folders the table could not take: more than 300 pictures without information, or unreadable.
QString leftOutText(const QStringList& folders);
// Albums numbered on their disk ("source → disk/name(2)") and disk folders larger than a
// disk; empty when there is neither.
// The refusal of a disk folder name that begins with a dot (the フォルダ名 field).
QString dotFolderNameText();
QString copyNotesText(const QStringList& renamedAlbums, const QStringList& oversizedDisks);

} // namespace zv
