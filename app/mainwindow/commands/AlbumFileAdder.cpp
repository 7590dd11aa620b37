/*
 * Adds picture files chosen in a file dialog to the open album. The handler validates each file,
 * orders the accepted ones by shooting date (falling back to modification time), and copies them
 * one by one with copyFiles. Each new file is registered with the control as soon as it is copied,
 * so the files added before a stop or failure stay in the album. Name clashes go through
 * askOverwrite. A clash with an existing picture goes through replacePicture, which stages the new
 * file in a temporary folder inside the album before the old picture is removed. The failure
 * reason and the message title are shared between the copy steps and the handler through
 * m_copyFailure and m_title.
 */
#include "app/mainwindow/commands/AlbumFileAdder.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/PictureCommandsHost.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/thumbnails/addedpicturecheck.h"
#include "control/IORVI.h"
#include "control/base/pictureinfo.h"
#include "control/pictures/comparedates.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace zv {

namespace {

const QString kCopying = QStringLiteral("ｺﾋﾟｰ中:");

// "###,###,###,##0"
QString groupedBytes(qint64 bytes)
{
    // The English locale with the default number options keeps the comma group separators, so
    // 1234567 becomes "1,234,567". Negative lengths are shown as 0.
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(std::max<qint64>(0, bytes));
}

QString modifiedText(const QString& path)
{
    // The modification time is converted to the program's date value first, so it is printed the
    // same way as other dates.
    return dateValueText(dateValueFromDateTime(modificationTime(path)));
}

} // namespace

bool AlbumFileAdder::sameFolder(const QString& a, const QString& b)
{
    return isSameFolder(a, b);
}

void AlbumFileAdder::sortByDate(QStringList& names, QList<double>& dates)
{
    // This is an exchange sort: for each position i, every later entry whose date compares
    // strictly earlier is swapped into i. Only the first min(names, dates) entries take part. For
    // example, dates [3,1,2] become [1,3,2] and then [1,2,3].
    const qsizetype n = std::min(names.size(), dates.size());
    for (qsizetype i = 0; i + 1 < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            if (orvi::CompareDates(dates[j], dates[i]) < 0) {
                names.swapItemsAt(i, j);
                dates.swapItemsAt(i, j);
            }
}

void AlbumFileAdder::quietEnd()
{
    // This undoes the RefreshViews(true) and the busy state of an aborted add, without showing any
    // message.
    m_host.RefreshViews(false);
    m_host.setBusy(false);
}

void AlbumFileAdder::mnuFileAddPicture_Click()
{
    // The command does nothing without an open album, or when the album's open mode is "ReadOnly"
    // (compared without regard to case).
    if (!m_orvi.AlbOpened() || m_orvi.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0)
        return;
    m_host.leaveFullFrameView();
    m_host.RefreshViews(true);
    // On first use, the dialog starts in the album's own folder.
    if (m_settings.m_SrcPhotoDefFolder.isEmpty())
        m_settings.m_SrcPhotoDefFolder = m_album.OpenAlbFolder;
    const QString& pattern = m_shell.PicFilePattern;
    // The filter string pairs each description with its pattern, separated by '|'.
    const PictureCommandsHost::ChosenFiles chosen = m_host.chooseFiles(
        QStringLiteral("画像ファイル(") + pattern + QStringLiteral(")|") + pattern +
            QStringLiteral("|すべてのファイル(*.*)|*.*"),
        m_settings.m_SrcPhotoDefFolder,
        QStringLiteral("現在開いているアルバム(ﾌｫﾙﾀﾞｰ)に追加する画像ファイルを選択してください。複数選択が可能です。"));
    // A cancelled dialog, which gives an empty list or an empty first entry, ends quietly. So does
    // a choice of more than kMaxPictures files.
    if (chosen.files.isEmpty() || chosen.files.first().isEmpty() || chosen.files.size() > orvi::kMaxPictures) {
        quietEnd();
        return;
    }
    m_host.RefreshViews(false);
    m_host.setBusy(true);
    // Files from the album's own folder are refused, because each copy would target the file
    // itself.
    if (sameFolder(chosen.folder, m_album.OpenAlbFolder)) {
        m_host.setBusy(false);
        msgBox(QStringLiteral("現在開いているフォルダーのファイルが指定されています。") + kCrLf +
                   QStringLiteral("同一アルバムからのコピーは出来ません。"),
               MsgButtons::OK, QStringLiteral("同一アルバムからのコピー禁止"));
        return;
    }
    // The refused files have already been reported one by one by checkedFiles. The accepted names
    // keep the dialog's order until they are sorted.
    QStringList names = checkedFiles(chosen.folder, chosen.files);
    QList<double> dates;
    for (const QString& name : names) {
        const QString path = childPath(chosen.folder, name);
        double date = 0;
        // A file without a readable shooting date is dated by its modification time instead.
        if (!m_orvi.ReadTakeDate(path, date))
            date = dateValueFromDateTime(modificationTime(path));
        dates.append(date);
    }
    sortByDate(names, dates);
    // Every file may have been refused, leaving nothing to copy.
    if (names.isEmpty()) {
        quietEnd();
        return;
    }

    const CopyEnd end = copyFiles(chosen.folder, names);
    // The progress display is reset with zero counts once copying ends, however it ended.
    m_host.ProgressDisp(kCopying, 0, 0, 0);
    m_host.setBusy(false);
    // The failure message uses m_title as copyFiles last set it. On Done or Stopped, the chosen
    // folder becomes the next default.
    if (end == CopyEnd::Failed)
        msgBox(copyErrorText(m_copyFailure), MsgButtons::OK, m_title, MsgIcon::Critical);
    else
        m_settings.m_SrcPhotoDefFolder = chosen.folder;
    // Pictures registered before a failure are in the album: the views show them too. The
    // numbers moved, so a pending cut no longer names its picture.
    m_shell.m_CutPicNo = -1;
    m_host.setMenuEnabled(QStringLiteral("mnuEditPaste"), false);
    m_host.UpdateAlbumRecords(true, false);
    m_host.ArrangeWindowLayout(true);
    m_host.UpdateMainCaption();
    m_host.setStatusPanelText(2, m_orvi.AlbComment());
}

QStringList AlbumFileAdder::checkedFiles(const QString& folder, const QStringList& chosen)
{
    // A file must pass the extension check, then the content check, and must have a positive
    // length. The first failing test picks the refusal text.
    const PictureTypes types{m_picExt, m_settings.AviExcuteEnable};
    const QString title = QStringLiteral("追加ファイルのチェック");
    QStringList accepted;
    for (const QString& name : chosen) {
        const QString path = childPath(folder, name);
        QString refusal;
        if (!types.IsPictureFile(name))
            refusal = QStringLiteral("このファイルはこのプログラムで扱える") + kCrLf +
                      QStringLiteral("画像ファイルの拡張子を持っていませんので、");
        else if (!CheckAddedPictureFiles(path, 0, m_settings.AviExcuteEnable) || fileLength(path) <= 0)
            refusal = QStringLiteral("このファイルはこのプログラムで") + kCrLf +
                      QStringLiteral("画像ファイルとして扱えませんので、");
        if (refusal.isEmpty()) {
            accepted.append(name);
            continue;
        }
        // The busy state is lifted only while each refusal message is up.
        m_host.setBusy(false);
        msgBox(name + kCrLf + kCrLf + refusal + kCrLf + QStringLiteral("追加できません。"), MsgButtons::OK, title);
        m_host.setBusy(true);
    }
    return accepted;
}

AlbumFileAdder::CopyEnd AlbumFileAdder::copyFiles(const QString& folder, const QStringList& names)
{
    m_copyFailure.clear();
    // count is the number of sorted names, and it drives both the progress total and the loop.
    const int count = int(names.size());
    m_host.ProgressDisp(kCopying, 0, count, 1);
    const QString album = m_album.OpenAlbFolder;
    // picN is the count before this run. Replacements leave the count unchanged, so only added
    // files are counted against the limit.
    const int picN = m_orvi.PicN();
    int added = 0;
    // m_title titles the overwrite questions, and it is switched to the count-limit title if that
    // limit is reached.
    m_title = QStringLiteral("オーバーライト確認");
    for (int i = 0; i < count; ++i) {
        m_host.ProgressDisp(kCopying, i + 1, count, 2);
        const QString& name = names[i];
        const QString source = childPath(folder, name);
        const QString target = childPath(album, name);
        int found = -1;
        // Names are matched to the album's pictures without regard to case. PicN is read on each
        // pass, so the files added earlier in this run are included.
        for (int16_t p = 0; p < m_orvi.PicN() && found < 0; ++p)
            if (m_orvi.FileName(p).compare(name, Qt::CaseInsensitive) == 0)
                found = p;
        if (found >= 0) {
            // The existing path uses the control's file name, whose letter case may differ from
            // the chosen file's name.
            const int answer = askOverwrite(name, childPath(album, m_orvi.FileName(int16_t(found))), source);
            if (answer == int(MsgResult::Cancel))
                return CopyEnd::Stopped;
            if (answer == int(MsgResult::No))
                continue;
            // A failed replacement ends the whole run as Failed.
            if (!replacePicture(found, source, target))
                return CopyEnd::Failed;
            continue;
        }
        // For example, with kMaxPictures pictures allowed and picN one below it, the first new
        // file passes, because picN + 0 + 1 is not above the limit, and the second stops the run.
        if (picN + added + 1 > orvi::kMaxPictures) {
            m_title = QStringLiteral("ファイル数オーバーの確認");
            msgBox(QString::number(added) + QStringLiteral(" 枚の画像ファイルを追加しましたが、") + kCrLf +
                       QStringLiteral("これ以降の画像ファイルは、このプログラムで") + kCrLf +
                       QStringLiteral("扱える写真枚数、") + QString::number(orvi::kMaxPictures) +
                       QStringLiteral(" 枚を") + kCrLf + QStringLiteral("超えるために追加できません。"),
                   MsgButtons::OK, m_title);
            return CopyEnd::Stopped;
        }
        // A file of the name that is none of the album's pictures is the user's too: it is
        // replaced only when the user says so.
        bool replace = false;
        if (QFileInfo::exists(target)) {
            const int answer = askOverwrite(name, target, source);
            if (answer == int(MsgResult::Cancel))
                return CopyEnd::Stopped;
            if (answer == int(MsgResult::No))
                continue;
            replace = true;
        }
        // replace is true only after the user agreed to overwrite the unregistered file. A failed
        // copy records the system's reason for the message.
        const FsResult copied = copyFile(source, target, replace);
        if (!copied) {
            m_copyFailure = failureReason(copied);
            return CopyEnd::Failed;
        }
        // Each file is registered right after its copy, so a later failure leaves the earlier
        // files in the album.
        m_orvi.AddNewPicFile(1, {name});
        ++added;
    }
    return CopyEnd::Done;
}

int AlbumFileAdder::askOverwrite(const QString& name, const QString& existing, const QString& source)
{
    // The busy state is lifted while the question is up, and restored unless the answer is Cancel,
    // which stops the run.
    m_host.setBusy(false);
    const QString text = QStringLiteral("選択されたﾌｫﾙﾀﾞｰには既に ") + name + QStringLiteral(" ﾌｧｲﾙが存在します。") +
                         kCrLf + kCrLf + QStringLiteral("現在のﾌｧｲﾙ： ｻｲｽﾞ: ") + groupedBytes(fileLength(existing)) +
                         QStringLiteral(" ﾊﾞｲﾄ    更新日時 : ") + modifiedText(existing) + kCrLf + kCrLf +
                         QStringLiteral("新しいﾌｧｲﾙ：  ｻｲｽﾞ: ") + groupedBytes(fileLength(source)) +
                         QStringLiteral(" ﾊﾞｲﾄ    更新日時 : ") + modifiedText(source) + kCrLf + kCrLf +
                         QStringLiteral("ｵｰﾊﾞｰﾗｲﾄしますか？");
    const MsgResult answer = msgBox(text, MsgButtons::YesNoCancel, m_title, MsgIcon::Exclamation, 2);
    if (answer != MsgResult::Cancel)
        m_host.setBusy(true);
    return int(answer);
}

bool AlbumFileAdder::replacePicture(int picNo, const QString& source, const QString& target)
{
    // The new file is copied into the album folder first, so that a failed copy leaves the
    // old picture, its record and its information as they were.
    QTemporaryDir work(childPath(m_album.OpenAlbFolder, QStringLiteral(".zvtmp-AddPicWork-XXXXXX")));
    if (!work.isValid())
        return false;
    const QString name = QFileInfo(target).fileName();
    const QString staged = childPath(work.path(), name);
    const FsResult copied = copyFile(source, staged);
    if (!copied) {
        m_copyFailure = failureReason(copied);
        return false;
    }
    // The picture counts as removed only when PicN has dropped by exactly one.
    const int before = m_orvi.PicN();
    m_orvi.RemovePicFile(1, {int16_t(picNo)});
    if (m_orvi.PicN() != before - 1)
        return false; // the control kept the picture (and said why)
    if (!renameNoReplace(staged, target).ok())
        return false;
    // The new file is registered under the same name, as a newly added picture.
    m_orvi.AddNewPicFile(1, {name});
    return true;
}

} // namespace zv
