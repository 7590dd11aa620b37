/*
 * Edits the focused picture's comment, its shooting date (optionally shifting the selected
 * pictures too), and the shooting dates of the whole album. Each handler checks for an open album
 * and a focus inside the picture range before reading from the control. Every change ends in
 * afterChange, or in its equivalent in mnuEditDateAll_Click, which marks the album edited and
 * updates the records. m_lastMode carries the last shift mode into the next run of the album-wide
 * dialog.
 */
#include "app/mainwindow/commands/DateCommentCommands.h"

#include "app/foundation/typedtext.h"
#include "app/mainwindow/commands/datecommentrules.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"

namespace zv {

void DateCommentCommands::afterChange()
{
    // The full-frame picture is redrawn so that its caption shows the new value.
    m_ctx.album.AlbEdited = true;
    m_ctx.host.UpdateAlbumRecords(false);
    if (m_ctx.host.fullFrameVisible())
        m_ctx.host.DrawFittedPicture(m_ctx.album.FocusPicNo);
}

void DateCommentCommands::mnuEditComment_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    // A missing album, an empty album or a focus outside 0..PicN-1 ends without a prompt.
    if (!c.AlbOpened() || c.PicN() == 0 || focus < 0 || focus >= c.PicN())
        return;
    const QString current = c.Comment(int16_t(focus));
    m_ctx.host.RefreshViews(true);
    // A comment the album information cannot hold is refused here, naming the field and the
    // characters, and comes back as typed.
    const QString caption = QStringLiteral("コメント編集");
    const QString answer =
        AskStorableText(InputBoxRequest{caption, commentPrompt(focus, current), current}, QStringLiteral("コメント"),
                        TypedKind::FreeText, caption, [&](const QString& a) { return commentToStore(a, current); });
    // The comment is written only when commentToStore yields a value for the answer.
    if (const std::optional<QString> value = commentToStore(answer, current)) {
        c.setComment(int16_t(focus), *value);
        afterChange();
    }
    m_ctx.host.RefreshViews(false);
}

void DateCommentCommands::mnuEditDate_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!c.AlbOpened() || c.PicN() == 0 || focus < 0 || focus >= c.PicN())
        return;
    QList<bool> selected;
    for (int i = 0; i < c.PicN(); ++i)
        selected.append(c.Selected(int16_t(i)));
    // The list holds the focused picture and the selected pictures. The question below can reduce
    // it to the focused picture alone.
    QList<int> list = focusAndSelected(selected, focus);
    m_ctx.host.RefreshViews(true);
    if (list.size() > 1 && msgBox(dateShiftQuestion(focus), MsgButtons::YesNo, QStringLiteral("撮影日時編集"),
                                  MsgIcon::None, 2) != MsgResult::Yes)
        list = {focus};

    const auto f = int16_t(focus);
    const double current = c.TakeDate(f);
    const double modified = c.ModifiedDate(f);
    // The camera date is read from the album file when the name is a plain file name. Otherwise,
    // or if reading fails, the modified date stands in.
    double camera = modified;
    const QString name = c.FileName(f);
    if (orvi::IsPlainFileName(name) && !c.ReadTakeDate(childPath(m_ctx.album.OpenAlbFolder, name), camera))
        camera = modified;
    const double entered = m_ctx.host.inputTakeDate(current, modified, camera, focus);
    m_ctx.host.RefreshViews(false);
    // Nothing changes when the entered date equals the current one.
    if (entered != current) {
        // The focused picture gets the entered date, and each other listed picture moves by the
        // same delta. For example, going from 100.0 to 100.5 adds 0.5 to each.
        const double delta = entered - current;
        for (int n : list) {
            const auto k = int16_t(n);
            c.setTakeDate(k, n == focus ? entered : c.TakeDate(k) + delta);
        }
        afterChange();
    }
    m_ctx.host.RefreshViews(false);
}

void DateCommentCommands::mnuEditDateAll_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    // The command needs an open, non-empty album, no full-frame view and a shift dialog.
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.fullFrameVisible() || !m_shiftDialog)
        return;
    const double indexDate = c.TakeDate(c.IndexPicNo());
    double delta = 0;
    const QString mode = m_shiftDialog(indexDate, m_lastMode, delta);
    DateChangeRequest request;
    // An empty mode (the dialog was cancelled) or a mode that dateChangeRequestOf cannot parse
    // changes nothing.
    if (mode.isEmpty() || !dateChangeRequestOf(mode, request))
        return;
    m_ctx.host.setBusy(true);
    // The mode is remembered only when it was accepted, and it is offered again the next time.
    m_lastMode = mode;
    // A failure inside the control is reported through its ErrOccur event.
    c.ChangeTakeDate(request.request, request.withShift ? delta : 0.0);
    m_ctx.album.AlbEdited = true;
    m_ctx.host.UpdateAlbumRecords(false);
    m_ctx.host.setBusy(false);
}

} // namespace zv
