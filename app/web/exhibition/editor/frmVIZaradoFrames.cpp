// The picture and frame table of the exhibition editor: one row per exhibited picture with
// its size, frame, mat, size name, background, title size and title; edited in place, by
// value lists, over a Shift-marked range of pictures, or for every picture from a header.
#include "app/dialogs/typedfield.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/typedtext.h"
#include "app/web/exhibition/editor/framegridrules.h"
#include "app/web/exhibition/editor/frmFrameSelect.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/frmVIZaradoParts.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "platform/controls/choiceservice.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace zv {

namespace {

using vizarado::kButtonFace;
using vizarado::kTwipsPerPixel;
using vizarado::px;

} // namespace

// Builds the picture tab around MSFlexGrid2 and its value list List2, and adds the hidden in-place
// text box Text4. It routes grid presses, moves and scrolls to the handlers below. A scroll hides
// both editors, because each was placed over a cell position that the scroll moves away.
QWidget* frmVIZarado::buildFrameTab()
{
    QWidget* tab = gridTab(MSFlexGrid2, QStringLiteral("MSFlexGrid2"), List2, QStringLiteral("List2"));
    Text4 = new TypedLineEdit(tab);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->hide();
    // Only the shift state of the press is passed on; MSFlexGrid2_MouseDown reads the pressed cell
    // from the grid itself.
    connect(MSFlexGrid2, &FlexGrid::mouseDown, this,
            [this](int, int shift, double, double) { MSFlexGrid2_MouseDown(shift); });
    connect(MSFlexGrid2, &FlexGrid::mouseMove, this, [this] { frameGridMouseMove(); });
    connect(MSFlexGrid2, &FlexGrid::scroll, this, [this] {
        List2->hide();
        Text4->hide();
    });
    connect(List2, &QListWidget::itemClicked, this, &frmVIZarado::frameListChosen);
    connect(Text4, &QLineEdit::returnPressed, this, &frmVIZarado::Text4_Enter);
    // A character the information files cannot hold is refused as it is typed, the rest kept.
    RefuseUnstorableAsTyped(
        Text4,
        [this] {
            // The name is worked out again on each check, so it follows whichever column the box
            // was last opened on. It is empty for the size columns, which are not information-file
            // text.
            return m_FrameGridCol == 8    ? QStringLiteral("サイズ名称")
                   : m_FrameGridCol == 11 ? QStringLiteral("タイトル")
                                          : QString();
        },
        TypedKind::FreeText, QStringLiteral("表示ページ"));
    return tab;
}

// Makes (row, col) the grid's current cell first, because the cell picture setters act on the
// current cell. The thumbnail is scaled to fit inside the cell less 6 pixels each way, keeping its
// aspect. A null thumbnail leaves any earlier picture in the cell, but the alignment is still set.
void frmVIZarado::setCellThumbnail(FlexGrid* g, int row, int col, int picNo)
{
    g->setRow(row);
    g->setCol(col);
    const QImage thumb = thumbnailOf(picNo);
    if (!thumb.isNull())
        g->setCellPicture(thumb.scaled(px(1200) - 6, px(900) - 6, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    g->setCellPictureAlignment(GridAlign::CenterCenter);
}

// Rewrites the cells of picture `index` (row index + 1); with pictures also its thumbnails
// and frame sample.
void frmVIZarado::redrawFrameRow(int index, bool pictures)
{
    // Takes the settings from PdsPictures and the title from the album's own record. A title edit
    // therefore shows here without touching PdsPictures.
    FlexGrid* g = MSFlexGrid2;
    const int row = index + 1;
    const PdsPictureSetting& p = m_records->PdsPictures[size_t(index)];
    const QString title = m_in.records->AlbumPics[size_t(index)].Title;
    // Column 1 holds only the layout thumbnail, so its text is never written.
    for (int c = 0; c < 12; ++c) {
        if (c != 1)
            g->setTextMatrix(row, c, FrameGridCellText(p, row, c, title));
    }
    if (pictures)
        setCellThumbnail(g, row, 1, index + 1);
    g->setRow(row);
    g->setCol(4);
    if (pictures) {
        // FramePicNo 0 stands for the ready-made frame, drawn from the frame settings; any other
        // number is an album picture used as the frame.
        if (p.FramePicNo == 0) {
            g->setCellPicture(MakeFrameThumbnail(m_in.ProgramFolder, p));
            g->setCellPictureAlignment(GridAlign::CenterCenter);
        } else {
            setCellThumbnail(g, row, 4, p.FramePicNo);
        }
    }
    g->setRow(row);
    g->setCol(7);
    // With NoMat equal to 1 there is no mat, so the bevel colour cell shows plain white instead of
    // MatBevelColor.
    g->setCellBackColor(p.NoMat == 1 ? 0xFFFFFF : p.MatBevelColor);
    g->setRow(row);
    g->setCol(9);
    // A single-colour background is drawn even on a text-only redraw. With a background picture
    // and pictures false the cell is left as it was, so callers that change the picture draw it
    // themselves.
    if (p.BgPicNo == 0) {
        g->setCellPicture(QImage());
        g->setCellBackColor(p.BgColor);
    } else if (pictures) {
        g->setCellBackColor(kButtonFace);
        setCellThumbnail(g, row, 9, p.BgPicNo);
    }
}

// Rebuilds the whole picture table: the header, then one row per picture through redrawFrameRow.
// textOnly skips every thumbnail.
void frmVIZarado::FillFrameGrid(bool textOnly)
{
    FlexGrid* g = MSFlexGrid2;
    // This width goes to the two free-text columns, 8 and 11; the other widths are fixed.
    const int w = FrameTextColumnWidth(g->width() * kTwipsPerPixel);
    // The count is clamped so that a stored PicCount above kPdsMaxPictures never indexes past the
    // picture array.
    const int count = std::clamp<int>(m_records->PdsInfo.PicCount, 0, kPdsMaxPictures);
    const vizarado::RedrawPause pause(g);
    g->setRows(count + 1);
    g->setCols(12);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setWordWrap(true);
    g->setRowHeight(0, 1260);
    const int widths[] = {360, 1200, 480, 480, 1200, 480, 480, 360, w, 1200, 480, w};
    const QString headers[] = {QStringLiteral("No"),
                               QStringLiteral("額縁と絵のレイアウト確認") + kCrLf +
                                   QStringLiteral("(クリックすると画像が表示されます)"),
                               QStringLiteral("絵サイズ(mm)"),
                               QStringLiteral("額No"),
                               QStringLiteral("額縁の") + kCrLf + QStringLiteral("サムネール"),
                               QStringLiteral("額サイズ(mm)"),
                               QStringLiteral("マットの斜幅(mm)"),
                               QStringLiteral("マットの斜色"),
                               QStringLiteral("サイズ名と公称値"),
                               QStringLiteral("背景No,背景色"),
                               QStringLiteral("タイトルフォントサイズ(%)"),
                               QStringLiteral("タイトル")};
    for (int c = 0; c < 12; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, headers[c]);
    }
    vizarado::widenForHeaders(*g, {8, 11});
    g->fitRowToText(0); // the narrow columns' headers wrap to more lines than the row holds
    // The cursor is kept across the rebuild and put back clamped into the new table. For example,
    // keepRow 0 becomes 1, and keepRow 40 with 12 pictures becomes 12.
    const int keepRow = g->row(), keepCol = g->col();
    for (int i = 0; i < count; ++i) {
        g->setRowHeight(i + 1, 900);
        redrawFrameRow(i, !textOnly);
    }
    if (count > 0) {
        g->setRow(std::clamp(keepRow, 1, count));
        g->setCol(std::clamp(keepCol, 0, 11));
        // The selection shrinks to one cell. A leftover multi-row selection would make the next
        // press look like a whole-column change.
        g->setRowSel(g->row());
        g->setColSel(g->col());
    }
    m_FrameGridFilled = true;
}

// Gives the 0-based pictures an edit applies to. With a marked range these are the marked ones,
// capped at both PicCount and kPdsMaxPictures. Otherwise it is the edited picture alone, if it
// lies inside PicCount, and with neither the list is empty.
std::vector<int> frmVIZarado::changedPictures() const
{
    std::vector<int> rows;
    if (m_RangeMarked) {
        for (int i = 0; i < m_records->PdsInfo.PicCount && i < kPdsMaxPictures; ++i) {
            if (m_RowMarks[size_t(i)])
                rows.push_back(i);
        }
    } else if (m_FrameGridRow >= 0 && m_FrameGridRow < m_records->PdsInfo.PicCount) {
        rows.push_back(m_FrameGridRow);
    }
    return rows;
}

// Commits Text4 on Return or on the next press. Sizes and the size name go to every picture from
// changedPictures; the title goes only to the edited picture.
void frmVIZarado::Text4_Enter()
{
    Text4->hide();
    // The box is hidden before this check, so a commit with no valid edited cell still closes it.
    if (m_FrameGridRow < 0 || m_FrameGridCol < 0 || m_FrameGridRow >= m_records->PdsInfo.PicCount)
        return;
    QString text = Text4->text();
    const int col = m_FrameGridCol;
    // The size name and the title go into information files: a text they cannot hold is
    // left out alone, named beside the box.
    if (col == 8 || col == 11)
        text = AcceptTypedText(Text4, col == 8 ? QStringLiteral("サイズ名称") : QStringLiteral("タイトル"), text,
                               TypedKind::FreeText, QStringLiteral("表示ページ"));
    // PictureSizeEntry turns the typed text into the stored millimetre value. The cell then shows
    // that stored value, not the raw text.
    if (col == 2 || col == 5 || col == 8) {
        for (int i : changedPictures()) {
            PdsPictureSetting& p = m_records->PdsPictures[size_t(i)];
            if (col == 2)
                p.PicSizeMm = PictureSizeEntry(text);
            else if (col == 5)
                p.FrameSizeMm = PictureSizeEntry(text);
            else
                p.SizeName = text;
            MSFlexGrid2->setTextMatrix(i + 1, col,
                                       col == 2   ? QString::number(p.PicSizeMm)
                                       : col == 5 ? QString::number(p.FrameSizeMm)
                                                  : p.SizeName);
        }
    } else if (col == 11) {
        // The title lives in the album record rather than in PdsPictures. Only a real change flags
        // the shared album as edited and calls m_handBack->check().
        QString& title = m_in.records->AlbumPics[size_t(m_FrameGridRow)].Title;
        if (title != text) {
            title = text;
            MSFlexGrid2->setTextMatrix(m_FrameGridRow + 1, 11, text);
            if (m_in.shared)
                m_in.shared->PdsAlbumEdited = true;
            m_handBack->check();
        }
    }
}

// Works in a fixed order. A Shift-click marks a range, a plain click commits any open text, and
// then the pressed selection picks a test picture view, a whole-column change or an editor for one
// cell.
void frmVIZarado::MSFlexGrid2_MouseDown(int shift)
{
    FlexGrid* g = MSFlexGrid2;
    const int picCount = m_records->PdsInfo.PicCount;
    // A Shift-click while an editor is open marks the pictures its value will go to.
    if ((shift & 1) && g->col() != 0 && g->col() != 1 && g->col() != 4 && (List2->isVisible() || Text4->isVisible())) {
        m_RangeMarked = true;
        // Marks from the picture being edited to the row just clicked. The editor stays open, so
        // the value entered next goes to every marked picture.
        MarkPictureRange(m_RowMarks, m_FrameGridRow, g->rowSel() - 1, picCount);
        return;
    }
    if (Text4->isVisible() && m_FrameGridRow >= 0 && m_FrameGridCol >= 0) {
        // The next plain click stores the typed text for the edited picture alone.
        const int r = g->row(), c = g->col(), rs = g->rowSel(), cs = g->colSel();
        m_RangeMarked = false;
        Text4_Enter();
        g->setCol(c);
        g->setColSel(cs);
        g->setRow(r);
        g->setRowSel(rs);
    }
    m_RangeMarked = false;
    List2->hide();
    Text4->hide();
    const int row = g->row(), col = g->col();
    // A single data cell in column 1 opens the framed view of that picture.
    if (col == 1 && g->colSel() == 1 && g->rowSel() == row && row > 0) {
        showTestPicture(row - 1);
        return;
    }
    // A selection covering several rows of one column changes that column for every picture.
    if (g->colSel() == col && g->rowSel() != row) {
        frameColumnBulk(col);
        return;
    }
    // Any other multi-cell selection opens no editor. Clearing m_FrameGridCol makes a late list
    // click or Return do nothing.
    if (g->colSel() != col || g->rowSel() != row) {
        m_FrameGridCol = -1;
        return;
    }
    if (row < 1 || row > picCount)
        return;
    m_FrameGridRow = row - 1;
    PdsPictureSetting& p = m_records->PdsPictures[size_t(m_FrameGridRow)];
    // The cell rectangle, offset by the grid's position, so that the editors line up over the cell
    // in the grid's parent.
    const QRect cell(g->pos() + QPoint(px(g->cellLeft()), px(g->cellTop())),
                     QSize(px(g->cellWidth()), px(g->cellHeight())));
    if (col == 2 || col == 5 || col == 8 || col == 11) {
        openFrameTextEditor(p, col, cell);
        return;
    }
    if (col == 3 || col == 6 || col == 7 || col == 9 || col == 10) {
        openFrameList(p, col, cell);
        return;
    }
    // Columns 0, 1 and 4 as single cells edit nothing, so both edit indexes are cleared.
    m_FrameGridRow = -1;
    m_FrameGridCol = -1;
}

// The text editor over the pressed cell of a size, the size name or the title.
void frmVIZarado::openFrameTextEditor(const PdsPictureSetting& p, int col, const QRect& cell)
{
    Text4->setGeometry(cell);
    Text4->setAlignment(Qt::AlignLeft);
    // The column is set before the box is shown, so Text4_Enter and the typing check see it.
    m_FrameGridCol = col;
    Text4->setText(col == 2   ? QString::number(p.PicSizeMm)
                   : col == 5 ? QString::number(p.FrameSizeMm)
                   : col == 8 ? p.SizeName
                              : m_in.records->AlbumPics[size_t(m_FrameGridRow)].Title);
    Text4->show();
    Text4->raise();
    Text4->setFocus();
    Text4->selectAll();
}

// The value list of column col over the pressed cell, its entry for the picture's value chosen.
void frmVIZarado::openFrameList(const PdsPictureSetting& p, int col, const QRect& cell)
{
    // Lists the values of column col. Entry 0 of the frame and background lists is the special
    // choice, so an entry's index equals the picture number it names.
    m_FrameGridCol = -1; // the current entry set below is no choice
    List2->clear();
    int current = -1;
    const int picN = album().PicN();
    if (col == 3 || col == 9) {
        List2->addItem(col == 3 ? QStringLiteral("既製") : QStringLiteral("一色"));
        for (int n = 1; n <= picN; ++n)
            List2->addItem(QString::number(n));
        current = col == 3 ? p.FramePicNo : p.BgPicNo;
    } else if (col == 6) {
        // For column 6 the index equals the bevel width in millimetres, 0 to 10.
        for (int n = 0; n <= 10; ++n)
            List2->addItem(QString::number(n));
        current = p.MatBevelMm;
    } else if (col == 7) {
        // For column 7 the two entries are change and cancel; frameListChosen treats index 1 as
        // cancel.
        List2->addItem(QStringLiteral("変更"));
        List2->addItem(QStringLiteral("ｷｬﾝｾﾙ"));
        current = 0;
    } else {
        // For column 10 there are twenty entries, 10 to 200 in steps of 10, matched by text. For
        // example, 120 gives index 11, and a percent off that scale selects nothing.
        for (int v = 10; v <= 200; v += 10) {
            List2->addItem(QString::number(v));
            if (QString::number(v) == PercentText(p.TitleFontPercent))
                current = v / 10 - 1;
        }
    }
    // A value with no entry, such as a frame number above PicN, leaves no entry selected.
    if (current >= 0 && current < List2->count())
        List2->setCurrentRow(current);
    // The list opens at the cell but is never narrower than its set minimum width.
    vizarado::placeValueList(*List2, QRect(cell.topLeft(), QSize(std::max(cell.width(), px(660)), cell.height())));
    m_FrameGridCol = col;
    List2->show();
    List2->raise();
    List2->setFocus();
}

// Opens the frame chooser on the settings of picture picIndex and copies the result back.
// applyMode 1 applies it to every picture, 0 to the marked range or picIndex alone, and any other
// mode to no picture. It returns whether the chooser was confirmed.
bool frmVIZarado::ChooseFrame(int picIndex, int applyMode)
{
    const PdsPictureSetting& p = m_records->PdsPictures[size_t(picIndex)];
    FrameSelection sel;
    sel.ShapeNo = p.FrameShape;
    sel.WidthMm = p.FrameWidthMm;
    sel.FitToPicture = p.FitFrameToPicture;
    sel.Aspect = p.FrameAspect;
    sel.Contrast = p.FrameContrast;
    sel.Hue = p.FrameHue;
    sel.Intensity = p.FrameSaturation;
    sel.NoMat = p.NoMat;
    sel.MatColor = p.MatColor;
    sel.WidthMode = m_records->PdsInfo.FrameWidthMode;
    {
        frmFrameSelect chooser(sel, m_in.ProgramFolder, this);
        // When set, the hook is called with the chooser instead of the modal exec.
        if (m_frameChooserHook)
            m_frameChooserHook(chooser);
        else
            chooser.exec();
    }
    // The chooser's scope has ended, so only sel is read from here on.
    if (!sel.OK)
        return false;
    std::vector<int> rows;
    if (applyMode == 1) {
        for (int i = 0; i < m_records->PdsInfo.PicCount; ++i)
            rows.push_back(i);
    } else if (applyMode == 0) {
        // changedPictures reads m_FrameGridRow, so that is pointed at picIndex just for this call
        // and then put back.
        const int keep = m_FrameGridRow;
        m_FrameGridRow = picIndex;
        rows = changedPictures();
        m_FrameGridRow = keep;
    }
    for (int i : rows) {
        PdsPictureSetting& q = m_records->PdsPictures[size_t(i)];
        q.FrameShape = sel.ShapeNo;
        q.FrameWidthMm = sel.WidthMm;
        q.FitFrameToPicture = sel.FitToPicture;
        q.FrameAspect = sel.Aspect;
        // Contrast is rounded half to even into its 16-bit field; for example, 2.5 gives 2 and 3.5
        // gives 4.
        q.FrameContrast = int16_t(roundHalfEven(sel.Contrast));
        q.FrameHue = sel.Hue;
        q.FrameSaturation = sel.Intensity;
        q.NoMat = sel.NoMat;
        q.MatColor = sel.MatColor;
    }
    // The width mode is one album-wide setting. It is stored on every confirm, even when rows is
    // empty.
    m_records->PdsInfo.FrameWidthMode = sel.WidthMode;
    return true;
}

// Shows the colour guidance first, then returns the colour dialog's result; an empty result means
// cancelled.
std::optional<int32_t> frmVIZarado::askBevelColour(int32_t initial)
{
    msgBox(QStringLiteral("マットの傾斜部分の色を設定してください。") + kCrLf +
               QStringLiteral("ベージュのマットは R=224, G=224, B=224") + kCrLf +
               QStringLiteral("金色の縁をつける場合は R=255, G=215, B=0") + kCrLf +
               QStringLiteral("銀色の縁をつける場合は R=192, G=192, B=192") + kCrLf +
               QStringLiteral("位の数値にするとよいでしょう。"),
           MsgButtons::OK, QStringLiteral("マットの傾斜部分の色"));
    return choices().chooseColour(initial, QStringLiteral("マットの傾斜部分の色を設定してください"), this);
}

// Applies the list entry picked for m_FrameGridCol to the pictures from changedPictures.
void frmVIZarado::frameListChosen(QListWidgetItem* item)
{
    // The guard also catches clicks while openFrameList has m_FrameGridCol set to -1.
    if (!List2->isVisible() || m_FrameGridRow < 0 || m_FrameGridCol < 0 || !item) {
        List2->hide();
        return;
    }
    const int index = List2->row(item);
    // The list is hidden before acting, so any dialog opened below appears without it.
    List2->hide();
    const int col = m_FrameGridCol;
    PdsPictureSetting& edited = m_records->PdsPictures[size_t(m_FrameGridRow)];
    // The range is read once, before any dialog, so each case writes the same set of pictures.
    const std::vector<int> rows = changedPictures();
    switch (col) {
    case 3:
        frameChosen(rows, index);
        return;
    case 6:
        for (int i : rows) {
            m_records->PdsPictures[size_t(i)].MatBevelMm = int16_t(index);
            redrawFrameRow(i, false);
        }
        return;
    case 7: {
        // Entry 1 is cancel. It also drops a marked range, so the next edit goes to one picture
        // again.
        if (index == 1) {
            m_RangeMarked = false;
            return;
        }
        // The dialog starts from the colour of the picture whose cell was pressed.
        const auto colour = askBevelColour(edited.MatBevelColor);
        if (!colour)
            return;
        for (int i : rows) {
            m_records->PdsPictures[size_t(i)].MatBevelColor = *colour;
            redrawFrameRow(i, false);
        }
        return;
    }
    case 9:
        backgroundChosen(rows, index);
        return;
    case 10:
        for (int i : rows) {
            // The value comes from the entry's text, 10 to 200, not from its index.
            m_records->PdsPictures[size_t(i)].TitleFontPercent = float(NumericOrZero(item->text()));
            redrawFrameRow(i, false);
        }
        return;
    default:
        return;
    }
}

// Entry index of the frame list for the pictures in rows: 0 the ready-made frame through
// the frame chooser, else that album picture as the frame.
void frmVIZarado::frameChosen(const std::vector<int>& rows, int index)
{
    if (index == 0) {
        // ChooseFrame already copies the chosen frame settings to this same set of pictures; this
        // loop only switches them to the ready-made frame.
        if (!ChooseFrame(m_FrameGridRow, 0))
            return;
        const vizarado::RedrawPause pause(MSFlexGrid2);
        for (int i : rows) {
            m_records->PdsPictures[size_t(i)].FramePicNo = 0;
            m_records->PdsPictures[size_t(i)].FramePicFile.clear();
            redrawFrameRow(i, false);
            MSFlexGrid2->setRow(i + 1);
            MSFlexGrid2->setCol(4);
            // redrawFrameRow draws no pictures here, so the new frame sample is drawn into column
            // 4 by hand.
            MSFlexGrid2->setCellPicture(MakeFrameThumbnail(m_in.ProgramFolder, m_records->PdsPictures[size_t(i)]));
        }
        return;
    }
    const vizarado::RedrawPause pause(MSFlexGrid2);
    for (int i : rows) {
        PdsPictureSetting& p = m_records->PdsPictures[size_t(i)];
        p.FramePicNo = int16_t(index);
        p.FramePicFile = album().fileNameOf(index);
        // An album picture used as the frame always turns the mat on.
        p.NoMat = 0;
        redrawFrameRow(i, false);
        setCellThumbnail(MSFlexGrid2, i + 1, 4, index);
    }
}

// Entry index of the background list for the pictures in rows: 0 a single colour through
// the colour dialog, else that album picture.
void frmVIZarado::backgroundChosen(const std::vector<int>& rows, int index)
{
    // The colour is asked once, starting from the pressed picture's colour. A cancel changes no
    // picture.
    const PdsPictureSetting& edited = m_records->PdsPictures[size_t(m_FrameGridRow)];
    std::optional<int32_t> colour;
    if (index == 0) {
        colour = choices().chooseColour(edited.BgColor, QStringLiteral("背景色を設定してください"), this);
        if (!colour)
            return;
    }
    const vizarado::RedrawPause pause(MSFlexGrid2);
    for (int i : rows) {
        PdsPictureSetting& p = m_records->PdsPictures[size_t(i)];
        p.BgPicNo = int16_t(index);
        p.BgPicFile = index == 0 ? QString() : album().fileNameOf(index);
        // Choosing a picture leaves BgColor as it was; only a single-colour choice writes it.
        if (colour)
            p.BgColor = *colour;
        redrawFrameRow(i, false);
        if (index > 0) {
            MSFlexGrid2->setRow(i + 1);
            MSFlexGrid2->setCol(9);
            // The picture background is drawn here because redrawFrameRow skips pictures on this
            // call.
            MSFlexGrid2->setCellBackColor(kButtonFace);
            setCellThumbnail(MSFlexGrid2, i + 1, 9, index);
        }
    }
}

void frmVIZarado::frameGridMouseMove()
{
    FlexGrid* g = MSFlexGrid2;
    const int r = g->mouseRow(), c = g->mouseCol();
    QString tip;
    // The header tips name only the columns that frameColumnBulk changes. Column 11 has a tip in
    // data rows but none in the header.
    if (r == 0) {
        if (c == 2 || c == 3 || (c >= 5 && c <= 10))
            tip = QStringLiteral("クリックすると全体に変更できます。");
    } else if (r > 0) {
        if (c == 1)
            tip = QStringLiteral("クリックすると") + kCrLf + QStringLiteral("額縁付きの画像が表示されます。");
        else if (c == 2 || c == 3 || (c >= 5 && c <= 11))
            tip = QStringLiteral("クリックすると変更できます。");
    }
    g->setToolTipText(tip);
}

// Header action for column col: it asks once and writes every picture up to PicCount, capped at
// kPdsMaxPictures.
void frmVIZarado::frameColumnBulk(int col)
{
    const int count = std::clamp<int>(m_records->PdsInfo.PicCount, 0, kPdsMaxPictures);
    // With no pictures there is nothing to change, and pics[0], which seeds every prompt, is not
    // read.
    if (count < 1)
        return;
    switch (col) {
    case 2:
    case 5:
        frameSizeBulk(col, count);
        return;
    case 3:
        frameNumberBulk(count);
        return;
    case 6:
        bevelWidthBulk(count);
        return;
    case 7: {
        auto& pics = m_records->PdsPictures;
        const auto colour = askBevelColour(pics[0].MatBevelColor);
        if (!colour)
            return;
        for (int i = 0; i < count; ++i)
            pics[size_t(i)].MatBevelColor = *colour;
        redrawFrameRows(count, false);
        return;
    }
    case 8:
        sizeNameBulk(count);
        return;
    case 9:
        frameBackgroundBulk(count);
        return;
    case 10:
        titleFontBulk(count);
        return;
    default:
        return;
    }
}

void frmVIZarado::redrawFrameRows(int count, bool pictures)
{
    // One pause covers all rows instead of one per row.
    const vizarado::RedrawPause pause(MSFlexGrid2);
    for (int i = 0; i < count; ++i)
        redrawFrameRow(i, pictures);
}

std::optional<int> frmVIZarado::bulkNumber(const QString& prompt, const QString& title, const QString& initial, int low,
                                           int high)
{
    // Asks with bulkInput and lets BulkNumberAnswer check the answer against low and high. Callers
    // change nothing when it returns no value.
    return BulkNumberAnswer(bulkInput(prompt, title, initial), low, high);
}

// Column 2 sets the picture size and column 5 the frame size, 1 to 3000 mm, with the first
// picture's value offered.
void frmVIZarado::frameSizeBulk(int col, int count)
{
    auto& pics = m_records->PdsPictures;
    const PdsPictureSetting& first = pics[0];
    const bool picture = col == 2;
    const auto v = bulkNumber(picture ? QStringLiteral("絵のサイズの縦、横の長い方の実寸を入力してください。(mm)")
                                      : QStringLiteral("額縁の縦、横の長い方の実寸を入力してください。(mm)"),
                              picture ? QStringLiteral("絵のサイズの一斉変更") : QStringLiteral("額縁サイズの一斉変更"),
                              QString::number(picture ? first.PicSizeMm : first.FrameSizeMm), 1, 3000);
    if (!v)
        return;
    for (int i = 0; i < count; ++i) {
        (picture ? pics[size_t(i)].PicSizeMm : pics[size_t(i)].FrameSizeMm) = int16_t(*v);
        MSFlexGrid2->setTextMatrix(i + 1, col, QString::number(*v));
    }
}

void frmVIZarado::frameNumberBulk(int count)
{
    auto& pics = m_records->PdsPictures;
    const auto v = bulkNumber(QStringLiteral("額縁ファイル番号を入力してください。") + kCrLf + kCrLf +
                                  QStringLiteral("「既製」の額縁を選ぶ場合には \"0\" を入力してください。"),
                              QStringLiteral("額縁ファイル番号の一斉変更"), QString::number(pics[0].FramePicNo), 0,
                              album().PicN());
    if (!v)
        return;
    if (*v == 0) {
        // Mode 1 applies the chooser's settings to every picture before the frame number is
        // cleared.
        if (!ChooseFrame(0, 1))
            return;
        const vizarado::RedrawPause pause(MSFlexGrid2);
        for (int i = 0; i < count; ++i) {
            pics[size_t(i)].FramePicNo = 0;
            pics[size_t(i)].FramePicFile.clear();
            redrawFrameRow(i, false);
            MSFlexGrid2->setRow(i + 1);
            MSFlexGrid2->setCol(4);
            MSFlexGrid2->setCellPicture(MakeFrameThumbnail(m_in.ProgramFolder, pics[size_t(i)]));
        }
        return;
    }
    // Setting an album picture as the frame turns the mat on for every picture, as in frameChosen.
    for (int i = 0; i < count; ++i) {
        pics[size_t(i)].FramePicNo = int16_t(*v);
        pics[size_t(i)].FramePicFile = album().fileNameOf(*v);
        pics[size_t(i)].NoMat = 0;
    }
    redrawFrameRows(count, false);
    // The text pass above has its own pause; this second paused pass draws the same frame
    // thumbnail into every row.
    const vizarado::RedrawPause pause(MSFlexGrid2);
    for (int i = 0; i < count; ++i)
        setCellThumbnail(MSFlexGrid2, i + 1, 4, *v);
}

void frmVIZarado::bevelWidthBulk(int count)
{
    auto& pics = m_records->PdsPictures;
    const auto v =
        bulkNumber(QStringLiteral("マットの傾斜部分の幅を入力してください。(Pixel)") + kCrLf + kCrLf +
                       QStringLiteral("0～10までの数値を入力してください。"),
                   QStringLiteral("マットの傾斜部分の幅の一斉変更"), QString::number(pics[0].MatBevelMm), 0, 10);
    // Only 0 to 10 passes, the range the column's value list offers.
    if (!v)
        return;
    for (int i = 0; i < count; ++i) {
        pics[size_t(i)].MatBevelMm = int16_t(*v);
        MSFlexGrid2->setTextMatrix(i + 1, 6, QString::number(*v));
    }
}

void frmVIZarado::sizeNameBulk(int count)
{
    auto& pics = m_records->PdsPictures;
    const QString answer =
        bulkText(QStringLiteral("サイズ名称と公称サイズ(文字として入力される)を入力してください。") + kCrLf + kCrLf +
                     QStringLiteral("ここに書かれた内容はそのままページに表示されます。"),
                 QStringLiteral("サイズ名称と公称サイズ(文字として入力される)の一斉変更"), pics[0].SizeName,
                 QStringLiteral("サイズ名称"), QStringLiteral("表示ページ"));
    // An empty answer changes nothing, so this path cannot blank every size name.
    if (answer.isEmpty())
        return;
    const auto text =
        StorableTypedText(QStringLiteral("サイズ名称"), answer, TypedKind::FreeText, QStringLiteral("表示ページ"));
    // Text the information files cannot hold stops the whole change.
    if (!text)
        return;
    for (int i = 0; i < count; ++i) {
        pics[size_t(i)].SizeName = *text;
        MSFlexGrid2->setTextMatrix(i + 1, 8, *text);
    }
}

void frmVIZarado::frameBackgroundBulk(int count)
{
    auto& pics = m_records->PdsPictures;
    const PdsPictureSetting& first = pics[0];
    const auto v = bulkNumber(QStringLiteral("背景画像番号を入力してください。") + kCrLf + kCrLf +
                                  QStringLiteral("背景が一色の場合には\"0\"を入力すると、") + kCrLf +
                                  QStringLiteral("表示される色設定ダイアログが表示されます。"),
                              QStringLiteral("背景画像の一斉変更"), QString::number(first.BgPicNo), 0, album().PicN());
    if (!v)
        return;
    // colour stays 0 when a picture number is chosen, so every picture's BgColor becomes 0 in that
    // case.
    int32_t colour = 0;
    if (*v == 0) {
        const auto chosen = choices().chooseColour(first.BgColor, QStringLiteral("背景色を設定してください"), this);
        if (!chosen)
            return;
        colour = *chosen;
    }
    for (int i = 0; i < count; ++i) {
        pics[size_t(i)].BgPicNo = int16_t(*v);
        pics[size_t(i)].BgPicFile = *v == 0 ? QString() : album().fileNameOf(*v);
        pics[size_t(i)].BgColor = colour;
    }
    redrawFrameRows(count, false);
    // With a picture chosen, the background thumbnails are drawn here, because the redraw above
    // skipped pictures.
    if (*v > 0) {
        const vizarado::RedrawPause pause(MSFlexGrid2);
        for (int i = 0; i < count; ++i) {
            MSFlexGrid2->setRow(i + 1);
            MSFlexGrid2->setCol(9);
            MSFlexGrid2->setCellBackColor(kButtonFace);
            setCellThumbnail(MSFlexGrid2, i + 1, 9, *v);
        }
    }
}

void frmVIZarado::titleFontBulk(int count)
{
    auto& pics = m_records->PdsPictures;
    const QString answer =
        bulkInput(QStringLiteral("タイトルフォントサイズ(%)を入力してください。") + kCrLf + kCrLf +
                      QStringLiteral("10%～200%の数値を入力してください。"),
                  QStringLiteral("タイトルフォントサイズ(%)の一斉変更"), PercentText(pics[0].TitleFontPercent));
    const auto v = NumericValue(answer);
    // A non-numeric answer changes nothing.
    if (!v)
        return;
    // Out-of-range numbers are clamped rather than refused; for example, 250 becomes 200 and 5
    // becomes 10.
    const float percent = float(std::clamp(*v, 10.0, 200.0));
    for (int i = 0; i < count; ++i) {
        pics[size_t(i)].TitleFontPercent = percent;
        MSFlexGrid2->setTextMatrix(i + 1, 10, PercentText(percent));
    }
}

} // namespace zv
