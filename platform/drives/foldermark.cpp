/*
 * Keeps a folder bound to its path by two means, an inotify watch and a remembered content. While
 * the FolderWatch holds, the folder is taken as the same one. Once the watch ends,
 * FolderContent::read takes the contents again: a SHA-256 digest of each file remembered whole,
 * and the size and modification second of each file remembered by time. provedBy then compares
 * them with what was remembered. FolderMark only stores content while its watch holds or when no
 * watch could be set, and sets a new watch once the content proves the folder.
 */
#include "platform/drives/foldermark.h"

#include "platform/fs/regularfile.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zv {

// A missing whole file (ENOENT or ENOTDIR) is stored with an empty digest so that its absence must
// match later. Any other stat error, an oversize file or a failed read makes the whole result
// nullopt. A missing by-time file is left out of byTime but stays in byTimeNamed.
std::optional<FolderContent> FolderContent::read(const QStringList& whole, const QStringList& byTime)
{
    FolderContent content;
    for (const QString& path : whole) {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return std::nullopt;
            content.whole.insert(path, QByteArray());
            continue;
        }
        QFile file(path);
        if (st.st_size > kMaxWholeBytes || !openRegularFile(file))
            return std::nullopt;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
            return std::nullopt;
        content.whole.insert(path, hash.result());
    }
    content.byTimeNamed = byTime;
    for (const QString& path : byTime) {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            content.byTime.insert(path, {qint64(st.st_size), qint64(st.st_mtim.tv_sec)});
        else if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
    }
    return content;
}

// Example: a and b were remembered by time and only b still stands, unchanged. Then a is skipped
// and b sets standing, so the result is true. If neither stands, the result is false.
bool FolderContent::provedBy(const FolderContent& now) const
{
    if (now.whole != whole)
        return false;
    bool standing = false;
    for (auto it = byTime.cbegin(); it != byTime.cend(); ++it) {
        const auto found = now.byTime.constFind(it.key());
        if (found == now.byTime.cend())
            continue; // gone since (renamed, trashed): it proves nothing either way
        if (*found != it.value())
            return false;
        standing = true;
    }
    return standing || byTime.isEmpty();
}

// If either inotify call fails, m_set and m_holds stay false, so holds() returns false from the
// first call.
FolderWatch::FolderWatch(const QString& folder)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    // Only the folder's own end is asked for; its unmount and the watch's end come unasked.
    m_set = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) >= 0;
    m_holds = m_set;
}

FolderWatch::~FolderWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Drains the non-blocking descriptor until read gives no more data. Each record spans its header
// plus len name bytes. Any ending event clears m_holds, and no later call sets it again.
bool FolderWatch::holds()
{
    if (!m_holds)
        return false;
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW))
                m_holds = false;
            at += ssize_t(sizeof(struct inotify_event)) + ssize_t(event->len);
        }
    }
    return m_holds;
}

FolderMark::FolderMark(const QString& folder) : m_folder(folder), m_watch(std::make_unique<FolderWatch>(folder)) {}

void FolderMark::remember(const QStringList& whole, const QStringList& byTime)
{
    // Read first, then asked whether the watch held all along: what was read is the folder's.
    // Without a watch every use proves the content: what the owner wrote is what it proves.
    std::optional<FolderContent> now = FolderContent::read(whole, byTime);
    if (m_watch->holds() || !m_watch->set())
        m_content = std::move(now);
}

// The new watch replaces the old one, and the new content the old, only when the proof succeeds.
// On a failed read or a mismatch both are kept as they were, so the next call proves the folder
// again.
bool FolderMark::stillTheOne()
{
    if (m_watch->holds())
        return true;
    if (!m_content)
        return false;
    // Watched before it is looked at: what is proved is what the new watch sees.
    auto watch = std::make_unique<FolderWatch>(m_folder);
    std::optional<FolderContent> now = FolderContent::read(m_content->whole.keys(), m_content->byTimeNamed);
    if (!now || !m_content->provedBy(*now))
        return false;
    m_watch = std::move(watch);
    m_content = std::move(now);
    return true;
}

} // namespace zv
