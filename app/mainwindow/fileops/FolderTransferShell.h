#pragma once
// FolderTransferShell: the one step of the folder transfer that changes the disk, in
// place of the shell's interactive file operation: a folder tree goes to the desktop's
// trash (after the question the shell asked), or is moved or copied to a new path, or
// merged into a same-named folder that is there already (after one question about the
// files it would replace).
//
// Nothing of the user's files is lost on a failure: a move or copy to a new path is the
// platform's (a rename, or a verified copy under a temporary name before any source is
// removed; a copy takes its name only when complete); a merge checks
// every destination path before the first file moves, keeps a replaced file under a
// backup name until the merge is complete, and on a failure takes back every step it
// made. What is left half done is reported as Partial, for the folder repair. A merge that
// moves writes the journal it was given, with its file steps, before the first file
// moves, so that a kill is completed at the next start; a move given a journal (one to
// another file system) goes the same way, file by file into a folder made for it.
// Virtual so that tests can stand in a failing step. UI thread only.

#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

namespace zv {

class FolderTransferShell
{
public:
    enum class Outcome {
        Done,
        // Nothing changed: the user said no, or the step failed and was taken back whole
        // (text says why, for the message box; empty when the user said no).
        NothingDone,
        // Part of the tree went, part did not: the caller repairs it folder by folder.
        Partial,
        // A journaled move stopped where a drive it acts on went away: nothing is taken back,
        // its journal waits for the drive (the user was told), and the caller leaves it alone.
        Waiting
    };
    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString text;
    };

    virtual ~FolderTransferShell() = default;

    // The folder into the desktop's trash, after the question; where the trash cannot
    // take it (a medium without one), after a second question, deleted for good.
    virtual Result deleteFolder(const QString& folder);
    // source becomes newFolder (merge false: newFolder does not exist), or its content
    // joins the existing newFolder (merge true).
    virtual Result moveFolder(const QString& source, const QString& newFolder, bool merge);
    virtual Result copyFolder(const QString& source, const QString& newFolder, bool merge);

    // The texts of the questions (the shell's own on Windows).
    static QString trashQuestion(const QString& folder);
    static QString deleteForGoodQuestion(const QString& folder, const QString& reason);
    static QString replaceQuestion(int replaced, bool move);

    // The journal a merge or a move writes to dataFolder (its file steps added) before its
    // first file moves; it is removed here only when every step was taken back, else the
    // caller removes it once the information followed. A copy's journal (kind FolderCopy)
    // records the temporary folder the copy fills, and goes here with it. An empty
    // dataFolder: none.
    void setMergeJournal(const QString& dataFolder, const OperationJournal& journal);

protected:
    // One file of a merge: moved or copied to a target path that does not exist.
    virtual FsResult transferFile(const QString& source, const QString& target, bool move);

private:
    // makeTarget: the target is made for the move (after the journal) and goes again when
    // the move is taken back.
    Result merge(const QString& source, const QString& target, bool move, bool makeTarget = false);

    QString m_journalFolder;
    OperationJournal m_journal;
};

} // namespace zv
