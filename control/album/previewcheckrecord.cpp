/*
 * Keeps, for each album, a text file listing picture files by size, modification time and name.
 * The file begins with a signature line, the album folder and the information folder, and parse
 * rejects the whole file if any of these differs, so a file of another album or format reads as
 * empty. add and remove each read, change and rewrite the whole file under one process-wide lock,
 * and skip the write when nothing changed. An empty list deletes the file instead.
 */
#include "control/album/previewcheckrecord.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/entryidentity.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace orvi {

namespace {

const QByteArray kSignature = QByteArrayLiteral("Zendravolist preview checks 1");
// A read takes at most this many bytes (1 MiB), and anything past it is ignored.
constexpr qint64 kMaxRecordBytes = 1 << 20; // 300 entries take a few kilobytes

// One lock for every record of the process; never destroyed, as a worker may still hold it
// while the program ends.
std::mutex& recordLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

QList<CheckedFile> parse(const QByteArray& bytes, const QString& albumFolder, const QString& infoFolder)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || lines[0] != kSignature || QString::fromUtf8(lines[1]) != albumFolder ||
        QString::fromUtf8(lines[2]) != infoFolder)
        return {};
    QList<CheckedFile> entries;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        // The empty piece after the final newline splits into one field and is skipped here, as is
        // any line whose fields do not number exactly three.
        if (fields.size() != 3)
            continue;
        CheckedFile f;
        bool sizeOk = false;
        bool timeOk = false;
        // A field that is not a decimal number clears its ok flag, and the line is dropped below.
        // A negative size is dropped too, since -1 marks an unknown file.
        f.size = fields[0].toLongLong(&sizeOk);
        f.modifiedNs = fields[1].toLongLong(&timeOk);
        f.name = QString::fromUtf8(fields[2]);
        // Only a plain name of the album folder is ever looked at.
        if (sizeOk && timeOk && f.size >= 0 && IsPlainFileName(f.name))
            entries.append(f);
    }
    return entries;
}

QList<CheckedFile> readEntries(const QString& path, const QString& albumFolder, const QString& infoFolder)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.read(kMaxRecordBytes), albumFolder, infoFolder);
}

} // namespace

PreviewCheckRecord::PreviewCheckRecord(const QString& dataFolder, const QString& albumFolder, const QString& infoFolder)
    : m_albumFolder(albumFolder), m_infoFolder(infoFolder)
{
    if (dataFolder.isEmpty() || albumFolder.isEmpty() || infoFolder.isEmpty())
        return;
    // The digest covers both folders joined by a newline, so the same album folder with another
    // information folder gets a file of its own. SHA-1 in hex gives a 40-character file name.
    const QByteArray key =
        QCryptographicHash::hash((albumFolder + QLatin1Char('\n') + infoFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    m_path = dataFolder + QStringLiteral("/PreviewChecks/") + QString::fromLatin1(key) + QStringLiteral(".txt");
}

PreviewCheckRecord PreviewCheckRecord::of(const ControlState& state)
{
    // An album opened with NonStockOpen gets an empty data folder, so kept() is false and every
    // call does nothing.
    return PreviewCheckRecord(state.NonStockOpen ? QString() : state.CurrentUserFolder, state.OpenAlbFolder,
                              state.AlbInfoFolder);
}

CheckedFile PreviewCheckRecord::identify(const QString& name) const
{
    // Size stays -1 for a name that is not plain, a missing entry or anything other than a regular
    // file ('f'), and add then skips it as unknown.
    CheckedFile f{name};
    if (!IsPlainFileName(name))
        return f;
    const zv::fs::EntryIdentity id =
        zv::fs::entryIdentity(childPath(m_albumFolder, name), zv::fs::Naming::WithoutFileSystem);
    if (id.present() && id.type == 'f') {
        f.size = id.size;
        f.modifiedNs = id.modifiedNs;
    }
    return f;
}

QList<CheckedFile> PreviewCheckRecord::entries() const
{
    if (!kept())
        return {};
    const std::lock_guard<std::mutex> lock(recordLock());
    return readEntries(m_path, m_albumFolder, m_infoFolder);
}

bool PreviewCheckRecord::add(const QList<CheckedFile>& files, QString* why)
{
    if (!kept())
        return true;
    const std::lock_guard<std::mutex> lock(recordLock());
    // Reading again under the lock picks up changes that other instances for the same album wrote
    // since.
    const QList<CheckedFile> before = readEntries(m_path, m_albumFolder, m_infoFolder);
    QList<CheckedFile> entries = before;
    for (const CheckedFile& f : files) {
        if (!f.known())
            continue;
        // Removing by name first keeps a single entry per name, with the newest appended last.
        entries.removeIf([&f](const CheckedFile& e) { return e.name == f.name; });
        entries.append(f);
    }
    // Comparing with what was read avoids rewriting and flushing an unchanged file.
    if (entries == before)
        return true;
    return write(entries, true, why);
}

bool PreviewCheckRecord::remove(const QList<CheckedFile>& files)
{
    if (!kept() || files.isEmpty())
        return true;
    const std::lock_guard<std::mutex> lock(recordLock());
    const QList<CheckedFile> before = readEntries(m_path, m_albumFolder, m_infoFolder);
    QList<CheckedFile> entries = before;
    // An entry goes only when its name, size and time all match a given file, so an entry for the
    // same name seen with other data stays.
    entries.removeIf([&files](const CheckedFile& e) { return files.contains(e); });
    if (entries == before)
        return true;
    return write(entries, false, nullptr);
}

bool PreviewCheckRecord::write(const QList<CheckedFile>& entries, bool durable, QString* why) const
{
    // A failed remove still counts as success when no file is there, for example when the last
    // entry is dropped before the file was ever written.
    if (entries.isEmpty()) {
        // The job is done: the record ends with it.
        return QFile::remove(m_path) || !QFile::exists(m_path);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (why)
            *why = folder;
        return false;
    }
    // The header repeats both folders so that parse can tell the record belongs to this album.
    QByteArray bytes = kSignature + '\n' + m_albumFolder.toUtf8() + '\n' + m_infoFolder.toUtf8() + '\n';
    for (const CheckedFile& f : entries)
        bytes += QByteArray::number(f.size) + '\t' + QByteArray::number(f.modifiedNs) + '\t' + f.name.toUtf8() + '\n';
    // add asks for the atomic, flushed write, and remove asks for the plain replacing one.
    const bool written = durable ? zv::writeFileAtomically(m_path, bytes) : zv::writeFileReplacing(m_path, bytes);
    // why receives either the folder that could not be made or the write's failure.
    if (!written && why)
        *why = zv::lastWriteFailure();
    return written;
}

} // namespace orvi
