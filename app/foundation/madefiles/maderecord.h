#pragma once
// What a maker made, proved by a record rather than by the look of the names. A maker (the
// HTML page maker, the exhibition site and its test page, the disk backup) records what it
// wrote under a folder: each file with its size, modification time and inode, and each folder,
// in a small record file. The record is begun before the first file and each file is added
// as it is written, so a make that is killed leaves its partial output proved its own; the
// whole record is written anew through a temporary and a rename when the make ends. Before
// the maker writes there again it compares what is there with the record: only what the
// record names, a file still as recorded, may go; anything else (a file of the user's, one
// changed since, a link, a read-only file, a folder it cannot look into) stops the maker,
// naming it. A folder without a record (made by an older version or another program) goes
// only after a question that names it and says how much goes, and then to the desktop trash.
// Deletion removes exactly the proved paths (files unlinked, folders removed once empty), so
// what came meanwhile stays and is named. Widget-free; questions go through the prompt service.

#include "platform/fs/fsresult.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace zv {

class AsideDeletion;
namespace madefile {
struct Stamp;
}

// Where a maker writes and keeps its record.
struct MadeScope
{
    QString folder;     // the recorded paths are relative to it
    QString recordPath; // the record file (itself never recorded)
    // The entries of the folder the maker writes; empty: every entry of the folder.
    QStringList names;
    // Entries whose names begin with a dot are left alone (a mount point's trash, say).
    bool visibleOnly = false;
    // A bin of the program's own, its record written before anything moved in: a file moved
    // by itself there is known without the change time its move gave it.
    bool aside = false;
};

// A folder a maker writes whole (a site's root, a test site), its record inside as ".zvmade".
MadeScope WholeFolderScope(const QString& folder);

// The name of a record inside the folder it proves.
inline constexpr char kMadeRecordName[] = ".zvmade";

struct MadeCheck
{
    enum State {
        // Nothing anybody could lose stands there (the maker's entries are missing, or they are
        // empty folders the owner can list): the maker deletes them without asking.
        DeleteWithoutAsking,
        Made,      // everything there is named by the record as it is now: it may go
        Foreign,   // something there is the user's: the maker refuses, naming it
        Unrecorded // no record (or one too old to prove): the maker asks before it trashes
    };
    State state = DeleteWithoutAsking;
    QStringList present; // the entries of the scope that are there
    QString foreign;     // Foreign: the first file or folder the maker may not delete
    QString why;         // Foreign: why not, in the user's words
    // Foreign: every entry the maker may not delete, each with why (a folder refused is not
    // looked into), so that one answer names them all; the first is `foreign`.
    struct Refusal
    {
        QString path;
        QString why;
    };
    QList<Refusal> refused;
    // What would go, counted through the folders (a link as a file); a folder that cannot be
    // listed or an entry that cannot be looked at is named apart, as what cannot be looked
    // into (its content uncounted), never taken for empty.
    int files = 0;
    int folders = 0;
    QStringList unseen;
    // Made and DeleteWithoutAsking: exactly what may go, the files and the folders (a folder
    // before what it holds).
    QStringList provedFiles;
    QStringList provedFolders;
};

MadeCheck CheckMadeFiles(const MadeScope& scope);

// The paths a maker wrote while it made its files: each file and each folder it made (not
// one it found there). Jobs on several threads may note into one.
class MadeNotes
{
public:
    MadeNotes() = default;
    ~MadeNotes();
    MadeNotes(const MadeNotes& other);
    MadeNotes& operator=(const MadeNotes& other);

    // Notes the path; once the make began (BeginMadeFiles), a path inside its scope is added
    // to the record at once with how it stands now.
    void note(const QString& path);
    // Once the make began, records before a write that the maker is about to write the path
    // (a file or a folder), and then, as the file's temporary is about to take its name, that
    // temporary's identity: a make killed before it noted the path leaves that file, or a
    // folder standing there, proved its own; never what came into the folder since.
    void expect(const QString& path);
    void add(const MadeNotes& other);
    QSet<QString> paths() const;

    // Told by the writes of whole files before a temporary takes its target's name, and once it
    // took it.
    static void witnessRename(const QString& temporary, const QString& target);
    static void witnessPlaced(const QString& target);

private:
    friend QString BeginMadeFiles(const MadeScope& scope, MadeNotes& notes);
    void begin(const MadeScope& scope);
    void aboutToPlace(const QString& temporary, const QString& target);
    void placed(const QString& target);
    bool expectedLocked(const QString& path) const;
    void appendToRecord(const QString& path, const madefile::Stamp& stamp);

    mutable std::mutex m_lock;
    QSet<QString> m_paths;
    QSet<QString> m_expected;
    QHash<QString, quint64> m_placing;  // the inode of the temporary about to take each path's name
    std::unique_ptr<MadeScope> m_scope; // the make's scope once it began
};

// Begins a make into the scope after its check let it (what was there taken aside, deleted or
// trashed, or DeleteWithoutAsking): what an interrupted make left beside the entries is
// cleaned by its own record, empty folders still standing at the maker's places go (a maker
// never writes into a folder it did not make), and from now on every noted path is recorded
// as it is noted. What failed and why, or empty.
QString BeginMadeFiles(const MadeScope& scope, MadeNotes& notes);

// Removes what an interrupted make left where the scope's record proves the place the maker's:
// the temporaries of the exact shape the program draws in each folder the record names (and
// beside the entries), and the folders it moved its old files aside into, by their own record.
// Nothing where there is no record. Returns how many entries went.
int RemoveMadeLeftovers(const MadeScope& scope);

// Records what the notes name inside the scope (each file with its size now, each folder),
// with what the record before still proves (a maker that adds to its files keeps them its
// own), replacing the record. Whatever else stands there is never recorded, so a file the
// user put there while the maker wrote stops the maker's next deletion instead of going
// with it. What failed and why, or empty.
QString RecordMadeFiles(const MadeScope& scope, const MadeNotes& notes);

// Deletes what the check proved the maker's and then the record that proved it: it checks
// again first (a question may have stood open since the check), then unlinks exactly the
// proved files and removes the proved folders once empty, links never followed; a file that
// came meanwhile stays, named as the failure. Every path is tried; when one cannot go the
// record stays, still proving the rest the maker's. Deletes nothing unless the check found
// the maker's files (Made) or nothing anybody could lose (DeleteWithoutAsking). A refusal
// carries the record's reason. The first failure, its path in *failedPath, or success.
FsResult DeleteMadeFiles(const MadeScope& scope, const MadeCheck& check, QString* failedPath = nullptr);
// The same, moved aside at once into a fresh folder beside them whose own record, written
// before anything is moved, names what went in (so a killed run leaves it proved), and
// deleted on threads while the maker writes anew; aside.finish() tells how the deletion went.
// Stops at the first entry that cannot be moved.
FsResult TakeMadeFilesAside(const MadeScope& scope, const MadeCheck& check, AsideDeletion& aside,
                            QString* failedPath = nullptr);

// Deletes exactly the files (unlinked; one gone already is no failure) and then the folders
// (removed once empty, the deepest first), never following a link nor changing a permission.
// A folder that still holds something stays and its first entry is named as the failure; one
// that holds nothing but the record (a path, or empty for none) loses it last, once everything
// else went. The first failure, its path in *failedPath, or success.
FsResult DeleteProvedPaths(const QStringList& files, const QStringList& folders, const QString& record,
                           QString* failedPath = nullptr);

// The refusal for a Foreign check: the entry, why it cannot go, and what to do.
QString MadeRefusalText(const MadeCheck& check);

// The one question for everything a Foreign check refused (a user's chmod -R or chown -R of an
// output changes every entry it made): the entries grouped by why (the first few of each named,
// the rest counted), and whether to move them to the desktop trash, where the user can take
// them back, and go on.
QString RefusedQuestionText(const MadeCheck& check);
// Asks it under the title (OK and Cancel, Cancel the default; prompt service) and on OK moves
// the refused entries to the desktop trash (beside the window). True when they all went: the
// caller checks again. False when the user declined (failure empty), a move failed (failure
// names it and why; what went before stays in the trash) or nothing may be offered (the scope's
// own folder cannot be looked into: failure is the refusal).
bool AskToTrashRefused(const MadeCheck& check, const QString& title, QString* failure);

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
