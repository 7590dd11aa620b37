/*
 * Builds a fixed-size tool dialog that lists one picture's camera data in a two-column grid, with
 * buttons to close, copy the whole list and show help. The constructor lays out the widgets in
 * twips and ends by calling FillCameraInfoGrid, which reads the Exif tags, keeps the rows in
 * m_rows, then resizes and centres the window to fit them. A click on a copyable grid cell lays
 * the hidden read-only text box exactly over that cell so its text can be selected. Every button
 * and any press on the dialog itself hide the box again.
 */
#include "app/picturetools/camera/frmCameraInfo.h"

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace zv {

namespace {

// Offsets and column widths are twips, like every placeTwips and setColWidth value here; pixels
// come only through twipsToPixels.
constexpr int kGridTop = 600;
constexpr double kItemWidth = 2400;
constexpr double kValueWidth = 3600;

} // namespace

frmCameraInfo::frmCameraInfo(const QString& picFilePath, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCameraInfo"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("カメラ撮影情報"));
    setFixedSize(twipsToPixels(4230), twipsToPixels(4140));

    const QString captions[3] = {QStringLiteral("閉じる"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞｺﾋﾟｰ"), QStringLiteral("ヘルプ")};
    const int lefts[3] = {120, 1260, 2880};
    const int widths[3] = {1020, 1500, 1020};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        placeTwips(Command1[i], lefts[i], 90, widths[i], 420);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        hideBox();
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, &frmCameraInfo::copyAll);
    connect(Command1[2], &QPushButton::clicked, this, [this] {
        hideBox();
        msgBox(CameraInfoRules::helpText(), MsgButtons::OK, QStringLiteral("カメラ撮影情報"));
    });

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setRows(2);
    placeTwips(MSFlexGrid1, 0, kGridTop, 4230, 4140 - kGridTop);
    connect(MSFlexGrid1, &FlexGrid::click, this, &frmCameraInfo::gridClick);

    // Parented to the dialog (the grid's parent), so gridClick can place it in dialog coordinates
    // by adding a cell's offset to the grid's geometry.
    Text1 = new TypedPlainTextEdit(MSFlexGrid1->parentWidget());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->hide();

    // Must run after the grid exists. On a file without usable Exif data it returns early, leaving
    // the empty 2-by-2 grid and the initial window size.
    FillCameraInfoGrid(picFilePath);
}

void frmCameraInfo::showFor(const QString& picFilePath, QWidget* parent)
{
    frmCameraInfo window(picFilePath, parent);
    window.exec();
}

void frmCameraInfo::FillCameraInfoGrid(const QString& path)
{
    setWindowTitle(CameraInfoRules::caption(path));
    const int lines = int(CameraInfoRules::pathLines(path).size());
    exif::ExifTagLists tags;
    // A failed read leaves m_rows empty, though the title is already set to the file's caption.
    if (!exif::ExifReader::ReadExifTags(path, tags, exif::TagTextStyle::Window))
        return;
    const LensInfo lens = DecodeMakerNoteLens(tags, LensVariant::Window);
    const QString zoom = DecodeDigitalZoom(tags);
    m_rows = CameraInfoRules::rows(tags, lens, zoom, path);

    FlexGrid& g = *MSFlexGrid1;
    g.hide();
    g.setWordWrap(true);
    // The unit row height: the grid's own, or one line of its font when that is taller.
    const double h = std::max(g.rowHeight(0), pixelsToTwips(g.fontMetrics().lineSpacing() + 2));
    g.setRows(int(m_rows.size()));
    g.setCols(2);
    g.setColWidth(0, kItemWidth);
    g.setColWidth(1, kValueWidth);
    g.clear();
    g.setColAlignment(0, GridAlign::CenterCenter);
    g.setColAlignment(1, GridAlign::CenterCenter);
    for (int r = 0; r < m_rows.size(); ++r) {
        g.setTextMatrix(r, 0, m_rows[r].item);
        g.setTextMatrix(r, 1, m_rows[r].value);
    }
    double rowsHeight = 0;
    for (int r = 0; r < g.rows(); ++r) {
        // Row 1 gets one unit height per path line, e.g. h 240 and a three-line path give 720
        // twips. fitRowToText may then change any row, so the height is read back afterwards for
        // the sum.
        g.setRowHeight(r, r == 1 ? h * lines : h);
        // An item or value longer than its column takes a second line instead of being cut.
        g.fitRowToText(r);
        rowsHeight += g.rowHeight(r);
    }
    g.show();

    // The grid ends with its last row: no empty grey band below the list.
    const double gridWidth = kItemWidth + kValueWidth + 90;
    const double gridHeight = rowsHeight + pixelsToTwips(2 * g.frameWidth());
    placeTwips(MSFlexGrid1, 0, kGridTop, gridWidth, gridHeight);
    setFixedSize(twipsToPixels(gridWidth + 60), twipsToPixels(kGridTop + gridHeight));
    // Centres on the primary screen's full geometry. With no primary screen the window keeps Qt's
    // own placement.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmCameraInfo::copyAll()
{
    hideBox();
    if (QClipboard* clip = QGuiApplication::clipboard()) {
        clip->clear();
        clip->setText(CameraInfoRules::clipboardText(m_rows));
    }
}

void frmCameraInfo::gridClick()
{
    const FlexGrid& g = *MSFlexGrid1;
    const int row = g.row();
    // Clicks on rows that CameraInfoRules::copyable rejects, or on an empty list, only close a box
    // left open.
    if (m_rows.isEmpty() || !CameraInfoRules::copyable(row)) {
        hideBox();
        return;
    }
    const QRect grid = MSFlexGrid1->geometry();
    // cellLeft and cellTop are twips inside the grid, so they are converted and added to the
    // grid's pixel position in the dialog.
    Text1->setGeometry(grid.left() + twipsToPixels(g.cellLeft()), grid.top() + twipsToPixels(g.cellTop()),
                       twipsToPixels(g.cellWidth()), twipsToPixels(g.cellHeight()));
    Text1->setPlainText(g.textMatrix(row, g.col()));
    QTextOption option = Text1->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    Text1->document()->setDefaultTextOption(option);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

void frmCameraInfo::hideBox()
{
    Text1->hide();
}

// Presses that reach the dialog itself, and are not taken by a child widget, close the box before
// normal handling.
void frmCameraInfo::mousePressEvent(QMouseEvent* event)
{
    hideBox();
    QDialog::mousePressEvent(event);
}

} // namespace zv
