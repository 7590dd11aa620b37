/*
 * Keeps the build's 32-bit byte count, reads templates as CP932 text, and writes pages as CP932
 * bytes that replace each file whole. WriteWholeTextFile runs WritePageFile, which encodes through
 * pageBytes, and then adds the written length to SiteBytes. It also finds an existing file by its
 * on-disk name and makes missing site folders, recording them in MadeNotes.
 */
#include "app/web/exhibition/builder/sitefiles.h"

#include "app/foundation/madefiles/maderecord.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/text/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace zv::exhibition {

bool SiteBytes::add(int64_t bytes)
{
    // The sum is taken in 64 bits so it cannot wrap: 2,147,483,000 plus 1,000 gives 2,147,484,000,
    // which is above INT32_MAX, so the call returns false and the count is left unchanged.
    const int64_t sum = int64_t(m_value) + bytes;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
        return false;
    m_value = int32_t(sum);
    return true;
}

QString ReadWholeTextFile(const QString& path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return fromCp932(bytes);
}

QByteArray pageBytes(const QString& text)
{
    // When the whole text encodes, it is converted in one call and the loop below is skipped.
    if (auto whole = toCp932(text))
        return *whole;
    // Runs of encodable characters are converted together; each other code point becomes a
    // numeric reference.
    QByteArray out;
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) {
            out += toCp932(run).value_or(QByteArray());
            run.clear();
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one code point, so U+1F600 becomes "&#128512;". A lone
        // surrogate is taken on its own.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        i += one.size();
        if (isCp932Encodable(one)) {
            run += one;
            continue;
        }
        // The pending run is written out first, so the reference keeps its place in the text.
        flush();
        const uint code = pair ? QChar::surrogateToUcs4(one.at(0), one.at(1)) : one.at(0).unicode();
        out += "&#" + QByteArray::number(code) + ';';
    }
    flush();
    return out;
}

qint64 WritePageFile(const QString& path, const QString& text)
{
    const QByteArray data = pageBytes(text);
    // Pages are made again by every build: put in place whole, flushed to the disk once
    // when the build's pages are all written.
    if (!writeFileReplacing(path, data))
        return -1;
    const qint64 length = fileLength(path);
    // If the file's length cannot be read back, the encoded size is counted instead.
    return length < 0 ? data.size() : length;
}

TextWrite WriteWholeTextFile(const QString& path, const QString& text, SiteBytes& bytes)
{
    const qint64 length = WritePageFile(path, text);
    if (length < 0)
        return TextWrite::NotWritten;
    return bytes.add(length) ? TextWrite::Written : TextWrite::CountOverflow;
}

} // namespace zv::exhibition

namespace zv::exhibition {

QString existingFile(const QString& path)
{
    const QString name = orvi::SafeDir(path, Attr::Normal);
    if (name.isEmpty())
        return {};
    // The look-up returns only the name, so the folder part of path is put back in front of it.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : path.left(slash + 1) + name;
}

QString ensureSiteFolder(const QString& path, MadeNotes& made)
{
    const QFileInfo info(path);
    // A symbolic link to a folder does not count as existing and goes on to makeFolder.
    if (info.isDir() && !info.isSymLink())
        return {};
    made.expect(path);
    const FsResult result = makeFolder(path);
    if (!result)
        return failureReason(result);
    made.note(path);
    return QString();
}

} // namespace zv::exhibition
