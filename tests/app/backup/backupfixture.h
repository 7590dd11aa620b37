#pragma once
// Album folders made by the backup tests: pictures written as small JPEGs (padded to a
// chosen length), album information written by the control's own writer, and an empty
// or one-row stock table.

#include "app/backup/frmDiskBackupMaker.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/starttables.h"
#include "control/base/albuminfo.h"
#include "control/base/albuminfofiles.h"
#include "control/base/pictureinfo.h"
#include "control/stock/stockinfofile.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include <memory>

namespace zv::test {

inline PictureTypes backupPictureTypes()
{
    StartTables tables;
    tables.InitTables();
    return PictureTypes{tables.PicExt, 0};
}

// A readable JPEG of exactly `bytes` bytes (at least the picture's own length).
inline QByteArray jpegOfLength(qint64 bytes, unsigned rgb = 0x336699)
{
    QByteArray data = tinyJpeg(8, 6, rgb);
    if (bytes > data.size())
        data.append(QByteArray(int(bytes - data.size()), '\0'));
    return data;
}

inline void writePictures(const QString& folder, const QStringList& names, qint64 bytes = 0)
{
    QDir().mkpath(folder);
    for (const QString& name : names)
        writeFile(folder + QLatin1Char('/') + name, jpegOfLength(bytes));
}

// Writes the information of an album naming the pictures into infoFolder (sFolder and
// the text file); the pictures themselves are not touched.
inline bool writeAlbumInfo(const QString& infoFolder, const QStringList& names, double date = 40000)
{
    QDir().mkpath(infoFolder);
    orvi::AlbumInfo album;
    album.AlbDate = date;
    album.PicN = int16_t(names.size());
    auto pictures = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < names.size(); ++i)
        (*pictures)[size_t(i)].FileName = names[i];
    return orvi::SaveAlbumInfo(infoFolder, album, *pictures, true).status == orvi::SaveStatus::Saved;
}

inline QString makeAlbumFolder(const QString& folder, const QStringList& names, qint64 bytes = 0)
{
    writePictures(folder, names, bytes);
    writeAlbumInfo(folder, names);
    return folder;
}

inline bool writeStockTable(const QString& root, const QList<orvi::StockEntry>& rows)
{
    orvi::StockInfoFile::Table table;
    table.capacity = int16_t(std::max<qsizetype>(rows.size(), 1));
    table.count = int16_t(rows.size());
    table.rows = rows;
    while (table.rows.size() < table.capacity)
        table.rows.append(orvi::StockEntry{});
    table.total = QVariant(0.0);
    const auto bytes = orvi::StockInfoFile::encode(table);
    return bytes && writeFile(root + QLatin1Char('/') + orvi::StockInfoFile::kFileName, *bytes);
}

// S with the folders f, a, b, c, d, e of one p.jpg each, of 900,000 to 50,000 bytes
// (2,200,000 in all): with disk size 1 they fill three disks.
inline QString makeSixFolderSource(const QString& base)
{
    const QString s = base + QStringLiteral("/S");
    const struct
    {
        const char* name;
        qint64 bytes;
    } folders[] = {{"f", 900000}, {"a", 500000}, {"b", 300000}, {"c", 250000}, {"d", 200000}, {"e", 50000}};
    for (const auto& f : folders)
        writePictures(s + QLatin1Char('/') + QString::fromLatin1(f.name), {QStringLiteral("p.jpg")}, f.bytes);
    return s;
}

// Makes the dialog's table of the source: disks of diskSize MB named "BK" counted from first.
inline void makeBackupTable(frmDiskBackupMaker& dialog, const QString& source, const QString& diskSize,
                            const QString& first)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(source);
    dialog.findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(diskSize);
    dialog.findChild<QLineEdit*>(QStringLiteral("Text1_2"))->setText(QStringLiteral("BK"));
    dialog.findChild<QLineEdit*>(QStringLiteral("Text1_3"))->setText(first);
    dialog.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
}

// Every file below a folder with its bytes, by path relative to it.
inline QMap<QString, QByteArray> treeContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return out;
}

// The seven settings a complete backup leaves in the store, with their stored types.
inline void expectSevenSettings(const SettingsStore& store, const QString& source, const QString& destination)
{
    const struct
    {
        const char* key;
        QVariant value;
    } stored[] = {{"m_SrcRootPath", source},
                  {"m_DstRootPath", destination},
                  {"m_DiskFolderName", "BK"},
                  {"m_DiskInitialNumber", QVariant::fromValue<qint16>(998)},
                  {"m_DiskSize", 1.0},
                  {"m_FolderOderNo", QVariant::fromValue<qint16>(3)},
                  {"m_IncThumbRot", QVariant::fromValue<qint16>(1)}};
    for (const auto& k : stored) {
        const QVariant v = store.GetSettingValue(QString::fromLatin1(k.key));
        EXPECT_EQ(v, k.value) << k.key;
        EXPECT_EQ(v.typeId(), k.value.typeId()) << k.key;
    }
}

} // namespace zv::test
