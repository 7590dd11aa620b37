// Feeds arbitrary bytes to a folder's ".hidden" list and checks what hiding and showing a
// file promise: the list read names the lines; hiding a name keeps every other line byte for
// byte and adds that name; showing it again gives the list back (its last line ended).
#include "platform/fs/attributes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zv;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString folder = dir.path();
    const QString list = folder + QStringLiteral("/.hidden");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile::remove(list);
    if (!writeAll(list, bytes))
        return 0;
    const QStringList names = hiddenList(folder);
    const QString name = QStringLiteral("fuzz-added.jpg");
    const bool listed = names.contains(name) || bytes.split('\n').contains(name.toUtf8()) ||
                        bytes.split('\n').contains(name.toUtf8() + '\r');
    if (!setHiddenListed(folder, name, true).ok())
        __builtin_trap();
    const QByteArray hidden = readAll(list);
    if (listed) {
        if (hidden != bytes)
            __builtin_trap();
        return 0;
    }
    const QByteArray ended = bytes.isEmpty() || bytes.endsWith('\n') ? bytes : bytes + '\n';
    if (hidden != ended + name.toUtf8() + '\n' || hiddenList(folder) != names + QStringList{name})
        __builtin_trap();
    if (!setHiddenListed(folder, name, false).ok())
        __builtin_trap();
    const QByteArray shown = QFile::exists(list) ? readAll(list) : QByteArray();
    // A list of nothing but blank lines goes with its last name; a line is blank when
    // nothing is left of it without its break (LF, or CR LF).
    bool onlyBlank = true;
    for (QByteArray line : ended.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        onlyBlank = onlyBlank && line.isEmpty();
    }
    if (shown != (onlyBlank ? QByteArray() : ended))
        __builtin_trap();
    return 0;
}
