#pragma once
// The rules of the delete into the internal trash: the texts of its boxes, the trash
// entries that clash with the pictures to delete, the trash numbers the new entries take
// and the trash's capacity. Widget-free.

#include "app/foundation/trashinfofile.h"

#include <QList>
#include <QString>

namespace zv {

QString trashDeleteTitle();
QString trashDeleteExplanation();
// The confirmation for the listed pictures (0-based, ascending): the first 20 numbers,
// then ", ---" when there are more, and the count.
QString trashDeleteConfirmation(const QList<int>& picNos);
// The question before an entry of the trash is deleted for good to make room for a picture
// of the same name from the same album.
QString trashSameNameQuestion(const orvi::PictureInfo& inTrash, const orvi::PictureInfo& toTrash);
QString trashDeleteRefused();
QString trashFullMessage();
QString trashDeleteError();

// The trash entries (positions 0..trashN-1) that a picture of `fileName` from
// `albumFolder` clashes with: same file name ignoring case, same album folder.
QList<int> trashClashes(const TrashEntries& entries, int trashN, const QString& fileName, const QString& albumFolder);

// True when count more entries fit beside trashN (at most 1000 entries in all).
bool trashHasRoom(int trashN, int count);

// The lowest `count` numbers 0..999 that no entry 0..trashN-1 uses, ascending; fewer when
// the trash has no more.
QList<int> freeTrashNumbers(const TrashNumbers& numbers, int trashN, int count);

// Takes the entries at the given positions out of the table: the others close up in their
// order (numbers with their records), the freed slots at the end get the free number and
// an empty record. Returns the new count.
int removeTrashEntries(TrashNumbers& numbers, TrashEntries& entries, int trashN, const QList<int>& positions);

} // namespace zv
