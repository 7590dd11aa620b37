#pragma once
// The start-up search for new picture folders: around the first album of each album list
// and around the first book of each bookshelf in use, on fixed disks only, folders that
// hold an album or pictures are offered to the bookshelf whose root holds them. Each
// search spends about 1.5 s listing folders and 1.5 s examining them. Shows nothing.

#include "app/foundation/bookshelfaccess.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zv {

class NewAlbumSearch
{
public:
    // The folder's kind (1 album, 2 picture folder, 0 neither) and its drive type (2 fixed).
    using Classify = std::function<int(const QString& folder)>;
    using DriveType = std::function<int(const QString& folder)>;

    NewAlbumSearch(std::array<BookShelfAccess*, 5> shelves, int bookShelfN, Classify classify, DriveType driveType);

    // The first albums of the lists 0, 1 and 2, in that order ("" for an empty list).
    void addListFirstAlbum(const QString& folder) { m_listFirstAlbums.append(folder); }
    void run();

    static constexpr double kLimitSeconds = 1.5;

private:
    bool below(const QString& folder, const QString& root) const;
    void examine(BookShelfAccess& shelf, const QStringList& folders, const QStringList& skip, QStringList* examined);

    std::array<BookShelfAccess*, 5> m_shelves;
    int m_bookShelfN;
    Classify m_classify;
    DriveType m_driveType;
    QStringList m_listFirstAlbums;
};

} // namespace zv
