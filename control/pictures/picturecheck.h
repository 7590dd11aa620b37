#pragma once
// The control's picture file checks: whether a file of the album folder is a picture that
// can be read (or a movie, when movies are handled), and a picture file's pixel size. Both
// ask the imaging component for the file's header first and fall back to the platform's
// picture loader (zv::StdPicture). Neither reports anything: every failure is the answer false.
// UI thread (they touch the control's working picture).

#include "control/base/controlstate.h"
#include "control/base/orviexport.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvi {

// True for a readable picture, or for an ".avi" file when aviExcuteEnable is 1 (not opened).
// With picXCheck the platform picture loader must be able to load the file as well.
bool IsRightPicFile(const QString& picPath, bool picXCheck, int16_t aviExcuteEnable);
bool IsRightPicFile(const HostSetup& state, const QString& picPath, bool picXCheck = false);

// The file's width and height in pixels, true when found. When the component cannot tell,
// the platform loader loads the file into workPicture and the size comes from its HIMETRIC
// size / 26.470589. After a failure the outputs keep what had been stored in them before.
ORVI_EXPORT bool GetPicturePixelSize(const QString& path, int16_t& width, int16_t& height, QImage& workPicture);
ORVI_EXPORT bool GetPicturePixelSize(WorkInProgress& state, const QString& path, int16_t& width, int16_t& height);
// The same size as a value; nothing when it is not found.
ORVI_EXPORT std::optional<QSize> GetPicturePixelSize(WorkInProgress& state, const QString& path);

} // namespace orvi
