/*
 * Answers whether a file is a usable picture and what its pixel size is. It asks the imaging
 * component for the header first and falls back to loading the file through zv::StdPicture. The
 * overloads that take a state only forward: HostSetup supplies B_AviExcuteEnable, and
 * WorkInProgress supplies WorkPicture as the loader's target.
 */
#include "control/pictures/picturecheck.h"

#include "control/base/pathhelpers.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"
#include "platform/text/rounding.h"

namespace orvi {

namespace {

// HIMETRIC units per pixel as the control has always divided by (a single-precision
// constant, slightly above the 2540 / 96 of a 96-dpi screen).
constexpr float kHimetricPerPixel = 26.470589f;

bool isMovieName(const QString& path)
{
    // Letter case does not matter, so "MOVIE.AVI" counts.
    return GetExtension(path).compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsRightPicFile(const QString& picPath, bool picXCheck, int16_t aviExcuteEnable)
{
    if (aviExcuteEnable == 1 && isMovieName(picPath))
        return true;
    zv::ImagingComponent lead2;
    // The component's answer is enough only without picXCheck. With picXCheck, or when the header
    // gives no size, the answer is whatever StdPicture's load gives.
    if (lead2.fileInfo(picPath).ok() && lead2.infoWidth() != 0 && lead2.infoHeight() != 0 && !picXCheck)
        return true;
    zv::StdPicture picture;
    return picture.load(picPath).ok();
}

bool IsRightPicFile(const HostSetup& state, const QString& picPath, bool picXCheck)
{
    return IsRightPicFile(picPath, picXCheck, state.B_AviExcuteEnable);
}

bool GetPicturePixelSize(const QString& path, int16_t& width, int16_t& height, QImage& workPicture)
{
    zv::ImagingComponent lead1;
    if (lead1.fileInfo(path).ok()) {
        const auto w = zv::roundToInt16(float(lead1.infoWidth()));
        if (w) {
            width = *w;
            const auto h = zv::roundToInt16(float(lead1.infoHeight()));
            if (h) {
                height = *h;
                // A size that rounds to 0 is treated like an unreadable header and goes to the
                // loader.
                if (width != 0 && height != 0)
                    return true;
            }
        }
    }
    zv::StdPicture picture;
    if (!picture.load(path).ok())
        return false;
    // workPicture is replaced even when a later size conversion fails.
    workPicture = picture.image();
    const QSize himetric = picture.himetricSize();
    // For example, a HIMETRIC width of 16941 gives 16941 / 26.470589, which rounds to 640 pixels.
    const auto w = zv::roundToInt16(double(himetric.width()) / double(kHimetricPerPixel));
    if (!w)
        return false;
    width = *w;
    const auto h = zv::roundToInt16(double(himetric.height()) / double(kHimetricPerPixel));
    if (!h)
        return false;
    height = *h;
    return true;
}

bool GetPicturePixelSize(WorkInProgress& state, const QString& path, int16_t& width, int16_t& height)
{
    return GetPicturePixelSize(path, width, height, state.WorkPicture);
}

std::optional<QSize> GetPicturePixelSize(WorkInProgress& state, const QString& path)
{
    int16_t width = 0;
    int16_t height = 0;
    if (!GetPicturePixelSize(state, path, width, height))
        return std::nullopt;
    return QSize(width, height);
}

} // namespace orvi
