/*
 * Gives the scan reader byte views, either straight into memory or, for a file, through one
 * reusable window refilled with pread whenever a requested range falls outside it. A short read
 * cuts the size and marks the source shortened. stampOf lets callers compare a file's size and
 * change time before and after reading.
 */
#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zv::jpeg {

ScanBytes::ScanBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

ScanBytes::ScanBytes(int fd, size_t size) : m_size(size), m_fd(fd) {}

const uint8_t* ScanBytes::view(size_t at, size_t want, size_t* count)
{
    *count = 0;
    if (at >= m_size)
        return nullptr;
    if (m_fd < 0) {
        *count = m_size - at;
        return m_data + at;
    }
    // At most half a window is needed, so a refill starting at `at` always covers it.
    const size_t needed = std::min({want, kWindowBytes / 2, m_size - at});
    if (at < m_windowStart || at - m_windowStart + needed > m_windowCount) {
        if (m_window.empty())
            m_window.resize(kWindowBytes);
        // The refill reads a whole window when the file has it, retrying EINTR and stopping at end
        // or error.
        const size_t expected = std::min(kWindowBytes, m_size - at);
        size_t got = 0;
        while (got < expected) {
            const ssize_t n = ::pread(m_fd, m_window.data() + got, expected - got, off_t(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        m_windowStart = at;
        m_windowCount = got;
        if (got < expected) {
            // Shortened by another program (or unreadable): the data ends here.
            m_shortened = true;
            // Later views past the new end return nothing.
            m_size = at + got;
            if (got == 0)
                return nullptr;
        }
    }
    *count = std::min(m_windowCount - (at - m_windowStart), m_size - at);
    return m_window.data() + (at - m_windowStart);
}

ScanBytes::Stamp ScanBytes::stampOf(int fd)
{
    struct stat st
    {
    };
    // A failed fstat gives the default Stamp, size -1, which differs from any real stamp.
    if (::fstat(fd, &st) != 0)
        return {};
    return {(long long)st.st_size, (long long)st.st_ctim.tv_sec, (long long)st.st_ctim.tv_nsec};
}

} // namespace zv::jpeg
