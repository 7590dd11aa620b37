// The comment layout table of the exhibition editor: per picture and screen class the
// width of picture and comment, the gap above the frame, the comment's font size and its
// position, then the comment itself; edited by value lists, over a Shift-marked range, for
// every picture from a header, and the comment in its own text dialog.
#include "app/dialogs/frmTextInput.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/typedtext.h"
#include "app/web/exhibition/editor/framegridrules.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/frmVIZaradoParts.h"
#include "app/web/exhibition/editor/previewrules.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/fontalias.h"

#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

namespace zv {

namespace {

using vizarado::kTwipsPerPixel;
using vizarado::px;

// The back colours of the five groups of three columns (&HBBGGRR).
constexpr int32_t kGroupColours[] = {0xFFF0F0, 0xF0FFF0, 0xF0F0FF, 0xF0FFFF, 0xFFF0FF};

} // namespace

// Builds the tab from the shared grid-and-list layout. A press passes on only its Shift state,
// because the handler reads the cell from the grid. A scroll hides List3, which is placed over one
// cell and would otherwise stay where that cell used to be.
QWidget* frmVIZarado::buildCommentTab()
{
    QWidget* tab = gridTab(MSFlexGrid3, QStringLiteral("MSFlexGrid3"), List3, QStringLiteral("List3"));
    connect(MSFlexGrid3, &FlexGrid::mouseDown, this,
            [this](int, int shift, double, double) { MSFlexGrid3_MouseDown(shift); });
    connect(MSFlexGrid3, &FlexGrid::mouseMove, this, [this] { commentGridMouseMove(); });
    connect(MSFlexGrid3, &FlexGrid::scroll, this, [this] { List3->hide(); });
    connect(List3, &QListWidget::itemClicked, this, &frmVIZarado::commentListChosen);
    return tab;
}

// Grid row index+1 holds picture index, since row 0 is the header. Columns 2–16 are drawn from the
// site settings and column 17 from the album's own comment, so index must be valid in both
// PdsPictures and AlbumPics.
void frmVIZarado::redrawCommentRow(int index)
{
    const PdsPictureSetting& p = m_records->PdsPictures[size_t(index)];
    for (int c = 2; c <= 16; ++c)
        MSFlexGrid3->setTextMatrix(index + 1, c, CommentGridCellText(p, c));
    MSFlexGrid3->setTextMatrix(index + 1, 17, m_in.records->AlbumPics[size_t(index)].Comment);
}

// Draws the whole table for PdsInfo.PicCount pictures, held to 0..kPdsMaxPictures, plus the header
// row. With textOnly set, the thumbnails in column 1 are left as they are and only texts and
// colours are rewritten.
void frmVIZarado::FillCommentGrid(bool textOnly)
{
    FlexGrid* g = MSFlexGrid3;
    const int count = std::clamp<int>(m_records->PdsInfo.PicCount, 0, kPdsMaxPictures);
    const vizarado::RedrawPause pause(g);
    g->setRows(count + 1);
    g->setCols(18);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setWordWrap(true);
    g->setRowHeight(0, 1260);
    g->setColWidth(0, 360);
    g->setColWidth(1, 1200);
    g->setTextMatrix(0, 0, QStringLiteral("No"));
    g->setTextMatrix(0, 1,
                     QStringLiteral("コメントレイアウト確認") + kCrLf +
                         QStringLiteral("(クリックするとページが表示されます)"));
    const char* groups[] = {"絵+コメントの幅(%)", "額上隙間補正(pix)", "コメントフォントサイズ(%)", "コメント上下位置",
                            "コメント左右位置"};
    const char* classes[] = {"F", "E", "L"};
    // Each group of three columns holds one setting for the classes F, E and L in that order. For
    // example, c=9 gives classes[7%3]="E" and groups[7/3], the font size, so column 9 is E's
    // comment font size.
    for (int c = 2; c <= 16; ++c) {
        g->setColWidth(c, 480);
        g->setTextMatrix(0, c, QString::fromLatin1(classes[(c - 2) % 3]) + QString::fromUtf8(groups[(c - 2) / 3]));
    }
    // The comment column's width comes from the grid's pixel width converted to twips.
    g->setColWidth(17, CommentColumnWidth(g->width() * kTwipsPerPixel));
    g->setTextMatrix(0, 17, QStringLiteral("コメント"));
    vizarado::widenForHeaders(*g, {17});
    g->fitRowToText(0); // the narrow columns' headers wrap to more lines than the row holds
    // Colouring a cell needs it made current, so the loop below moves the current cell. The cell
    // current before the fill is kept and restored afterwards.
    const int keepRow = g->row(), keepCol = g->col();
    for (int i = 0; i < count; ++i) {
        g->setRowHeight(i + 1, 900);
        g->setTextMatrix(i + 1, 0, QString::number(i + 1));
        if (!textOnly)
            setCellThumbnail(g, i + 1, 1, i + 1);
        for (int c = 2; c <= 16; ++c) {
            g->setRow(i + 1);
            g->setCol(c);
            g->setCellBackColor(kGroupColours[(c - 2) / 3]);
        }
        redrawCommentRow(i);
    }
    if (count > 0) {
        // The restored cell is clamped into the new table. Its selection is reduced to that one
        // cell, because MSFlexGrid3_MouseDown tells a single-cell press from a column press by
        // comparing rowSel and colSel with row and col.
        g->setRow(std::clamp(keepRow, 1, count));
        g->setCol(std::clamp(keepCol, 0, 17));
        g->setRowSel(g->row());
        g->setColSel(g->col());
    }
    m_CommentGridFilled = true;
}

// The order of these tests matters. A Shift press on a setting column while the value list is open
// only marks a range of rows, and it keeps the list open so the next choice applies to every
// marked picture. A single press on column 1 shows that picture's test page.
void frmVIZarado::MSFlexGrid3_MouseDown(int shift)
{
    FlexGrid* g = MSFlexGrid3;
    const int picCount = m_records->PdsInfo.PicCount;
    const int row = g->row(), col = g->col();
    if ((shift & 1) && col != 0 && col != 1 && col != 17 && List3->isVisible()) {
        m_CommentRangeMarked = true;
        MarkPictureRange(m_CommentRowMarks, m_CommentGridRow, g->rowSel() - 1, picCount);
        return;
    }
    m_CommentRangeMarked = false;
    List3->hide();
    if (col == 1 && g->colSel() == 1 && g->rowSel() == row && row > 0) {
        showTestPage(row - 1);
        return;
    }
    // A press that selects several rows of one column, as a header press does, changes that column
    // for every picture. Columns 0, 1 and 17 have no such change.
    if (g->colSel() == col && g->rowSel() != row) {
        if (col >= 2 && col <= 16)
            commentColumnBulk(col);
        return;
    }
    // A selection spanning columns is no cell press; clearing the column makes a later list choice
    // ignored.
    if (g->colSel() != col) {
        m_CommentGridCol = -1;
        return;
    }
    // Rows outside the pictures, including the header, open nothing.
    if (row < 1 || row > picCount)
        return;
    m_CommentGridRow = row - 1;
    const PdsPictureSetting& p = m_records->PdsPictures[size_t(m_CommentGridRow)];
    if (col >= 2 && col <= 16) {
        openCommentList(p, col);
        return;
    }
    if (col == 17) {
        m_CommentGridCol = col;
        editComment(m_CommentGridRow);
        return;
    }
    // Column 0 is not editable, so both indexes are cleared and no late list click can write
    // anything.
    m_CommentGridRow = -1;
    m_CommentGridCol = -1;
}

// The value list of column col over the pressed cell, its entry for the picture's value chosen.
void frmVIZarado::openCommentList(const PdsPictureSetting& p, int col)
{
    // List3 is filled and positioned here, but choosing from it is handled by commentListChosen,
    // which reads m_CommentGridRow and m_CommentGridCol.
    FlexGrid* g = MSFlexGrid3;
    List3->clear();
    m_CommentGridCol = -1; // the current entry set below is no choice
    int current = -1;
    // Widths run from 50 to 100, so 80% is entry 30. Gaps run from -100 to 100, so -3 is entry 97.
    // Positions 0, 1 and 2 are their own entry numbers.
    if (col <= 4) {
        for (int v = 50; v <= 100; ++v)
            List3->addItem(QString::number(v));
        current = p.CommentWidthPercent[size_t(col - 2)] - 50;
    } else if (col <= 7) {
        for (int v = -100; v <= 100; ++v)
            List3->addItem(QString::number(v));
        current = p.FrameTopGapPx[size_t(col - 5)] + 100;
    } else if (col <= 10) {
        // Font sizes run from 30 to 150 in steps of 5, which makes 25 entries. They are matched by
        // text, so a stored size that is not in the list leaves no entry current.
        for (int v = 30; v <= 150; v += 5) {
            List3->addItem(QString::number(v));
            if (QString::number(v) == PercentText(p.CommentFontPercent[size_t(col - 8)]))
                current = List3->count() - 1;
        }
    } else if (col <= 13) {
        for (const char* t : {"上", "中", "下"})
            List3->addItem(QString::fromUtf8(t));
        current = p.CommentVPos[size_t(col - 11)];
    } else {
        for (const char* t : {"左", "中", "右"})
            List3->addItem(QString::fromUtf8(t));
        current = p.CommentHPos[size_t(col - 14)];
    }
    // A stored value outside the list's range selects nothing rather than a wrong entry.
    if (current >= 0 && current < List3->count())
        List3->setCurrentRow(current);
    // The cell's position and size are in twips and are converted to pixels. The list is at least
    // 660 twips wide so that short cells still show their entries.
    vizarado::placeValueList(*List3, QRect(g->pos().x() + px(g->cellLeft()), g->pos().y() + px(g->cellTop()),
                                           std::max(px(g->cellWidth()), px(660)), px(g->cellHeight())));
    m_CommentGridCol = col;
    List3->show();
    List3->raise();
}

// Without a visible list, a pressed row or a column, the click is dropped.
void frmVIZarado::commentListChosen(QListWidgetItem* item)
{
    if (!List3->isVisible() || m_CommentGridRow < 0 || m_CommentGridCol < 0 || !item) {
        List3->hide();
        return;
    }
    const int col = m_CommentGridCol;
    const int index = List3->row(item);
    // The value is derived from the chosen entry. Widths are index+50. Gaps and font sizes are
    // parsed from the entry's text, so "-3" gives -3. Positions use the entry index itself.
    double value = index;
    if (col <= 4)
        value = index + 50;
    else if (col <= 10)
        value = NumericOrZero(item->text());
    std::vector<int> rows;
    // With a Shift-marked range, every marked picture below PicCount takes the value; otherwise
    // only the pressed one does. Only the changed column's cells are redrawn.
    if (m_CommentRangeMarked) {
        for (int i = 0; i < m_records->PdsInfo.PicCount; ++i) {
            if (m_CommentRowMarks[size_t(i)])
                rows.push_back(i);
        }
    } else {
        rows.push_back(m_CommentGridRow);
    }
    for (int i : rows) {
        SetCommentValue(m_records->PdsPictures[size_t(i)], col, value);
        MSFlexGrid3->setTextMatrix(i + 1, col, CommentGridCellText(m_records->PdsPictures[size_t(i)], col));
    }
    List3->hide();
}

// Asks once for a value and sets it for every picture, regardless of the row marks.
void frmVIZarado::commentColumnBulk(int col)
{
    const int count = std::clamp<int>(m_records->PdsInfo.PicCount, 0, kPdsMaxPictures);
    if (count < 1)
        return;
    // The class letter follows the column order used by the headers. For example, column 12 gives
    // (12-2)%3=1, which is "E".
    const QString cls = QString(QLatin1Char("FEL"[(col - 2) % 3]));
    QString title, prompt;
    if (col <= 4) {
        title = cls + QStringLiteral("絵とコメントを含む表の幅(%)の一斉変更");
        prompt = cls + QStringLiteral("絵とコメントを含む表の幅(%)を入力してください。");
    } else if (col <= 7) {
        title = cls + QStringLiteral("額縁上隙間補正値(pixel)の一斉変更");
        prompt = cls + QStringLiteral("額縁上隙間補正値(pixel)を入力してください。") + kCrLf + kCrLf +
                 QStringLiteral("+の数値は上に移動します。");
    } else if (col <= 10) {
        title = cls + QStringLiteral("コメントフォントサイズ") + cls + QStringLiteral("(%)の一斉変更");
        prompt = cls + QStringLiteral("コメントフォントサイズ(%)を入力してください。") + kCrLf + kCrLf +
                 QStringLiteral("30%～150%の数値を入力してください。");
    } else if (col <= 13) {
        title = cls + QStringLiteral("コメントの上中下位置(0,1,2)の一斉変更");
        prompt = cls + QStringLiteral("コメントの上下位置") + kCrLf + QStringLiteral("  0 : 上") + kCrLf +
                 QStringLiteral("  1 : 中") + kCrLf + QStringLiteral("  2 : 下") + kCrLf +
                 QStringLiteral("を入力してください。");
    } else {
        title = cls + QStringLiteral("コメントの左中右位置(0,1,2)の一斉変更");
        prompt = cls + QStringLiteral("コメントの左右位置") + kCrLf + QStringLiteral("  0 : 左") + kCrLf +
                 QStringLiteral("  1 : 中") + kCrLf + QStringLiteral("  2 : 右") + kCrLf +
                 QStringLiteral("を入力してください。");
    }
    // The default answer is the first picture's value as the table shows numbers.
    const PdsPictureSetting& first = m_records->PdsPictures[0];
    QString initial = CommentGridCellText(first, col);
    // The position prompts ask for 0, 1 or 2, so their default is the stored number rather than
    // the cell's text.
    if (col >= 11 && col <= 13)
        initial = QString::number(first.CommentVPos[size_t(col - 11)]);
    else if (col >= 14)
        initial = QString::number(first.CommentHPos[size_t(col - 14)]);
    const auto v = CommentBulkValue(bulkInput(prompt, title, initial), col);
    // When CommentBulkValue gives no value, nothing is changed.
    if (!v)
        return;
    for (int i = 0; i < count; ++i) {
        SetCommentValue(m_records->PdsPictures[size_t(i)], col, *v);
        MSFlexGrid3->setTextMatrix(i + 1, col, CommentGridCellText(m_records->PdsPictures[size_t(i)], col));
    }
}

// The tip follows the cell under the mouse, not the current cell. Any other cell gets an empty
// tip, which clears the last one.
void frmVIZarado::commentGridMouseMove()
{
    FlexGrid* g = MSFlexGrid3;
    const int r = g->mouseRow(), c = g->mouseCol();
    QString tip;
    if (r == 0 && c >= 2 && c <= 16)
        tip = QStringLiteral("クリックすると全体に変更できます。");
    else if (r > 0 && c == 1)
        tip = QStringLiteral("クリックすると") + kCrLf + QStringLiteral("表示ページが表示されます。");
    else if (r > 0 && c >= 2 && c <= 16)
        tip = QStringLiteral("クリックすると変更できます。");
    else if (r > 0 && c == 17)
        tip = QStringLiteral("クリックすると編集ダイアログによりコメントの編集ができます。");
    g->setToolTipText(tip);
}

// Opens the text dialog for one picture's comment, laid out as that comment is laid out on the
// page.
void frmVIZarado::editComment(int index)
{
    // This is a reference into the album's copy, so assigning to it below changes the opener's
    // album.
    QString& comment = m_in.records->AlbumPics[size_t(index)].Comment;
    const orvi::PictureInfo& pic = m_in.records->AlbumPics[size_t(index)];
    FlexGrid* g = MSFlexGrid3;
    CommentDialogPlace place;
    // CommentDialogFor works in twips, so the grid's screen origin and the work area are converted
    // from pixels. When there is no screen, a 1280×1024 area starting at 0,0 is used.
    const QPoint grid = g->mapToGlobal(QPoint(0, 0));
    place.gridLeft = grid.x() * kTwipsPerPixel;
    place.gridTop = grid.y() * kTwipsPerPixel;
    place.cellLeft = g->cellLeft();
    place.cellTop = g->cellTop();
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    place.workLeft = work.x() * kTwipsPerPixel;
    place.workTop = work.y() * kTwipsPerPixel;
    place.workWidth = work.width() * kTwipsPerPixel;
    place.workHeight = work.height() * kTwipsPerPixel;
    // The layout depends on the picture's settings, its pixel size and the current screen class,
    // so the dialog's box, alignment and font size reflect the page's shape.
    const CommentDialogLayout layout = CommentDialogFor(m_records->PdsPictures[size_t(index)], m_records->PdsInfo,
                                                        pic.PicWidth, pic.PicHeight, m_ScreenClass, place);
    frmTextInput box(this);
    box.setDialogTitle(QString::number(index + 1) + QStringLiteral(" 番のコメント入力"));
    box.setInOutText(comment);
    box.setAlignment(layout.alignment);
    QFont font(fontFamilyFor(QStringLiteral("ヒラギノ角ゴ Pro W3")));
    // The font size is held to at least one point.
    font.setPointSizeF(std::max(layout.fontPoints, 1.0));
    box.setFont(font);
    box.setGeometry(px(layout.twips.x()), px(layout.twips.y()), px(layout.twips.width()), px(layout.twips.height()));
    box.setStoredAs(QString::number(index + 1) + QStringLiteral(" 番のコメント"),
                    QStringLiteral("表示ページコメントレイアウト"));
    // A test hook, when set, runs in place of the modal show. The result is read the same way in
    // both cases.
    if (m_commentDialogHook)
        m_commentDialogHook(box);
    else
        box.exec();
    // The comment goes into the album's information file: one it cannot hold is refused.
    if (box.InOutText() != comment &&
        StorableTypedText(QString::number(index + 1) + QStringLiteral(" 番のコメント"), box.InOutText(),
                          TypedKind::FreeText, QStringLiteral("表示ページコメントレイアウト"))) {
        comment = box.InOutText();
        MSFlexGrid3->setTextMatrix(index + 1, 17, comment);
        if (m_in.shared)
            m_in.shared->PdsAlbumEdited = true;
        m_handBack->check();
    }
}

} // namespace zv
