// Feeds arbitrary bytes to the folder tree's expanded-node file (TreeViewExpand.afi) and
// checks the round trip: the keys read are written again and read back as they were read.
#include "app/mainwindow/navigation/treeexpandfile.h"
#include "platform/text/cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString path = dir.path() + QStringLiteral("/TreeViewExpand.afi");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    const QStringList keys = ReadTreeExpandFile(path);
    if (!WriteTreeExpandFile(path, keys))
        return 0;
    // Keys CP932 cannot hold (a damaged byte read as U+FFFD) are left out by the writer.
    const QStringList again = ReadTreeExpandFile(path);
    if (!WriteTreeExpandFile(path, again) || ReadTreeExpandFile(path) != again)
        __builtin_trap();
    QStringList kept;
    for (const QString& key : keys) {
        if (isCp932Encodable(key))
            kept.append(key);
    }
    if (again != kept)
        __builtin_trap();
    return 0;
}
