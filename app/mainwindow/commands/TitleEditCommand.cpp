/*
 * Edits the focus picture's title through an input box whose prompt titlePrompt builds.
 * AskStorableText gets the request and titleToStore as its check, and titleToStore then decides,
 * from the returned answer, whether anything is written. A stored title marks the album edited and
 * renews the records, the layout and, while the full frame is shown, the fitted picture.
 */
#include "app/mainwindow/commands/TitleEditCommand.h"

#include "app/foundation/typedtext.h"
#include "app/mainwindow/commands/PictureInfoCommand.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

#include <QStringList>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("タイトル編集");

} // namespace

QString TitleEditCommand::titlePrompt(int n, const QString& title)
{
    // n is 0-based but shown 1-based: n = 0 reads as picture 1. The original title line is there
    // even when the title is empty.
    QStringList lines{QStringLiteral("写真番号 ") + QString::number(n + 1) + QStringLiteral(" 番の"),
                      QStringLiteral("タイトルを入力してください。"), QString(),
                      QStringLiteral("元のタイトル : ") + title};
    // The hint about deleting with a space appears only when there is a title to delete.
    if (!title.isEmpty())
        lines << QString() << QStringLiteral("タイトルを削除したい場合にはスペースを入力してください。");
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QString> TitleEditCommand::titleToStore(const QString& answer, const QString& current)
{
    // Compared exactly: a correction of letter case is the user's edit.
    if (answer.isEmpty() || answer == current)
        return std::nullopt;
    // Trimming can turn a changed answer back into the current title, which again stores nothing.
    const QString trimmed = PictureInfoCommand::trimTitle(answer);
    if (trimmed == current)
        return std::nullopt;
    return trimmed;
}

void TitleEditCommand::mnuEditTitle_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int n = m_ctx.album.FocusPicNo;
    // The focus number must name an existing picture; otherwise nothing happens.
    if (!c.AlbOpened() || c.PicN() == 0 || n < 0 || n >= c.PicN())
        return;
    const QString current = c.Title(int16_t(n));
    m_ctx.host.RefreshViews(true);
    // The control stores a free text with the JIS look-alikes mapped (an input method's wave
    // dash becomes the one CP932 holds), so the check maps them too.
    InputBoxRequest request{kTitle, titlePrompt(n, current), current};
    const QString answer = AskStorableText(request, QStringLiteral("タイトル"), TypedKind::FreeText, kTitle,
                                           [&](const QString& a) { return titleToStore(a, current); });
    // titleToStore is applied again to the returned answer, so Cancel or an unchanged title writes
    // nothing. RefreshViews(false) below still runs.
    if (const std::optional<QString> title = titleToStore(answer, current)) {
        c.setTitle(int16_t(n), *title);
        m_ctx.album.AlbEdited = true;
        m_ctx.host.UpdateAlbumRecords(false);
        m_ctx.host.ArrangeWindowLayout();
        if (m_ctx.host.fullFrameVisible())
            m_ctx.host.DrawFittedPicture(n);
    }
    m_ctx.host.RefreshViews(false);
}

} // namespace zv
