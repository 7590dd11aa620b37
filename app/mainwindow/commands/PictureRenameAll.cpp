/*
 * Renames every picture of the open album at once, either to a prefix with a running number or to
 * names built from each picture's shooting date, and can put changed names back to their origin
 * names. renameAll runs its steps in order: the optional per-day question, read-only clearing for
 * all files, the typed answer with its checks, a confirmation showing the range, then
 * renamePictures. mnuEditAllNameBack_Click lets planRestore choose which pictures can go back and
 * confirms them by 1-based number.
 */
#include "app/mainwindow/commands/PictureRenameAll.h"

#include "app/mainwindow/commands/PictureRename.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

QString titleOf(bool dated)
{
    return dated ? QStringLiteral("写真ファイル名を日付入りファイル名に一斉変更")
                 : QStringLiteral("写真ファイル名の一斉変更");
}

} // namespace

void PictureRenameAll::endQuietly()
{
    m_ctx.host.setBusy(false);
    m_ctx.host.RefreshViews(false);
}

PictureRenameAll::Step PictureRenameAll::readOnlyStep(const QList<int>& picNos, const QString& title)
{
    QList<int> readOnly;
    QStringList paths;
    for (int i : picNos) {
        const QString path = PictureRename::pictureFilePath(m_ctx.album.OpenAlbFolder, m_ctx.orvi.FileName(int16_t(i)));
        // A missing file is left to the control, which reports it when it cannot rename it.
        const int attributes = path.isEmpty() ? -1 : fileAttributes(path);
        // Only files that exist and carry the read-only bit are collected; paths holds each one's
        // on-disk path at the same index as readOnly.
        if (attributes >= 0 && (attributes & Attr::ReadOnly)) {
            readOnly.append(i);
            paths.append(path);
        }
    }
    if (readOnly.isEmpty())
        return Step::Go;
    // One question covers all read-only files, and No stops the whole command before any attribute
    // changes.
    if (msgBox(readOnlyQuestionAll(readOnly), MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return Step::Stop;
    // Attributes are cleared in list order, and the first failure returns Failed with the earlier
    // files already writable.
    for (const QString& path : paths)
        if (!setFileAttributes(path, Attr::Normal).ok())
            return Step::Failed;
    return Step::Go;
}

bool PictureRenameAll::askAnswer(bool dated, const QString& title, BulkRenameAnswer& answer, int& start)
{
    orvi::IORVI& c = m_ctx.orvi;
    const QString name0 = c.FileName(0);
    const QString ext0 = orvi::GetExtension(name0);
    const QString date0 = takeDateText(c.TakeDate(0));
    const QString prompt = dated ? datedPrompt() : numberedPrompt();
    QString defaultText;
    m_ctx.host.RefreshViews(true);
    // Every refusal asks again with the answer as it was typed.
    for (QString typed;; defaultText = typed) {
        typed = inputBox(prompt, title, defaultText);
        if (typed.isEmpty())
            return false;
        answer = dated ? parseDatedAnswer(typed) : parseNumberedAnswer(typed);
        // bulkStartNumber must accept the start text and yield the numeric start; otherwise the
        // name is reported as improper.
        if (!bulkStartNumber(answer.startText, start)) {
            msgBox(improperNameMessage(), MsgButtons::OK, title);
            continue;
        }
        const QString first = answer.prefix + answer.startText + ext0;
        if (first.contains(QLatin1Char('\\')) || first.contains(QLatin1Char('/'))) {
            msgBox(improperSeparatorMessage(), MsgButtons::OK, title);
            continue;
        }
        // In place of writing a copy of picture 0 under a test name: the test name and the
        // longest name of the run must be names the album's media can hold. No file of the
        // folder is written, replaced or deleted for the test.
        const int last = start + c.PicN() - 1;
        const QString longest = dated ? datedName(answer, date0, last, ext0) : numberedName(answer.prefix, last, ext0);
        // The fixed number 10001 tests a five-digit name with the prefix and picture 0's
        // extension, whatever the start or picture count.
        if (!renameNameUsable(answer.prefix + QStringLiteral("10001.") + ext0) || !renameNameUsable(longest)) {
            msgBox(improperNameMessage(), MsgButtons::OK, title);
            continue;
        }
        return true;
    }
}

bool PictureRenameAll::confirm(bool dated, bool perDate, const QString& title, const BulkRenameAnswer& answer,
                               int start)
{
    orvi::IORVI& c = m_ctx.orvi;
    QString range;
    if (!dated) {
        // For numbered names the range shows the first and last names; for example, prefix "img",
        // start "1" and 12 pictures give "img1 ～ img12". The last number comes from
        // QString::number, so leading zeros typed in the start text appear only in the first name.
        range = answer.prefix + answer.startText + QStringLiteral(" ～ ") + answer.prefix +
                QString::number(start + c.PicN() - 1);
    } else {
        const QString date0 = takeDateText(c.TakeDate(0));
        const QString n = answer.dateFirst ? date0 + answer.prefix : answer.prefix + date0;
        // With per-day numbering each day has its own last number, so only the first name and a
        // note are shown.
        range = perDate ? n + QLatin1Char('-') + answer.startText + QStringLiteral(" ～ 撮影日付毎に順番の番号")
                        : n + QLatin1Char('-') + answer.startText + QStringLiteral(" ～ ") + n + QLatin1Char('-') +
                              QString::number(start + c.PicN() - 1);
    }
    const QString text = QStringLiteral("ファイル名を") + kCrLf + kCrLf + range + kCrLf + kCrLf +
                         QStringLiteral("に一斉変更します。よろしいですか？");
    return msgBox(text, MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK;
}

void PictureRenameAll::renameAll(bool dated)
{
    orvi::IORVI& c = m_ctx.orvi;
    // There is no run while the full-frame view is shown, whereas the single rename leaves that
    // view first.
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.fullFrameVisible())
        return;
    const QString title = titleOf(dated);
    const int picN = c.PicN();
    QStringList dates;
    // Read once here; renamePictures builds dated names and the per-day order from this list by
    // picture index.
    for (int i = 0; i < picN; ++i)
        dates.append(takeDateText(c.TakeDate(int16_t(i))));

    bool perDate = false;
    // A false from askPerDate means cancel, and the command returns before any view is dimmed or
    // any file is touched.
    if (dated && !askPerDate(title, perDate))
        return;

    QList<int> all;
    for (int i = 0; i < picN; ++i)
        all.append(i);
    switch (readOnlyStep(all, title)) {
    case Step::Go:
        break;
    case Step::Stop:
        endQuietly();
        return;
    case Step::Failed:
        msgBox(QStringLiteral("ファイル名一斉変更でエラーを起こしました。"), MsgButtons::OK, title);
        endQuietly();
        return;
    }

    BulkRenameAnswer answer;
    int start = 1;
    // A cancelled answer or confirmation ends quietly; no file has been renamed yet, though
    // read-only bits cleared above stay cleared.
    if (!askAnswer(dated, title, answer, start) || !confirm(dated, perDate, title, answer, start)) {
        endQuietly();
        return;
    }

    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(true);
    renamePictures(dated, perDate, answer, start, dates);
    m_ctx.host.UpdateAlbumRecords(false);
    m_ctx.album.AlbEdited = true;
    m_ctx.host.ArrangeWindowLayout();
    m_ctx.host.setBusy(false);
}

bool PictureRenameAll::askPerDate(const QString& title, bool& perDate)
{
    // Pictures of more than one day may be numbered per day; false when cancelled.
    orvi::IORVI& c = m_ctx.orvi;
    const int picN = c.PicN();
    if (picN <= 1)
        return true;
    const QString day0 = takeDayText(c.TakeDate(0));
    // The question is asked at the first picture whose day differs from picture 0's, and only
    // once.
    for (int i = 1; i < picN; ++i)
        if (takeDayText(c.TakeDate(int16_t(i))) != day0) {
            const MsgResult a = msgBox(perDateQuestion(), MsgButtons::YesNoCancel, title, MsgIcon::None, 3);
            if (a == MsgResult::Cancel)
                return false;
            perDate = a == MsgResult::Yes;
            break;
        }
    return true;
}

void PictureRenameAll::renamePictures(bool dated, bool perDate, const BulkRenameAnswer& answer, int start,
                                      const QStringList& dates)
{
    orvi::IORVI& c = m_ctx.orvi;
    const int picN = c.PicN();
    // Extensions are read before the temporary pass, so each final name keeps the picture's own
    // extension.
    QStringList exts;
    for (int i = 0; i < picN; ++i)
        exts.append(orvi::GetExtension(c.FileName(int16_t(i))));
    // The control takes the new name without a folder. A picture it cannot rename keeps the
    // name it has at that moment; it reports it through ErrOccur and the next one follows.
    // Every picture goes to a temporary name first so that no new name meets an old one.
    QList<int16_t> numbers;
    QStringList names;
    for (int i = 0; i < picN; ++i) {
        numbers.append(int16_t(i));
        names.append(temporaryName(answer.prefix, i, exts[i]));
    }
    c.PicFileRenames(numbers, names);
    names.clear();
    if (!dated) {
        // Numbered names follow album order, with picture i getting start + i; for example, start
        // 5 gives picture 0 number 5 and picture 2 number 7.
        for (int i = 0; i < picN; ++i)
            names.append(numberedName(answer.prefix, start + i, exts[i]));
        c.PicFileRenames(numbers, names);
        return;
    }
    // datedNumbers gives each picture's number, counted per day when perDate is set.
    const QList<int> dayNumbers = datedNumbers(dates, start, perDate);
    QList<int> order;
    for (int i = 0; i < picN; ++i)
        order.append(i);
    // With per-day numbering the renames are issued in perDateOrder's order; numbers and names
    // stay paired by position.
    if (perDate)
        order = perDateOrder(dates);
    numbers.clear();
    for (int i : order) {
        numbers.append(int16_t(i));
        names.append(datedName(answer, dates[i], dayNumbers[i], exts[i]));
    }
    c.PicFileRenames(numbers, names);
}

void PictureRenameAll::mnuEditAllNameBack_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.fullFrameVisible())
        return;
    const QString title = QStringLiteral("元のファイル名に戻す");
    QStringList names, origins;
    for (int i = 0; i < c.PicN(); ++i) {
        names.append(c.FileName(int16_t(i)));
        origins.append(c.OriginFileName(int16_t(i)));
    }
    const RestorePlan plan = planRestore(names, origins);
    // plan.head() begins both messages, so its text shows whether or not anything can be restored.
    if (plan.restore.isEmpty()) {
        msgBox(plan.head() + QStringLiteral("元に戻すファイルがありません。"), MsgButtons::OK, title);
        return;
    }
    // Read-only clearing covers every picture whose name differs from its origin, a set that can
    // be larger than plan.restore.
    QList<int> changed;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(origins[i], Qt::CaseInsensitive) != 0)
            changed.append(i);
    // Any result other than Go ends the command here.
    if (readOnlyStep(changed, title) != Step::Go) {
        m_ctx.host.setBusy(false);
        return;
    }
    // Numbers are shown 1-based; for example, pictures 0 and 3 are listed as "1, 4".
    QStringList numbers;
    for (int i : plan.restore)
        numbers.append(QString::number(i + 1));
    const QString text = plan.head() + QStringLiteral("以下の番号のファイルを元のファイル名に戻します。") + kCrLf +
                         kCrLf + QLatin1Char(' ') + numbers.join(QStringLiteral(", ")) + kCrLf + kCrLf +
                         QStringLiteral("よろしいですか？");
    m_ctx.host.RefreshViews(true);
    const MsgResult answer = msgBox(text, MsgButtons::OKCancel, title, MsgIcon::None, 2);
    m_ctx.host.RefreshViews(false);
    if (answer != MsgResult::OK)
        return;
    m_ctx.host.setBusy(true);
    QList<int16_t> numbers16;
    QStringList restored;
    for (int i : plan.restore) {
        numbers16.append(int16_t(i));
        restored.append(origins[i]);
    }
    c.PicFileRenames(numbers16, restored);
    m_ctx.host.UpdateAlbumRecords(false);
    m_ctx.album.AlbEdited = true;
    m_ctx.host.ArrangeWindowLayout();
    m_ctx.host.setBusy(false);
}

} // namespace zv
