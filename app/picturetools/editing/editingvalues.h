#pragma once
// The values the picture editing windows exchange with the main window's commands: the
// rotation and correction values of one picture (RotationAngle kRotationCancelled or
// CompenIntensity kCompenCancelled after Cancel), and the inputs, kept settings and
// results of the trimming and reduction windows. Plain values.

#include "control/base/pictureinfo.h"
#include "platform/imaging/stdpicture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zv {

// The form colour as a margin colour (the system button-face colour).
inline constexpr int32_t kFormColour = int32_t(0x8000000F);
inline constexpr int32_t kRotationCancelled = 100000;
inline constexpr int32_t kCompenCancelled = 100000;

struct RotationValues
{
    int32_t RotationAngle = 0; // hundredths of a degree, positive turns right
    bool RotationFliped = false;
    bool RotationTriming = false;
    int32_t RotationTrimBackColor = kFormColour;
    bool operator==(const RotationValues&) const = default;
};

struct CompenValues
{
    int32_t CompenIntensity = 0;
    int32_t CompenContrast = 0;
    int32_t CompenGamma = 0;
    int32_t CompenHue = 0;
    int32_t CompenColorBalance = 0;
    int32_t CompenSaturation = 0;
    int32_t CompenSharpen = 0;
    bool operator==(const CompenValues&) const = default;
};

// What the rotation and correction windows are opened with.
struct PictureEditInput
{
    RotationValues rotation;
    CompenValues compen;
    StdPicture CurPicture; // the work picture, reduced to the screen where needed
    int FocusPicNo = 0;
};

// The trimming window's settings kept from one execution to the next for the program's run.
struct TrimKept
{
    int LastTrimMode = 0;
    QString LastTrimAspect;
    int LastTrimWidth = 0;
    int LastTrimHeight = 0;
    QString LastTrimSize;
    int LastTrimRect[4] = {0, 0, 0, 0};
    int LastTrimWorkWidth = 0;
    int LastTrimWorkHeight = 0;
    QString LastTrimFile;
};

struct TrimInput
{
    StdPicture CurPicture;
    double TrimPicScale = 1.0;
    orvi::PictureInfo CurPicInfo;
    QString OpenAlbFolder;
    QString TrimAlbOpenMode;
    QString TrimSrcFileName;
    QString TrimSrcFileType;
    bool TrimSrcPicModified = false;
    int TrimAlbPicN = 0;
    bool TrimNonStockOpen = false;
    QString AlbumInfoFolder;
    QString StockRootFolder;
    QStringList PicExt;
    int AviExcuteEnable = 0;
    // The main window's bar while the copy is made (the window has none of its own): the part
    // done (0..1) as it goes, and -1 once it has ended. Empty: no bar shows.
    std::function<void(double part)> ShowSaveProgress;
};

struct ShrinkInput
{
    QList<orvi::PictureInfo> SelPics;
    QString ShrinkOutFolder;
    bool ShrinkReadOnlyAlb = false;
    QString OpenAlbFolder;
    QString AlbumInfoFolder;
    QString StockRootFolder;
    QStringList PicExt;
    int AviExcuteEnable = 0;
};

struct ShrinkResult
{
    bool ShrinkExecuted = false;
    bool ShrinkTreeRefresh = false;
    QString ShrinkOutFolder;
    QStringList ShrinkOutFiles;
    // For each copy of ShrinkOutFiles, the index into SelPics of the picture it was made from:
    // a run stopped midway hands back every copy that finished, not only the first ones.
    QList<int> ShrinkOutSources;
};

} // namespace zv
