#pragma once
// ORVI: the album information control. An invisible widget that the host places on
// its main window; it owns the open album's records, the stock table and the state of
// ControlState, and offers them through IORVI. Failures of album and picture methods
// set ErrMsg and raise ErrOccur(Msg); questions go through the prompt service.
// The only visible child is ProgressBar1, laid over the control while an album opens.
// UI thread only; the control never calls the host.

#include "control/IORVI.h"
#include "control/album/albumservices.h"
#include "control/album/autosave.h"
#include "control/album/openservices.h"
#include "control/base/controlstate.h"
#include "control/base/orviexport.h"
#include "control/base/progressreporter.h"
#include "control/pictures/picopresult.h"

#include <QElapsedTimer>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

namespace orvi {

class PreviewChecks;

class ORVI_EXPORT ORVI : public QWidget, public IORVI, public ProgressReporter
{
    Q_OBJECT

public:
    explicit ORVI(QWidget* parent = nullptr);
    ~ORVI() override;

    // The control's state, for the control's own logic and for tests.
    ControlState& state() { return m_state; }
    const ControlState& state() const { return m_state; }
    // The autosave timer: started by a completed open, stopped first by a close.
    QTimer* timer1() const { return m_timer1; }
    QTimer* textSaveTimer() const { return m_textSaveTimer; }
    // Runs while edits wait for the album's drive (a card pulled): they are saved once it is back.
    QTimer* driveWaitTimer() const { return m_driveWaitTimer; }

    // What opening an album works through; nullptr restores the control's own (not owned).
    void setOpenServices(OpenServices* services);
    // What synchronising, closing and saving work through; nullptr restores the control's
    // own (not owned).
    void setAlbumServices(AlbumServices* services);

    // ProgressBar1's place for a control of the given size (pixels), worked out in
    // twips: left 0, top 0, width the control's width + 120 but at least 2400, height
    // the control's height.
    static QRect progressBarRect(const QSize& controlPixels, double twipsPerPixelX);

    int progressValue() const override;
    void setProgressValue(int value) override;

    using IORVI::SearchStockFolder;

    void SetCurrentUserFolder(const QString& value) override;
    void SetAllUsersFolder(const QString& value) override;
    void setMyDocumentFolder(const QString& value) override;
    bool UseAllUsersFolder() override;
    void setB_Mode(int16_t value) override;
    void setB_AviExcuteEnable(int16_t value) override;
    void setLimitOfRightsUser(bool value) override;
    bool AlbOpened() override;
    QString AlbOpenMode() override;
    bool TempReadOnly() override;
    int16_t DriveType() override;
    int32_t SerialNumber() override;
    bool DrvDirect() override;
    QString VolumeName() override;
    void SetLeedSavePicType(int32_t value) override;
    bool IsPicExtension(const QString& FileName) override;
    bool OldAlbum() override;

    int16_t StockNMax() override;
    void setStockNMax(int16_t value) override;
    int16_t StockNo() override;
    bool NonStockOpen() override;
    int16_t PicNoInFolder() override;
    int16_t StockN() override;
    QString STFolderName(int16_t iStockNo) override;
    int32_t STSerialNumber(int16_t iStockNo) override;
    QString STVolumeName(int16_t iStockNo) override;
    int16_t STFolderNo(int16_t iStockNo) override;
    QVariant TotalStockSize() override;
    void setTotalStockSize(const QVariant& value) override;
    QString AlbInfoFolder() override;
    void ReOpenStockInfo() override;
    void ReSaveStockInfo() override;
    void StockAllDelete() override;
    QString SearchStockFolder(const QString& AlbFolder, int16_t& StockNo) override;
    bool ChangeVolumeName(const QString& PathName, const QString& New_VolumeName) override;

    QString AlbTitle() override;
    void setAlbTitle(const QString& value) override;
    QString AlbComment() override;
    void setAlbComment(const QString& value) override;
    double AlbDate() override;
    void setAlbDate(double value) override;
    int16_t PicN() override;
    int32_t TotalSize() override;
    int16_t IndexPicNo() override;
    void setIndexPicNo(int16_t value) override;
    bool ReadOnlyAlb() override;
    void setReadOnlyAlb(bool value) override;
    QVariant ExAlbInfo0() override;
    void setExAlbInfo0(const QVariant& value) override;
    QVariant ExAlbInfo1() override;
    void setExAlbInfo1(const QVariant& value) override;
    bool WritableDisk() override;
    bool RenameAbleFolder() override;
    bool PicInfoAfiBeeing() override;
    bool MatchSpace() override;

    QString OriginFileName(int16_t PicNo) override;
    void setOriginFileName(int16_t PicNo, const QString& value) override;
    QString FileName(int16_t PicNo) override;
    QString FileType(int16_t PicNo) override;
    double ModifiedDate(int16_t PicNo) override;
    double TakeDate(int16_t PicNo) override;
    void setTakeDate(int16_t PicNo, double value) override;
    int16_t PicWidth(int16_t PicNo) override;
    int16_t PicHeight(int16_t PicNo) override;
    int32_t FileSize(int16_t PicNo) override;
    int32_t ModFileSize(int16_t PicNo) override;
    QString Title(int16_t PicNo) override;
    void setTitle(int16_t PicNo, const QString& value) override;
    QString Comment(int16_t PicNo) override;
    void setComment(int16_t PicNo, const QString& value) override;
    bool Selected(int16_t PicNo) override;
    void setSelected(int16_t PicNo, bool value) override;
    int16_t ThumbL(int16_t PicNo) override;
    int16_t ThumbT(int16_t PicNo) override;
    int16_t ThumbW(int16_t PicNo) override;
    int16_t ThumbH(int16_t PicNo) override;
    bool Fliped(int16_t PicNo) override;
    int32_t RotAngle(int16_t PicNo) override;
    int32_t Intensity(int16_t PicNo) override;
    int32_t Contrast(int16_t PicNo) override;
    int32_t Gamma(int16_t PicNo) override;
    int32_t Hue(int16_t PicNo) override;
    int32_t Saturation(int16_t PicNo) override;
    int32_t Sharpen(int16_t PicNo) override;
    bool Triming(int16_t PicNo) override;
    int32_t TrimBackColor(int16_t PicNo) override;
    bool PicModified(int16_t PicNo) override;
    bool NonOverScan(int16_t PicNo) override;
    void setNonOverScan(int16_t PicNo, const bool& value) override;
    QVariant OpPicInfo0(int16_t PicNo) override;
    void setOpPicInfo0(int16_t PicNo, const QVariant& value) override;
    QVariant OpPicInfo1(int16_t PicNo) override;
    void setOpPicInfo1(int16_t PicNo, const QVariant& value) override;
    QVariant OpPicInfo2(int16_t PicNo) override;
    void setOpPicInfo2(int16_t PicNo, const QVariant& value) override;
    QVariant OpPicInfo3(int16_t PicNo) override;
    void setOpPicInfo3(int16_t PicNo, const QVariant& value) override;
    bool InvDispFile(int16_t PicNo) override;
    bool Edited() override;
    void setTemporaryOpenMsgDisp(const int16_t& value) override;
    int16_t TemporaryOpenMsgDisp() override;
    QString ErrMsg() override;

    void AlbumOpen(const QString& FolderName, bool RenameAbleFolder, const bool& NewMake = false,
                   const bool& Silent = false, bool TempMode = false, bool ReadOnlyMode = false,
                   bool NonStockOpenMode = false) override;
    void DeleteBmodeAlbInfoThumbF(const QString& AlbFolder, const int16_t& extStockNo = -1) override;
    bool AlbumClose(const QString& Msg = QString(), const QString& Title = QString(),
                    const bool& Silent = false) override;
    void ReSaveAlbumInfo() override;

    void AddNewPicFile(int16_t SelPicN, const QList<QString>& FileName) override;
    void AddPicFileWithInfo(int16_t SelPicN, const QList<QString>& FileName, const QList<QString>& FileType,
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
                            const QList<bool>& NonOverScan) override;
    void RemovePicFile(int16_t SelPicN, const QList<int16_t>& SelPicNo) override;
    void RemovePicInfo(int16_t SelPicN, const QList<int16_t>& SelPicNo, const bool& ThumbNotErase = false) override;
    void CompenSation(int16_t PicNo, bool Fliped, int32_t RotAngle, int32_t Intensity, int32_t Contrast, int32_t Gamma,
                      int32_t Hue, int32_t ToneBalance, int32_t Satulation, int32_t Sharpen, bool Triming,
                      int32_t TrimBackColor) override;
    void PicFileRename(int16_t PicNo, const QString& sNewFileName) override;
    void PicFileRenames(const QList<int16_t>& PicNo, const QList<QString>& NewFileName) override;
    void MoveOrder(int16_t PuNo, const int16_t& InsNo, const int16_t& MovePicN = 1) override;
    void ChangeOrder(const QString& Request, bool Reverse = false) override;
    void ChangeTakeDate(const QString& Request, double ShiftDate = 0) override;
    bool IsRightPicFile(const QVariant& PicPath, const bool& PicXCheck = false) override;

    QString OnlyFolderName2(const QString& PathName) override;
    QString OnlyDriveName(const QString& PathName) override;
    bool ReadTakeDate(const QString& FilePath, double& TakeDate) override;

    bool MoveAlbInfo(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum = QString(), bool OverWrite = false,
                     const double& srcAlbumDate = -1, const QString& dstCSAlbInfoFile = QString()) override;
    bool MoveStockFolder(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum = QString(),
                         bool OverWrite = false, const double& srcAlbumDate = -1) override;
    void ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder) override;
    bool StockOverDelete(const QVariant& MaxStockSize) override;
    void ConvertAlbInfoBtoA(const QString& RootPath) override;

    ReadTexts AlbumReadTexts() override;
    ReadTexts PictureReadTexts(int16_t PicNo) override;
    void setThumbnailRemadeHandler(std::function<void(int16_t PicNo)> handler) override;

    // Checks of the data of pictures whose thumbnails came from their previews that have not
    // finished yet (PreviewChecks); for tests and benchmarks.
    Q_INVOKABLE bool previewChecksPending() const;

signals:
    // A failed open, close, save or edit; Msg is the failure text (also in ErrMsg).
    void ErrOccur(const QString& Msg);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void Timer1_Timer();

private:
    // Sets ErrMsg and raises ErrOccur with it.
    void raiseError(const QString& msg);

    // Picture-property access under the shared rules: nullptr when no album is open
    // or PicNo lies outside 0..PicN-1.
    PictureInfo* picture(int16_t PicNo);
    // The picture while a let under the common rule is taken (open, not "ReadOnly").
    PictureInfo* pictureForLet(int16_t PicNo);
    // A let under the common rule: stored as given and the album marked edited, also when
    // the value did not change; ignored while closed or "ReadOnly".
    template <typename T> void letAlbumField(T AlbumInfo::*field, const T& value);
    template <typename T> void letPictureField(int16_t PicNo, T PictureInfo::*field, const T& value);
    // The lets of the spare values store only what the information files can hold (see
    // storableVariant); another value is refused with ErrMsg set and ErrOccur raised, and
    // nothing changes.
    void letAlbumVariant(QVariant AlbumInfo::*field, const QVariant& value);
    void letPictureVariant(int16_t PicNo, QVariant PictureInfo::*field, const QVariant& value);
    std::optional<QVariant> storableLet(const QVariant& value);
    // The text lets refuse a text the information files cannot hold (a character outside
    // CP932, or too long), so that one typed character never makes every later save fail:
    // nothing changes, ErrMsg is set and ErrOccur raised. A text the record was read with
    // (`read`, given back unchanged) is taken: it is saved with its read bytes.
    bool storableTextLet(const QString& value, const ReadTexts& read);
    // A typed free text (title, comment) as it is stored: the JIS look-alikes that Linux
    // input methods type become the Windows ones first; nothing when it is refused as above.
    std::optional<QString> storableFreeText(const QString& value, const ReadTexts& read);
    // A title or comment was typed: the album is saved once the typing pauses, and a few seconds
    // after the first edit not yet saved however steadily the user types.
    void textEdited();
    // A movie's thumbnail carries its title: made again after a Title let.
    void remakeMovieThumbnail(int16_t PicNo);
    // A failed picture operation raises ErrOccur with the ErrMsg it left. Then the pictures
    // whose thumbnails the operation made from their previews are checked.
    void reportPicOp(PicOpStatus status);
    // Starts the checks of the pictures whose thumbnails came from their previews since the last.
    void checkPreviewsUsed();

    OpenServices& openServices();
    AlbumServices& albumServices();

    ControlState m_state;
    AutoSave m_autoSave;
    AlbumServices* m_albumServices = nullptr;
    std::unique_ptr<AlbumServices> m_ownAlbumServices;
    OpenServices* m_openServices = nullptr;
    std::unique_ptr<OpenServices> m_ownOpenServices;
    QTimer* m_timer1 = nullptr;
    QTimer* m_textSaveTimer = nullptr; // started again by every title or comment edit, within its deadline
    TextSaveSchedule m_textSaveSchedule;
    QElapsedTimer m_clock; // the schedule's steady clock
    QTimer* m_driveWaitTimer = nullptr;
    QLabel* m_picture1 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    std::atomic<int> m_progressValue{0};            // the bar's value, also for work beside the window
    std::atomic<bool> m_progressPosted{false};      // a move of the bar waits for the window's thread
    std::unique_ptr<PreviewChecks> m_previewChecks; // gone before m_state
};

} // namespace orvi
