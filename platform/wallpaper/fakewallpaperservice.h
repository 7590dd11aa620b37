#pragma once
// A wallpaper service for tests: it remembers the recorded and shown files and answers
// with a result the test sets.

#include "platform/wallpaper/wallpaperservice.h"

#include <QStringList>

namespace zv {

class FakeWallpaperService : public WallpaperService
{
public:
    void setResult(WallpaperResult result) { m_result = result; }
    const QStringList& recorded() const { return m_recorded; }
    const QStringList& shown() const { return m_shown; }

    WallpaperResult recordWallpaper(const QString& path) override;
    WallpaperResult showWallpaper(const QString& path) override;

private:
    WallpaperResult m_result = WallpaperResult::Done;
    QStringList m_recorded;
    QStringList m_shown;
};

} // namespace zv
