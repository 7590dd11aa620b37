#pragma once
// The site's byte count and the whole-file text operations of its pages: templates are
// read and pages written in the system code page (CP932), without a byte-order mark and
// without an added line end. A character CP932 cannot hold is written as an HTML numeric
// reference, so nothing the user typed is lost or altered. Pages are written to a
// temporary name and renamed into place. UI thread.

#include <QString>

namespace zv {
class MadeNotes;
}

#include <cstdint>

namespace zv::exhibition {

// The signed 32-bit count of the bytes a build wrote. A sum beyond its range is a failure
// of the build, never a wrapped number.
class SiteBytes
{
public:
    int32_t value() const { return m_value; }
    void reset() { m_value = 0; }
    // Adds a file's length; false (the count unchanged) when the sum does not fit.
    bool add(int64_t bytes);

private:
    int32_t m_value = 0;
};

// The file's whole text decoded from CP932; empty when it cannot be opened or read (a
// folder, a pipe or a device counts as unreadable).
QString ReadWholeTextFile(const QString& path);

// Replaces the file with the page's CP932 bytes (whole, not yet flushed: the caller
// flushes its set of files once); the length written, or -1 when it cannot be written.
// Safe to call from several threads for different files.
qint64 WritePageFile(const QString& path, const QString& text);

enum class TextWrite { Written, NotWritten, CountOverflow };
// Replaces the file with the text in CP932 (whole, but not yet flushed to the disk: the
// caller flushes its set of files once) and adds its length to the count. NotWritten
// (nothing added) when the file cannot be written; CountOverflow when it was written but
// its length no longer fits the count.
TextWrite WriteWholeTextFile(const QString& path, const QString& text, SiteBytes& bytes);

// The CP932 bytes of a page, with &#N; for each character CP932 cannot hold.
QByteArray pageBytes(const QString& text);

} // namespace zv::exhibition

namespace zv::exhibition {

// The path of an existing plain file (not hidden, not a folder) as it is named on disk,
// found by the look-up that ignores letter case; empty when there is none.
QString existingFile(const QString& path);

// A folder of the site made when missing (the build emptied the root of the old site
// before), noted as made when it was. An empty text when done, else why not.
QString ensureSiteFolder(const QString& path, MadeNotes& made);

} // namespace zv::exhibition
