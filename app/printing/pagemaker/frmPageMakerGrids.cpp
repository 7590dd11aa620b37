// The page list grid msfTable and the page-title grid msfPageTitle of frmPageMaker:
// filling them, editing cells in place, deleting rows, inserting text areas and moving an
// entry by dragging its thumbnail with Shift held. Refreshes run through one-shot timers,
// after the grid has handled the mouse.
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/textdrawing.h"
#include "app/foundation/typedtext.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/pagemaker/textarea.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// The list has eight columns: number, thumbnail, file name, date, title, comment, page and
// position. msfTable_Click reads a selection from column 1 to column kListCols - 1 as a request to
// delete rows.
constexpr int kListCols = 8;
// Row height in twips, shared by both grids. listEntryAt relies on every list row having the
// height of row 1.
constexpr double kRowHeight = 900;
// Back colour for ordinary cells. Text-area comment cells get 0xE1FFE1 instead, and title rows
// past the last page get 0xE1E1E1.
constexpr int32_t kWindowBack = int32_t(0x80000005);

// Builds a thumbnail base path only when the work name is a plain file name; for any other name
// the result is an empty string.
QString entryThumbnailBase(const QString& folder, const QString& workName)
{
    return orvi::IsPlainFileName(workName) ? orvi::GetThumbnailBasePath(folder, workName) : QString();
}

// Loads one entry's thumbnail from the page folder, using the base path rule above.
QImage entryThumbnail(const QString& folder, const QString& workName)
{
    return LoadMakerThumbnail(entryThumbnailBase(folder, workName));
}

} // namespace

// Makes both grids and their in-place editors Text1 and Text2. The editors stay hidden until a
// cell opens, and their hidden state is what every commit path tests.
void frmPageMaker::buildGrids()
{
    msfTable = new FlexGrid(this);
    msfTable->setObjectName(QStringLiteral("msfTable"));
    msfPageTitle = new FlexGrid(this);
    msfPageTitle->setObjectName(QStringLiteral("msfPageTitle"));
    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    // Commits only while the editor shows, so a filter that fires after the editor has been hidden
    // does not store its text a second time.
    auto commit1 = [this] {
        if (!Text1->isHidden())
            commitText1();
    };
    auto enter1 = [commit1] {
        commit1();
        return true;
    };
    // A picture's date, title and comment take text; a text area only its text.
    const TextCells listCells{msfTable, [this](int row, int col) {
                                  // Row 0 is the header, so entry k sits on row k + 1. Column 5 is
                                  // editable for every entry, columns 3 and 4 only for pictures.
                                  // For example, if row 2 is a text area, column 5 opens but
                                  // column 4 does not.
                                  return row >= 1 && row <= m_list.PageN &&
                                         (col == 5 || (col >= 3 && col <= 4 && !IsTextArea(m_list, row - 1)));
                              }};
    Text1->installEventFilter(new CellEditorFilter(Text1, enter1, commit1, commit1, listCells));
    // A double click reaches the editor's viewport.
    Text1->viewport()->installEventFilter(new CellEditorFilter(Text1, enter1, {}, commit1));
    // Escape hides the editor and drops what was typed; nothing is stored.
    CancelEditOnEscape(Text1, msfTable);
    TabBetweenTextCells(listCells);
    Text2 = new TypedPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    // As in the list: Enter or going elsewhere (a click on another cell) commits a page title
    // or comment; only Escape drops what was typed.
    auto commit2 = [this] {
        if (!Text2->isHidden())
            commitText2();
    };
    // Each page's title and comment take text.
    const TextCells titleCells{msfPageTitle, [this](int row, int col) {
                                   // Title rows run up to the grid's last row, which may go past
                                   // the current page count (FillPageTitleGrid adds greyed rows).
                                   return row >= 1 && row < msfPageTitle->rows() && (col == 2 || col == 3);
                               }};
    Text2->installEventFilter(new CellEditorFilter(
        Text2,
        [commit2] {
            commit2();
            return true;
        },
        commit2, commit2, titleCells));
    CancelEditOnEscape(Text2, msfPageTitle);
    TabBetweenTextCells(titleCells);
    // A character the list's file cannot hold is refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        Text1,
        [this] {
            // The field name depends on the column being edited and, for column 5, on whether the
            // entry is a text area. The date column gets an empty name.
            if (EditCol == 4)
                return QStringLiteral("タイトル");
            if (EditCol != 5)
                return QString();
            // EditEntry is checked against PageN before IsTextArea is called, because the list may
            // have shrunk since the editor opened.
            return EditEntry >= 0 && EditEntry < m_list.PageN && IsTextArea(m_list, EditEntry)
                       ? QStringLiteral("テキストエリア")
                       : QStringLiteral("コメント");
        },
        TypedKind::FreeText, QStringLiteral("ページメーカー"));
    RefuseUnstorableAsTyped(
        Text2, [this] { return EditCol == 2 ? QStringLiteral("ページタイトル") : QStringLiteral("ページコメント"); },
        TypedKind::FreeText, QStringLiteral("ページメーカー"));
    // Typing on the chosen cell opens it as a click does, the keys going after its text.
    StartEditingOnTyping(msfTable, [this]() -> QPlainTextEdit* {
        // Typing opens an editor only when the editor is hidden, a single cell is chosen, and that
        // cell is a date, title or comment cell of an existing entry.
        const int row = msfTable->row(), col = msfTable->col();
        if (!Text1->isHidden() || row != msfTable->rowSel() || col != msfTable->colSel() || col < 3 || col > 5 ||
            row < 1 || row > m_list.PageN)
            return nullptr;
        const bool area = IsTextArea(m_list, row - 1);
        // For a text area, only the comment column (its text) can be opened.
        if (col != 5 && area)
            return nullptr;
        openListEditor(row, col, area);
        // The date keeps the whole-text selection that openListEditor makes, so typed keys replace
        // it. Titles and comments move the cursor to the end, so the keys are added after the old
        // text.
        if (col != 3)
            Text1->moveCursor(QTextCursor::End);
        return Text1;
    });
    StartEditingOnTyping(msfPageTitle, [this]() -> QPlainTextEdit* {
        const int col = msfPageTitle->col();
        if (!Text2->isHidden() || msfPageTitle->row() != msfPageTitle->rowSel() || col != msfPageTitle->colSel() ||
            (col != 2 && col != 3))
            return nullptr;
        // Reuses the click handler, which places the editor, fills it and records the page and
        // column.
        msfPageTitle_Click();
        Text2->moveCursor(QTextCursor::End);
        return Text2;
    });
    connect(msfTable, &FlexGrid::click, this, &frmPageMaker::msfTable_Click);
    // Scrolling moves the cell out from under the editor, so the open edit is committed first.
    connect(msfTable, &FlexGrid::scroll, this, [this] { leaveText1(); });
    connect(msfTable, &FlexGrid::mouseDown, this, &frmPageMaker::msfTable_MouseDown);
    connect(msfTable, &FlexGrid::mouseUp, this, &frmPageMaker::msfTable_MouseUp);
    connect(msfTable, &FlexGrid::mouseMove, this, &frmPageMaker::msfTable_MouseMove);
    connect(msfPageTitle, &FlexGrid::click, this, &frmPageMaker::msfPageTitle_Click);
    connect(msfPageTitle, &FlexGrid::scroll, this, [this] { leaveText2(); });
    connect(msfPageTitle, &FlexGrid::mouseMove, this, &frmPageMaker::msfPageTitle_MouseMove);
}

// The entry whose thumbnail (column 1) lies under (x, y), or -1.
int frmPageMaker::listEntryAt(double x, double y) const
{
    // Hit test over column 1: row k is taken to span from rowPos(1) + k·h to rowPos(1) + (k+1)·h.
    // For example, with t = 300 and h = 900, y = 1000 gives entry 0. A point exactly on a border
    // matches no entry, because all the tests are strict.
    const double l = msfTable->colPos(1), r = l + msfTable->colWidth(1);
    const double t = msfTable->rowPos(1), h = msfTable->rowHeight(1);
    for (int k = 0; k < m_list.PageN; ++k) {
        if (l < x && x < r && t + k * h < y && y < t + (k + 1) * h)
            return k;
    }
    return -1;
}

// A shift-press on a thumbnail starts moving its entry.
void frmPageMaker::msfTable_MouseDown(int button, int shift, double x, double y)
{
    // Any press commits an open list editor first, even one that starts no drag.
    leaveText1();
    // Only button 1 with a shift value of exactly 1 starts a drag, and only when the list has
    // entries.
    if (button != 1 || shift != 1 || m_list.PageN < 1)
        return;
    DragEntry = listEntryAt(x, y);
    if (DragEntry < 0)
        return;
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    Dragging = true;
    msfTable->setRow(DragEntry + 1);
    msfTable->setCol(1);
    // Colours the dragged thumbnail cell, which becomes the current cell, so the user can see
    // which entry is moving.
    msfTable->setCellBackColor(0xFFC8C8);
}

// Dropping on another thumbnail moves the dragged entry there.
void frmPageMaker::msfTable_MouseUp(int, int, double x, double y)
{
    // Releases without a drag in progress are ignored.
    if (!Dragging)
        return;
    Dragging = false;
    QApplication::restoreOverrideCursor();
    const int e = listEntryAt(x, y);
    // A drop on the same entry or outside any thumbnail moves nothing. The refresh below still
    // runs and redraws the list.
    if (e >= 0 && e != DragEntry) {
        MovePageListEntry(m_list, m_session.texts, DragEntry, e, m_paths);
        ListChanged = true;
    }
    // The refresh is left to the one-shot Timer2, so it runs after the grid has finished with the
    // mouse.
    Timer2->start();
}

// Each column's tooltip says what a click on it does.
void frmPageMaker::msfTable_MouseMove(int, int, double, double)
{
    // An empty list shows no tips at all.
    if (m_list.PageN < 1)
        return;
    const int col = msfTable->mouseCol(), row = msfTable->mouseRow();
    QString tip;
    // Column 0 deletes: the header row stands for the whole list, any other row for that row
    // alone.
    if (col == 0)
        tip = row == 0 ? QStringLiteral("全写真削除") : QStringLiteral("この写真を削除");
    else if (row >= 1 && row <= m_list.PageN) {
        switch (col) {
        case 1:
            tip = QStringLiteral("シフトキーを押しながらドラッグドロップすると順番を移動できます。");
            break;
        case 2:
            tip = QStringLiteral("クリックするとテキストエリアを挿入できます。");
            break;
        case 3:
            tip = QStringLiteral("撮影日時編集");
            break;
        case 4:
            tip = QStringLiteral("タイトル編集");
            break;
        case 5:
            tip = IsTextArea(m_list, row - 1) ? QStringLiteral("テキストエリアのテキスト編集")
                                              : QStringLiteral("コメント編集");
            break;
        default:
            break;
        }
    }
    msfTable->setToolTipText(tip);
}

void frmPageMaker::msfPageTitle_MouseMove(int, int, double, double)
{
    if (m_list.PageN < 1)
        return;
    const int col = msfPageTitle->mouseCol(), row = msfPageTitle->mouseRow();
    QString tip;
    // Only the top-left header cell offers deleting every title.
    if (row == 0 && col == 0)
        tip = QStringLiteral("全ページタイトル削除");
    else if (row >= 1 && row <= m_geo.SheetN) {
        // Indexed by column, so tips[c] describes a click on column c.
        static const char* const tips[5] = {"このページタイトルを削除", "このページの最初の写真", "ページタイトル編集",
                                            "ページコメント編集", "このページに入る写真番号"};
        if (col >= 0 && col < 5)
            tip = QString::fromUtf8(tips[col]);
    }
    msfPageTitle->setToolTipText(tip);
}

void frmPageMaker::writeListRow(int entry)
{
    // A text area has no thumbnail file, so a null image is passed for it.
    writeListRow(entry, IsTextArea(m_list, entry)
                            ? QImage()
                            : entryThumbnail(m_paths.PageFolder, m_list.PagePics[size_t(entry)].FileName));
}

void frmPageMaker::writeListRow(int entry, const QImage& thumbnail)
{
    const int r = entry + 1;
    const orvi::PictureInfo& rec = m_list.PagePics[size_t(entry)];
    const bool area = IsTextArea(m_list, entry);
    // The cells are reached through the grid's current cell: the one the user chose (where the
    // keys go) is put back.
    const int row = msfTable->row(), col = msfTable->col(), rowSel = msfTable->rowSel(), colSel = msfTable->colSel();
    msfTable->setTextMatrix(r, 0, QString::number(r));
    msfTable->setRow(r);
    msfTable->setCol(1);
    if (area) {
        msfTable->setCellPicture(QImage());
        msfTable->setTextMatrix(r, 1, QStringLiteral("テキストエリア"));
        msfTable->setTextMatrix(r, 2, QString());
    } else {
        msfTable->setTextMatrix(r, 1, QString());
        msfTable->setCellPicture(thumbnail);
        msfTable->setCellPictureAlignment(GridAlign::CenterCenter);
        msfTable->setTextMatrix(r, 2, FileNameCellText(*msfTable, 2, m_list.PageFileNames[size_t(entry)]));
    }
    // A date of 0 is shown as an empty cell.
    msfTable->setTextMatrix(r, 3, (rec.TakeDate == 0 ? QString() : TakeDateCellText(rec.TakeDate)));
    // Titles and comments go in whole: the grid breaks them at the column's width of the
    // moment, in its own font, also after the window is made wider.
    msfTable->setTextMatrix(r, 4, rec.Title);
    msfTable->setRow(r);
    msfTable->setCol(5);
    if (area) {
        msfTable->setTextMatrix(r, 5, m_session.texts.PageTextAreas[size_t(entry)].Text);
        // Text-area rows show their text in the comment column, on a tinted background.
        msfTable->setCellBackColor(0xE1FFE1);
    } else {
        msfTable->setTextMatrix(r, 5, rec.Comment);
        msfTable->setCellBackColor(kWindowBack);
    }
    // Page and position come from the entry index and the count per page. For example, with 6 per
    // page, entry 7 is page 2, position 2.
    const int per = perPage();
    msfTable->setTextMatrix(r, 6, QString::number(entry / per + 1));
    msfTable->setTextMatrix(r, 7, QString::number(entry % per + 1));
    msfTable->setRow(row);
    msfTable->setCol(col);
    msfTable->setRowSel(rowSel);
    msfTable->setColSel(colSel);
}

void frmPageMaker::FillPageListGrid()
{
    // Rows are rebuilt, so no drag may point at an old row.
    DragEntry = -1;
    const QStringList headers{QStringLiteral("No"),       QStringLiteral("サムネール"), QStringLiteral("ファイル名"),
                              QStringLiteral("撮影日時"), QStringLiteral("タイトル"),   QStringLiteral("コメント"),
                              QStringLiteral("頁"),       QStringLiteral("位置")};
    // "位置" is wider than its 360 twips in the program's face: the column grows to hold it.
    const double place = std::max(360.0, msfTable->textColWidth(headers[7]));
    // After 5100 twips and the place column's extra width are taken off, the rest is split 2:3
    // between title and comment. For example, a grid 11100 twips wide with place = 360 gives rest
    // = 6000, so the title gets 2400 and the comment 3600.
    const double rest = pixelsToTwips(msfTable->width()) - 5100 - (place - 360);
    const std::vector<double> widths{360, 1200, 1440, 1000, roundHalfEven(rest * 2 / 5), roundHalfEven(rest * 3 / 5),
                                     360, place};
    QStringList bases;
    for (int e = 0; e < m_list.PageN; ++e)
        bases << (IsTextArea(m_list, e) ? QString()
                                        : entryThumbnailBase(m_paths.PageFolder, m_list.PagePics[size_t(e)].FileName));
    // Every thumbnail is loaded in one batch before the grid is rebuilt. Text areas get an empty
    // base, so thumbnails[e] stays aligned with entry e.
    const std::vector<QImage> thumbnails = LoadMakerThumbnails(bases);
    BeginMakerListGrid(*msfTable, m_list.PageN, headers, widths, kRowHeight);
    for (int e = m_list.PageN - 1; e >= 0; --e)
        writeListRow(e, thumbnails[size_t(e)]);
    EndMakerListGrid(*msfTable, m_list.PageN);
}

void frmPageMaker::deleteRows(int a, int b)
{
    // a and b are 1-based row numbers, used as they are in the question.
    QString text;
    if (a == b)
        text = QString::number(a) + QStringLiteral(" 番の写真を削除します。\r\n\r\nよろしいですか？");
    else
        text = QString::number(a) + QStringLiteral(" 番から ") + QString::number(b) +
               QStringLiteral(" 番までの写真を削除します。\r\n\r\nよろしいですか？");
    // On cancel the list is left unchanged and only refreshed through Timer1.
    if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("印刷写真削除"), MsgIcon::None, 2) != MsgResult::OK) {
        Timer1->start();
        return;
    }
    // The entries are removed with 0-based indices; the page texts and work files are passed along
    // too.
    DeletePageEntries(m_list, m_session.texts, a - 1, b - 1, m_paths);
    ListChanged = true;
    // The page count may drop, so the geometry is recomputed, and DrawnSheet = -1 forces the
    // preview page to be drawn again.
    computeGeometry();
    DrawnSheet = -1;
    updateCaption();
    Timer2->start();
}

void frmPageMaker::msfTable_Click()
{
    // The selection's ends are ordered, because row and rowSel swap when the user drags upward.
    const int r1 = std::min(msfTable->row(), msfTable->rowSel());
    const int r2 = std::max(msfTable->row(), msfTable->rowSel());
    // A selection from the thumbnail column to the last column means delete those rows. Only a
    // selection of more than one row, from row 1 to exactly PageN, asks to delete everything.
    if (msfTable->col() == 1 && msfTable->colSel() == kListCols - 1 && m_list.PageN > 0 && r1 >= 1) {
        leaveText1();
        if (r1 != r2 && msfTable->row() == 1 && msfTable->rowSel() == m_list.PageN)
            deleteAllAsked(false);
        else
            deleteRows(r1, std::min(r2, m_list.PageN));
        return;
    }
    // A range of cells is only a selection: the open edit is committed and the grid refreshed.
    if (msfTable->row() != msfTable->rowSel() || msfTable->col() != msfTable->colSel()) {
        leaveText1();
        Timer1->start();
        return;
    }
    const int col = msfTable->col();
    const int row = msfTable->row();
    if (row < 1 || row > m_list.PageN) {
        leaveText1();
        Timer1->start();
        return;
    }
    // The file-name column is the insert column and opens no editor.
    if (col == 2) {
        insertTextAreaFromList(row);
        return;
    }
    const bool area = IsTextArea(m_list, row - 1);
    // The date and title of a text area are not editable, so the click opens nothing.
    if ((col == 3 || col == 4) && area)
        return;
    if (col < 3 || col > 5) {
        leaveText1();
        Timer1->start();
        return;
    }
    // Timer1 is started before the editor opens, so its refresh runs after the grid has handled
    // the click.
    Timer1->start();
    openListEditor(row, col, area);
}

// The list's "insert" column: a text area before the clicked row, once confirmed.
void frmPageMaker::insertTextAreaFromList(int row)
{
    if (msgBox(QString::number(row) + QStringLiteral(" 番の写真の位置に、テキストエリアを挿入します。よろしいですか？"),
               MsgButtons::OKCancel, QStringLiteral("テキストエリア挿入"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    // The full-list check comes after the question, so a full list is only reported once the user
    // has confirmed.
    if (refusedWhenListFull())
        return;
    // The new text area goes at index row - 1, before the clicked entry, built from NewTextArea.
    InsertTextArea(m_list, m_session.texts, row - 1, NewTextArea, m_paths);
    computeGeometry();
    ListChanged = true;
    DrawnSheet = -1;
    updateCaption();
    // Every later row shifts down by one, so the whole grid is refilled rather than one row
    // rewritten.
    FillPageListGrid();
}

// The editor over a date, title or comment cell (a text area's text in the comment column).
void frmPageMaker::openListEditor(int row, int col, bool area)
{
    // Records which entry and column the editor belongs to. commitText1, takeOpenEditors and the
    // typed-text check all read these.
    EditCol = col;
    EditEntry = row - 1;
    const orvi::PictureInfo& rec = m_list.PagePics[size_t(EditEntry)];
    // The grid's cell position and size are in twips, relative to the grid. They are converted to
    // pixels and offset by the grid's place, so the editor lies exactly over the current cell.
    Text1->setGeometry(msfTable->x() + twipsToPixels(msfTable->cellLeft()),
                       msfTable->y() + twipsToPixels(msfTable->cellTop()), twipsToPixels(msfTable->cellWidth()),
                       twipsToPixels(msfTable->cellHeight()));
    QString text;
    if (col == 3)
        text = dateValueText(rec.TakeDate);
    else if (col == 4)
        text = rec.Title;
    else
        text = area ? m_session.texts.PageTextAreas[size_t(EditEntry)].Text : rec.Comment;
    // Stored text breaks lines with CRLF, but the editor uses LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(text);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    // Everything is selected, so the first key typed replaces the old value.
    Text1->selectAll();
}

void frmPageMaker::commitText1()
{
    // The keys go back to the grid and the editor is hidden before anything is stored, so a
    // re-entrant commit finds it hidden.
    ReturnKeysToGrid(Text1, msfTable);
    Text1->hide();
    // If the entry has gone, for example after a delete, the typed text is dropped.
    if (EditEntry < 0 || EditEntry >= m_list.PageN)
        return;
    QString raw = Text1->toPlainText();
    // Single-line fields lose their line breaks. raw keeps them for a text area's text.
    QString text = raw;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    orvi::PictureInfo& rec = m_list.PagePics[size_t(EditEntry)];
    const bool area = IsTextArea(m_list, EditEntry);
    bool changed = false;
    if (EditCol == 3) {
        // A date that does not parse leaves the stored date as it was.
        const std::optional<double> date = parseDateValueText(text);
        if (date && *date != rec.TakeDate) {
            rec.TakeDate = *date;
            changed = true;
        }
    } else if (EditCol == 4) {
        // The comparison uses the typed text, but what is stored is AcceptTypedText's result,
        // which may differ from it.
        if (text != rec.Title) {
            rec.Title = AcceptTypedText(Text1, QStringLiteral("タイトル"), text, TypedKind::FreeText,
                                        QStringLiteral("ページメーカー"));
            changed = true;
        }
    } else if (EditCol == 5) {
        if (area) {
            // A text area's text is converted back to CRLF, the stored form, before it is
            // compared.
            raw.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            QString& stored = m_session.texts.PageTextAreas[size_t(EditEntry)].Text;
            if (raw != stored) {
                stored = AcceptTypedText(Text1, QStringLiteral("テキストエリア"), raw, TypedKind::FreeText,
                                         QStringLiteral("ページメーカー"));
                changed = true;
            }
        } else if (text != rec.Comment) {
            rec.Comment = AcceptTypedText(Text1, QStringLiteral("コメント"), text, TypedKind::FreeText,
                                          QStringLiteral("ページメーカー"));
            changed = true;
        }
    }
    if (changed) {
        ListChanged = true;
        // Any stored change marks the list as changed, and DrawnSheet = -1 makes the preview page
        // be drawn again.
        DrawnSheet = -1;
    }
    // The row shows what is stored at once: a click on another cell opens that cell's editor
    // before any later redraw, which would then write the new row only.
    if (!msfTable->isHidden())
        writeListRow(EditEntry);
}

void frmPageMaker::leaveText1()
{
    if (!Text1->isHidden())
        commitText1();
}

void frmPageMaker::leaveText2()
{
    if (!Text2->isHidden())
        commitText2();
}

void frmPageMaker::takeOpenEditors(PageList& list, PageTexts& texts) const
{
    // Follows commitText1's column rules, but writes into the caller's copies and leaves the
    // editor and the window's own list untouched. A date that does not parse leaves the copy's
    // date as it was.
    if (!Text1->isHidden() && EditEntry >= 0 && EditEntry < list.PageN) {
        orvi::PictureInfo& rec = list.PagePics[size_t(EditEntry)];
        if (EditCol == 3) {
            if (const std::optional<double> date = parseDateValueText(OpenEditorText(*Text1, false)))
                rec.TakeDate = *date;
        } else if (EditCol == 4) {
            rec.Title = OpenEditorText(*Text1, false);
        } else if (EditCol == 5 && IsTextArea(list, EditEntry)) {
            texts.PageTextAreas[size_t(EditEntry)].Text = OpenEditorText(*Text1, true);
        } else if (EditCol == 5) {
            rec.Comment = OpenEditorText(*Text1, false);
        }
    }
    const int page = m_geo.CurSheet;
    // The page title editor's page is CurSheet, which msfPageTitle_Click set when it opened the
    // editor.
    if (!Text2->isHidden() && page >= 0 && page < kMaxMakerEntries)
        (EditCol == 2 ? texts.PageTitles : texts.PageComments)[size_t(page)] = OpenEditorText(*Text2, false);
    // The text-area editor Text3 also uses EditEntry, and its text is converted to the stored
    // form.
    if (!Text3->isHidden() && EditEntry >= 0 && EditEntry < list.PageN)
        texts.PageTextAreas[size_t(EditEntry)].Text = EditorTextToStore(OpenEditorText(*Text3, true));
}

// ---- Page titles ----

void frmPageMaker::FillPageTitleGrid()
{
    DragEntry = -1;
    // PageTitleRows may return more rows than there are pages. Rows past SheetN keep their stored
    // titles but are greyed.
    const int rows = PageTitleRows(m_session.texts, m_geo.SheetN);
    // Hidden while rebuilding, then shown again at the end.
    msfPageTitle->hide();
    msfPageTitle->setCols(5);
    msfPageTitle->setRows(rows + 1);
    msfPageTitle->setFixedRows(1);
    msfPageTitle->setFixedCols(1);
    msfPageTitle->setWordWrap(true);
    msfPageTitle->clear();
    // The two text columns share what is left after 3390 twips. For example, a 9390-twip grid
    // gives each of them 3000. A negative width is clamped to 0 below.
    const double text = roundHalfEven((pixelsToTwips(msfPageTitle->width()) - 3390) / 2);
    const double widths[5] = {720, 1200, text, text, 1080};
    const QStringList headers{QStringLiteral("頁番号"), QStringLiteral("ページ最初の\r\nサムネール"),
                              QStringLiteral("ページタイトル"), QStringLiteral("ページコメント"),
                              QStringLiteral("写真\r\n番号")};
    for (int c = 0; c < 5; ++c) {
        msfPageTitle->setTextMatrix(0, c, headers[c]);
        msfPageTitle->setColWidth(c, std::max(0.0, widths[c]));
        msfPageTitle->setColAlignment(c, c == 2 || c == 3 ? GridAlign::LeftTop : GridAlign::CenterCenter);
        // Header cells are centred, even in the text columns, whose body cells align to the top
        // left.
        msfPageTitle->setRow(0);
        msfPageTitle->setCol(c);
        msfPageTitle->setCellAlignment(GridAlign::CenterCenter);
    }
    for (int r = 0; r <= rows; ++r)
        msfPageTitle->setRowHeight(r, kRowHeight);
    const int per = perPage();
    for (int i = rows - 1; i >= 0; --i) {
        const int r = i + 1;
        const bool exists = i < m_geo.SheetN;
        for (int c = 2; c <= 4; ++c) {
            msfPageTitle->setRow(r);
            msfPageTitle->setCol(c);
            // Columns 2 to 4 of rows past the last page are greyed.
            msfPageTitle->setCellBackColor(exists ? kWindowBack : 0xE1E1E1);
        }
        msfPageTitle->setTextMatrix(r, 0, QString::number(r));
        const int first = i * per;
        // The thumbnail shows only for an existing page whose first entry is a picture.
        if (exists && first < m_list.PageN && !IsTextArea(m_list, first)) {
            msfPageTitle->setRow(r);
            msfPageTitle->setCol(1);
            msfPageTitle->setCellPicture(entryThumbnail(m_paths.PageFolder, m_list.PagePics[size_t(first)].FileName));
            msfPageTitle->setCellPictureAlignment(GridAlign::CenterCenter);
        }
        msfPageTitle->setTextMatrix(r, 2, m_session.texts.PageTitles[size_t(i)]);
        msfPageTitle->setTextMatrix(r, 3, m_session.texts.PageComments[size_t(i)]);
        msfPageTitle->setTextMatrix(r, 4, PagePictureNumbers(i, per));
    }
    msfPageTitle->show();
}

void frmPageMaker::msfPageTitle_Click()
{
    // The number of page rows, not counting the header.
    const int rows = msfPageTitle->rows() - 1;
    const int a = std::min(msfPageTitle->row(), msfPageTitle->rowSel());
    const int b = std::max(msfPageTitle->row(), msfPageTitle->rowSel());
    if (rows < 1 || a < 1) {
        leaveText2();
        return;
    }
    // A selection from column 1 to column 4 means delete the titles and comments of those pages.
    if (msfPageTitle->col() == 1 && msfPageTitle->colSel() == 4) {
        leaveText2();
        QString text;
        if (a == b)
            text = QString::number(a) + QStringLiteral(" ページのタイトル、コメントを削除します。");
        else if (std::min(msfPageTitle->row(), msfPageTitle->rowSel()) == 1 && b == rows)
            text = QStringLiteral("すべてのページタイトル、コメントを削除します。");
        else
            text = QString::number(a) + QStringLiteral(" ページから ") + QString::number(b) +
                   QStringLiteral(" ページまでのタイトル、コメントを削除します。");
        text += QStringLiteral("\r\n\r\nよろしいですか？");
        if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("ページタイトル、コメント削除"), MsgIcon::None, 2) !=
            MsgResult::OK)
            return;
        DeletePageTitles(m_session.texts, a, b, rows);
        ListChanged = true;
        DrawnSheet = -1;
        // The page title grid is refreshed through the one-shot Timer12, after the grid has
        // handled the click.
        Timer12->start();
        return;
    }
    const int col = msfPageTitle->col();
    if (msfPageTitle->row() != msfPageTitle->rowSel() || msfPageTitle->col() != msfPageTitle->colSel() ||
        (col != 2 && col != 3)) {
        leaveText2();
        return;
    }
    EditCol = col;
    // Records the edited page, which becomes the current sheet. commitText2 and takeOpenEditors
    // store into this page.
    m_geo.CurSheet = a - 1;
    Text2->setGeometry(msfPageTitle->x() + twipsToPixels(msfPageTitle->cellLeft()),
                       msfPageTitle->y() + twipsToPixels(msfPageTitle->cellTop()),
                       twipsToPixels(msfPageTitle->cellWidth()), twipsToPixels(msfPageTitle->cellHeight()));
    Text2->setPlainText(col == 2 ? m_session.texts.PageTitles[size_t(a - 1)]
                                 : m_session.texts.PageComments[size_t(a - 1)]);
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    Text2->selectAll();
}

void frmPageMaker::commitText2()
{
    ReturnKeysToGrid(Text2, msfPageTitle);
    Text2->hide();
    const int page = m_geo.CurSheet;
    // A page outside the text arrays is ignored after the editor hides.
    if (page < 0 || page >= kMaxMakerEntries)
        return;
    QString text = Text2->toPlainText();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    QString& stored =
        EditCol == 2 ? m_session.texts.PageTitles[size_t(page)] : m_session.texts.PageComments[size_t(page)];
    // Only a real change is stored and marks the list changed. AcceptTypedText's result is what
    // gets kept.
    if (text != stored) {
        stored =
            AcceptTypedText(Text2, EditCol == 2 ? QStringLiteral("ページタイトル") : QStringLiteral("ページコメント"),
                            text, TypedKind::FreeText, QStringLiteral("ページメーカー"));
        ListChanged = true;
        DrawnSheet = -1;
    }
    // At once, as in the list: the cell shows what is stored before another cell opens.
    if (page + 1 < msfPageTitle->rows())
        msfPageTitle->setTextMatrix(page + 1, EditCol, stored);
}

} // namespace zv
