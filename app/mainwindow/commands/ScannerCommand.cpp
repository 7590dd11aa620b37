#include "app/mainwindow/commands/ScannerCommand.h"

#include "app/mainwindow/commands/PictureCommandsHost.h"
#include "app/mainwindow/commands/scannerrules.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "control/IORVI.h"
#include "control/base/pictureinfo.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagesave.h"
#include "platform/imaging/jpegstamp.h"
#include "platform/prompt/prompt.h"
#include "platform/scanner/scannerservice.h"
#include "platform/text/crlf.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

namespace zv {

namespace {

constexpr int kBestQuality = 2;
const QString kTitle = QStringLiteral("スキャナー使用写真追加");

} // namespace

QByteArray ScannerCommand::scannedJpeg(const QImage& image)
{
    const SaveOptions options{24, kBestQuality, std::nullopt};
    const std::optional<QByteArray> jpeg = encodeImage(image, SaveFormat::Jpeg, options);
    if (!jpeg)
        return {};
    const std::optional<QSize> stamp = scanStampSize(image.width(), image.height());
    if (!stamp)
        return *jpeg;
    const QImage small = image.scaled(*stamp, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::optional<QByteArray> stampJpeg = encodeImage(small, SaveFormat::Jpeg, options);
    return stampJpeg ? jpegWithStamp(*jpeg, *stampJpeg) : QByteArray();
}

void ScannerCommand::quietEnd()
{
    m_host.setBusy(false);
    m_host.RefreshViews(false);
}

void ScannerCommand::mnuFileScanner_Click()
{
    if (!m_orvi.AlbOpened() || m_orvi.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 ||
        !m_orvi.WritableDisk())
        return;
    m_host.leaveFullFrameView();
    m_host.RefreshViews(true);
    // The control would refuse the picture silently once the album is full: say so before
    // the user scans it.
    if (m_orvi.PicN() >= orvi::kMaxPictures) {
        msgBox(QStringLiteral("このアルバムには既に ") + QString::number(orvi::kMaxPictures) +
                   QStringLiteral(" 枚の写真がありますので、") + kCrLf + QStringLiteral("これ以上追加できません。"),
               MsgButtons::OK, kTitle, MsgIcon::Exclamation);
        quietEnd();
        return;
    }
    QImage image;
    if (!acquire(scanners(), image)) {
        quietEnd();
        return;
    }
    int replaced = -1;
    const QString target = chooseTarget(replaced);
    if (target.isEmpty()) {
        quietEnd();
        return;
    }
    m_host.setBusy(true);
    const bool saved = savePicture(image, target, replaced);
    m_host.setBusy(false);
    if (!saved) {
        m_host.RefreshViews(false);
        return;
    }
    // The numbers may have moved (a replaced picture goes to the end): a pending cut no
    // longer names its picture.
    m_shell.m_CutPicNo = -1;
    m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
    m_host.UpdateAlbumRecords(true, false);
    m_host.ArrangeWindowLayout(true);
    m_host.UpdateMainCaption();
    m_host.setStatusPanelText(2, m_orvi.AlbComment());
}

bool ScannerCommand::acquire(ScannerService& scanner, QImage& image)
{
    // The scanner service starts each session knowing no source: the remembered one is
    // its choice until the user makes another.
    if (scanner.currentSource().isEmpty() && !m_settings.TwainSoureceName.isEmpty())
        scanner.setCurrentSource(m_settings.TwainSoureceName);
    for (;;) {
        if (scannerChoiceNeeded(scanner.currentSource(), m_settings.TwainSoureceName)) {
            scanner.selectSource(m_owner);
            m_settings.TwainSoureceName = scanner.currentSource();
        }
        m_host.setBusy(true);
        const ScanResult result = scanner.acquire(m_owner, &image);
        m_host.setBusy(false);
        if (result == ScanResult::Done)
            return !image.isNull();
        if (result != ScanResult::NotReady)
            return false;
        const MsgResult answer = msgBox(QStringLiteral("TWAIN デバイスが準備されていません。") + kCrLf + kCrLf +
                                            QStringLiteral("スキャナーを再選択しますか？"),
                                        MsgButtons::YesNo, QStringLiteral("使用するスキャナー選定"));
        if (answer != MsgResult::Yes)
            return false;
        m_settings.TwainSoureceName.clear();
    }
}

QString ScannerCommand::chooseTarget(int& replaced)
{
    const QString folder = m_album.OpenAlbFolder;
    for (;;) {
        replaced = -1;
        const QString typed = m_chooseName(folder);
        if (typed.isEmpty())
            return {};
        const QString target = scannedPicturePath(folder, typed);
        if (target.isEmpty())
            continue;
        m_host.RefreshViews(false);
        for (int16_t p = 0; p < m_orvi.PicN() && replaced < 0; ++p)
            if (childPath(folder, m_orvi.FileName(p)).toLower() == target.toLower())
                replaced = p;
        if (replaced < 0)
            return target;
        const MsgResult answer = msgBox(QStringLiteral("このファイルは既に存在します。") + kCrLf + kCrLf +
                                            QStringLiteral("オーバーライトしますか？"),
                                        MsgButtons::YesNo, kTitle, MsgIcon::Information, 2);
        if (answer == MsgResult::Yes)
            return target;
        m_host.RefreshViews(true);
    }
}

bool ScannerCommand::savePicture(const QImage& image, const QString& target, int replaced)
{
    const QString name = QFileInfo(target).fileName();
    const QByteArray bytes = scannedJpeg(image);
    auto failed = [&](const QString& reason) {
        m_host.setBusy(false);
        QString text = QStringLiteral("スキャンした写真を保存できませんでした。");
        if (!reason.isEmpty())
            text += kCrLf + kCrLf + reason;
        msgBox(text, MsgButtons::OK, kTitle, MsgIcon::Critical);
        return false;
    };
    if (bytes.isEmpty())
        return failed(QString());
    if (replaced < 0) {
        // A file of the name that is none of the album's pictures is replaced, as a whole.
        if (!writeFileAtomically(target, bytes))
            return failed(lastWriteFailure());
        m_orvi.AddNewPicFile(1, {name});
        return true;
    }
    // The new picture is written under a temporary name first, so that a full disk leaves
    // the old picture, its record and its thumbnail as they were.
    const QString staged = childPath(
        m_album.OpenAlbFolder,
        QStringLiteral(".zvtmp-scan-%1.jpg").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    if (!writeFileAtomically(staged, bytes))
        return failed(lastWriteFailure());
    const int before = m_orvi.PicN();
    m_orvi.RemovePicFile(1, {int16_t(replaced)});
    if (m_orvi.PicN() != before - 1) {
        removeFile(staged); // the control kept the picture (and said why)
        return false;
    }
    // Should the old file have outlived its record, the new one takes its place whole.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        removeFile(staged);
        return failed(systemReasonText(err));
    }
    m_orvi.AddNewPicFile(1, {name});
    return true;
}

} // namespace zv
