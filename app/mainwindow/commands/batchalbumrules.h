#pragma once
// The rules of the batch creation of albums under a root folder, free of widgets: the
// breadth-first folder listing (information folders and hidden folders left out, at most
// 20 levels), whether a bookshelf's root overlaps the batch root, and the texts drawn on
// the thumbnail area.

#include <QString>
#include <QStringList>

namespace zv {

namespace BatchAlbumRules {

constexpr int kMaxLevels = 20;

// The root and every folder below it, level by level, each level in listing order.
QStringList listFolders(const QString& root, int maxLevels = kMaxLevels);

// True when a shelf rooted at shelfRoot holds albums of the batch root: the two are
// equal, or the longer lies below the shorter within the listed levels.
bool shelfOverlaps(const QString& shelfRoot, const QString& batchRoot);

// True when the folder could be renamed, found without renaming it: it is no mount point
// and its parent folder lets entries be renamed.
bool folderRenamable(const QString& folder);

QString title();
QString noticeText(const QString& root);
QString completionText(const QString& root, int done, int total);

} // namespace BatchAlbumRules

} // namespace zv
