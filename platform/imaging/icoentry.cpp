/*
 * Finds the PNG picture in an icon or cursor file's first directory entry and shows that entry's
 * bytes as a device of their own. The PNG row reader and its header check then run over the entry
 * as if it were a PNG file. readPixels and dataCoversHeader each locate the entry anew with
 * firstPngEntry and wrap it with entryDevice. The wrapper reads through the source device, so
 * every read also moves the source's position.
 */
#include "platform/imaging/icoentry.h"

#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"

#include <QtEndian>

#include <algorithm>

namespace zv::ico {

namespace {

// The icon directory: reserved 0, type (1 icon, 2 cursor), entry count; then entries of 16
// bytes, the data's length at 8 and its offset at 12.
constexpr qint64 kDirectoryBytes = 6;
constexpr qint64 kEntryBytes = 16;

// The entry's bytes of a source device as a device of their own.
class EntryDevice final : public QIODevice
{
public:
    EntryDevice(QIODevice* source, PngEntry entry) : m_source(source), m_entry(entry)
    {
        // Unbuffered, so each read reaches readData and seeks the source afresh; nothing is held
        // between reads.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_entry.length; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Bounded by what is left of the entry: at length 2900 and position 2800, a request for
        // 4096 bytes gives 100, and at the end it gives 0.
        const qint64 n = std::min(maxSize, m_entry.length - pos());
        if (n <= 0)
            return 0;
        if (!m_source->seek(m_entry.offset + pos()))
            return -1;
        return m_source->read(data, n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* m_source;
    PngEntry m_entry;
};

} // namespace

std::optional<PngEntry> firstPngEntry(QIODevice* device)
{
    const qint64 start = device->pos();
    std::optional<PngEntry> found;
    if (device->seek(0)) {
        const QByteArray head = device->read(kDirectoryBytes + kEntryBytes);
        const auto* p = reinterpret_cast<const uchar*>(head.constData());
        // A head shorter than the directory plus one entry (22 bytes) counts as type 0, so nothing
        // is found.
        const auto type = head.size() == kDirectoryBytes + kEntryBytes ? qFromLittleEndian<quint16>(p + 2) : 0;
        if (type == 1 || type == 2) {
            // Only the first entry is examined; a directory with a nonzero reserved word or no
            // entries gives nothing.
            if (qFromLittleEndian<quint16>(p) == 0 && qFromLittleEndian<quint16>(p + 4) > 0) {
                const qint64 length = qFromLittleEndian<quint32>(p + kDirectoryBytes + 8);
                const qint64 offset = qFromLittleEndian<quint32>(p + kDirectoryBytes + 12);
                // The offset must lie inside the file and start with the PNG signature. The length
                // is cut to what the file holds: length 5000 at offset 100 of a 3000-byte file
                // gives 2900.
                if (offset < device->size() && device->seek(offset) && device->read(8) == "\x89PNG\r\n\x1a\n")
                    found = PngEntry{offset, std::min(length, device->size() - offset)};
            }
        }
    }
    // Restored whether or not an entry was found, so callers can keep reading from where they
    // were.
    device->seek(start);
    return found;
}

std::unique_ptr<QIODevice> entryDevice(QIODevice* source, PngEntry entry)
{
    return std::make_unique<EntryDevice>(source, entry);
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    const std::optional<PngEntry> entry = firstPngEntry(device);
    if (!entry)
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("an icon of bitmaps is read whole"));
    const std::unique_ptr<QIODevice> png = entryDevice(device, *entry);
    return png::readPixels(png.get(), makeSink);
}

bool dataCoversHeader(QIODevice* device)
{
    const std::optional<PngEntry> entry = firstPngEntry(device);
    if (!entry)
        return true;
    const std::unique_ptr<QIODevice> png = entryDevice(device, *entry);
    return png::dataCoversHeader(png.get());
}

} // namespace zv::ico
