#pragma once
// What a maker made, proved by a record rather than by the look of the names. A maker (the
// HTML page maker, the exhibition site and its test page, the disk backup) records what it
// wrote under a folder: each file with its size and each folder, in a small record file
// written through a temporary and a rename. Before it writes there again it compares what is
// there with the record: only what the record names, a file still of its recorded size, may
// go; anything else (a file of the user's, one changed since, a link, a read-only file) stops
// the maker, naming it. A folder without a record (made by an older version or another
// program) goes only after a question that names it and says how much goes, and then to the
// desktop trash. The program's own temporaries (".zvtmp-" names, removed by the clean-up of
// leftovers) count as the maker's. Widget-free; questions go through the prompt service.

#include "platform/fs/fsresult.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

namespace zv {

class AsideDeletion;

// Where a maker writes and keeps its record.
struct MadeScope
{
    QString folder;     // the recorded paths are relative to it
    QString recordPath; // the record file (itself never recorded)
    // The entries of the folder the maker writes; empty: every entry of the folder.
    QStringList names;
    // Entries whose names begin with a dot are left alone (a mount point's trash, say).
    bool visibleOnly = false;
};

// A folder a maker writes whole (a site's root, a test site), its record inside as ".zvmade".
MadeScope WholeFolderScope(const QString& folder);

struct MadeCheck
{
    enum State {
        Nothing,   // the maker's entries are not there (or empty folders only of the record)
        Made,      // everything there is named by the record with its size: it may go
        Foreign,   // something there is the user's: the maker refuses, naming it
        Unrecorded // no record: the maker asks before it moves what is there to the trash
    };
    State state = Nothing;
    QStringList present; // the entries of the scope that are there
    QString foreign;     // Foreign: the first file or folder the maker may not delete
    QString why;         // Foreign: why not, in the user's words
    int files = 0;       // what would go, counted through the folders (a link as a file)
    int folders = 0;
};

MadeCheck CheckMadeFiles(const MadeScope& scope);

// The paths a maker wrote while it made its files: each file and each folder it made (not
// one it found there). Jobs on several threads may note into one.
class MadeNotes
{
public:
    MadeNotes() = default;
    MadeNotes(const MadeNotes& other);
    MadeNotes& operator=(const MadeNotes& other);

    void note(const QString& path);
    void add(const MadeNotes& other);
    QSet<QString> paths() const;

private:
    mutable std::mutex m_lock;
    QSet<QString> m_paths;
};

// Records what the notes name inside the scope (each file with its size now, each folder),
// with what the record before still proves (a maker that adds to its files keeps them its
// own), replacing the record. Whatever else stands there is never recorded, so a file the
// user put there while the maker wrote stops the maker's next deletion instead of going
// with it. What failed and why, or empty.
QString RecordMadeFiles(const MadeScope& scope, const MadeNotes& notes);

// Deletes what the check proved the maker's (the entries it found there, links not followed)
// and then the record that proved it. Every entry is tried; when one cannot go the record
// stays, still proving the rest the maker's. Deletes nothing unless the check found the
// maker's files (Made) or nothing anybody could lose (Nothing), and checks again before it
// deletes, so nothing that came since the check goes. The first failure, its path in
// *failedPath, or success.
FsResult DeleteMadeFiles(const MadeScope& scope, const MadeCheck& check, QString* failedPath = nullptr);
// The same, moved aside at once (the record with them) and deleted on threads while the
// maker writes anew; aside.finish() tells how the deletion went. Stops at the first entry
// that cannot be moved.
FsResult TakeMadeFilesAside(const MadeScope& scope, const MadeCheck& check, AsideDeletion& aside,
                            QString* failedPath = nullptr);

// The refusal for a Foreign check: the entry, why it cannot go, and what to do.
QString MadeRefusalText(const MadeCheck& check);

// The question before an unrecorded folder goes to the trash: it names `named` (the folder or
// the entries) and how many files and folders go.
QString UnrecordedQuestionText(const MadeCheck& check, const QStringList& named);

// Moves every present entry of the check to the desktop trash. What failed and why, or empty.
QString TrashUnrecorded(const MadeCheck& check);
// Asks the question under the title (OK and Cancel, Cancel the default; prompt service) and
// on OK moves what is there to the trash. False when the user declined (failure empty) or a
// move failed (failure names it and why).
bool AskToTrashUnrecorded(const MadeCheck& check, const QStringList& named, const QString& title, QString* failure);

} // namespace zv
