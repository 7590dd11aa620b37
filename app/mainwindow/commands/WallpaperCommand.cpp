#include "app/mainwindow/commands/WallpaperCommand.h"

#include "app/foundation/wallpaperplan.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/imaging/imagefile.h"
#include "platform/prompt/prompt.h"

namespace zv {

QString WallpaperCommand::wallpaperFile() const
{
    return m_ctx.dataFolder.isEmpty() ? QString() : childPath(m_ctx.dataFolder, QStringLiteral("tmpWallBmp.bmp"));
}

void WallpaperCommand::mnuEditWall_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!c.AlbOpened() || c.PicN() == 0 || focus < 0 || focus >= c.PicN() ||
        c.FileType(int16_t(focus)).compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0)
        return;
    m_ctx.host.RefreshViews(true);
    // A picture that cannot be read is refused with why before anything is asked.
    SetWallpaperAfterAsking(sourceOf(focus), focus, m_ctx.host.screenPixels(), wallpaperFile());
    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(false);
}

QString WallpaperCommand::sourceOf(int picNo) const
{
    orvi::IORVI& c = m_ctx.orvi;
    const auto n = int16_t(picNo);
    const QString name = c.FileName(n);
    if (!orvi::IsPlainFileName(name))
        return {};
    return c.PicModified(n)
               ? orvi::GetRotatedFilePath(m_ctx.album.AlbumInfoFolder, name, m_ctx.settings.AviExcuteEnable)
               : childPath(m_ctx.album.OpenAlbFolder, name);
}

bool WallpaperCommand::SetWallpaperPicture(int picNo)
{
    const QString source = sourceOf(picNo);
    const QString target = wallpaperFile();
    if (source.isEmpty() || target.isEmpty())
        return false;
    // A picture that cannot be read, or a bitmap that cannot be written, leaves the desktop
    // as it is: an older wallpaper file is never handed over again in its place.
    const QSize screen = m_ctx.host.screenPixels();
    const ImageLoad load = loadWallpaperPicture(source, screen);
    if (!load.ok() || load.image.isNull())
        return false;
    return setImageAsWallpaper(load.image, screen, target);
}

} // namespace zv
