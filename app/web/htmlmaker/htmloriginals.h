#pragma once
// The pictures whose files the HTML page maker's work album has not copied yet. Loading the
// chosen pictures copies only their thumbnails and records each picture's file by what
// survives the user's and the system's doings: its file system's name, inode, size,
// modification and change times. 作成 copies the page's own copy from that file after
// checking that it is still the one recorded, and the work album's copy is then made from
// the page's copy on a thread beside the window (HtmlWorkCopies). A picture the work album
// holds is taken from there, whatever the record says: the record's rewrite comes only after
// the copies are on the disk, so a kill between the two leaves a name the work album holds.

#include "app/web/htmlmaker/htmlrecords.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace zv {

class MadeNotes;

// A file as it stood when it was recorded.
struct FileStamp
{
    QString path;
    QString fileSystem; // fileSystemName(); empty where the mount table could not be read
    quint64 device = 0; // compared only where no file system name is known
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The regular file at path as it stands now (opened without blocking); nothing, with the
// system's reason in why (when given), when it cannot be opened or is no regular file.
std::optional<FileStamp> StampFile(const QString& path, QString* why = nullptr);
// Empty when the file at the recorded path is still the one recorded, else why not in the
// user's words (gone, changed since, unreadable).
QString StampMismatch(const FileStamp& recorded);

// The recorded originals by work name.
using PendingOriginals = QHash<QString, FileStamp>;
// The record beside the work files (WorkSFolder); a reset of the work area deletes it with them.
QString PendingOriginalsPath(const HtmlMakerPaths& paths);
// Missing, damaged or larger than any the maker writes: empty.
PendingOriginals LoadPendingOriginals(const HtmlMakerPaths& paths);
// Keeps the names in names only (the entries listed); an empty record is removed. False with
// the reason in why.
bool SavePendingOriginals(const HtmlMakerPaths& paths, PendingOriginals pending, const QStringList& names,
                          QString* why = nullptr);

// The original the entry's picture is taken from at 作成: the recorded file when the work album
// lacks the picture and the record names it; nothing when the work album's own file serves.
std::optional<FileStamp> PendingOriginalOf(const PendingOriginals& pending, const HtmlMakerPaths& paths,
                                           const QString& workName);

// Copies the recorded original into target (replacing a file there) through a temporary, not
// flushed: the original is checked against the record before and after its bytes are read, so
// that the copy is of the picture the user chose. made is told of target. The copy as written
// goes into *copied. Empty, or why not.
QString CopyRecordedFile(const FileStamp& recorded, const QString& target, MadeNotes& made, FileStamp* copied);

// The work album's copy of a picture, made from the page's copy.
struct WorkAlbumCopy
{
    QString workName;
    FileStamp pageCopy; // the page's copy as 作成 wrote it; a copy changed since is passed over
};

// The work album's copies made after 作成, one after another on a thread of their own while the
// window answers: each flushed, then the folder, then the record rewritten without the copied
// names. Whatever touches the work album first stops it (the copy in flight completes or goes).
// A copy passed over or never made leaves its picture recorded: the next 作成 takes the original.
class HtmlWorkCopies
{
public:
    HtmlWorkCopies() = default;
    ~HtmlWorkCopies();
    HtmlWorkCopies(const HtmlWorkCopies&) = delete;
    HtmlWorkCopies& operator=(const HtmlWorkCopies&) = delete;

    // Stops the copies still running, then starts these.
    void start(const HtmlMakerPaths& paths, std::vector<WorkAlbumCopy> copies);
    // Stops after the copy in flight; on the window thread its paint and timer events run meanwhile.
    void stop();
    // Waits until every copy was made (or failed), as stop() waits.
    void finish();
    bool running() const;
    // How many copies were made since the last start.
    int copiedCount() const;
    // The first copy that failed since the last start (its path and the system's reason), once
    // the copies ended; empty when none did. Taken: the next call gives it no more.
    QString takeFailure();

private:
    void join();

    struct Shared
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::atomic<int> copied{0};
        QString failure; // written by the thread before done
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace zv
