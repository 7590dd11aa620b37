#pragma once
// The folder tree's 16 x 16 pictures: the desktop's own icons for the fixed nodes,
// folders and drives (QFileIconProvider), and the marks that tell an album (red) and a
// picture folder (blue) from a plain folder. Each picture is kept under its key; a key
// followed by "_Alb" or "_Pic" is the same picture with the album or picture-folder mark.
// UI thread only (icons need the GUI).

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

namespace zv {

struct TreeDrive;

// Mark colours: selector 0 blue (picture folder), 1 red (album), other values black.
// Shapes: 0 asterisk with a white halo, 1 slanted filled box with a white asterisk;
// other shapes draw nothing. Draws over what the picture shows.
void MarkFolderKindIcon(QImage& picture, int colour, int shape);

// Builds every picture of the tree: DeskTop, MyDocument(_Pic/_Alb), MyComputer,
// TrashBox, AlbTrashBox, CloseFolder(_Alb/_Pic), OpenFolder(_Alb/_Pic) and, per drive,
// its image key with the two marked variants.
QHash<QString, QImage> BuildTreeImageList(const QString& desktopPath, const QString& myDocumentsPath,
                                          const QList<TreeDrive>& drives);

} // namespace zv
