// The list page of frmPrintMaker: the print list in the grid msfTable, editing in place,
// deleting rows from the number column and moving an entry by dragging its thumbnail with
// Shift held. Refreshes run through one-shot timers, after the grid has handled the mouse.
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/textdrawing.h"
#include "app/foundation/typedtext.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "control/base/derivednames.h"
#include "platform/controls/tabstrip.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>

namespace zv {

namespace {

// Shows each entry of m_list as grid row entry+1 under one header row, in kCols columns from
// number to pages, and keeps one hidden plain-text editor, Text1. msfTable_Click lays Text1 over a
// date, title, comment or copies cell, and commitText1 writes its text back into m_list. Grid
// mouse events drive a Shift-drag of a thumbnail, tracked by DragEntry, DropEntry and Dragging,
// which ends in MoveMakerEntry. Edits, moves and deletions set ListChanged. After deletions and
// moves Timer2 rebuilds the grid and preview, while Timer1 puts the current cell back on the
// dragged row's thumbnail. Mouse-downs, scrolls and deletions first close an open editor, so its
// text is stored before rows change.
constexpr int kCols = 9;
constexpr double kRowHeight = 900;

} // namespace

void frmPrintMaker::buildGrid()
{
    msfTable = new FlexGrid(this);
    msfTable->setObjectName(QStringLiteral("msfTable"));
    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    // Shared by the editor's callbacks: it stores the text only while the editor is showing, so a
    // second trigger after the editor has closed does nothing.
    const auto commit = [this] {
        if (!Text1->isHidden())
            commitText1();
    };
    // The date, title, comment and copies of each picture take text.
    const TextCells cells{
        msfTable, [this](int row, int col) { return row >= 1 && row <= m_list.PrintN && col >= 3 && col <= 6; }};
    Text1->installEventFilter(new CellEditorFilter(
        Text1,
        [commit] {
            commit();
            return true;
        },
        commit, commit, cells));
    CancelEditOnEscape(Text1, msfTable);
    TabBetweenTextCells(cells);
    // A character the list's file cannot hold is refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        Text1,
        [this] {
            // Names the field being typed in: title for column 4, comment for column 5, and an
            // empty name for the date and copies columns.
            return EditCol == 4 ? QStringLiteral("タイトル") : EditCol == 5 ? QStringLiteral("コメント") : QString();
        },
        TypedKind::FreeText, QStringLiteral("プリントメーカー"));
    // Typing on the chosen cell opens it as a click does, the keys going after its text.
    StartEditingOnTyping(msfTable, [this]() -> QPlainTextEdit* {
        const int row = msfTable->row(), col = msfTable->col();
        // Typing opens nothing while the editor is already open, while a range of cells is
        // selected, or outside rows 1 to PrintN and columns 3 to 6.
        if (!Text1->isHidden() || row != msfTable->rowSel() || col != msfTable->colSel() || col < 3 || col > 6 ||
            row < 1 || row > m_list.PrintN)
            return nullptr;
        msfTable_Click();
        // Title and comment typing is appended after the current text; the copies cell was fully
        // selected by msfTable_Click, so a typed digit replaces the number.
        if (col == 4 || col == 5)
            Text1->moveCursor(QTextCursor::End);
        return Text1;
    });
    connect(msfTable, &FlexGrid::click, this, &frmPrintMaker::msfTable_Click);
    connect(msfTable, &FlexGrid::mouseDown, this, &frmPrintMaker::msfTable_MouseDown);
    connect(msfTable, &FlexGrid::mouseMove, this, &frmPrintMaker::msfTable_MouseMove);
    connect(msfTable, &FlexGrid::mouseUp, this, &frmPrintMaker::msfTable_MouseUp);
    // The editor is placed once, from the cell's position at the click, so a scroll that moves the
    // cell stores and closes it rather than leave it over another cell.
    connect(msfTable, &FlexGrid::scroll, this, [this] {
        if (!Text1->isHidden())
            commitText1();
    });
}

QString frmPrintMaker::thumbnailBase(int entry) const
{
    // Only a plain file name gets a thumbnail path in the print folder; any other name yields an
    // empty base, passed on to the loader as it is.
    const QString& name = m_list.PrintPics[size_t(entry)].FileName;
    return orvi::IsPlainFileName(name) ? orvi::GetThumbnailBasePath(m_paths.PrintFolder, name) : QString();
}

void frmPrintMaker::writeGridRow(int entry)
{
    writeGridRow(entry, LoadMakerThumbnail(thumbnailBase(entry)));
}

void frmPrintMaker::writeGridRow(int entry, const QImage& thumbnail)
{
    // Entry e lives in grid row e+1 because row 0 holds the headers; entry 0 is row 1 and shows
    // number 1.
    const int r = entry + 1;
    const orvi::PictureInfo& rec = m_list.PrintPics[size_t(entry)];
    msfTable->setTextMatrix(r, 0, QString::number(r));
    // The picture is set through the current cell, so this moves the grid's current cell to column
    // 1 of the row; writeEditedRow saves and restores the selection around it.
    msfTable->setRow(r);
    msfTable->setCol(1);
    msfTable->setCellPicture(thumbnail);
    msfTable->setCellPictureAlignment(GridAlign::CenterCenter);
    msfTable->setTextMatrix(r, 2, FileNameCellText(*msfTable, 2, m_list.PrintFileNames[size_t(entry)]));
    msfTable->setTextMatrix(r, 3, TakeDateCellText(rec.TakeDate));
    // Titles and comments go in whole: the grid breaks them at the column's width of the
    // moment, in its own font, also after the window is made wider.
    msfTable->setTextMatrix(r, 4, rec.Title);
    msfTable->setTextMatrix(r, 5, rec.Comment);
    msfTable->setTextMatrix(r, 6, QString::number(m_list.PrintCopies[size_t(entry)]));
    msfTable->setTextMatrix(r, 7, QString::number(m_list.PrintedCopies[size_t(entry)]));
    // The page column depends on how many pictures fit on a sheet of the effective size, taken
    // from the print-size table.
    const int perPage = m_host.tables->PrintSizes[size_t(EffectiveSizeNo(m_session.PrintCond, paper()))].PerPage;
    msfTable->setTextMatrix(r, 8, EntryPagesText(m_list, entry, perPage));
}

void frmPrintMaker::FillPrintListGrid()
{
    // A rebuild drops any pending drag entry, so a later Timer1 tick leaves the current cell
    // alone.
    DragEntry = -1;
    const QStringList headers{QStringLiteral("No"),       QStringLiteral("サムネール"), QStringLiteral("ファイル名"),
                              QStringLiteral("撮影日時"), QStringLiteral("タイトル"),   QStringLiteral("コメント"),
                              QStringLiteral("印刷部数"), QStringLiteral("印刷済み"),   QStringLiteral("頁")};
    // The copy counts are two characters wide, so that "印刷部数" and "印刷済み" fit in two lines.
    const double textWidth = std::nearbyint((pixelsToTwips(msfTable->width()) - 6060) / 2);
    const std::vector<double> widths{360, 1200, 1440, 1000, textWidth, textWidth, 480, 480, 720};
    // All thumbnails are loaded in one call, in entry order, before the grid is begun, so
    // thumbnails[e] belongs to entry e.
    QStringList bases;
    for (int e = 0; e < m_list.PrintN; ++e)
        bases << thumbnailBase(e);
    const std::vector<QImage> thumbnails = LoadMakerThumbnails(bases);
    BeginMakerListGrid(*msfTable, m_list.PrintN, headers, widths, kRowHeight);
    for (int e = m_list.PrintN - 1; e >= 0; --e)
        writeGridRow(e, thumbnails[size_t(e)]);
    EndMakerListGrid(*msfTable, m_list.PrintN);
}

void frmPrintMaker::msfTable_Click()
{
    // A selection from column 1 to the last column is a whole-row selection and deletes those
    // rows, clipped to the list: rows 2 to 4 remove entries 1 to 3. The header row is never
    // deleted because r1 must be at least 1.
    const int r1 = std::min(msfTable->row(), msfTable->rowSel());
    const int r2 = std::max(msfTable->row(), msfTable->rowSel());
    if (msfTable->col() == 1 && msfTable->colSel() == kCols - 1 && m_list.PrintN > 0 && r1 >= 1) {
        deleteRows(r1, std::min(r2, m_list.PrintN));
        return;
    }
    // A range of cells, or a cell that cannot be edited, only closes the editor; Timer1 then runs
    // after the grid's own click handling.
    if (msfTable->row() != msfTable->rowSel() || msfTable->col() != msfTable->colSel()) {
        leaveText1();
        Timer1->start();
        return;
    }
    const int col = msfTable->col();
    const int row = msfTable->row();
    if (col < 3 || col > 6 || row < 1 || row > m_list.PrintN) {
        leaveText1();
        Timer1->start();
        return;
    }
    Timer1->start();
    // EditCol and EditEntry hold the cell for commitText1 and takeOpenEditor until the next click
    // on an editable cell replaces them.
    EditCol = col;
    EditEntry = row - 1;
    const orvi::PictureInfo& rec = m_list.PrintPics[size_t(EditEntry)];
    // The grid reports cell positions in twips relative to itself. Adding its own x and y places
    // the editor, its sibling, over the cell.
    Text1->setGeometry(msfTable->x() + twipsToPixels(msfTable->cellLeft()),
                       msfTable->y() + twipsToPixels(msfTable->cellTop()), twipsToPixels(msfTable->cellWidth()),
                       twipsToPixels(msfTable->cellHeight()));
    QString text;
    switch (col) {
    case 3:
        // The date is edited as text and parsed back by parseDateValueText when stored.
        text = dateValueText(rec.TakeDate);
        break;
    case 4:
        text = rec.Title;
        break;
    case 5:
        text = rec.Comment;
        break;
    default:
        text = QString::number(m_list.PrintCopies[size_t(EditEntry)]);
        break;
    }
    Text1->setPlainText(text);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    if (col == 6)
        Text1->selectAll();
}

void frmPrintMaker::commitText1()
{
    // Keys go back to the grid and the editor hides before any check, so the editor closes even
    // when its entry has gone.
    ReturnKeysToGrid(Text1, msfTable);
    Text1->hide();
    // EditEntry can be out of range after rows were removed; the typed text is then dropped.
    if (EditEntry < 0 || EditEntry >= m_list.PrintN)
        return;
    QString text = Text1->toPlainText();
    // Line breaks are removed so that every field stays on one line; a pasted two-line title
    // becomes one run of text.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    orvi::PictureInfo& rec = m_list.PrintPics[size_t(EditEntry)];
    bool changed = false;
    switch (EditCol) {
    case 3: {
        // A date that does not parse, or equals the stored one, leaves the entry unchanged; the
        // row rewrite below then puts the stored date back in the cell.
        const std::optional<double> date = parseDateValueText(text);
        if (date && *date != rec.TakeDate) {
            rec.TakeDate = *date;
            changed = true;
        }
        break;
    }
    case 4:
    case 5: {
        QString& field = EditCol == 4 ? rec.Title : rec.Comment;
        if (text == field)
            break;
        // The list's information file must hold the text: what it cannot is left out, named beside the box.
        field = AcceptTypedText(Text1, EditCol == 4 ? QStringLiteral("タイトル") : QStringLiteral("コメント"), text,
                                TypedKind::FreeText, QStringLiteral("プリントメーカー"));
        changed = true;
        break;
    }
    case 6: {
        int copies = 0;
        // Only a count that ParseCopies calls Valid and that differs from the stored count is
        // taken; anything else keeps the old count.
        if (ParseCopies(text, copies) == CopiesInput::Valid && copies != m_list.PrintCopies[size_t(EditEntry)]) {
            m_list.PrintCopies[size_t(EditEntry)] = copies;
            changed = true;
        }
        break;
    }
    default:
        break;
    }
    if (changed)
        ListChanged = true;
    // The row shows what is stored at once: a click on another cell opens that cell's editor
    // before any later redraw, which would then write the new row only.
    writeEditedRow(changed && EditCol == 6);
}

void frmPrintMaker::leaveText1()
{
    // Stores and closes the editor only when it is showing, so it can be called whether or not an
    // edit is open.
    if (!Text1->isHidden())
        commitText1();
}

void frmPrintMaker::takeOpenEditor(PrintList& list) const
{
    // Copies the open editor's text into the given list without closing the editor or touching
    // m_list. Unlike commitText1, it sets no ListChanged and takes titles and comments without
    // AcceptTypedText.
    if (Text1->isHidden() || EditEntry < 0 || EditEntry >= list.PrintN)
        return;
    const QString text = OpenEditorText(*Text1, false);
    orvi::PictureInfo& rec = list.PrintPics[size_t(EditEntry)];
    int copies = 0;
    // A date or copies count that does not parse leaves that field of the list as it was.
    if (EditCol == 3) {
        if (const std::optional<double> date = parseDateValueText(text))
            rec.TakeDate = *date;
    } else if (EditCol == 4) {
        rec.Title = text;
    } else if (EditCol == 5) {
        rec.Comment = text;
    } else if (EditCol == 6 && ParseCopies(text, copies) == CopiesInput::Valid) {
        list.PrintCopies[size_t(EditEntry)] = copies;
    }
}

void frmPrintMaker::deleteRows(int r1, int r2)
{
    // The edit is stored first, while EditEntry still points at the same entry.
    if (!Text1->isHidden())
        commitText1();
    QString text;
    // The range counts as all only when it is exactly 1 to PrintN; that case goes to
    // deleteAllEntries instead of RemoveMakerEntries.
    const bool all = r1 == 1 && r2 == m_list.PrintN;
    if (all)
        text = QStringLiteral("すべての写真を削除します。\r\n\r\nよろしいですか？");
    else if (r1 == r2)
        text = QString::number(r1) + QStringLiteral(" 番の写真を削除します。\r\n\r\nよろしいですか？");
    else
        text = QString::number(r1) + QStringLiteral(" 番から ") + QString::number(r2) +
               QStringLiteral(" 番までの写真を削除します。\r\n\r\nよろしいですか？");
    if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("印刷写真削除"), MsgIcon::None, 2) != MsgResult::OK) {
        // After a cancel, Timer1 runs only for a partial range.
        if (!all)
            Timer1->start();
        return;
    }
    if (all) {
        deleteAllEntries();
        return;
    }
    // Rows r1 to r2 are entries r1-1 to r2-1; rows 3 to 5 remove entries 2 to 4.
    RemoveMakerEntries(m_list, r1 - 1, r2 - 1, m_paths.PrintFolder);
    layoutPages();
    // DrawnSheet -1 records that no sheet is drawn, since the pages have just been laid out again.
    DrawnSheet = -1;
    ListChanged = true;
    updateCaption();
    Timer2->start();
}

int frmPrintMaker::PrintListRowFromPoint(int c1, int c2, double x, double y) const
{
    // Hit-tests the point against the list's rows within columns c1 to c2; callers treat a
    // negative result as no entry.
    return GridEntryAt(*msfTable, m_list.PrintN, c1, c2, x, y);
}

void frmPrintMaker::msfTable_MouseDown(int button, int shift, double x, double y)
{
    // An open editor is stored on any button press, before the grid moves its selection.
    if (!Text1->isHidden())
        commitText1();
    // Only button 1 with shift state 1 starts a drag. The hit test uses column 1 alone, so the
    // press must land on a thumbnail.
    if (button != 1 || shift != 1)
        return;
    DragEntry = PrintListRowFromPoint(1, 1, x, y);
    if (DragEntry < 0)
        return;
    // This override cursor is undone in msfTable_MouseUp whenever Dragging is true.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    msfTable->setRow(DragEntry + 1);
    msfTable->setCol(1);
    msfTable->setCellBackColor(0xFFC8C8);
    Dragging = true;
    // DropEntry starts on the dragged entry, so moving within its own row repaints nothing.
    DropEntry = DragEntry;
}

void frmPrintMaker::msfTable_MouseMove(int, int, double x, double y)
{
    if (Dragging) {
        const int e = PrintListRowFromPoint(1, 1, x, y);
        // Cells are recoloured only when the pointer reaches a new entry. The target is tinted,
        // and every other thumbnail except the dragged one gets 0x80000005.
        if (e >= 0 && e != DropEntry) {
            DropEntry = e;
            for (int i = 0; i < m_list.PrintN; ++i) {
                if (i == DragEntry)
                    continue;
                msfTable->setRow(i + 1);
                msfTable->setCol(1);
                msfTable->setCellBackColor(i == e ? 0xC8C8FF : int32_t(0x80000005));
            }
        }
    }
    // Tips are given only for a non-empty list. Column 0 offers deleting one entry on a data row
    // and all entries on the header row.
    if (m_list.PrintN < 1)
        return;
    const int col = msfTable->mouseCol(), row = msfTable->mouseRow();
    QString tip;
    if (col == 0)
        tip = row == 0 ? QStringLiteral("全写真削除") : row >= 1 ? QStringLiteral("この写真を削除") : QString();
    else if (row >= 1) {
        static const char* const tips[kCols] = {"",
                                                "シフトキーを押しながらドラッグドロップすると順番を移動できます。",
                                                "",
                                                "撮影日時編集",
                                                "タイトル編集",
                                                "コメント編集",
                                                "印刷部数変更",
                                                "",
                                                ""};
        if (col >= 0 && col < kCols)
            tip = QString::fromUtf8(tips[col]);
    }
    msfTable->setToolTipText(tip);
}

void frmPrintMaker::msfTable_MouseUp(int, int, double x, double y)
{
    // The drop entry is found before Dragging is checked; a release off every entry only restores
    // the cursor.
    const int e = PrintListRowFromPoint(1, 1, x, y);
    if (Dragging) {
        if (e >= 0) {
            msfTable->setRow(e + 1);
            msfTable->setCol(1);
            // Only the drop cell is reset here; Timer2's refill redraws the whole grid after the
            // move.
            msfTable->setCellBackColor(int32_t(0x80000005));
        }
        QApplication::restoreOverrideCursor();
        if (e >= 0) {
            // MoveMakerEntry also runs when the drop is on the dragged entry itself, and
            // ListChanged is set then too.
            MoveMakerEntry(m_list, DragEntry, e);
            ListChanged = true;
            layoutPages();
            Timer2->start();
        }
    }
    // Dragging ends on every release; DragEntry is left for Timer1 or Timer2 to clear.
    Dragging = false;
}

void frmPrintMaker::Timer1_Timer()
{
    // Once the grid has finished its own mouse handling, this puts the current cell back on the
    // thumbnail of the entry pressed with Shift, then forgets that entry.
    if (!msfTable->isHidden() && DragEntry >= 0 && DragEntry < m_list.PrintN) {
        msfTable->setRow(DragEntry + 1);
        msfTable->setCol(1);
    }
    DragEntry = -1;
}

void frmPrintMaker::Timer2_Timer()
{
    // Each view is redrawn only while it is showing.
    if (!msfTable->isHidden())
        FillPrintListGrid();
    if (!picPreview->isHidden()) {
        DrawPrintPage(m_layout.CurSheet, 0);
        DrawnSheet = m_layout.CurSheet;
        // The tab is set with its signals blocked, so its change handler does not run. Sheet -1
        // selects tab 1 and sheet n selects tab n+1, so sheet 2 gives tab 3.
        const QSignalBlocker block(tbsPreview);
        tbsPreview->setSelectedIndex(m_layout.CurSheet < 0 ? 1 : m_layout.CurSheet + 1);
    }
    DragEntry = -1;
}

void frmPrintMaker::writeEditedRow(bool pagesMoved)
{
    if (EditEntry < 0 || EditEntry >= m_list.PrintN)
        return;
    // The row is written through the grid's current cell: the one the user chose (a click may
    // be choosing it now) is put back.
    const int row = msfTable->row(), col = msfTable->col(), rowSel = msfTable->rowSel(), colSel = msfTable->colSel();
    writeGridRow(EditEntry);
    // A new copy count can shift the pages of every later entry, so the whole page column is
    // rewritten, not just this row.
    if (pagesMoved) {
        const int perPage = m_host.tables->PrintSizes[size_t(EffectiveSizeNo(m_session.PrintCond, paper()))].PerPage;
        for (int e = 0; e < m_list.PrintN; ++e)
            msfTable->setTextMatrix(e + 1, 8, EntryPagesText(m_list, e, perPage));
    }
    // The current cell goes back first and then the selection end, so a selected range returns as
    // it was.
    msfTable->setRow(row);
    msfTable->setCol(col);
    msfTable->setRowSel(rowSel);
    msfTable->setColSel(colSel);
}

} // namespace zv
