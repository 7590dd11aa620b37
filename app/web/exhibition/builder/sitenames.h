#pragma once
// The names of an exhibition site's files: its page files, the image files of its
// pictures and its folders. Stateless.

#include <QString>
#include <QStringList>

namespace zv::exhibition {

// prefix, index + 1, the class letter, the suffix ("" display page, "E" enlarged page),
// ".html": pic-1F.html, pic-12EE.html.
QString DisplayPageFileName(const QString& prefix, int pictureIndex, const QString& screenClass, const QString& suffix);
// The prefix without its trailing digits, "th", index + 1, ".html": pic-th1.html,
// phototh1.html for "photo2", th1.html for "2024".
QString ThumbnailPageFileName(const QString& prefix, int pageIndex);

// One of the seven image folders of the site with the ending of its files: "imageF" holds
// prefix n "F.jpg", "imageTH" prefix n "th.jpg".
struct ImageFolder
{
    QString folder;
    QString ending;
};
// In the order the image step prepares them: F, E, L, FE, EE, LE, TH.
const QList<ImageFolder>& imageFolders();
// prefix, pictureIndex + 1, ending: pic-1FE.jpg.
QString imageFileName(const QString& prefix, int pictureIndex, const QString& ending);

// The resource folders "css", "java", "image".
const QStringList& resourceFolders();

} // namespace zv::exhibition
