// The control's methods that work through the control's logic modules: opening,
// closing and saving albums, picture operations, helpers and album information moves.

#include "control/album/ORVI.h"

#include "control/album/albumclose.h"
#include "control/album/albumopener.h"
#include "control/album/paralleljobs.h"
#include "control/album/previewchecks.h"
#include "control/album/stockinfomover.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/correctedcopy.h"
#include "control/pictures/pictureadd.h"
#include "control/pictures/picturecheck.h"
#include "control/pictures/pictureorder.h"
#include "control/pictures/pictureremoval.h"
#include "control/pictures/picturerename.h"
#include "control/pictures/takedate.h"
#include "control/pictures/takedatechange.h"
#include "control/pictures/thumbnailmaker.h"
#include "control/stock/albuminfomover.h"
#include "control/stock/stockfoldermover.h"
#include "control/stock/stockmaintenance.h"
#include "platform/threads/windowwork.h"

#include <QTimer>

namespace orvi {

void ORVI::AlbumOpen(const QString& FolderName, bool RenameAbleFolder, const bool& NewMake, const bool& Silent,
                     bool TempMode, bool ReadOnlyMode, bool NonStockOpenMode)
{
    (void)NewMake; // accepted and not used
    // Only these request fields reach the opener; NewMake is not passed.
    AlbumOpener::Request request;
    request.FolderName = FolderName;
    request.RenameAbleFolder = RenameAbleFolder;
    request.Silent = Silent;
    request.TempMode = TempMode;
    request.ReadOnlyMode = ReadOnlyMode;
    request.NonStockOpenMode = NonStockOpenMode;
    // Nothing checked for the album open before is written from now on.
    m_previewChecks->stop();
    // The list taken here is discarded; the take at the end is what hands the open's previews to
    // the checks.
    m_state.PreviewsUsed->take();

    // The open lists, reads and counts the folder's pictures (thousands of them, on a slow
    // disk seconds): it runs beside the window, which shows its bar and takes no input.
    AlbumOpener opener(m_state, openServices(), *this);
    AlbumOpener::Outcome outcome = AlbumOpener::Outcome::Error;
    zv::WindowWork work;
    // Outcome and state are read right after this call, so runBesideWindow must have finished the
    // lambda before it returns.
    zv::runBesideWindow(work, [&] {
        outcome = opener.open(request);
        // What the album holds as opened: once its card came back, it must prove to be this one.
        if (outcome == AlbumOpener::Outcome::Opened)
            m_state.AlbumMark = AutoSave::markAlbum(m_state);
    });
    switch (outcome) {
    case AlbumOpener::Outcome::Opened:
        // The auto-save timer is started only in the writable and temporary modes, with
        // AutoSaveTick reset first; a read-only open leaves it stopped.
        if (m_state.AlbOpenMode == kModeWritable || m_state.AlbOpenMode == kModeTemporary) {
            m_state.AutoSaveTick = 0;
            m_timer1->start();
        }
        // After a successful open there is no working picture, no leftover message and no edit.
        m_state.WorkPicNo = -1;
        m_state.ErrMsg.clear();
        m_state.Edited = false;
        m_state.AlbOpened = true;
        break;
    case AlbumOpener::Outcome::Error:
        // Silent suppresses only the signal; ErrMsg still holds the text.
        if (!Silent)
            emit ErrOccur(m_state.ErrMsg);
        break;
    case AlbumOpener::Outcome::Quiet:
        break;
    }
    // Whenever the album is not open after the call, anything a failed open set into AlbumDrive
    // and AlbumMark is cleared.
    if (!m_state.AlbOpened) {
        m_state.AlbumDrive.reset();
        m_state.AlbumMark.reset();
    }
    // With the pictures whose thumbnails the open made from previews, those whose check an
    // earlier close, pulled card or kill left in the album's record.
    const QStringList previewed = m_state.PreviewsUsed->take();
    // The checks are resumed on every outcome, failed opens included, since they were stopped
    // unconditionally at the start.
    m_previewChecks->resume(previewed);
}

void ORVI::DeleteBmodeAlbInfoThumbF(const QString& AlbFolder, const int16_t& extStockNo)
{
    // A new StockMaintenance is built over the state and this control for each call.
    StockMaintenance(m_state, *this).DeleteBmodeAlbInfoThumbF(AlbFolder, extStockNo);
}

bool ORVI::AlbumClose(const QString& Msg, const QString& Title, const bool& Silent)
{
    // Before the close's saves and questions: nothing of the checks is written into the album
    // from here on, whether it closes or stays open.
    m_previewChecks->stop();
    // Once the close completes there is no album left to wait for, so the drive wait stops.
    if (AlbumClose::run(m_state, albumServices(), Msg, Title, Silent)) {
        m_driveWaitTimer->stop();
        return true;
    }
    // Kept open because its drive is away: the edits are written once it is back.
    if (m_state.AlbOpened && m_state.Edited && !m_driveWaitTimer->isActive() &&
        AutoSave::saveTest(m_state, albumServices()) != AutoSave::SaveTest::Save)
        m_autoSave.startDriveWait();
    return false;
}

void ORVI::ReSaveAlbumInfo()
{
    m_autoSave.ReSaveAlbumInfo(m_state, albumServices());
}

void ORVI::AddNewPicFile(int16_t SelPicN, const QList<QString>& FileName)
{
    // The callback lets the operation run its per-file jobs through ParallelJobs::run; the result
    // is reported like every other picture operation.
    reportPicOp(orvi::AddNewPicFile(m_state, SelPicN, FileName, [](int count, const std::function<bool(int)>& jobs) {
        return ParallelJobs::run(count, jobs);
    }));
}

void ORVI::AddPicFileWithInfo(int16_t SelPicN, const QList<QString>& FileName, const QList<QString>& FileType,
                              const QList<double>& ModifiedDate, const QList<double>& TakeDate,
                              const QList<int16_t>& PicWidth, const QList<int16_t>& PicHeight,
                              const QList<int32_t>& FileSize, const QList<int32_t>& ModFileSize,
                              const QList<QString>& Title, const QList<QString>& Comment, const QList<bool>& Selected,
                              const QList<int16_t>& ThumbL, const QList<int16_t>& ThumbT, const QList<int16_t>& ThumbW,
                              const QList<int16_t>& ThumbH, const QList<bool>& Fliped, const QList<int32_t>& RotAngle,
                              const QList<int32_t>& Intensity, const QList<int32_t>& Contrast,
                              const QList<int32_t>& Gamma, const QList<int32_t>& Hue, const QList<int32_t>& Saturation,
                              const QList<int32_t>& Sharpen, const QList<bool>& Triming,
                              const QList<int32_t>& TrimBackColor, const QList<bool>& PicModified,
                              const QList<bool>& NonOverScan)
{
    // Elements 0..SelPicN-1 of each array; an array that is too short is a failed call.
    QList<PictureInfo> records;
    // A negative SelPicN counts as 0, so no records are built and the length checks pass; for
    // example, -3 gives n = 0.
    const qsizetype n = std::max<qsizetype>(SelPicN, 0);
    // Only a minimum length is checked; longer arrays are accepted and their extra elements
    // ignored.
    auto has = [n](const auto& list) { return list.size() >= n; };
    if (!(has(FileName) && has(FileType) && has(ModifiedDate) && has(TakeDate) && has(PicWidth) && has(PicHeight) &&
          has(FileSize) && has(ModFileSize) && has(Title) && has(Comment) && has(Selected) && has(ThumbL) &&
          has(ThumbT) && has(ThumbW) && has(ThumbH) && has(Fliped) && has(RotAngle) && has(Intensity) &&
          has(Contrast) && has(Gamma) && has(Hue) && has(Saturation) && has(Sharpen) && has(Triming) &&
          has(TrimBackColor) && has(PicModified) && has(NonOverScan))) {
        // The error is raised before any record is built, so this call leaves the album unchanged.
        raiseError(QStringLiteral("AddPicFileWithInfo Error"));
        return;
    }
    // Record i takes element i of every array.
    for (qsizetype i = 0; i < n; ++i) {
        PictureInfo r;
        r.FileName = FileName[i];
        r.FileType = FileType[i];
        r.ModifiedDate = ModifiedDate[i];
        r.TakeDate = TakeDate[i];
        r.PicWidth = PicWidth[i];
        r.PicHeight = PicHeight[i];
        r.FileSize = FileSize[i];
        r.ModFileSize = ModFileSize[i];
        r.Title = Title[i];
        r.Comment = Comment[i];
        r.Selected = Selected[i];
        r.ThumbL = ThumbL[i];
        r.ThumbT = ThumbT[i];
        r.ThumbW = ThumbW[i];
        r.ThumbH = ThumbH[i];
        r.Fliped = Fliped[i];
        r.RotAngle = RotAngle[i];
        r.Intensity = Intensity[i];
        r.Contrast = Contrast[i];
        r.Gamma = Gamma[i];
        r.Hue = Hue[i];
        r.Saturation = Saturation[i];
        r.Sharpen = Sharpen[i];
        r.Triming = Triming[i];
        r.TrimBackColor = TrimBackColor[i];
        r.PicModified = PicModified[i];
        r.NonOverScan = NonOverScan[i];
        records.append(r);
    }
    // Progress values from the operation go straight to setProgressValue. SelPicN is passed as
    // given, even when it is negative.
    reportPicOp(orvi::AddPicFileWithInfo(m_state, SelPicN, records, [this](int value) { setProgressValue(value); }));
}

void ORVI::RemovePicFile(int16_t SelPicN, const QList<int16_t>& SelPicNo)
{
    reportPicOp(orvi::RemovePicFile(m_state, SelPicN, SelPicNo));
}

void ORVI::RemovePicInfo(int16_t SelPicN, const QList<int16_t>& SelPicNo, const bool& ThumbNotErase)
{
    reportPicOp(orvi::RemovePicInfo(m_state, SelPicN, SelPicNo, ThumbNotErase));
}

void ORVI::CompenSation(int16_t PicNo, bool Fliped, int32_t RotAngle, int32_t Intensity, int32_t Contrast,
                        int32_t Gamma, int32_t Hue, int32_t ToneBalance, int32_t Satulation, int32_t Sharpen,
                        bool Triming, int32_t TrimBackColor)
{
    reportPicOp(orvi::CompenSation(m_state, PicNo, Fliped, RotAngle, Intensity, Contrast, Gamma, Hue, ToneBalance,
                                   Satulation, Sharpen, Triming, TrimBackColor));
}

void ORVI::PicFileRename(int16_t PicNo, const QString& sNewFileName)
{
    reportPicOp(orvi::PicFileRename(m_state, PicNo, sNewFileName));
}

void ORVI::PicFileRenames(const QList<int16_t>& PicNo, const QList<QString>& NewFileName)
{
    RenameNames names;
    // Pairs are taken up to the shorter list; for example, 5 numbers and 3 names rename 3
    // pictures. One RenameNames is shared by all of them, and each rename is reported on its own,
    // so a failure emits ErrOccur and the loop goes on.
    for (qsizetype i = 0; i < std::min(PicNo.size(), NewFileName.size()); ++i)
        reportPicOp(orvi::PicFileRename(m_state, PicNo[i], NewFileName[i], names));
}

void ORVI::MoveOrder(int16_t PuNo, const int16_t& InsNo, const int16_t& MovePicN)
{
    // Local copies are passed, so any change the callee makes to them does not reach the caller's
    // arguments.
    int16_t insNo = InsNo;
    int16_t movePicN = MovePicN;
    reportPicOp(orvi::MoveOrder(m_state, PuNo, insNo, movePicN));
}

void ORVI::ChangeOrder(const QString& Request, bool Reverse)
{
    reportPicOp(orvi::ChangeOrder(m_state, Request, Reverse));
}

void ORVI::ChangeTakeDate(const QString& Request, double ShiftDate)
{
    reportPicOp(orvi::ChangeTakeDate(m_state, Request, ShiftDate));
}

bool ORVI::IsRightPicFile(const QVariant& PicPath, const bool& PicXCheck)
{
    // The variant is read as a string, and PicXCheck is passed on as the check's third argument.
    return orvi::IsRightPicFile(m_state, PicPath.toString(), PicXCheck);
}

QString ORVI::OnlyFolderName2(const QString& PathName)
{
    return orvi::OnlyFolderName2(PathName);
}

QString ORVI::OnlyDriveName(const QString& PathName)
{
    return orvi::OnlyDriveName(PathName);
}

bool ORVI::ReadTakeDate(const QString& FilePath, double& TakeDate)
{
    return orvi::ReadTakeDate(FilePath, TakeDate);
}

bool ORVI::MoveAlbInfo(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum, bool OverWrite,
                       const double& srcAlbumDate, const QString& dstCSAlbInfoFile)
{
    // A new mover over the state is built for each call.
    return AlbumInfoMover(m_state).MoveAlbInfo(Mode, srcAlbum, dstAlbum, OverWrite, srcAlbumDate, dstCSAlbInfoFile);
}

bool ORVI::MoveStockFolder(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum, bool OverWrite,
                           const double& srcAlbumDate)
{
    return StockFolderMover(m_state).MoveStockFolder(Mode, srcAlbum, dstAlbum, OverWrite, srcAlbumDate);
}

void ORVI::ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder)
{
    AlbumInfoMover(m_state).ChangeStockFolderName(oldFolder, NewFolder);
}

bool ORVI::StockOverDelete(const QVariant& MaxStockSize)
{
    return StockMaintenance(m_state, *this).StockOverDelete(MaxStockSize);
}

void ORVI::ConvertAlbInfoBtoA(const QString& RootPath)
{
    // One mover serves the whole conversion and is reused for every album the lambda receives. The
    // row is passed by reference so the mover can change it.
    StockInfoMover mover(m_state, openServices(), *this);
    StockMaintenance(m_state, *this).ConvertAlbInfoBtoA(RootPath, [&mover](const QString& albumFolder, int16_t& row) {
        return mover.MoveStockInfoToAlbum(albumFolder, row, true, StockInfoMover::Caller::StockMaintenance);
    });
}

void ORVI::remakeMovieThumbnail(int16_t PicNo)
{
    MakeThumbnail(m_state, PicNo);
}

void ORVI::reportPicOp(PicOpStatus status)
{
    // Only Failed emits ErrOccur; the preview check runs after every status.
    if (status == PicOpStatus::Failed)
        emit ErrOccur(m_state.ErrMsg);
    checkPreviewsUsed();
}

void ORVI::checkPreviewsUsed()
{
    // Whatever previews the operation collected are handed to the checks.
    m_previewChecks->start(m_state.PreviewsUsed->take());
}

bool ORVI::previewChecksPending() const
{
    return m_previewChecks->pending();
}

void ORVI::setThumbnailRemadeHandler(std::function<void(int16_t PicNo)> handler)
{
    // The handler is moved into the lambda and the path argument is dropped; an empty handler
    // makes remade events do nothing.
    m_previewChecks->setRemadeHandler([handler = std::move(handler)](int16_t PicNo, const QString&) {
        if (handler)
            handler(PicNo);
    });
}

} // namespace orvi
