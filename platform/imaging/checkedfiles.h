#pragma once
// What a check of a whole picture file found (the damaged strips or tiles of a TIFF, the note a
// PNG's rows after a rectangle give it), kept for that file by its identity, so that each
// rectangle of the actual-size view pays for its own parts, not for the whole file again. A
// file is known by its device, inode, size, modification and change times: a file written in
// place since, even with its length and modification time put back, has another change time,
// and a file put in its place another inode. What was found is kept only for a file whose
// times lie further back than the file system's and the clock's time step from the check's
// start (a file changed within that step could change again without any time moving), and
// only when the file was the same after the check as before. A few files are kept, within a
// bound of memory, the last used first. Thread-safe: rectangles are read on job threads.

#include "platform/fs/entryidentity.h"

#include <QIODevice>

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace zv {

// The file open on a device, as a check found it.
struct CheckedFile
{
    fs::EntryIdentity identity;
    // Its times lie further back than a time step from when it was looked at: a change made
    // after then moves one of them.
    bool settled = false;
};

// The file open on `device` now; nothing when the device is no file (a picture read from
// memory, an entry of an icon) or the file cannot be looked at.
std::optional<CheckedFile> checkedFile(QIODevice* device);

template <typename Found> class CheckedFiles
{
public:
    // At most `entries` files, whose findings take at most `maxBytes` in all as `findingBytes` counts.
    CheckedFiles(int entries, qint64 maxBytes, qint64 (*findingBytes)(const Found&))
        : m_entries(entries), m_maxBytes(maxBytes), m_findingBytes(findingBytes)
    {
    }

    // What the check of this very file found, if it is kept.
    std::optional<Found> find(const std::optional<CheckedFile>& file)
    {
        if (!file)
            return std::nullopt;
        const std::lock_guard lock(m_lock);
        const auto it =
            std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.identity == file->identity; });
        if (it == m_kept.end())
            return std::nullopt;
        m_kept.splice(m_kept.begin(), m_kept, it);
        return it->found;
    }

    // Keeps what the check of `file` (as it was before the check) found, when the file open on
    // `device` is still that file and it was settled.
    void keep(QIODevice* device, const std::optional<CheckedFile>& file, Found found)
    {
        if (!file || !file->settled)
            return;
        const std::optional<CheckedFile> after = checkedFile(device);
        const qint64 bytes = m_findingBytes(found);
        if (!after || after->identity != file->identity || bytes > m_maxBytes)
            return;
        const std::lock_guard lock(m_lock);
        m_kept.remove_if([&](const Kept& k) { return k.identity == file->identity; });
        m_kept.push_front({file->identity, std::move(found), bytes});
        qint64 total = 0;
        int count = 0;
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (count + 1 > m_entries || total + it->bytes > m_maxBytes) {
                it = m_kept.erase(it);
            } else {
                total += it->bytes;
                ++count;
                ++it;
            }
        }
    }

private:
    struct Kept
    {
        fs::EntryIdentity identity;
        Found found;
        qint64 bytes = 0;
    };

    const int m_entries;
    const qint64 m_maxBytes;
    qint64 (*const m_findingBytes)(const Found&);
    std::mutex m_lock;
    std::list<Kept> m_kept; // the last used first
};

} // namespace zv
