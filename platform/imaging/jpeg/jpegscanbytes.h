#pragma once
// The bytes of a JPEG file as the scan reader (jpegscans.h) takes them: held whole in memory,
// or read from an open file through a window of bounded size with pread. A file is never
// mapped: another program shortening or rewriting it during a read makes a cut or damaged
// picture, never a fault of memory that ends the program. One thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::jpeg {

class ScanBytes
{
public:
    // The largest window read from a file at once; a view asks for at most half of it.
    static constexpr size_t kWindowBytes = size_t(1) << 20;

    // Bytes held in memory, which must outlive the source.
    ScanBytes(const uint8_t* data, size_t size);
    // The file open on fd (read from, never moved), of `size` bytes when it was opened.
    ScanBytes(int fd, size_t size);

    // The bytes there are: fewer than given when the file turned out shorter.
    size_t size() const { return m_size; }

    // Byte `at` and those after it, valid until the next view: *count gets how many, at least
    // want (up to kWindowBytes / 2) where the data has them. Nothing past the end.
    const uint8_t* view(size_t at, size_t want, size_t* count);

    // Whether the file ended before the size it had, or could not be read (size() then ends
    // at what was read).
    bool shortened() const { return m_shortened; }

    // Another source over the same bytes or file, with a window of its own.
    ScanBytes twin() const { return m_fd >= 0 ? ScanBytes(m_fd, m_size) : ScanBytes(m_data, m_size); }

    // Ends the data at `end` (when shorter): bytes past it are no longer seen.
    void limit(size_t end)
    {
        if (end < m_size)
            m_size = end;
    }

    // What tells that an open file was rewritten in place or cut: its size and its time of
    // change (nothing when it cannot be looked at).
    struct Stamp
    {
        long long size = -1;
        long long seconds = 0;
        long long nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(int fd);

private:
    const uint8_t* m_data = nullptr; // memory: every byte; a file: the window
    size_t m_size = 0;
    int m_fd = -1;
    std::vector<uint8_t> m_window;
    size_t m_windowStart = 0;
    size_t m_windowCount = 0;
    bool m_shortened = false;
};

} // namespace zv::jpeg
