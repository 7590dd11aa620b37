#pragma once
// The md5 of every file under a folder (hidden ones included), by path relative to it:
// two equal maps mean no file was added, removed or changed. And where the desktop trash
// of a test keeps what was moved there.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

namespace zv::test {

inline QMap<QString, QByteArray> treeDigest(const QString& folder)
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest;
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
        digests.insert(path.mid(folder.size() + 1), digest);
    }
    return digests;
}

// The files folder of the desktop trash of the running test (its own XDG_DATA_HOME).
inline QString desktopTrashFiles()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
}

} // namespace zv::test
