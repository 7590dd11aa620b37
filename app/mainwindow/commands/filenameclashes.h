#pragma once
// CheckFileNameClashes: makes the names of files about to be copied into an album folder
// unique against the album's pictures, the folder's other files (hidden files included)
// and each other, by putting "[n]" before the extension, and asks the user to agree to the
// new names. Used when pictures are dropped or pasted into the open album and when a
// resized copy of an album is made. UI thread (asks through the prompt service).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zv {

// names holds the existing names of the album first, then count proposed names; the
// proposed names that clash are replaced in place. Returns the number of replaced names
// when the user agreed (0 when nothing clashed), -1 when the user cancelled, the folder
// could not be listed, or a clashing name found no free "[n]" (then nothing may be copied).
int CheckFileNameClashes(const QString& folder, int existing, QStringList& names, int count);

// The question shown for the renamings (old name, new name), in order.
QString fileNameClashMessage(const QList<QPair<QString, QString>>& renamings);

} // namespace zv
