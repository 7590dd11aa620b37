// frmFullscreen's caption editing: the box laid over the title or comment of the picture shown,
// its keys, its commit (what the album can hold, handed to it at once) or its dropping, and
// the shooting date set in its own window. Where a click opens them, and how the box's keys
// reach it, is in frmFullscreen.cpp.

#include "app/mainwindow/viewing/frmFullscreen.h"

#include "app/dialogs/frmTakeDateInput.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/picturebox/picturebox.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdint>

namespace zv {

void frmFullscreen::openEditBox(int target)
{
    const MainSettings& s = m_ctx.settings;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    QFont f = m_text->font();
    f.setPointSizeF(target == 1 ? s.TitleFontPoint : s.CommentFontPoint);
    f.setBold((target == 1 ? s.TitleFontBold : s.CommentFontBold) == 1);
    m_text->setFont(f);
    const QPoint origin = m_box->geometry().topLeft();
    const CaptionBoxes& b = m_boxes;
    const QRect r = target == 1 ? QRect(b.titleLeft, b.titleTop, b.titleRight - b.titleLeft, b.titleBottom - b.titleTop)
                                : QRect(b.commentLeft, b.commentTop, b.commentRight - b.commentLeft,
                                        b.commentBottom - b.commentTop);
    m_text->setGeometry(r.translated(origin));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    if (target == 1)
        pal.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(pal);
    QString text = target == 1 ? rec.Title : rec.Comment;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);
    m_text->setCenterOnScroll(false);
    QTextCursor cursor = m_text->textCursor();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(centred);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::End);
    m_text->setTextCursor(cursor);
    m_TextChanged = false;
    m_text->show();
    m_text->raise();
    m_text->setFocus();
    m_EditTarget = target;
}

void frmFullscreen::commitEdit(bool removeBreak)
{
    if (removeBreak) {
        QTextCursor cursor = m_text->textCursor();
        const int pos = cursor.position();
        const QString all = m_text->toPlainText();
        if (pos >= 1 && pos <= all.size() && all.at(pos - 1) == QLatin1Char('\n')) {
            cursor.deletePreviousChar();
            m_text->setTextCursor(cursor);
        }
    }
    m_text->hide();
    QString text = m_text->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    // Taken as it was typed; what the album cannot hold (set in the box while it was hidden)
    // is left out the same way.
    if (m_EditTarget == 1)
        rec.Title = AcceptTypedText(m_text, QStringLiteral("タイトル"), text, TypedKind::FreeText, kFullscreenCaption);
    else if (m_EditTarget == 2)
        rec.Comment =
            AcceptTypedText(m_text, QStringLiteral("コメント"), text, TypedKind::FreeText, kFullscreenCaption);
    if (m_EditTarget == 1 || m_EditTarget == 2) {
        m_ctx.album.AlbEdited = true;
        // Handed to the album at once, so that it is saved within seconds, not only once the
        // view closes.
        const auto no = int16_t(m_ctx.album.FocusPicNo);
        if (no < m_ctx.orvi.PicN()) {
            if (m_EditTarget == 1)
                m_ctx.orvi.setTitle(no, rec.Title);
            else
                m_ctx.orvi.setComment(no, rec.Comment);
        }
    }
    m_box->setToolTip(QString());
    m_box->setFocus();
    drawCurrent();
}

void frmFullscreen::leaveEditBox()
{
    if (!m_text->isHidden())
        commitEdit(false);
}

void frmFullscreen::Text1_KeyDown(int keyCode)
{
    if (keyCode == 27) {
        m_text->hide();
        m_box->setToolTip(QString());
        m_box->setFocus();
    } else if (keyCode == 13) {
        m_LastEnterTime = secondsOfDay();
        commitEdit(true);
    }
}

void frmFullscreen::Text1_DblClick()
{
    m_text->hide();
    if (m_TextChanged)
        commitEdit(false);
    m_box->setFocus();
}

void frmFullscreen::editTakeDate()
{
    orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(m_ctx.album.FocusPicNo)];
    double exif = 0;
    if (!m_ctx.orvi.ReadTakeDate(m_ctx.album.OpenAlbFolder + QLatin1Char('/') + rec.FileName, exif))
        exif = rec.ModifiedDate;
    const double chosen =
        frmTakeDateInput::InputTakeDate(rec.TakeDate, rec.ModifiedDate, exif, m_ctx.album.FocusPicNo, this);
    if (chosen != rec.TakeDate) {
        rec.TakeDate = chosen;
        drawCurrent();
        m_ctx.album.AlbEdited = true;
    }
}

} // namespace zv
