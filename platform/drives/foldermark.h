#pragma once
// A folder on a drive remembered by what it holds, so that what stands at its path once its
// drive came back is written into only when it is provably the folder remembered. A drive's
// name cannot tell: a FUSE mount without a device (fusefat) is named by its mount folder alone,
// a card whose identity this user may not read by nothing at all, and two cards may share a
// label or even a UUID. Another card put in the same mount folder would take every write meant
// for the first one.
//
// While the folder is watched (inotify: the watch ends when its file system is unmounted or the
// folder itself removed or moved away, and never keeps a card from being unmounted), what stands
// at its path is the very folder. Once the watch ended, what stands there must prove itself by
// its content: the bytes of the files remembered whole (or their absence), and of the files
// remembered by size and time, every one that stands alike and at least one standing. A watch
// that cannot be set (the system's limit reached) proves nothing: the content is looked at
// before every use. UI thread.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace zv {

// What the files named hold now. Every file is read within a bound: past it, or unreadable,
// nothing is taken.
struct FolderContent
{
    // A file remembered whole is past this size: the content is not taken.
    static constexpr qint64 kMaxWholeBytes = 64LL << 20;

    QHash<QString, QByteArray> whole;                 // path -> digest of its bytes, empty when absent
    QHash<QString, std::pair<qint64, qint64>> byTime; // path -> size, modification second; only those standing
    QStringList byTimeNamed;                          // every path named by time, standing or not

    static std::optional<FolderContent> read(const QStringList& whole, const QStringList& byTime);
    // Whether `now` (read of the same names) is this content: every file remembered whole alike,
    // present or absent; of those remembered by time, each that stands alike and, where any was
    // remembered standing, at least one standing.
    bool provedBy(const FolderContent& now) const;
};

// The inotify watch of one folder.
class FolderWatch
{
public:
    explicit FolderWatch(const QString& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    // True while the watch stands and nothing ended it (its file system unmounted, the folder
    // removed or moved away); false for good once it ended, and where no watch could be set.
    bool holds();
    // A watch was set at all.
    bool set() const { return m_set; }

private:
    int m_fd = -1;
    bool m_set = false;
    bool m_holds = false;
};

class FolderMark
{
public:
    explicit FolderMark(const QString& folder);
    const QString& folder() const { return m_folder; }

    // What the folder holds now is remembered (after the owner wrote it, or at the start): the
    // files of `whole` by their bytes, those of `byTime` by size and time. Taken only while the
    // folder is the one remembered (the watch holds): what a look finds after a return is
    // proved first.
    void remember(const QStringList& whole, const QStringList& byTime);
    // Whether the folder at the path is the one remembered: the watch holds, or what stands there
    // proves it by its content (the watch is set on it again then).
    bool stillTheOne();

private:
    QString m_folder;
    std::unique_ptr<FolderWatch> m_watch;
    std::optional<FolderContent> m_content; // nothing: the content could not be read (nothing proves it)
};

} // namespace zv
