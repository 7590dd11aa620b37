/*
 * Saves and restores the keys of the expanded tree nodes in a small binary file. The file is
 * written whole at once and read back all or nothing.
 */
#include "app/mainwindow/navigation/treeexpandfile.h"

#include "platform/fs/safewrite.h"
#include "platform/text/cp932.h"

#include <QFile>
#include <QtEndian>

namespace zv {

namespace {

const QByteArray kSignature = QByteArrayLiteral("Zendravolist 98 By Velmoran");
constexpr int kSignatureBytes = 35;
// Far more than any tree shows; keeps a damaged file from reading gigabytes.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

void putInt16(QByteArray& out, int value)
{
    char b[2];
    qToLittleEndian<qint16>(qint16(value), b);
    out.append(b, 2);
}

} // namespace

QString TreeExpandFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/TreeViewExpand.afi");
}

bool WriteTreeExpandFile(const QString& path, const QStringList& keys)
{
    QByteArray body;
    int count = 0;
    for (const QString& key : keys) {
        const std::optional<QByteArray> bytes = toCp932(key);
        // Lengths and the count are signed 16-bit, so a key over 32,767 bytes is skipped, and once
        // 32,767 keys are stored every later key is skipped.
        if (!bytes || bytes->size() > 32767 || count == 32767)
            continue;
        putInt16(body, int(bytes->size()));
        body.append(*bytes);
        ++count;
    }
    // The signature is padded with blanks to its fixed 35 bytes.
    QByteArray data = kSignature + QByteArray(kSignatureBytes - kSignature.size(), ' ');
    putInt16(data, count);
    data.append(body);
    return writeFileAtomically(path, data);
}

QStringList ReadTreeExpandFile(const QString& path)
{
    QStringList keys;
    QFile file(path);
    // The size is checked before readAll, so a huge file is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return keys;
    const QByteArray data = file.readAll();
    if (data.size() < kSignatureBytes + 2)
        return keys;
    // Only the signature text is compared, without letter case; the padding is not checked.
    if (data.left(kSignature.size()).toLower() != kSignature.toLower())
        return keys;
    const int count = qFromLittleEndian<qint16>(data.constData() + kSignatureBytes);
    if (count <= 0)
        return keys;
    qsizetype pos = kSignatureBytes + 2;
    for (int i = 0; i < count; ++i) {
        // A truncated key list yields no keys at all rather than the keys read so far.
        if (pos + 2 > data.size())
            return {};
        const int length = qFromLittleEndian<qint16>(data.constData() + pos);
        pos += 2;
        if (length < 0 || pos + length > data.size())
            return {};
        keys.append(fromCp932(data.mid(pos, length)));
        pos += length;
    }
    return keys;
}

} // namespace zv
