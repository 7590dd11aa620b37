// The HTML page maker window's photo table: filling it, its clicks (delete, number,
// insert a text area, edit a cell), moving an entry with Shift held, and the cell editor.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/typedtext.h"
#include "app/web/htmlmaker/frmTextAreaEdit.h"
#include "app/web/htmlmaker/htmlmakerwidgets.h"
#include "control/base/derivednames.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv {

using namespace htmlmakerui;

namespace {

// The table's columns are number, thumbnail, source file name, created file name, date taken,
// title and comment, as the header list in setUpPhotoTableColumns names them.
constexpr int kCols = 7;

// The hint shown in a text area row's thumbnail cell. Its measured width also sets that column's
// minimum width.
QString textAreaHint()
{
    return QStringLiteral("テキストエリア") + kCrLf + QStringLiteral("(右ｸﾘｯｸすると") + kCrLf +
           QStringLiteral("編集できます)");
}

} // namespace

// --- The photo table ---

void frmHtmlPageMaker::FillPhotoTable()
{
    // Refilling cancels any Shift drag in progress.
    DragEntryNo = -1;
    const int n = entries().EntryN;
    // Redraw is suspended while the rows are rebuilt. The current cell and the selection are saved
    // first because filling moves the current cell.
    const bool wasVisible = !msfTable->isHidden();
    msfTable->setRedraw(false);
    const int row = msfTable->row(), col = msfTable->col(), rowSel = msfTable->rowSel(), colSel = msfTable->colSel();
    msfTable->setCols(kCols);
    // One header row plus one row per entry, so entry e sits on row e + 1.
    msfTable->setRows(n + 1);
    msfTable->setFixedRows(1);
    msfTable->setFixedCols(1);
    msfTable->setWordWrap(true);
    msfTable->clear();
    setUpPhotoTableColumns();
    QStringList bases;
    // Text area rows and names that IsHtmlEntryName rejects get an empty base, so each entry adds
    // exactly one position to bases, in entry order.
    for (int e = 0; e < n; ++e) {
        const QString& name = entries().EntryPics[size_t(e)].FileName;
        bases << (!name.isEmpty() && IsHtmlEntryName(name) ? orvi::GetThumbnailBasePath(m_paths.WorkAlbumFolder, name)
                                                           : QString());
    }
    // All thumbnails are loaded in one call before any row is filled.
    const std::vector<QImage> thumbnails = LoadMakerThumbnails(bases);
    for (int e = n - 1; e >= 0; --e)
        fillPhotoRow(e, thumbnails[size_t(e)]);
    // The selection stays where it was while its rows still exist.
    if (row <= n && rowSel <= n) {
        msfTable->setRow(row);
        msfTable->setCol(col);
        msfTable->setRowSel(rowSel);
        msfTable->setColSel(colSel);
    } else if (n > 0) {
        msfTable->setRow(1);
        msfTable->setCol(1);
    }
    msfTable->setRedraw(true);
    // The grid is shown again only if it was visible before the refill.
    if (wasVisible)
        msfTable->show();
}

// The header row and the column widths; title and comment share what the table's width leaves.
void frmHtmlPageMaker::setUpPhotoTableColumns()
{
    // Widths are in twips, so the pixel width is converted before the fixed widths below are
    // subtracted from it.
    const double tableWidth = pixelsToTwips(msfTable->width());
    // The thumbnail column holds a text area's hint line by line; the program's face is wider
    // than the one its 1200 twips were made for, and the lines would break one word apart.
    const double thumbs = std::max(1200.0, msfTable->textColWidth(textAreaHint()));
    // Title and comment split what remains after the fixed columns and any widening of the
    // thumbnail column. Example: a 9805-twip table with a 1200-twip thumbnail column leaves 4000,
    // giving 1600 to the title and 2400 to the comment. A table that is too narrow gives negative
    // widths, which are clamped to 0 below.
    const double rest = tableWidth - 5805 - (thumbs - 1200);
    const double widths[kCols] = {360, thumbs, 1440, 1440, 1000, std::round(rest * 2 / 5), std::round(rest * 3 / 5)};
    const QStringList headers{QStringLiteral("No"),           QStringLiteral("サムネール"),
                              QStringLiteral("元ファイル名"), QStringLiteral("作成するファイル名"),
                              QStringLiteral("撮影日時"),     QStringLiteral("タイトル"),
                              QStringLiteral("コメント")};
    msfTable->setRowHeight(0, 450);
    for (int c = 0; c < kCols; ++c) {
        msfTable->setColWidth(c, std::max(0.0, widths[c]));
        msfTable->setTextMatrix(0, c, headers[c]);
        // Columns 0 to 4 are centred, and title and comment align top-left for their text. Only
        // the header cells of those two columns are centred again below.
        msfTable->setColAlignment(c, c <= 4 ? GridAlign::CenterCenter : GridAlign::LeftTop);
    }
    msfTable->fitRowToText(0);
    for (int c : {5, 6}) {
        // This moves the current cell to the header; FillPhotoTable restores the selection
        // afterwards.
        msfTable->setRow(0);
        msfTable->setCol(c);
        msfTable->setCellAlignment(GridAlign::CenterCenter);
    }
}

void frmHtmlPageMaker::fillPhotoRow(int e, const QImage& thumbnail)
{
    const HtmlEntryList& list = entries();
    const int r = e + 1;
    const orvi::PictureInfo& pic = list.EntryPics[size_t(e)];
    // Each row starts at 900 twips; a text area row is then fitted to its hint.
    msfTable->setRowHeight(r, 900);
    msfTable->setTextMatrix(r, 0, QString::number(r));
    // An empty file name marks a text area. Its row gets the hint instead of a picture, and its
    // own text in the comment column.
    if (pic.FileName.isEmpty()) {
        msfTable->setTextMatrix(r, 1, textAreaHint());
        msfTable->fitRowToText(r, 1); // the hint's last line is the one that says how to edit
    } else if (IsHtmlEntryName(pic.FileName)) {
        msfTable->setRow(r);
        msfTable->setCol(1);
        msfTable->setCellPicture(thumbnail);
        msfTable->setCellPictureAlignment(GridAlign::CenterCenter);
    }
    // Each file name cell's text is built for the width of its own column.
    msfTable->setTextMatrix(r, 2, FileNameCellText(*msfTable, 2, list.EntrySourceFiles[size_t(e)]));
    msfTable->setTextMatrix(r, 3, FileNameCellText(*msfTable, 3, list.EntryCreateNames[size_t(e)]));
    msfTable->setTextMatrix(r, 4, TakeDateCellText(pic.TakeDate));
    msfTable->setTextMatrix(r, 5, pic.Title);
    msfTable->setTextMatrix(r, 6, pic.FileName.isEmpty() ? list.EntryTextAreas[size_t(e)].Text : pic.Comment);
}

// Returns -1 when the point hits nothing, and 0 for the header row between firstCol and lastCol.
// Otherwise it returns the 1-based row of the entry hit, so entry index 2 gives 3. An empty list
// always gives -1.
int frmHtmlPageMaker::PhotoTableCellAt(int firstCol, int lastCol, double x, double y) const
{
    if (entries().EntryN <= 0)
        return -1;
    if (GridHeaderAt(*msfTable, firstCol, lastCol, x, y))
        return 0;
    const int i = GridEntryAt(*msfTable, entries().EntryN, firstCol, lastCol, x, y);
    return i < 0 ? -1 : i + 1;
}

void frmHtmlPageMaker::msfTable_Click()
{
    // Any open cell editor is committed before the click is handled.
    hideEditor();
    // The grid reports a click after every release; only a plain left click selects a command.
    if (!m_plainPress)
        return;
    m_plainPress = false;
    // PhotoTableClickAction maps the clicked cell and the selection to a command; its first and
    // last fields are 1-based row numbers.
    const PhotoTableAction action = PhotoTableClickAction(msfTable->row(), msfTable->col(), msfTable->rowSel(),
                                                          msfTable->colSel(), entries().EntryN);
    switch (action.kind) {
    case PhotoTableAction::DeleteOne:
    case PhotoTableAction::DeleteRange:
    case PhotoTableAction::DeleteAll:
        deleteEntries(action);
        break;
    case PhotoTableAction::Number:
        numberNames();
        break;
    case PhotoTableAction::Insert:
        insertTextArea(action.first);
        break;
    case PhotoTableAction::Edit:
        // Row to entry index: row 3 edits entry 2.
        openCellEditor(action.first - 1, action.col);
        break;
    default:
        break;
    }
}

void frmHtmlPageMaker::deleteEntries(const PhotoTableAction& a)
{
    QString title = QStringLiteral("写真削除");
    QString text;
    if (a.kind == PhotoTableAction::DeleteOne) {
        text = QString::number(a.first) + QStringLiteral(" 番の写真を削除します。") + kCrLf + kCrLf +
               QStringLiteral("よろしいですか？");
    } else if (a.kind == PhotoTableAction::DeleteAll) {
        title = QStringLiteral("***HTMLページのすべての情報削除***");
        text = QStringLiteral("すべての写真を削除します。") + kCrLf + kCrLf +
               QStringLiteral("新規にHTML作成を始めるときにこの操作を") + kCrLf + QStringLiteral("使用してください。") +
               kCrLf + kCrLf + QStringLiteral("実行してよろしいですか？");
    } else {
        text = QString::number(a.first) + QStringLiteral(" 番から ") + QString::number(a.last) +
               QStringLiteral(" 番までの写真を削除します。") + kCrLf + kCrLf + QStringLiteral("よろしいですか？");
    }
    // Cancelling still refills the table, just as confirming does.
    if (msgBox(text, MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK) {
        FillPhotoTable();
        return;
    }
    // Work copies are stopped before any entry or file in the work album folder is removed.
    stopWorkCopies();
    if (a.kind == PhotoTableAction::DeleteAll)
        ClearPhotoEntries(*m_session.entries, m_paths.WorkAlbumFolder);
    else
        DeletePhotoEntries(*m_session.entries, a.first - 1, a.last - 1, m_paths.WorkAlbumFolder);
    setCaption();
    setEdited();
    FillPhotoTable();
}

void frmHtmlPageMaker::numberNames()
{
    const QString title = QStringLiteral("ファイル名一斉変更");
    // Every refusal asks again with the name as it was typed.
    InputBoxRequest request{
        title,
        QStringLiteral("ファイル名を\"名前 + 順番の数値\"(例:abc001.jpg)の形式で一斉に変更します。") + kCrLf +
            QStringLiteral("数値は順番に１番からの数値になります。") + kCrLf + kCrLf +
            QStringLiteral("名前部分を入力してください。"),
        orvi::GetFileBaseName(entries().EntryCreateNames[0])};
    QString answer;
    // The loop's step puts the refused answer back as the default text. An empty answer ends
    // without renaming anything.
    for (;; request.defaultText = answer) {
        answer = AskStorableText(request, QStringLiteral("ファイル名"), TypedKind::FileName, title);
        if (answer.isEmpty())
            return;
        // CheckNumberingName, given DataFolder, decides whether the typed name is accepted.
        if (CheckNumberingName(answer, m_host.DataFolder))
            break;
        msgBox(QStringLiteral("ファイル名として不適当な名前です。") + kCrLf +
                   QStringLiteral("別の名前にしてください。"),
               MsgButtons::OK, title);
    }
    NumberCreateNames(*m_session.entries, answer);
    FillPhotoTable();
    setEdited();
}

void frmHtmlPageMaker::insertTextArea(int row)
{
    if (msgBox(QString::number(row) + QStringLiteral(" 番の写真の位置に、テキストエリアを挿入します。") + kCrLf +
                   QStringLiteral("よろしいですか？"),
               MsgButtons::OKCancel, QStringLiteral("テキストエリア挿入"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    // The text area goes in at entry index row - 1 and is dated with the current time, converted
    // to a date value.
    InsertHtmlTextArea(*m_session.entries, row - 1, dateValueFromDateTime(QDateTime::currentDateTime()));
    setCaption();
    setEdited();
    // The refill is left to Timer1_Timer, which runs after this click handler has returned.
    Timer1->start();
}

void frmHtmlPageMaker::Timer1_Timer()
{
    // Stopping the timer first makes it a one-shot refill.
    Timer1->stop();
    FillPhotoTable();
}

void frmHtmlPageMaker::msfTable_MouseDown(int button, int shift, double x, double y)
{
    hideEditor();
    // Only a left press with no modifier lets the click that follows run a table command.
    m_plainPress = button == 1 && shift == 0;
    // Shift with the left button on a thumbnail cell starts a move. The entry index is kept in
    // DragEntryNo, the cursor changes, and the source cell is tinted, with the current cell put
    // back afterwards.
    if (button == 1 && shift == 1) {
        const int n = PhotoTableCellAt(1, 1, x, y);
        if (n >= 1) {
            DragEntryNo = n - 1;
            QApplication::setOverrideCursor(Qt::DragMoveCursor);
            const int row = msfTable->row(), col = msfTable->col();
            msfTable->setRow(n);
            msfTable->setCol(1);
            msfTable->setCellBackColor(rgb(200, 200, 255));
            msfTable->setRow(row);
            msfTable->setCol(col);
        }
        return;
    }
    // Past this point only the right button acts, and it first cancels any drag.
    if (button != 2)
        return;
    DragEntryNo = -1;
    const int n = PhotoTableCellAt(1, 1, x, y);
    if (n >= 1) {
        // A right click on a text area's thumbnail edits it in a modal window. The page is then
        // marked edited and refilled whatever the editor did.
        if (entries().isTextArea(n - 1)) {
            const int TextAreaEditNo = n - 1;
            frmTextAreaEdit editor(m_session.entries->EntryTextAreas[size_t(TextAreaEditNo)], TextAreaEditNo,
                                   cond().ThumbWidth, cond().ThumbHeight,
                                   childPath(m_host.DataFolder, QStringLiteral("TmpHtmlFile.htm")), this);
            runModal(editor);
            setEdited();
            FillPhotoTable();
        }
        return;
    }
    // A right click on the created-name header offers to restore every created name to its source
    // name.
    if (PhotoTableCellAt(3, 3, x, y) == 0) {
        if (msgBox(QStringLiteral("すべてのファイル名を元のファイル名に戻しますか？"), MsgButtons::YesNo,
                   QStringLiteral("ファイル名一斉変更"), MsgIcon::None, 2) == MsgResult::Yes)
            RestoreCreateNames(*m_session.entries);
        setEdited();
        FillPhotoTable();
    }
}

void frmHtmlPageMaker::msfTable_MouseMove(int, int, double x, double y)
{
    QString tip;
    const HtmlEntryList& list = entries();
    const QString dragTip = QStringLiteral("シフトキーを押しながら、ドラッグ＆ドロップすれば順番を変更できます");
    int n = -1;
    // The tip depends on what is under the pointer, tested in this order: the column 0 header,
    // column 0 rows, thumbnail rows, column 2 rows, the created-name header, then the cell columns
    // 3 to 6.
    if (PhotoTableCellAt(0, 0, x, y) == 0) {
        tip = QStringLiteral("クリックするとすべての写真を削除できます");
    } else if (PhotoTableCellAt(0, 0, x, y) >= 1) {
        tip = QStringLiteral("クリックするとその番号の写真を削除できます");
    } else if ((n = PhotoTableCellAt(1, 1, x, y)) >= 1) {
        tip = list.isTextArea(n - 1) ? dragTip + QStringLiteral("。　右クリックするとテキストエリアの編集ができます。")
                                     : dragTip;
    } else if (PhotoTableCellAt(2, 2, x, y) >= 1) {
        tip = QStringLiteral("クリックするとここにテキストエリアを挿入できます");
    } else if (PhotoTableCellAt(3, 3, x, y) == 0) {
        tip = QStringLiteral("左クリックすると順番のファイル名に、右クリックすると元ファイル名に一斉変更できます");
    } else {
        static const char* const tips[4] = {
            "クリックするとファイル名を変更できます", "クリックすると撮影日時を変更できます",
            "クリックするとタイトルを編集できます", "クリックするとコメントを編集できます"};
        // In columns 3 to 6 a photo row gets that column's tip. A text area row gets a tip only in
        // the comment column and leaves it empty elsewhere.
        for (int c = 3; c <= 6; ++c) {
            n = PhotoTableCellAt(c, c, x, y);
            if (n >= 1) {
                if (!list.isTextArea(n - 1))
                    tip = QString::fromUtf8(tips[c - 3]);
                else if (c == 6)
                    tip = QStringLiteral("クリックするとテキストエリアのテキストを編集できます");
                break;
            }
        }
    }
    msfTable->setToolTipText(tip);
}

void frmHtmlPageMaker::msfTable_MouseUp(int, int, double x, double y)
{
    if (DragEntryNo < 0)
        return;
    const int from = DragEntryNo;
    DragEntryNo = -1;
    QApplication::restoreOverrideCursor();
    const int row = msfTable->row(), col = msfTable->col();
    // The source cell's tint is replaced only while its row still exists.
    if (from + 1 < msfTable->rows()) {
        msfTable->setRow(from + 1);
        msfTable->setCol(1);
        msfTable->setCellBackColor(int32_t(0x80000005));
        msfTable->setRow(row);
        msfTable->setCol(col);
    }
    // Dropping outside the thumbnail column, or onto the source row, moves nothing.
    const int t = PhotoTableCellAt(1, 1, x, y);
    if (t >= 1 && t - 1 != from) {
        // MovePhotoEntry takes entry indices, so a drop on row 5 moves the entry to index 4. The
        // refill waits for Timer1.
        MovePhotoEntry(*m_session.entries, from, t - 1);
        setEdited();
        Timer1->start();
    }
}

void frmHtmlPageMaker::openCellEditor(int entry, int col)
{
    // The target is recorded before the check below, so a refused text-area cell still leaves
    // EditCol and EditEntryNo set.
    EditCol = col;
    EditEntryNo = entry;
    const HtmlEntryList& list = entries();
    const bool textArea = list.isTextArea(entry);
    // Text areas have no created name, date or title to edit.
    if (col >= 3 && col <= 5 && textArea)
        return;
    const orvi::PictureInfo& pic = list.EntryPics[size_t(entry)];
    QString text;
    switch (col) {
    case 3:
        text = list.EntryCreateNames[size_t(entry)];
        break;
    case 4:
        text = dateValueText(pic.TakeDate);
        break;
    case 5:
        text = pic.Title;
        break;
    default:
        text = textArea ? list.EntryTextAreas[size_t(entry)].Text : pic.Comment;
        // Stored line breaks are CRLF, and the editor works with LF; the commit paths turn them
        // back into CRLF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        break;
    }
    // The editor is laid over the current cell, with the cell's twip geometry converted to pixels
    // and offset by the table's position.
    Text3->setGeometry(msfTable->x() + twipsToPixels(msfTable->cellLeft()),
                       msfTable->y() + twipsToPixels(msfTable->cellTop()), twipsToPixels(msfTable->cellWidth()),
                       twipsToPixels(msfTable->cellHeight()));
    Text3->setToolTip(
        col == 6 && textArea
            ? QStringLiteral("文字の最後でリターンキーをすばやく２回押すか、またはダブルクリックで確定できます")
            : QStringLiteral("キーリターン、またはダブルクリックで確定できます"));
    Text3->setPlainText(text);
    Text3->moveCursor(QTextCursor::Start);
    Text3->show();
    Text3->raise();
    Text3->setFocus();
}

// Returns true when the edit was taken and false to let the key break a line. fromFocusOut is true
// when the call comes from hideEditor rather than from a key.
bool frmHtmlPageMaker::Text3_Enter(bool fromFocusOut)
{
    if (Text3->isHidden())
        return false;
    const bool textArea = EditEntryNo >= 0 && EditEntryNo < entries().EntryN && entries().isTextArea(EditEntryNo);
    const qint64 now = m_enterClock.elapsed();
    // An Enter counts as quick within 400 ms of the last recorded one, and only slow presses reset
    // the clock. Example: an Enter at 1000 ms is recorded, and a second one at 1300 ms is quick.
    const bool quick = now - LastEnterTime <= 400;
    if (!quick)
        LastEnterTime = now;
    if (textArea) {
        const QTextCursor cursor = Text3->textCursor();
        const bool atEnd = cursor.atEnd();
        // Going elsewhere stores the text as it stands; an Enter alone breaks a line.
        if (fromFocusOut) {
            Text3_DoubleClick();
            return true;
        }
        // In a text area only a quick second Enter at the end of the text commits. The newline the
        // first Enter added is chopped, and the text is stored with CRLF breaks.
        if (!quick || !atEnd)
            return false;
        QString text = Text3->toPlainText();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        Text3->hide();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        applyEditValue(text);
        return true;
    }
    // Every other cell holds one line, so all line breaks are removed.
    QString text = Text3->toPlainText();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    Text3->hide();
    applyEditValue(text);
    return true;
}

// Commits the text as typed, with each LF turned into CRLF, for whichever column is open.
void frmHtmlPageMaker::Text3_DoubleClick()
{
    if (Text3->isHidden())
        return;
    QString text = Text3->toPlainText();
    Text3->hide();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    applyEditValue(text);
}

// Commits an open editor through Text3_Enter's leaving path, then makes sure the editor is hidden.
void frmHtmlPageMaker::hideEditor()
{
    if (Text3->isHidden())
        return;
    // A press takes the focus first, and commits there; a scroll or a command stores the edit
    // the same way.
    Text3_Enter(true);
    Text3->hide();
}

// True for cells that can be edited: the comment column of any entry row, and columns 3 to 5 only
// for photo rows. The row is 1-based.
bool frmHtmlPageMaker::takesText(int row, int col) const
{
    const HtmlEntryList& list = entries();
    return row >= 1 && row <= list.EntryN && (col == 6 || (col >= 3 && col <= 5 && !list.isTextArea(row - 1)));
}

// Names the field for AcceptTypedText's check: title, text area or comment. Columns 3 and 4 give
// an empty string, so their values skip the check.
QString frmHtmlPageMaker::editedTextField() const
{
    if (EditCol == 5)
        return QStringLiteral("タイトル");
    if (EditCol != 6)
        return QString();
    return EditEntryNo >= 0 && EditEntryNo < entries().EntryN && entries().isTextArea(EditEntryNo)
               ? QStringLiteral("テキストエリア")
               : QStringLiteral("コメント");
}

// Copies what the open editor holds into list without hiding the editor or marking the page
// edited. A date that does not parse keeps the old one, and the created-name column is not taken.
void frmHtmlPageMaker::takeOpenEditor(HtmlEntryList& list) const
{
    const int e = EditEntryNo;
    if (Text3->isHidden() || e < 0 || e >= list.EntryN)
        return;
    orvi::PictureInfo& pic = list.EntryPics[size_t(e)];
    if (EditCol == 4) {
        if (const std::optional<double> date = parseDateValueText(OpenEditorText(*Text3, false)))
            pic.TakeDate = *date;
    } else if (EditCol == 5) {
        pic.Title = OpenEditorText(*Text3, false);
    } else if (EditCol == 6 && list.isTextArea(e)) {
        list.EntryTextAreas[size_t(e)].Text = OpenEditorText(*Text3, true);
    } else if (EditCol == 6) {
        pic.Comment = OpenEditorText(*Text3, false);
    }
}

// Stores an edited value into the entry that EditEntryNo names; an out-of-range index does
// nothing.
void frmHtmlPageMaker::applyEditValue(const QString& value)
{
    HtmlEntryList& list = *m_session.entries;
    const int e = EditEntryNo;
    if (e < 0 || e >= list.EntryN)
        return;
    orvi::PictureInfo& pic = list.EntryPics[size_t(e)];
    bool changed = false;
    // Titles, comments and text areas go into the work area's information file.
    if (const QString field = editedTextField(); !field.isEmpty()) {
        // If the check stores a different text than the one typed, that stored text is applied
        // through a fresh call instead.
        const QString stored = AcceptTypedText(Text3, field, value, TypedKind::FreeText, kMakerCaption);
        if (stored != value) {
            applyEditValue(stored);
            return;
        }
    }
    switch (EditCol) {
    case 3: {
        QString& name = list.EntryCreateNames[size_t(e)];
        if (value == name)
            break;
        // A name that CheckCreateName refuses keeps the old name, after the message is shown.
        if (CheckCreateName(list, e, value, m_host.DataFolder) != CreateNameCheck::Accepted) {
            msgBox(QStringLiteral("ファイル名として不適当な名前です。") + kCrLf +
                       QStringLiteral("別の名前にしてください。"),
                   MsgButtons::OK, QStringLiteral("ファイル名変更"));
            break;
        }
        name = value;
        changed = true;
        break;
    }
    case 4: {
        // A date that does not parse is ignored.
        const std::optional<double> date = parseDateValueText(value);
        if (date && *date != pic.TakeDate) {
            pic.TakeDate = *date;
            changed = true;
        }
        break;
    }
    case 5:
        if (value != pic.Title) {
            pic.Title = value;
            changed = true;
        }
        break;
    case 6: {
        // Column 6 writes either to the text area's text or to the photo's comment, depending on
        // the entry.
        QString& field = list.isTextArea(e) ? list.EntryTextAreas[size_t(e)].Text : pic.Comment;
        if (value != field) {
            field = value;
            changed = true;
        }
        break;
    }
    default:
        break;
    }
    // Only a real change marks the page edited and schedules a refill through Timer1.
    if (changed) {
        setEdited();
        Timer1->start();
    }
}

} // namespace zv
