/*
 * Fits a picture to the screen and makes it the desktop wallpaper. planWallpaper turns the two
 * sizes into a resize and a centred crop. loadWallpaperPicture uses that plan, built from the
 * header's size, to decode no larger than needed. fitWallpaper applies the plan to a decoded
 * image. setImageAsWallpaper writes the result as a bitmap and then updates the desktop.
 * SetWallpaperAfterAsking puts loading, the user's confirmation and the wait cursor around these
 * steps.
 */
#include "app/foundation/wallpaperplan.h"

#include "app/foundation/desktopwallpaper.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imagesave.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace zv {

WallpaperPlan planWallpaper(QSize picture, QSize screen)
{
    WallpaperPlan plan;
    // An empty size leaves the default plan: not resized, not cropped.
    if (picture.isEmpty() || screen.isEmpty())
        return plan;
    const int pw = picture.width(), ph = picture.height();
    const int sw = screen.width(), sh = screen.height();
    // The aspects as the single-precision values the rule was made with.
    const float a = float(pw) / float(ph);
    const float s = float(sw) / float(sh);
    plan.resize = QSizeF(pw, ph);
    // Only a picture strictly smaller both ways keeps its size; equal in one dimension goes on to
    // scaling.
    if (pw < sw && ph < sh)
        return plan;
    plan.resized = true;
    // byHeight keeps the picture's aspect ratio at the screen's height, and byWidth at its width.
    const QSizeF byHeight(double(float(sh) * a), sh);
    const QSizeF byWidth(sw, double(float(sw) / a));
    if (pw < sw) {
        plan.resize = byHeight;
    } else if (ph < sh) {
        plan.resize = byWidth;
    } else if (a > s) {
        plan.resize = byHeight;
        plan.cropped = true;
        plan.crop = QRectF((plan.resize.width() - sw) / 2, 0, sw, sh);
    } else {
        plan.resize = byWidth;
        // With an aspect no wider than the screen's, the overflow is in height and is cut equally
        // at the top and bottom.
        plan.cropped = true;
        plan.crop = QRectF(0, (plan.resize.height() - sh) / 2, sw, sh);
    }
    return plan;
}

ImageLoad loadWallpaperPicture(const QString& path, QSize screen)
{
    const ImageInfo info = readImageInfo(path);
    const WallpaperPlan plan = info.ok() ? planWallpaper(info.size, screen) : WallpaperPlan();
    const QSize cover =
        plan.resized ? QSize(int(std::ceil(plan.resize.width())), int(std::ceil(plan.resize.height()))) : QSize();
    return loadImageForSize(path, cover);
}

QImage fitWallpaper(const QImage& picture, QSize screen)
{
    const WallpaperPlan plan = planWallpaper(picture.size(), screen);
    QImage image = picture;
    if (plan.resized)
        image = resized(image, std::max(1, int(roundHalfEven(plan.resize.width()))),
                        std::max(1, int(roundHalfEven(plan.resize.height()))));
    if (plan.cropped)
        image = cropped(image, plan.crop);
    return image;
}

bool setImageAsWallpaper(const QImage& picture, QSize screen, const QString& bitmapPath)
{
    if (picture.isNull() || bitmapPath.isEmpty())
        return false;
    const QImage image = fitWallpaper(picture, screen);
    SaveOptions options;
    options.bitsPerPixel = 24;
    if (image.isNull() || !saveImage(image, bitmapPath, SaveFormat::Bmp, options).ok())
        return false;
    // The desktop is told only after the registry value was set. The result stays true either way,
    // because the bitmap was written.
    if (SetWallpaperRegistry(bitmapPath))
        SetDesktopWallpaper(bitmapPath);
    return true;
}

bool SetWallpaperAfterAsking(const QString& source, int pictureNo, QSize screen, const QString& bitmapPath)
{
    const QString caption = QStringLiteral("デスクトップの壁紙に設定");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ImageLoad load = source.isEmpty()
                               ? ImageLoad::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"))
                               : loadWallpaperPicture(source, screen);
    // The cursor is restored before any message box appears.
    QGuiApplication::restoreOverrideCursor();
    if (!load.ok() || load.image.isNull()) {
        msgBox(QStringLiteral("この写真は壁紙に設定できません。\r\n") + imageReasonForUser(load.result), MsgButtons::OK,
               caption);
        return false;
    }
    // The picture is shown to the user numbered from 1.
    if (msgBox(QStringLiteral("この ") + QString::number(pictureNo + 1) + QStringLiteral(" 番の写真を\r\n") +
                   QStringLiteral("デスクトップの壁紙に設定します。\r\nよろしいですか？"),
               MsgButtons::OKCancel, caption, MsgIcon::None, 2) != MsgResult::OK)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool set = setImageAsWallpaper(load.image, screen, bitmapPath);
    QGuiApplication::restoreOverrideCursor();
    if (!set)
        msgBox(QStringLiteral("壁紙の画像ファイルを書き込めませんでしたので、壁紙は変わりません。\r\n\r\n") +
                   bitmapPath,
               MsgButtons::OK, caption, MsgIcon::Exclamation);
    return set;
}

} // namespace zv
