/*
 * Draws the 16 × 16 tree pictures from the desktop's icons and adds the folder-kind marks.
 * iconImage paints each icon into a transparent ARGB image. addMarked then stores the plain copy
 * and two copies marked with asterisks by MarkFolderKindIcon. The open-folder variants use the
 * filled-box mark over the same closed-folder picture. A later insert under an existing key
 * replaces the earlier picture.
 */
#include "app/mainwindow/navigation/treeimages.h"

#include "app/mainwindow/navigation/foldertreenodes.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>

namespace zv {

namespace {

constexpr int kSize = 16;

QColor markColour(int colour)
{
    if (colour == 0)
        return QColor(0, 0, 255);
    if (colour == 1)
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

// Lines as the platform drew them: both end points included.
void line(QPainter& p, int x1, int y1, int x2, int y2)
{
    p.drawLine(x1, y1, x2, y2);
}

QImage blank()
{
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A null icon leaves the picture fully transparent rather than failing.
QImage iconImage(const QIcon& icon)
{
    QImage img = blank();
    if (!icon.isNull()) {
        QPainter p(&img);
        icon.paint(&p, QRect(0, 0, kSize, kSize));
    }
    return img;
}

} // namespace

void MarkFolderKindIcon(QImage& picture, int colour, int shape)
{
    if (shape != 0 && shape != 1)
        return;
    QPainter p(&picture);
    // Without antialiasing each 1-pixel stroke lands on whole pixels, so the marks stay crisp at
    // 16 × 16.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor c = markColour(colour);
    if (shape == 0) {
        auto strokes = [&](const QPen& pen) {
            p.setPen(pen);
            line(p, 6, 9, 10, 9);
            line(p, 6, 7, 10, 11);
            line(p, 6, 11, 10, 7);
            line(p, 8, 7, 8, 11);
        };
        // The 3-pixel white strokes go first and the 1-pixel coloured ones over them, leaving a
        // one-pixel white border around the asterisk.
        strokes(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
        strokes(QPen(c, 1, Qt::SolidLine, Qt::SquareCap));
        return;
    }
    // Shape 1 is a slanted outline from (2,5)-(14,5) on top to (1,12)-(13,12) below, with the
    // rectangle between them filled, then a white asterisk centred at (8,8).
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap));
    line(p, 2, 5, 14, 5);
    line(p, 1, 12, 13, 12);
    line(p, 2, 5, 1, 12);
    line(p, 14, 5, 13, 12);
    p.fillRect(QRect(QPoint(2, 5), QPoint(13, 12)), c);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap));
    line(p, 5, 8, 11, 8);
    line(p, 5, 5, 11, 11);
    line(p, 5, 11, 11, 5);
    line(p, 8, 5, 8, 11);
}

QHash<QString, QImage> BuildTreeImageList(const QString& desktopPath, const QString& myDocumentsPath,
                                          const QList<TreeDrive>& drives)
{
    QHash<QString, QImage> images;
    QFileIconProvider provider;
    auto addMarked = [&](const QString& key, const QImage& base) {
        images.insert(key, base);
        QImage pic = base, alb = base;
        MarkFolderKindIcon(pic, 0, 0);
        MarkFolderKindIcon(alb, 1, 0);
        images.insert(key + QStringLiteral("_Pic"), pic);
        images.insert(key + QStringLiteral("_Alb"), alb);
    };
    // A desktop folder that does not exist has no icon of its own: the theme's desktop icon stands in.
    const QIcon desk = QFileInfo::exists(desktopPath) ? provider.icon(QFileInfo(desktopPath)) : QIcon();
    images.insert(QStringLiteral("DeskTop"),
                  iconImage(desk.isNull() ? provider.icon(QFileIconProvider::Desktop) : desk));
    addMarked(QStringLiteral("MyDocument"), iconImage(provider.icon(QFileInfo(myDocumentsPath))));
    images.insert(QStringLiteral("MyComputer"), iconImage(provider.icon(QFileIconProvider::Computer)));
    images.insert(QStringLiteral("TrashBox"), iconImage(provider.icon(QFileIconProvider::Trashcan)));
    // The album trash box uses the theme's full-trash icon when the theme has one, and the plain
    // trash icon otherwise.
    const QIcon full = QIcon::fromTheme(QStringLiteral("user-trash-full"));
    images.insert(QStringLiteral("AlbTrashBox"),
                  iconImage(full.isNull() ? provider.icon(QFileIconProvider::Trashcan) : full));
    const QImage folder = iconImage(provider.icon(QFileIconProvider::Folder));
    addMarked(QStringLiteral("CloseFolder"), folder);
    // OpenFolder is the closed-folder picture unchanged; only its marked variants differ, and they
    // use shape 1.
    QImage open = folder, openAlb = folder, openPic = folder;
    MarkFolderKindIcon(openAlb, 1, 1);
    MarkFolderKindIcon(openPic, 0, 1);
    images.insert(QStringLiteral("OpenFolder"), open);
    images.insert(QStringLiteral("OpenFolder_Alb"), openAlb);
    images.insert(QStringLiteral("OpenFolder_Pic"), openPic);
    for (const TreeDrive& d : drives) {
        // The root "/" always takes the generic drive icon. Any other root asks for its own icon
        // and falls back to the generic one when that is null.
        const QIcon icon =
            d.root == QLatin1String("/") ? provider.icon(QFileIconProvider::Drive) : provider.icon(QFileInfo(d.root));
        addMarked(d.imageKey, iconImage(icon.isNull() ? provider.icon(QFileIconProvider::Drive) : icon));
    }
    return images;
}

} // namespace zv
