/*
 * Implements the album control's widget side and its set-up, state and stock members, all reading
 * and writing the one ControlState in m_state. The constructor builds the hidden Picture1 label,
 * the progress bar and three timers: autosave, the quiet-period text save and the drive wait. Each
 * timer hands m_state to AutoSave through albumServices(), and skips its save while
 * ParallelJobs::running(). The services are either injected or built on first use, and the
 * control's own open services are made on top of whichever album services are current. Most
 * getters return a neutral value while no album is open; the stock members pass m_state to the
 * StockRows, StockInfoFile, StockMaintenance, StockIdentity and VolumeRelabel helpers.
 */
#include "control/album/ORVI.h"

#include "control/album/controlalbumservices.h"
#include "control/album/controlopenservices.h"
#include "control/album/paralleljobs.h"
#include "control/album/previewchecks.h"
#include "control/album/volumerelabel.h"
#include "control/base/controlsetup.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockmaintenance.h"
#include "control/stock/stockrows.h"
#include "platform/threads/windowwork.h"

#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orvi {

namespace {

constexpr int kAutosaveIntervalMs = 65535;
// A save that waits while a run fills the records looks again this soon.
constexpr int kTextSaveRetryMs = 250;
// How often edits that wait for their drive look for it.
constexpr int kDriveWaitMs = 1000;

// Twips: 1440 per inch, so the control's geometry does not depend on the screen.
double twipsPerPixel(double logicalDpi)
{
    // At the common 96 dpi this is 1440 / 96 = 15, the same value the fallback uses when the
    // screen reports no dpi.
    return logicalDpi > 0 ? 1440.0 / logicalDpi : 15.0;
}

} // namespace

ORVI::ORVI(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ORVI"));

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFrameShape(QFrame::NoFrame);
    // Picture1 is never shown; only the progress bar is visible.
    m_picture1->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 repeats until stopped, so a tick skipped during a run is followed by another after
    // the same interval.
    m_timer1->setInterval(kAutosaveIntervalMs);
    connect(m_timer1, &QTimer::timeout, this, &ORVI::Timer1_Timer);

    // Typed titles and comments reach the disk a few seconds after they are typed, not only
    // at the autosave or the close: a crash then loses seconds of typing, not minutes.
    m_clock.start();
    m_textSaveTimer = new QTimer(this);
    m_textSaveTimer->setObjectName(QStringLiteral("TextSaveTimer"));
    // Single-shot: each text edit starts it again, so it fires only after the typing pauses for
    // kQuietMs.
    m_textSaveTimer->setSingleShot(true);
    m_textSaveTimer->setInterval(int(TextSaveSchedule::kQuietMs));
    connect(m_textSaveTimer, &QTimer::timeout, this, [this] {
        // While a run fills the records, the save is retried every 250 ms instead of being
        // dropped.
        if (ParallelJobs::running())
            m_textSaveTimer->start(kTextSaveRetryMs);
        else
            m_autoSave.saveAfterTextEdit(m_state, albumServices());
    });

    // Edits that wait for a pulled card are written once it is back, without another edit.
    m_driveWaitTimer = new QTimer(this);
    m_driveWaitTimer->setObjectName(QStringLiteral("DriveWaitTimer"));
    m_driveWaitTimer->setInterval(kDriveWaitMs);
    connect(m_driveWaitTimer, &QTimer::timeout, this, [this] {
        // Keeps ticking each second while a run is busy; it stops only once saveOnDriveBack
        // returns false.
        if (!ParallelJobs::running() && !m_autoSave.saveOnDriveBack(m_state, albumServices()))
            m_driveWaitTimer->stop();
    });
    m_autoSave.setDriveWait([this] {
        // The check avoids restarting a running timer, which would push its next look back by a
        // full second on every request.
        if (!m_driveWaitTimer->isActive())
            m_driveWaitTimer->start();
    });

    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(false);
    // Placed now for the initial size; resizeEvent keeps it in step afterwards.
    m_progressBar1->setGeometry(progressBarRect(size(), twipsPerPixel(logicalDpiX())));

    // Built last and holding a reference to m_state; as the last member it is destroyed before
    // m_state.
    m_previewChecks = std::make_unique<PreviewChecks>(m_state);
}

// Destruction does not save: the host closes the album first.
ORVI::~ORVI() = default;

void ORVI::setOpenServices(OpenServices* services)
{
    m_openServices = services;
}

void ORVI::setAlbumServices(AlbumServices* services)
{
    m_albumServices = services;
    // The control's own open services were built on the previous album services, so they are
    // dropped and rebuilt on the next openServices() call.
    m_ownOpenServices.reset();
}

OpenServices& ORVI::openServices()
{
    if (m_openServices)
        return *m_openServices;
    if (!m_ownOpenServices)
        m_ownOpenServices = std::make_unique<ControlOpenServices>(&albumServices());
    return *m_ownOpenServices;
}

AlbumServices& ORVI::albumServices()
{
    if (m_albumServices)
        return *m_albumServices;
    if (!m_ownAlbumServices) {
        ControlAlbumServices::Hooks hooks;
        // The window's own parts are reached on its thread: an open runs beside the window.
        hooks.errOccur = [this](const QString& msg) { zv::runOnWindowThread([&] { emit ErrOccur(msg); }); };
        hooks.timerEnabled = [this](bool enabled) {
            zv::runOnWindowThread([&] {
                if (enabled)
                    m_timer1->start();
                else
                    m_timer1->stop();
            });
        };
        // The control itself receives progress, through setProgressValue.
        hooks.progress = this;
        m_ownAlbumServices = std::make_unique<ControlAlbumServices>(std::move(hooks));
    }
    return *m_ownAlbumServices;
}

QRect ORVI::progressBarRect(const QSize& controlPixels, double twipsPerPixelX)
{
    // Example at 15 twips per pixel: a 100 px control gives 1500 + 120 = 1620 twips, raised to
    // 2400, so 160 px wide; a 300 px control gives 4620 twips, so 308 px.
    const double widthTwips = std::max(controlPixels.width() * twipsPerPixelX + 120.0, 2400.0);
    // Rounded to the nearest pixel, so the bar is at least as wide as the control plus about 120
    // twips.
    const int width = int(std::nearbyint(widthTwips / twipsPerPixelX));
    return QRect(0, 0, width, controlPixels.height());
}

void ORVI::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_progressBar1->setGeometry(progressBarRect(event->size(), twipsPerPixel(logicalDpiX())));
}

int ORVI::progressValue() const
{
    return m_progressValue.load();
}

void ORVI::setProgressValue(int value)
{
    // Work beside the window moves the bar on the window's thread, where it is painted, when
    // the window's events run next (the wait for the work runs them); one move waits at a
    // time and takes the latest value.
    m_progressValue = std::clamp(value, 0, 100);
    if (zv::onWindowThread()) {
        m_progressBar1->setValue(m_progressValue.load());
        return;
    }
    // Only the first value since the last repaint posts a call; later values just overwrite
    // m_progressValue.
    if (!m_progressPosted.exchange(true)) {
        QMetaObject::invokeMethod(m_progressBar1, [this] {
            // The flag is cleared before the value is read, so a value stored after that read
            // posts a fresh call rather than being lost.
            m_progressPosted = false;
            m_progressBar1->setValue(m_progressValue.load());
        });
    }
}

void ORVI::Timer1_Timer()
{
    // A save waits while a run fills the records (the window's events run meanwhile).
    if (ParallelJobs::running())
        return;
    m_autoSave.tick(m_state, albumServices());
}

void ORVI::raiseError(const QString& msg)
{
    // ErrMsg is set before the emit so a slot reading ErrMsg() sees this message.
    m_state.ErrMsg = msg;
    emit ErrOccur(msg);
}

// ---- Set-up and state getters ----

void ORVI::SetCurrentUserFolder(const QString& value)
{
    if (!setCurrentUserFolder(m_state, value))
        raiseError(stockRootFailure(m_state.StockRootFolder));
}

void ORVI::SetAllUsersFolder(const QString& value)
{
    if (!setAllUsersFolder(m_state, value))
        raiseError(stockRootFailure(m_state.StockRootFolder));
}

void ORVI::setMyDocumentFolder(const QString& value)
{
    m_state.MyDocumentFolder = value;
}

bool ORVI::UseAllUsersFolder()
{
    return m_state.UseAllUsersFolder;
}

void ORVI::setB_Mode(int16_t value)
{
    m_state.B_Mode = value;
}

void ORVI::setB_AviExcuteEnable(int16_t value)
{
    m_state.B_AviExcuteEnable = value;
}

void ORVI::setLimitOfRightsUser(bool value)
{
    m_state.LimitOfRightsUser = value;
}

bool ORVI::AlbOpened()
{
    return m_state.AlbOpened;
}

QString ORVI::AlbOpenMode()
{
    // This and the following getters give an empty, zero or false value while no album is open,
    // whatever the state still holds.
    return m_state.AlbOpened ? m_state.AlbOpenMode : QString();
}

bool ORVI::TempReadOnly()
{
    return m_state.AlbOpened && m_state.TempReadOnly;
}

int16_t ORVI::DriveType()
{
    return m_state.AlbOpened ? m_state.DriveType : int16_t(0);
}

int32_t ORVI::SerialNumber()
{
    return m_state.AlbOpened ? m_state.SerialNumber : 0;
}

bool ORVI::DrvDirect()
{
    return m_state.AlbOpened && m_state.DrvDirect;
}

QString ORVI::VolumeName()
{
    return m_state.AlbOpened ? m_state.VolumeName : QString();
}

void ORVI::SetLeedSavePicType(int32_t value)
{
    m_state.LeedSavePicType = value;
}

bool ORVI::IsPicExtension(const QString& FileName)
{
    return isPicExtension(m_state, FileName);
}

bool ORVI::OldAlbum()
{
    return m_state.AlbOpened && m_state.OldAlbum;
}

bool ORVI::Edited()
{
    return m_state.AlbOpened && m_state.Edited;
}

void ORVI::setTemporaryOpenMsgDisp(const int16_t& value)
{
    m_state.TemporaryOpenMsgDisp = value;
}

int16_t ORVI::TemporaryOpenMsgDisp()
{
    return m_state.TemporaryOpenMsgDisp;
}

QString ORVI::ErrMsg()
{
    return m_state.ErrMsg;
}

// ---- Stock table getters ----

int16_t ORVI::StockNMax()
{
    return m_state.StockNMax;
}

void ORVI::setStockNMax(int16_t value)
{
    StockRows::setStockNMax(m_state, value);
}

int16_t ORVI::StockNo()
{
    // -1, not 0, means no open album, since 0 is a valid stock row.
    return m_state.AlbOpened ? m_state.StockNo : int16_t(-1);
}

bool ORVI::NonStockOpen()
{
    return m_state.AlbOpened && m_state.NonStockOpen;
}

int16_t ORVI::PicNoInFolder()
{
    return m_state.AlbOpened ? m_state.PicNoInFolder : int16_t(0);
}

int16_t ORVI::StockN()
{
    return m_state.StockN;
}

QString ORVI::STFolderName(int16_t iStockNo)
{
    return StockRows::STFolderName(m_state, iStockNo);
}

int32_t ORVI::STSerialNumber(int16_t iStockNo)
{
    return StockRows::STSerialNumber(m_state, iStockNo);
}

QString ORVI::STVolumeName(int16_t iStockNo)
{
    return StockRows::STVolumeName(m_state, iStockNo);
}

int16_t ORVI::STFolderNo(int16_t iStockNo)
{
    return StockRows::STFolderNo(m_state, iStockNo);
}

QVariant ORVI::TotalStockSize()
{
    return m_state.TotalStockSize;
}

void ORVI::setTotalStockSize(const QVariant& value)
{
    m_state.TotalStockSize = value;
}

QString ORVI::AlbInfoFolder()
{
    return m_state.AlbOpened ? m_state.AlbInfoFolder : QString();
}

void ORVI::ReOpenStockInfo()
{
    // Sizes the stock table first, then reads the stock information from StockRootFolder into it.
    StockRows::sizeTable(m_state);
    StockInfoFile::ReadStockInfo(m_state, m_state.StockRootFolder);
}

void ORVI::ReSaveStockInfo()
{
    StockInfoFile::SaveStockInfo(m_state, m_state.StockRootFolder);
}

void ORVI::StockAllDelete()
{
    // A temporary StockMaintenance over the state and this control performs the deletion.
    StockMaintenance(m_state, *this).StockAllDelete();
}

QString ORVI::SearchStockFolder(const QString& AlbFolder, int16_t& StockNo)
{
    return StockIdentity::SearchStockFolder(m_state, AlbFolder, StockNo);
}

bool ORVI::ChangeVolumeName(const QString& PathName, const QString& New_VolumeName)
{
    return VolumeRelabel(m_state).ChangeVolumeName(PathName, New_VolumeName);
}

} // namespace orvi
