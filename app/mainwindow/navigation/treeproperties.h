#pragma once
// The facts and texts of the folder tree's Properties command for a folder and for the
// program's own trash. Gathering reads the disk (the size walk stops at 10 seconds or
// 1,000,000,000 bytes); the texts are pure functions of the facts. UI thread.

#include "app/foundation/pathhelpers.h"

#include <QString>

#include <cstdint>

namespace orvi {
class IORVI;
}

namespace zv {

struct FolderPropertyFacts
{
    QString path;
    QString documentsName; // the documents folder's own name: the path breaks after it
    bool hasAlbum = false;
    bool stockInfo = false; // the information was read from the stock folder: "(B)"
    QString title, comment, dateText;
    int pictureCount = -1; // -1: the folder could not be read
    int32_t pictureBytes = 0;
    int fileCount = 0;
    bool hasSubFolders = false;
    qint64 totalBytes = 0;
    bool totalAtLimit = false;
    bool totalOverflow = false;
    QString createdText;
};

FolderPropertyFacts GatherFolderProperties(const QString& folder, const QString& documentsName, orvi::IORVI& control,
                                           const PictureTypes& types);
QString FolderPropertiesText(const FolderPropertyFacts& facts);
QString FolderPropertiesTitle(const QString& folder);
// The internal trash: its entry count and size (-1: unknown).
QString TrashPropertiesText(int trashN, qint64 bytes);

} // namespace zv
