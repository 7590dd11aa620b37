// The thumbnail page table of the exhibition editor: one row per page with its title
// colour, texts, font sizes, thumbnail counts and background; edited in place, by value
// lists, or for every page from a header.
#include "app/dialogs/typedfield.h"
#include "app/foundation/typedtext.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/frmVIZaradoParts.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "platform/controls/choiceservice.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace zv {

namespace {

using vizarado::kButtonFace;
using vizarado::kTwipsPerPixel;
using vizarado::px;
// The tips for the header row and for data cells of columns 1 to 10.
const QString kAllPagesTip = QStringLiteral("クリックすると全体に変更できます。");
const QString kOneCellTip = QStringLiteral("クリックすると変更できます。");
const QString kBgTitle = QStringLiteral("背景色を設定してください");
const QString kPageCaption = QStringLiteral("サムネールページ");

// The columns of the page table whose cells are edited in place, and their fields.
QString* pageTextField(PdsPageSetting& page, int col)
{
    // Maps a column to its in-place text field. Only columns 2, 3, 5 and 6 have one. The null
    // result for other columns also decides that a click opens no text box.
    switch (col) {
    case 2:
        return &page.SubTitle;
    case 3:
        return &page.TopComment;
    case 5:
        return &page.ButtonTitle;
    case 6:
        return &page.ButtonSubTitle;
    default:
        return nullptr;
    }
}

// The name of column col's text, as the user is told when it cannot be stored.
QString pageTextName(int col)
{
    // Every column other than 2, 3 and 5 gets the name for column 6.
    switch (col) {
    case 2:
        return QStringLiteral("サブタイトル");
    case 3:
        return QStringLiteral("サブコメント");
    case 5:
        return QStringLiteral("ボタンタイトル");
    default:
        return QStringLiteral("ボタンサブタイトル");
    }
}

} // namespace

QWidget* frmVIZarado::buildPageTab()
{
    // Builds the page tab around MSFlexGrid1, List1 and the hidden text box Text9.
    QWidget* tab = gridTab(MSFlexGrid1, QStringLiteral("MSFlexGrid1"), List1, QStringLiteral("List1"));
    Text9 = new TypedLineEdit(tab);
    Text9->setObjectName(QStringLiteral("Text9"));
    Text9->hide();
    connect(MSFlexGrid1, &FlexGrid::mouseDown, this, [this] { MSFlexGrid1_MouseDown(); });
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, [this] { pageGridMouseMove(); });
    // A scroll hides only the list; Text9 stays where it was placed.
    connect(MSFlexGrid1, &FlexGrid::scroll, this, [this] { List1->hide(); });
    connect(List1, &QListWidget::itemClicked, this, &frmVIZarado::pageListChosen);
    // A character the site's information file cannot hold is refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        Text9, [this] { return pageTextName(m_PageEditCol); }, TypedKind::FreeText, kPageCaption);
    connect(Text9, &QLineEdit::returnPressed, this, [this] {
        // The box is hidden before the commit, so the notice from AcceptTypedText shows with it
        // gone.
        Text9->hide();
        commitPageText();
    });
    return tab;
}

// Rebuilds the page table, one row per page, clamped to kPdsMaxPages. textOnly skips the
// background thumbnails in column 10.
void frmVIZarado::FillPageGrid(bool textOnly)
{
    FlexGrid* g = MSFlexGrid1;
    const int w = PageColumnWidth(g->width() * kTwipsPerPixel);
    const int pages = std::clamp<int>(m_records->PageCount, 0, kPdsMaxPages);
    const vizarado::RedrawPause pause(g);
    g->setCols(11);
    g->setRows(pages + 1);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setWordWrap(true);
    // Columns 0 to 9 share one computed width; column 10 is fixed to fit a thumbnail.
    for (int c = 0; c < 10; ++c)
        g->setColWidth(c, w);
    g->setColWidth(10, 1200);
    g->setRowHeight(0, 1260);
    const char* headers[] = {"ページ番号",           "タイトル部分のバックカラー", "サブタイトル",
                             "上右端のコメント",     "同上フォントサイズ",         "ボタンタイトル",
                             "ボタンのサブタイトル", "同上フォントサイズ(%)",      "サムネール枚数",
                             "一段のサムネール枚数"};
    for (int c = 0; c < 10; ++c)
        g->setTextMatrix(0, c, QString::fromUtf8(headers[c]));
    g->setTextMatrix(0, 10, QStringLiteral("背景画像番号") + kCrLf + QStringLiteral("/背景色"));
    vizarado::widenForHeaders(*g, {2, 3});
    g->fitRowToText(0); // the narrow columns' headers wrap to more lines than the row holds
    // The cursor is kept across the rebuild and put back clamped into the new table; the selection
    // shrinks to that one cell.
    const int keepRow = g->row(), keepCol = g->col();
    for (int r = 1; r <= pages; ++r) {
        const PdsPageSetting& p = m_records->PdsPages[size_t(r - 1)];
        g->setRowHeight(r, 900);
        g->setTextMatrix(r, 0, QString::number(r));
        g->setRow(r);
        g->setCol(1);
        // Column 1 has no text; its cell colour is the page's title colour.
        g->setCellBackColor(p.TitleBackColor);
        g->setTextMatrix(r, 2, p.SubTitle);
        g->setTextMatrix(r, 3, p.TopComment);
        g->setTextMatrix(r, 4, QString::number(p.TopCommentFontPercent));
        g->setTextMatrix(r, 5, p.ButtonTitle);
        g->setTextMatrix(r, 6, p.ButtonSubTitle);
        g->setTextMatrix(r, 7, QString::number(p.ButtonFontPercent));
        g->setTextMatrix(r, 8, QString::number(p.ThumbCount));
        g->setTextMatrix(r, 9, QString::number(p.ThumbsPerRow));
        g->setTextMatrix(r, 10, p.BgPicNo != 0 ? QString::number(p.BgPicNo) : QStringLiteral("一色"));
        if (!textOnly)
            setPageCellPicture(r, p.BgPicNo);
    }
    if (pages > 0) {
        g->setRow(std::clamp(keepRow, 1, pages));
        g->setCol(std::clamp(keepCol, 0, 10));
        g->setRowSel(g->row());
        g->setColSel(g->col());
    }
    m_PageGridFilled = true;
}

// Draws the column 10 cell of the 1-based row. A non-zero picNo draws that picture on the button
// face; 0 clears the picture and shows the page's BgColor.
void frmVIZarado::setPageCellPicture(int row, int picNo)
{
    FlexGrid* g = MSFlexGrid1;
    const PdsPageSetting& p = m_records->PdsPages[size_t(row - 1)];
    g->setRow(row);
    g->setCol(10);
    if (picNo != 0) {
        g->setCellBackColor(kButtonFace);
        const QImage thumb = thumbnailOf(picNo);
        if (!thumb.isNull())
            g->setCellPicture(thumb.scaled(px(1200) - 6, px(900) - 6, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        g->setCellPicture(QImage());
        g->setCellBackColor(p.BgColor);
    }
    g->setCellPictureAlignment(GridAlign::CenterCenter);
}

void frmVIZarado::commitPageText()
{
    // The bound here is kPdsMaxPages, the size of the page array, not PageCount.
    if (m_PageEditRow < 0 || m_PageEditCol < 0 || m_PageEditRow >= kPdsMaxPages)
        return;
    PdsPageSetting& page = m_records->PdsPages[size_t(m_PageEditRow)];
    QString* field = pageTextField(page, m_PageEditCol);
    // Unchanged text is not filtered again, so no notice is shown for it.
    if (!field || *field == Text9->text())
        return;
    // What the site's information file cannot hold is left out alone, named beside the box.
    *field = AcceptTypedText(Text9, pageTextName(m_PageEditCol), Text9->text(), TypedKind::FreeText, kPageCaption);
    MSFlexGrid1->setTextMatrix(m_PageEditRow + 1, m_PageEditCol, *field);
}

// Commits any open text first. Then a multi-row selection in one column changes the whole column,
// any other multi-cell selection edits nothing, and a single cell opens its editor.
void frmVIZarado::MSFlexGrid1_MouseDown()
{
    FlexGrid* g = MSFlexGrid1;
    List1->hide();
    if (Text9->isVisible()) {
        commitPageText();
        Text9->hide();
    }
    if (g->row() != g->rowSel() && g->col() == g->colSel()) {
        pageColumnBulk(g->col());
        return;
    }
    if (g->row() != g->rowSel() || g->col() != g->colSel()) {
        m_PageEditCol = -1;
        return;
    }
    const int k = g->row() - 1;
    const int c = g->col();
    // The header row gives k equal to -1, and rows past PageCount have no page.
    if (k < 0 || k >= m_records->PageCount)
        return;
    m_PageEditRow = k;
    PdsPageSetting& page = m_records->PdsPages[size_t(k)];
    // The cell rectangle, offset by the grid's position, so that the editors line up over it.
    const QRect cell(g->pos() + QPoint(px(g->cellLeft()), px(g->cellTop())),
                     QSize(px(g->cellWidth()), px(g->cellHeight())));
    if (QString* field = pageTextField(page, c)) {
        Text9->setGeometry(cell);
        Text9->setAlignment(Qt::AlignLeft);
        m_PageEditCol = c;
        Text9->setText(*field);
        Text9->show();
        Text9->raise();
        Text9->setFocus();
        Text9->selectAll();
        return;
    }
    if (c == 4 || c == 7 || c == 8 || c == 9 || c == 10) {
        openPageList(page, c, cell);
        return;
    }
    if (c == 1) {
        // The pressed cell is still current, so the new colour goes straight onto it. A cancel
        // changes nothing.
        if (const auto colour = choices().chooseColour(page.TitleBackColor, kBgTitle, this)) {
            page.TitleBackColor = *colour;
            g->setCellBackColor(*colour);
        }
        return;
    }
    // Columns with no editor clear both edit indexes.
    m_PageEditRow = -1;
    m_PageEditCol = -1;
}

// The value list of column c over the pressed cell, its entry for the page's value chosen.
void frmVIZarado::openPageList(const PdsPageSetting& page, int c, const QRect& cell)
{
    m_PageEditCol = -1; // the preselection below is no choice
    List1->clear();
    int preselect = -1;
    // For columns 4 and 7 there are twenty entries, 10 to 200 in steps of 10. For example, 150
    // selects index 14.
    if (c == 4 || c == 7) {
        const int value = c == 4 ? page.TopCommentFontPercent : page.ButtonFontPercent;
        for (int v = 10; v <= 200; v += 10) {
            List1->addItem(QString::number(v));
            if (v == value)
                preselect = v / 10 - 1;
        }
    } else if (c == 8) {
        // For column 8 the entries are 2 to 16, so index equals count minus 2. For example, 6
        // thumbnails selects index 4.
        for (int v = 2; v <= 16; ++v)
            List1->addItem(QString::number(v));
        if (page.ThumbCount >= 2)
            preselect = page.ThumbCount - 2;
    } else if (c == 9) {
        // For column 9 the entries run from 2 up to the page's own thumbnail count. For example,
        // with 5 thumbnails the entries are 2 to 5, and 3 per row selects index 1.
        const int m = std::min<int>(page.ThumbCount, 16);
        for (int v = 2; v <= m; ++v)
            List1->addItem(QString::number(v));
        if (page.ThumbCount >= 2)
            preselect = page.ThumbsPerRow - 2;
    } else {
        // Entry 0 is the single colour, so index equals the background picture number.
        List1->addItem(QStringLiteral("一色"));
        for (int v = 1; v <= album().PicN(); ++v)
            List1->addItem(QString::number(v));
        preselect = page.BgPicNo;
    }
    if (preselect >= 0 && preselect < List1->count())
        List1->setCurrentRow(preselect);
    // Unlike the picture list, this list keeps the cell's own width.
    vizarado::placeValueList(*List1, cell);
    m_PageEditCol = c;
    List1->show();
    List1->raise();
    List1->setFocus();
}

void frmVIZarado::pageListChosen(QListWidgetItem* item)
{
    if (m_PageEditRow < 0 || m_PageEditCol < 0 || !List1->isVisible() || !item) {
        List1->hide();
        return;
    }
    FlexGrid* g = MSFlexGrid1;
    const int k = m_PageEditRow;
    const int index = List1->row(item);
    // The edited cell is made current so that setText writes into it.
    g->setRow(k + 1);
    g->setCol(m_PageEditCol);
    PdsPageSetting& page = m_records->PdsPages[size_t(k)];
    switch (m_PageEditCol) {
    case 4:
    case 7: {
        const int v = int(NumericOrZero(item->text()));
        (m_PageEditCol == 4 ? page.TopCommentFontPercent : page.ButtonFontPercent) = int16_t(v);
        g->setText(QString::number(v));
        break;
    }
    case 8:
        List1->hide();
        // The list entry gives the count as index plus 2. After a confirmed change the whole table
        // is refilled with pictures.
        if (ChooseThumbCount(*m_records, k, std::clamp(index + 2, 1, 16)))
            FillPageGrid(false);
        break;
    case 9:
        page.ThumbsPerRow = int16_t(std::clamp(index + 2, 2, 16));
        g->setText(QString::number(page.ThumbsPerRow));
        break;
    case 10: {
        // Entry 0 opens the colour dialog, where a cancel leaves the page as it was. Any other
        // entry is that album picture.
        const int v = std::clamp(index, 0, album().PicN());
        List1->hide();
        if (v == 0) {
            if (const auto colour = choices().chooseColour(page.BgColor, kBgTitle, this)) {
                page.BgColor = *colour;
                page.BgPicNo = 0;
                page.BgPicFile.clear();
                g->setRow(k + 1);
                g->setCol(10);
                g->setText(QStringLiteral("一色"));
                setPageCellPicture(k + 1, 0);
            }
        } else {
            page.BgPicNo = int16_t(v);
            page.BgPicFile = album().fileNameOf(v);
            g->setRow(k + 1);
            g->setCol(10);
            g->setText(QString::number(v));
            setPageCellPicture(k + 1, v);
        }
        break;
    }
    default:
        break;
    }
    List1->hide();
}

void frmVIZarado::pageGridMouseMove()
{
    FlexGrid* g = MSFlexGrid1;
    const int r = g->mouseRow(), c = g->mouseCol();
    if (c >= 1 && c <= 10)
        g->setToolTipText(r == 0 ? kAllPagesTip : kOneCellTip);
    else
        g->setToolTipText(QString());
}

void frmVIZarado::pageColumnBulk(int col)
{
    // With no pages, nothing is asked and PdsPages[0] is not read.
    const int pages = std::clamp<int>(m_records->PageCount, 0, kPdsMaxPages);
    if (pages < 1)
        return;
    switch (col) {
    case 1:
        pageTitleColourBulk(pages);
        return;
    case 2:
    case 3:
    case 5:
    case 6:
        pageTextBulk(col, pages);
        return;
    case 4:
    case 7:
        pagePercentBulk(col, pages);
        return;
    case 8: {
        const QString answer =
            bulkInput(QStringLiteral("サムネール枚数を入力してください。") + kCrLf + kCrLf +
                          QStringLiteral("2～16 の間の数を設定してください。"),
                      QStringLiteral("サムネール枚数の一斉変更"), QString::number(m_records->PdsPages[0].ThumbCount));
        // Only 2 to 16 passes. SetAllThumbCounts writes the count, then the table is rebuilt.
        const auto v = BulkNumberAnswer(answer, 2, 16);
        if (!v)
            return;
        SetAllThumbCounts(*m_records, *v);
        FillPageGrid(false);
        return;
    }
    case 9:
        pageThumbsPerRowBulk(pages);
        return;
    case 10:
        pageBackgroundBulk(pages);
        return;
    default:
        return;
    }
}

void frmVIZarado::pageTitleColourBulk(int pages)
{
    FlexGrid* g = MSFlexGrid1;
    auto& list = m_records->PdsPages;
    const auto colour = choices().chooseColour(list[0].TitleBackColor,
                                               QStringLiteral("タイトル部分のバックカラーを設定してください"), this);
    if (!colour)
        return;
    for (int r = 1; r <= pages; ++r) {
        list[size_t(r - 1)].TitleBackColor = *colour;
        g->setRow(r);
        g->setCol(1);
        g->setCellBackColor(*colour);
    }
}

void frmVIZarado::pageTextBulk(int col, int pages)
{
    struct Ask
    {
        const char* title;
        const char* prompt;
    };
    // Indexed by column. Only columns 2, 3, 5 and 6 reach here, so the empty rows only keep that
    // indexing.
    const Ask asks[] = {{"", ""},
                        {"", ""},
                        {"サブタイトルの一斉変更", "サブタイトルを入力してください。"},
                        {"サブコメントの一斉変更", "右上端のサブコメントを入力してください。"},
                        {"", ""},
                        {"ボタンタイトルの一斉変更", "ボタンタイトルを入力してください。"},
                        {"ボタンサブタイトルの一斉変更", "ボタンサブタイトルを入力してください。"}};
    auto& list = m_records->PdsPages;
    // pageTextField needs a writable page, so a copy of the first page supplies the text offered.
    PdsPageSetting copy = list[0];
    const QString answer = bulkText(QString::fromUtf8(asks[col].prompt), QString::fromUtf8(asks[col].title),
                                    *pageTextField(copy, col), pageTextName(col), kPageCaption);
    // An empty answer changes nothing, so this path cannot blank a column.
    if (answer.isEmpty())
        return;
    const auto text = StorableTypedText(pageTextName(col), answer, TypedKind::FreeText, kPageCaption);
    if (!text)
        return;
    for (int r = 0; r < pages; ++r) {
        *pageTextField(list[size_t(r)], col) = *text;
        MSFlexGrid1->setTextMatrix(r + 1, col, *text);
    }
}

void frmVIZarado::pagePercentBulk(int col, int pages)
{
    auto& list = m_records->PdsPages;
    const PdsPageSetting& first = list[0];
    const bool top = col == 4;
    const QString range200 = kCrLf + kCrLf + QStringLiteral("10 ～ 200 (%) の間の数を設定してください。");
    const QString answer = bulkInput((top ? QStringLiteral("右上端のサブコメントのフォントサイズを入力してください。")
                                          : QStringLiteral("ボタンサブタイトルのフォントサイズを入力してください。")) +
                                         range200,
                                     top ? QStringLiteral("サブコメントのフォントサイズ一斉変更")
                                         : QStringLiteral("ボタンサブタイトルのフォントサイズ一斉変更"),
                                     QString::number(top ? first.TopCommentFontPercent : first.ButtonFontPercent));
    // Only 10 to 200 passes, the same range as the column's value list.
    const auto v = BulkNumberAnswer(answer, 10, 200);
    if (!v)
        return;
    for (int r = 0; r < pages; ++r) {
        (top ? list[size_t(r)].TopCommentFontPercent : list[size_t(r)].ButtonFontPercent) = int16_t(*v);
        MSFlexGrid1->setTextMatrix(r + 1, col, QString::number(*v));
    }
}

void frmVIZarado::pageThumbsPerRowBulk(int pages)
{
    auto& list = m_records->PdsPages;
    const QString answer =
        bulkInput(QStringLiteral("一段のサムネール枚数を入力してください。") + kCrLf + kCrLf +
                      QStringLiteral("2～16 または、サムネールの枚数以下の数を設定してください。"),
                  QStringLiteral("一段のサムネール枚数の一斉変更"), QString::number(list[0].ThumbsPerRow));
    const auto v = BulkNumberAnswer(answer, 2, 16);
    if (!v)
        return;
    for (int r = 0; r < pages; ++r) {
        auto& p = list[size_t(r)];
        // Each page is capped at its own thumbnail count. For example, 8 per row on a page of 5
        // thumbnails stores 5.
        p.ThumbsPerRow = int16_t(*v > p.ThumbCount ? p.ThumbCount : *v);
        MSFlexGrid1->setTextMatrix(r + 1, 9, QString::number(p.ThumbsPerRow));
    }
}

void frmVIZarado::pageBackgroundBulk(int pages)
{
    FlexGrid* g = MSFlexGrid1;
    auto& list = m_records->PdsPages;
    const PdsPageSetting& first = list[0];
    const QString answer = bulkInput(QStringLiteral("背景画像番号を入力してください。") + kCrLf +
                                         QStringLiteral("一色にする場合には\"0\"を入力してください。"),
                                     QStringLiteral("背景画像番号の一斉変更"), QString::number(first.BgPicNo));
    const auto v = BulkNumberAnswer(answer, 0, album().PicN());
    if (!v)
        return;
    // Choosing 0 asks for one colour, which every page takes; a cancel changes no page.
    if (*v == 0) {
        const auto colour = choices().chooseColour(first.BgColor, kBgTitle, this);
        if (!colour)
            return;
        for (int r = 1; r <= pages; ++r) {
            auto& p = list[size_t(r - 1)];
            p.BgPicNo = 0;
            p.BgColor = *colour;
            p.BgPicFile.clear();
            g->setTextMatrix(r, 10, QStringLiteral("一色"));
            setPageCellPicture(r, 0);
        }
        return;
    }
    const vizarado::RedrawPause pause(g);
    for (int r = 1; r <= pages; ++r) {
        auto& p = list[size_t(r - 1)];
        p.BgPicNo = int16_t(*v);
        // Choosing a background picture also resets every page's BgColor to this fixed grey.
        p.BgColor = pdsRgb(239, 239, 239);
        p.BgPicFile = album().fileNameOf(*v);
        g->setTextMatrix(r, 10, QString::number(*v));
        setPageCellPicture(r, *v);
    }
}

} // namespace zv
