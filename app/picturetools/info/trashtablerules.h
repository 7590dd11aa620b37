#pragma once
// The rules of the picture table's trash commands, free of widgets: which entries a
// restore or delete acts on, and the texts of their questions and messages.

#include <QList>
#include <QString>

namespace zv {

class TrashTableRules
{
public:
    // The chosen entries, ascending, each once: every marked entry (-1 in marks) and, when
    // the grid's current column is the selection column (1), the entries of the rows a drag
    // went over. A drag covers the rows from where it began (row) to where it ended
    // (rowSel), both ends included; a single row adds nothing beyond its own mark.
    static QList<int> chosenEntries(const QList<int>& marks, int trashN, int col, int row, int rowSel);

    static QString restoreTitle();
    static QString nothingToRestore();
    // The question before a restore: the 1-based numbers as ranges, cut after 80 characters.
    static QString restoreQuestion(const QList<int>& chosen);

    static QString deleteTitle();
    static QString nothingToDelete();
    // The question before a deletion for good: the 1-based numbers, 20 to a line.
    static QString deleteQuestion(const QList<int>& chosen);
    // Said when some entries could not be deleted, or the trash could not be saved.
    static QString deleteFailure(const QStringList& keptNames, bool saved);

    static QString emptyTitle();
    static QString emptyQuestion();
    static QString emptyFailure();
};

} // namespace zv
