/*
 * Shows the chosen pictures of the caller's CameraTableInput in a 13-column grid, one row per
 * picture, filled from the album records and from the Exif tags read from each file. The
 * constructor builds the widgets and then calls Form_Load, which chooses the rows, sizes and
 * centres the window and fills the table. Exif results are kept per picture number in m_texts and
 * m_exifFound, written by ReadCameraRow and read by the click handler. Copying and printing both
 * read the cell texts back through gridTexts. Printing takes two clicks, tracked in m_printState:
 * the first previews into VSPrinter1, the second asks and prints.
 */
#include "app/picturetools/camera/frmCameraConditionTable.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/textdrawing.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "control/base/derivednames.h"
#include "platform/grid/flexgrid.h"
#include "platform/printing/pdfnotice.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/fontalias.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace zv {

namespace {

const QString kFontFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr double kFontPoints = 9;
// Grid columns 0 to 12. Column 5 has no header and is painted with colour 0 in every row by
// FillCameraTable.
constexpr int kCols = 13;
// Height in twips of Frame1, the button bar; Frame2 gets the same height.
constexpr double kTopBar = 735;
constexpr double kGridLeft = 120;
constexpr double kGridTop = 840;
// Height in twips of each picture row, and also the bound the thumbnail is shrunk to.
constexpr double kPictureRow = 900;
constexpr double kFolderBoxLeft = 5460;
constexpr double kPrintMargin = 1133.3334; // 20 mm

// Marks the print button while it waits for its second click; an empty style sheet restores the
// default look.
void setButtonGrey(QPushButton* button, bool grey)
{
    button->setStyleSheet(grey ? QStringLiteral("background-color: rgb(200, 200, 200);") : QString());
}

} // namespace

// m_in is a reference, so the caller's input must outlive the dialog, and selection clicks write
// into it. m_measure is a 1×1 canvas used only to measure text for file-name wrapping, so it gets
// the grid's font.
frmCameraConditionTable::frmCameraConditionTable(CameraTableInput& input, PrintControl* printer, QWidget* parent)
    : QDialog(parent), m_in(input), m_printer(printer), m_measure(QSize(1, 1))
{
    setObjectName(QStringLiteral("frmCameraConditionTable"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(CameraTableRules::caption(false));
    resize(twipsToPixels(11895), twipsToPixels(6735));
    QFont font(fontFamilyFor(kFontFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    m_measure.setFontName(kFontFace);
    m_measure.setFontSize(kFontPoints);

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Command1 indexes: 0 close, 1 print, 2 clipboard copy, 3 help; the connections below rely on
    // this order.
    const QString captions[4] = {QStringLiteral("閉じる"), QStringLiteral("印刷"),
                                 QStringLiteral("クリップボードコピー"), QStringLiteral("ヘルプ")};
    // The print button is wide enough for its question "表印刷実行？".
    const double lefts[4] = {120, 1140, 2460, 4380};
    const double widths[4] = {960, 1260, 1860, 960};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(captions[i], Frame1);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        placeTwips(Command1[i], lefts[i], 120, widths[i], 495);
    }
    // Text2 is hidden first so that a selectable box left open does not stay on screen.
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        Text2->hide();
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, &frmCameraConditionTable::printClick);
    connect(Command1[2], &QPushButton::clicked, this, &frmCameraConditionTable::copyAll);
    // The help title gets the window caption and the current row count.
    connect(Command1[3], &QPushButton::clicked, this, [this] {
        Text2->hide();
        msgBox(CameraTableRules::helpText(m_in.CameraTableSelOnly), MsgButtons::OK,
               CameraTableRules::helpTitle(windowTitle(), CameraRowN()));
    });
    // Text1 shows the open album's folder. It stays hidden until Form_Load, and the preview swaps
    // it with the page switcher.
    Text1 = new TypedPlainTextEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->hide();
    placeTwips(Text1, kFolderBoxLeft, 60, 6000, 615);

    // Frame2 is the page switcher inside the button bar; PreviewCameraTable shows it only for two
    // or more pages.
    Frame2 = new QWidget(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Command2[0] = new QPushButton(QStringLiteral("◀"), Frame2);
    Command2[1] = new QPushButton(QStringLiteral("▶"), Frame2);
    Label1 = new QLabel(Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 2; ++i) {
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        Command2[i]->setAutoDefault(false);
        // i is captured by value: button 0 steps back one page, button 1 forward.
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { pageClick(i == 0 ? -1 : 1); });
    }
    placeTwips(Command2[0], 0, 120, 600, 495);
    placeTwips(Label1, 660, 120, 900, 495);
    placeTwips(Command2[1], 1620, 120, 600, 495);
    Frame2->resize(twipsToPixels(2220), twipsToPixels(kTopBar));
    Frame2->hide();

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setWordWrap(true);
    connect(MSFlexGrid1, &FlexGrid::mouseDown, this, &frmCameraConditionTable::gridMouseDown);
    connect(MSFlexGrid1, &FlexGrid::mouseMove, this, &frmCameraConditionTable::gridMouseMove);
    // Text2 is placed over a fixed cell position, which no longer matches after a scroll, so it is
    // hidden.
    connect(MSFlexGrid1, &FlexGrid::scroll, this, [this] { Text2->hide(); });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    // Text2 is the selectable box that showBox lays over a clicked text cell.
    Text2 = new TypedPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
    Text2->hide();

    // VSPrinter1 holds the preview; Form_Resize gives it the grid's geometry, and printClick swaps
    // the two.
    VSPrinter1 = new PrintControl(this);
    VSPrinter1->setObjectName(QStringLiteral("VSPrinter1"));
    VSPrinter1->hide();

    // Runs inside the constructor, so the question about too many rows appears before the dialog
    // is shown.
    Form_Load();
}

void frmCameraConditionTable::Form_Load()
{
    // The rows (asking above the limit), the height, the table.
    m_rowPicNos = CameraTableRules::chooseRows(m_in);
    if (m_in.CameraTableSelOnly)
        setWindowTitle(CameraTableRules::caption(true));
    // With more than kAskAbove (100) rows, any answer other than OK keeps only the first 100
    // picture numbers. For example, 250 pictures give rows for the lowest 100 numbers.
    if (m_rowPicNos.size() > CameraTableRules::kAskAbove &&
        msgBox(CameraTableRules::tooManyText(), MsgButtons::OKCancel, QStringLiteral("表示枚数確認"), MsgIcon::None,
               2) != MsgResult::OK)
        m_rowPicNos = m_rowPicNos.mid(0, CameraTableRules::kAskAbove);
    // windowHeight returns twips, converted here to pixels.
    const int height = CameraTableRules::windowHeight(int(m_rowPicNos.size()), m_in.FullScreenHeight);
    resize(width(), twipsToPixels(height));
    // In the middle of the full-screen area's height (and of the screen's width).
    int left = x();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        left = std::max(0, screen->geometry().x() + (screen->geometry().width() - width()) / 2);
    // The full-screen height in pixels is multiplied by 15 to get twips. For example, 768 px gives
    // 11520 twips; a window 6000 twips high then starts (11520 − 6000) / 2 = 2760 twips down.
    move(left, std::max(0, twipsToPixels((m_in.FullScreenHeight * 15.0 - height) / 2)));
    Form_Resize();
    Text1->show();
    FillCameraTable();
    // No preview is pending when the window opens.
    m_printState = 0;
}

void frmCameraConditionTable::setCell(int row, int col, const QString& text)
{
    MSFlexGrid1->setTextMatrix(row, col, text);
}

// picNo is the zero-based index into AlbumPics, while the cell shows it one-based. The album's
// index picture is drawn in bold and coloured by numberCellColours.
void frmCameraConditionTable::paintNumberCell(int row, int picNo)
{
    FlexGrid& g = *MSFlexGrid1;
    const orvi::PictureInfo& p = m_in.AlbumPics[size_t(picNo)];
    g.setRow(row);
    g.setCol(0);
    g.setText(QString::number(picNo + 1));
    const bool index = picNo == m_in.AlbumRecord.IndexPicNo;
    g.setCellFontBold(index);
    colourNumberCell(p.Selected, index);
}

// Works on the grid's current cell, so callers must set Row and Col first; in gridMouseDown the
// current cell is the clicked one.
void frmCameraConditionTable::colourNumberCell(bool selected, bool index)
{
    const auto colours = CameraTableRules::numberCellColours(selected, index);
    MSFlexGrid1->setCellForeColor(colours.fore);
    MSFlexGrid1->setCellBackColor(colours.back);
}

// Looks for the thumbnail as base + "j.jpg", then base + ".bmp", then the old base path + ".bmp".
// Names that fail IsPlainFileName are not looked up, and their cell gets an empty image.
void frmCameraConditionTable::setThumbnail(int row, const orvi::PictureInfo& p)
{
    FlexGrid& g = *MSFlexGrid1;
    g.setRow(row);
    g.setCol(1);
    QImage picture;
    if (orvi::IsPlainFileName(p.FileName)) {
        const QString base = orvi::GetThumbnailBasePath(m_in.AlbumInfoFolder, p);
        QString file = base + QStringLiteral("j.jpg");
        if (!QFileInfo(file).isFile())
            file = base + QStringLiteral(".bmp");
        if (!QFileInfo(file).isFile())
            file = orvi::GetOldThumbnailBasePath(m_in.AlbumInfoFolder, p.FileName) + QStringLiteral(".bmp");
        // A thumbnail that cannot be read leaves the cell empty; the rows go on.
        if (QFileInfo(file).isFile())
            picture.load(file);
    }
    // Leaves 4 pixels of margin. A picture is only shrunk, with its aspect ratio kept, and never
    // enlarged.
    const int cellW = twipsToPixels(g.colWidth(1)) - 4;
    const int cellH = twipsToPixels(kPictureRow) - 4;
    if (!picture.isNull() && (picture.width() > cellW || picture.height() > cellH) && cellW > 0 && cellH > 0)
        picture = picture.scaled(cellW, cellH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    g.setCellPicture(picture);
    g.setCellPictureAlignment(GridAlign::CenterCenter);
}

void frmCameraConditionTable::FillCameraTable()
{
    const int rows = CameraRowN();
    ProgressBar1->setRange(0, 100);
    // With 0 rows the start value is 100, which avoids dividing by zero; the loop below does not
    // run then.
    ProgressBar1->setValue(rows > 0 ? 100 / rows : 100);
    ProgressBar1->show();
    Text1->setPlainText(m_in.OpenAlbFolder);

    FlexGrid& g = *MSFlexGrid1;
    // The grid stays hidden while it fills, and only the progress bar shows.
    g.hide();
    g.clear();
    g.setCols(kCols);
    g.setRowHeightMin(510);
    // Row 0 holds the headers, then one row per picture.
    g.setRows(rows + 1);
    const QList<int> widths = CameraTableRules::columnWidths();
    const QStringList headers = CameraTableRules::headers();
    for (int c = 0; c < kCols; ++c) {
        g.setColWidth(c, widths[c]);
        // The file-name column aligns left-top; column 5 keeps the grid's default alignment.
        if (c == 2)
            g.setColAlignment(c, GridAlign::LeftTop);
        else if (c != 5)
            g.setColAlignment(c, GridAlign::CenterCenter);
        setCell(0, c, headers[c]);
        g.setRow(0);
        g.setCol(c);
        // Header cells are centred, except those of the number column and column 5.
        if (c != 0 && c != 5)
            g.setCellAlignment(GridAlign::CenterCenter);
    }
    // Rows fill from the last one up. The progress is (rows − r + 1) * 100 / rows, so 4 rows give
    // 25, 50, 75, 100.
    for (int r = rows; r >= 1; --r) {
        const int p = m_rowPicNos[r - 1];
        const orvi::PictureInfo& info = m_in.AlbumPics[size_t(p)];
        ProgressBar1->setValue((rows - r + 1) * 100 / rows);
        g.setRowHeight(r, kPictureRow);
        paintNumberCell(r, p);
        setThumbnail(r, info);
        // The file name is broken into lines that fit the column width, measured with m_measure;
        // the width is clamped to a 16-bit integer.
        setCell(r, 2, WrapFileNameToWidth(m_measure, info.FileName, clampToInt16(g.colWidth(2))));
        setCell(r, 3, CameraTableRules::takeDateText(info.TakeDate));
        setCell(r, 4, CameraTableRules::sizeText(info));
        // The old entry is dropped so that a failed read leaves no stale texts. Columns 6 to 12
        // then stay empty.
        m_texts.remove(p);
        if (ReadCameraRow(p)) {
            const CameraRowTexts& t = m_texts[p];
            // The order matches columns 6 to 12: model, lens, focal length, flash, ISO, aperture,
            // shutter.
            const QString texts[7] = {t.model, t.lens, t.focal, t.flash, t.iso, t.aperture, t.shutter};
            for (int k = 0; k < 7; ++k)
                setCell(r, 6 + k, texts[k]);
        }
    }
    for (int r = 0; r <= rows; ++r) {
        g.setRow(r);
        g.setCol(5);
        g.setCellBackColor(0);
        // A long model or lens name wraps to more lines than the picture's height holds.
        g.fitRowToText(r);
    }
    // Leaves the current cell on the first picture row, or on the header row when the list is
    // empty.
    g.setRow(rows > 0 ? 1 : 0);
    g.setCol(0);
    g.show();
    ProgressBar1->hide();
}

// Reads the tags from folder + "/" + name and records whether it succeeded. A non-plain file name
// counts as a failed read, and the lens comes from the maker-note decoding in its table variant.
bool frmCameraConditionTable::ReadCameraRow(int picNo)
{
    const QString& name = m_in.AlbumPics[size_t(picNo)].FileName;
    exif::ExifTagLists tags;
    if (!orvi::IsPlainFileName(name) || !exif::ExifReader::ReadExifTags(m_in.OpenAlbFolder + QLatin1Char('/') + name,
                                                                        tags, exif::TagTextStyle::Table)) {
        m_exifFound[picNo] = false;
        return false;
    }
    m_texts[picNo] = CameraTableRules::rowTexts(tags, DecodeMakerNoteLens(tags, LensVariant::Table));
    m_exifFound[picNo] = true;
    return true;
}

// Includes header row 0, so rows[k] belongs to picture row k. Every row has 13 texts, column 1
// being empty.
QList<QStringList> frmCameraConditionTable::gridTexts() const
{
    QList<QStringList> rows;
    for (int r = 0; r < MSFlexGrid1->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < kCols; ++c)
            row << MSFlexGrid1->textMatrix(r, c);
        rows << row;
    }
    return rows;
}

// Clicks outside the picture rows' cell area, such as the header row or beyond the last row or
// column, do nothing. The grid's current row and column are taken as the clicked cell.
void frmCameraConditionTable::gridMouseDown(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    Text2->hide();
    FlexGrid& g = *MSFlexGrid1;
    const int last = g.rows() - 1;
    if (last < 1 || x < g.colPos(0) || x > g.colPos(kCols - 1) + g.colWidth(kCols - 1) || y < g.rowPos(1) ||
        y > g.rowPos(last) + g.rowHeight(last))
        return;
    const int row = g.row(), col = g.col();
    if (row < 1 || row > CameraRowN())
        return;
    const int picNo = m_rowPicNos[row - 1];
    // single is true when the selection spans just the clicked cell, so a drag across cells opens
    // no box.
    const bool single = g.rowSel() == row && g.colSel() == col;
    // Toggling the selection is possible only in the table of all pictures, and it changes the
    // caller's record at once.
    if (col == 0 && !m_in.CameraTableSelOnly) {
        orvi::PictureInfo& p = m_in.AlbumPics[size_t(picNo)];
        p.Selected = !p.Selected;
        colourNumberCell(p.Selected, picNo == m_in.AlbumRecord.IndexPicNo);
    } else if (single && col >= 2 && col <= 12) {
        showBox();
    } else if (col == 1 && g.colSel() == 1) {
        if (!m_exifFound.value(picNo)) {
            msgBox(QStringLiteral("このファイルにはカメラ情報がありません"), MsgButtons::OK,
                   QStringLiteral("カメラ撮影情報表示"));
            return;
        }
        const QString path = m_in.OpenAlbFolder + QLatin1Char('/') + m_in.AlbumPics[size_t(picNo)].FileName;
        if (m_cameraInfo)
            m_cameraInfo(path, this);
        else
            frmCameraInfo::showFor(path, this);
    }
}

// Chooses the tooltip by the column band under the pointer, below the header row. Outside those
// bands, or on a number in the table of selected pictures, the tip is empty and clears the
// tooltip.
void frmCameraConditionTable::gridMouseMove(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    const FlexGrid& g = *MSFlexGrid1;
    QString tip;
    if (y > g.rowPos(1)) {
        const double c0 = g.colPos(0), c1 = g.colPos(1), c2 = g.colPos(2);
        if (x > c0 && x < c1) {
            if (!m_in.CameraTableSelOnly)
                tip = QStringLiteral("クリックすると選択/非選択の変更ができます");
        } else if (x >= c1 && x < c2) {
            tip = QStringLiteral("クリックすると詳細データが表示されます");
        } else if (x >= c2) {
            tip = QStringLiteral("クリックするとクリップボードコピーが可能になります");
        }
    }
    MSFlexGrid1->setToolTipText(tip);
}

// Places Text2 over the current cell, adding the grid's offset inside the dialog, and selects all
// of its text for copying.
void frmCameraConditionTable::showBox()
{
    const FlexGrid& g = *MSFlexGrid1;
    const QRect grid = MSFlexGrid1->geometry();
    Text2->setGeometry(grid.left() + twipsToPixels(g.cellLeft()), grid.top() + twipsToPixels(g.cellTop()),
                       twipsToPixels(g.cellWidth()), twipsToPixels(g.cellHeight()));
    Text2->setPlainText(g.textMatrix(g.row(), g.col()));
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    Text2->selectAll();
}

// The grid is shown again only when no preview is pending (state 0), because during a preview
// VSPrinter1 takes its place.
void frmCameraConditionTable::copyAll()
{
    Text2->hide();
    MSFlexGrid1->hide();
    const QString text = CameraTableRules::clipboardText(m_in.AlbumInfoFolder, gridTexts());
    if (m_printState == 0)
        MSFlexGrid1->show();
    if (QClipboard* clip = QGuiApplication::clipboard()) {
        clip->clear();
        clip->setText(text);
    }
}

// Printed rows: 1 is the title spanning all 12 columns, 2 holds the headers, and then one row per
// picture, so there are rows + 2. Printed column 1 takes grid column 0, and printed columns 2 to
// 12 take the same grid columns, which drops the thumbnail.
void frmCameraConditionTable::buildPrintedTable(PrintControl& control) const
{
    const QList<QStringList> texts = gridTexts();
    const int rows = CameraRowN();
    control.startDoc();
    control.startTable();
    control.setMarginLeft(kPrintMargin);
    control.setMarginTop(kPrintMargin);
    control.setMarginBottom(kPrintMargin);
    control.setMarginRight(0);
    control.setCurrentY(kPrintMargin);
    control.setTableSize(12, rows + 2);
    const QList<int> widths = CameraTableRules::printWidths();
    for (int c = 1; c <= 12; ++c)
        control.setTableColWidth(c, widths[c - 1]);
    control.setFontSize(12);
    control.setTableCellSpan(1, 1, 12);
    control.setTableCellAlign(1, 1, TableAlign::CentreMiddle);
    control.setTableCellBold(1, 1, true);
    control.setTableCellText(1, 1, printTitle());
    control.setFontSize(9);
    const QStringList headers = CameraTableRules::printHeaders();
    for (int c = 1; c <= 12; ++c) {
        control.setTableCellText(2, c, headers[c - 1]);
        control.setTableCellAlign(2, c, TableAlign::CentreMiddle);
    }
    // The bound on texts.size() keeps the loop inside the grid's rows.
    for (int k = 1; k <= rows && k < texts.size(); ++k) {
        control.setTableCellText(k + 2, 1, texts[k].value(0));
        for (int c = 2; c <= 12; ++c)
            control.setTableCellText(k + 2, c, texts[k].value(c));
    }
    control.setTableBorder(BorderOutline | BorderRows | BorderColumns);
    control.endTable();
}

QString frmCameraConditionTable::printTitle() const
{
    return QStringLiteral("カメラ撮影情報一覧(") + m_in.OpenAlbFolder + QLatin1Char(')');
}

// Prints on the caller's control when one was given, otherwise on the window's own.
// TellPrintOutcome reports the result with the given error text.
void frmCameraConditionTable::PrintCameraTable()
{
    PrintControl& control = m_printer ? *m_printer : *VSPrinter1;
    const bool printed = printOnSharedControl(control, printTitle(), [this](PrintControl& c) { buildPrintedTable(c); });
    TellPrintOutcome(control, printed, QStringLiteral("表印刷でエラーを起こしました。"),
                     QApplication::applicationName());
}

// A negative page count means the preview failed. With one page the folder box stays; with more,
// the switcher starts at "1/n" in its place.
void frmCameraConditionTable::PreviewCameraTable()
{
    const int pages = previewOnPaperOf(*VSPrinter1, m_printer, [this](PrintControl& c) { buildPrintedTable(c); });
    if (pages < 0) {
        msgBox(QStringLiteral("表印刷プレビューでエラーを起こしました。"), MsgButtons::OK,
               QApplication::applicationName());
        return;
    }
    if (pages < 2) {
        Frame2->hide();
        Text1->show();
    } else {
        Label1->setText(QStringLiteral("1/%1").arg(pages));
        Frame2->show();
        Text1->hide();
    }
}

// Every click sets the borderless-printing choice to 0. The first click enters the preview and
// waits. The second click asks Yes/No, and with either answer it leaves the preview and restores
// the button, the grid and the folder box.
void frmCameraConditionTable::printClick()
{
    Text2->hide();
    if (m_in.NonEdgePrint)
        *m_in.NonEdgePrint = 0;
    MSFlexGrid1->hide();
    VSPrinter1->show();
    if (m_printState == 0) {
        m_printState = 1;
        Command1[1]->setText(QStringLiteral("表印刷実行？"));
        setButtonGrey(Command1[1], true);
        PreviewCameraTable();
        return;
    }
    if (msgBox(QStringLiteral("印刷を実行しますか？"), MsgButtons::YesNo, QStringLiteral("一覧表印刷"), MsgIcon::None,
               2) == MsgResult::Yes)
        PrintCameraTable();
    m_printState = 0;
    Command1[1]->setText(QStringLiteral("表印刷"));
    setButtonGrey(Command1[1], false);
    MSFlexGrid1->show();
    VSPrinter1->hide();
    Frame2->hide();
    Text1->show();
}

// The page wraps around: with 3 pages, 3 + 1 gives 1 and 1 − 1 gives 3. The label reads the page
// back from the control.
void frmCameraConditionTable::pageClick(int step)
{
    const int pages = VSPrinter1->pageCount();
    int page = VSPrinter1->previewPage() + step;
    if (page > pages)
        page = 1;
    if (page <= 0)
        page = pages;
    VSPrinter1->setPreviewPage(page);
    Label1->setText(QStringLiteral("%1/%2").arg(VSPrinter1->previewPage()).arg(pages));
}

void frmCameraConditionTable::Form_Resize()
{
    // The layout is computed as if the window were at least 8000 × 3600 twips, so a smaller window
    // clips its widgets instead of giving them negative sizes.
    const double w = std::max(8000.0, pixelsToTwips(width()));
    const double h = std::max(3600.0, pixelsToTwips(height()));
    placeTwips(Frame1, 0, 0, w, kTopBar);
    placeTwips(Text1, kFolderBoxLeft, 60, w - kFolderBoxLeft - 240, 615);
    // The design's height counted the title bar and borders, which a window here does
    // not: the list reaches down to the same margin as at its left, and the progress bar,
    // shown only while the list is hidden and filled, takes the list's bottom.
    placeTwips(MSFlexGrid1, kGridLeft, kGridTop, w - 330, h - kGridTop - kGridLeft);
    VSPrinter1->setGeometry(MSFlexGrid1->geometry());
    const QRect grid = MSFlexGrid1->geometry();
    // The page switcher is right-aligned with the grid's right edge in the button bar.
    Frame2->move(grid.right() + 1 - Frame2->width(), 0);
    // The progress bar is 240 twips high at the bottom of the grid's area.
    ProgressBar1->setGeometry(grid.left(), grid.bottom() + 1 - twipsToPixels(240), grid.width(), twipsToPixels(240));
    ProgressBar1->setValue(100);
}

// Lets the dialog handle the event, then lays out the widgets again for the new size.
void frmCameraConditionTable::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

} // namespace zv
