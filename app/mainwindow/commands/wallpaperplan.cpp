/*
 * Decides a wallpaper's resize and crop. An empty size returns the default plan, and a picture
 * smaller both ways keeps its own size. Otherwise the side that reaches the screen decides between
 * fitting one way and filling with a centred crop.
 */
#include "app/mainwindow/commands/wallpaperplan.h"

namespace zv {

WallpaperPlan planWallpaper(QSize picture, QSize screen)
{
    WallpaperPlan plan;
    if (picture.isEmpty() || screen.isEmpty())
        return plan;
    const int pw = picture.width(), ph = picture.height();
    const int sw = screen.width(), sh = screen.height();
    // The aspects as the single-precision values the rule was made with.
    const float a = float(pw) / float(ph);
    const float s = float(sw) / float(sh);
    plan.resize = QSizeF(pw, ph);
    if (pw < sw && ph < sh)
        return plan;
    plan.resized = true;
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
        plan.cropped = true;
        plan.crop = QRectF(0, (plan.resize.height() - sh) / 2, sw, sh);
    }
    return plan;
}

} // namespace zv
