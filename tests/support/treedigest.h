#pragma once
// The md5 of every file under a folder (hidden ones included), by path relative to it:
// two equal maps mean no file was added, removed or changed.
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

} // namespace zv::test
