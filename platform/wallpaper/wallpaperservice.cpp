#include "platform/wallpaper/wallpaperservice.h"

#include "platform/wallpaper/gnomewallpaperservice.h"
#include "platform/wallpaper/unsupportedwallpaperservice.h"

#include <QStandardPaths>

namespace zv {

namespace {

WallpaperService* g_service = nullptr;

// GNOME and the desktops built on its settings schema (Unity, Budgie, Cinnamon keeps its
// own schema and is not one of them).
bool gnomeSession()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString& d : desktops) {
        if (d.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
            d.compare(QLatin1String("Unity"), Qt::CaseInsensitive) == 0 ||
            d.compare(QLatin1String("Budgie"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

WallpaperService& fallback()
{
    static WallpaperService* service = []() -> WallpaperService* {
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (gnomeSession() && !gsettings.isEmpty())
            return new GnomeWallpaperService(gsettings);
        return new UnsupportedWallpaperService;
    }();
    return *service;
}

} // namespace

WallpaperService& wallpaper()
{
    return g_service ? *g_service : fallback();
}

void setWallpaperService(WallpaperService* service)
{
    g_service = service;
}

} // namespace zv
