/*
 * Builds the Japanese box titles, prompts and confirmation texts for changing the open album's
 * title, comment and date, and turns an input-box answer into a new value. It also supplies the
 * frame those commands share. Multi-line texts are QStringLists joined with kCrLf, so each empty
 * entry becomes a blank line. albumInfoEditable gates a command before anything is asked. Once the
 * control holds the new value, albumInfoChanged marks the album edited and has the host refresh
 * its records and layout.
 */
#include "app/mainwindow/fileops/albuminforules.h"

#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QStringList>

namespace zv {

// Every date in these texts passes through here, so the current, new and index dates all appear in
// the form dateValueText gives.
QString albumDateText(double date)
{
    return dateValueText(date);
}

QString albumTextTitle(AlbumTextField field)
{
    return field == AlbumTextField::Title ? QStringLiteral("アルバムタイトルの変更")
                                          : QStringLiteral("アルバムコメントの変更");
}

QString albumTextPrompt(AlbumTextField field, const QString& current)
{
    const bool title = field == AlbumTextField::Title;
    // The first three entries are the request, a blank line and the old value; an empty current
    // value still gets its line, with nothing between the two fixed parts.
    QStringList lines{title ? QStringLiteral("新しいアルバタイトルを入力してください。")
                            : QStringLiteral("新しいアルバコメントを入力してください。"),
                      QString(),
                      (title ? QStringLiteral("元のアルバムタイトルは ") : QStringLiteral("元のアルバムコメントは ")) +
                          current + QStringLiteral(" です。")};
    // The deletion hint appears only when there is something to delete; it names the one-blank
    // answer that albumTextFromAnswer turns into an empty value.
    if (!current.isEmpty()) {
        lines << QString()
              << (title ? QStringLiteral("アルバムタイトルを削除したい場合にはスペースを入力してください。")
                        : QStringLiteral("アルバムコメントを削除したい場合にはスペースを入力してください。"));
    }
    return lines.join(kCrLf);
}

std::optional<QString> albumTextFromAnswer(const QString& answer)
{
    // An empty answer means no change: the caller gets nullopt and leaves the field as it is.
    if (answer.isEmpty())
        return std::nullopt;
    // Exactly one blank, half-width or full-width, clears the field. Two blanks, or a blank with
    // text, fall through and are kept as typed, so "  " is stored as two spaces.
    if (answer == QStringLiteral(" ") || answer == QStringLiteral("　"))
        return QString();
    return answer;
}

QString albumDateTitle()
{
    return QStringLiteral("アルバム日時の変更");
}

QString albumDatePrompt(double currentDate)
{
    return QStringList{QStringLiteral("新しいアルバ日時を入力してください。"), QString(),
                       QStringLiteral("元のアルバム日付は ") + albumDateText(currentDate) + QStringLiteral(" です。")}
        .join(kCrLf);
}

QString albumDateFormatError()
{
    return QStringList{QStringLiteral("日付の入力形式があっていません。"), QString(),
                       QStringLiteral("入力をやり直してください。")}
        .join(kCrLf);
}

QString albumDateConfirmText(double newDate, double currentDate)
{
    // The order is new date, blank, question, blank, old date, so the question stands between the
    // two dates.
    return QStringList{QStringLiteral("アルバム日付を ") + albumDateText(newDate) + QStringLiteral(" に変更します。"),
                       QString(), QStringLiteral("よろしいですか？"), QString(),
                       QStringLiteral("元のアルバム日付は ") + albumDateText(currentDate) + QStringLiteral(" です。")}
        .join(kCrLf);
}

QString indexDateTitle()
{
    return QStringLiteral("ｱﾙﾊﾞﾑ日付をｲﾝﾃﾞｯｸｽ画像に合わせる");
}

QString indexDateSameText()
{
    return QStringLiteral("既に同じ日付になっています。");
}

QString indexDateConfirmText(double currentDate, double indexDate)
{
    return QStringList{QStringLiteral("アルバ日付をインデックス画像の日付に合わせます。"),
                       QString(),
                       QStringLiteral("元のアルバム日付は ") + albumDateText(currentDate),
                       QString(),
                       QStringLiteral("インデックス画像の日付は ") + albumDateText(indexDate),
                       QString(),
                       QStringLiteral(" です。よろしいですか？")}
        .join(kCrLf);
}

double indexPictureDate(orvi::IORVI& control)
{
    // IndexPicNo is used as a picture position. A negative value, or one at or past PicN (0 when
    // PicN is 0), gives the zero date instead of asking TakeDate for a picture that is not there.
    const int16_t index = control.IndexPicNo();
    if (index < 0 || index >= control.PicN())
        return 0;
    return control.TakeDate(index);
}

bool albumInfoEditable(orvi::IORVI& control, const AlbumCommandHost& host)
{
    // All three must hold. The open mode is compared without letter case, so "readonly" blocks
    // editing too, and any other mode text allows it.
    return control.AlbOpened() && !host.fullFrameShown() &&
           control.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) != 0;
}

void albumInfoChanged(OpenAlbumState& album, AlbumCommandHost& host)
{
    // The edited flag is kept in OpenAlbumState rather than in the control, so it is set here next
    // to the host's refresh of the records and the layout.
    album.AlbEdited = true;
    host.UpdateAlbumRecords(false, false);
    host.ArrangeWindowLayout(false);
}

} // namespace zv
