/*
 * Helpers shared by the print maker and page maker windows, each taking its state as arguments
 * rather than reading a window. They copy the main window's selection into an adding request,
 * build colours and style sheets, read the chosen printer's paper back into MakerHost, place the
 * help browser and the preview, and ready and show the photo-list grid. PrintRunProgress owns a
 * progress bar laid over the preview tabs for the length of a print run and is updated through
 * done. LoadChosenPicturesOnce is the single gate through which a maker adds the pictures handed
 * over.
 */
#include "app/printing/makerwindow.h"

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmTakeDateInput.h"
#include "app/printing/printerbusy.h"
#include "app/printing/printmaker/printlayout.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/olecolor.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// An OLE colour, its low byte read as red: PressedButtonStyle turns 0xFFC0C0 into "#c0c0ff".
constexpr int32_t kPressed = 0xFFC0C0;

int whole(double v)
{
    // std::nearbyint rounds in the current rounding mode, which by default goes to nearest with
    // halves to even, so 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

PicturesToAdd SelectedPicturesOf(const MakerHost& host)
{
    // Only the table pointer is copied, so the host's picture table must outlive the request.
    PicturesToAdd add;
    add.SelPicN = host.SelPicN;
    add.SelPics = host.SelPics;
    add.OpenAlbFolder = host.OpenAlbFolder;
    add.AlbumInfoFolder = host.AlbumInfoFolder;
    return add;
}

QString PressedButtonStyle()
{
    // Each byte is written as two lower-case hex digits, low byte first, turning the OLE colour
    // into the #RRGGBB form a style sheet reads.
    return QStringLiteral("background-color: #%1%2%3")
        .arg(kPressed & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((kPressed >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((kPressed >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

std::array<QString, 10> MakerColorNames()
{
    return {QStringLiteral("ﾌｫｰﾑの色"), QStringLiteral("黒"),    QStringLiteral("赤"),       QStringLiteral("緑"),
            QStringLiteral("黄 "),      QStringLiteral("青"),    QStringLiteral("マゼンタ"), QStringLiteral("シアン"),
            QStringLiteral("白"),       QStringLiteral("色指定")};
}

std::array<int32_t, 10> MakerColorValues()
{
    // Kept as its signed bit pattern; it lies above every plain RGB value, so ColorChoiceIndex
    // finds it only at place 0.
    const int32_t buttonFace = int32_t(0x8000000F);
    // The last value, 0, repeats black; ColorChoiceIndex never looks at place 9, so a stored 0
    // maps to place 1 ("黒").
    return {buttonFace, 0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0};
}

QString ColourLabelStyle(int32_t ole)
{
    // White captions (the default) would vanish on the light form.
    const QColor text = oleColorToQColor(ole);
    const QColor face = QGuiApplication::palette().color(QPalette::Window);
    const QColor back = readableBackground(text, face);
    // When readableBackground returns the face colour itself, no background is set and the label
    // keeps the form's.
    if (back == face)
        return QStringLiteral("color: %1").arg(text.name());
    return QStringLiteral("color: %1; background-color: %2").arg(text.name(), back.name());
}

int ColorChoiceIndex(const std::array<int32_t, 10>& values, int32_t colour)
{
    // Only places 0 to 8 are compared, and the first match wins; any other colour, values[9]
    // included, falls to 9.
    for (int i = 0; i <= 8; ++i) {
        if (values[size_t(i)] == colour)
            return i;
    }
    return 9;
}

int TakeChosenPaper(MakerHost& host, PrintControl& printer)
{
    host.PrinterDevice = printer.deviceName();
    // The printer's size is rounded to whole millimetres before the table lookup.
    const int w = int(std::nearbyint(printer.paperWidth() / kTwipsPerMm));
    const int h = int(std::nearbyint(printer.paperHeight() / kTwipsPerMm));
    const PrintTables& t = *host.tables;
    int found = -1;
    for (int i = 0; i < t.PaperN && found < 0; ++i) {
        const PaperSizeEntry& row = t.PaperSizes[size_t(i)];
        // A row matches in either orientation, so a 210 by 297 row matches a sheet reported as 297
        // by 210; the first matching row wins.
        if ((row.Width == w && row.Height == h) || (row.Width == h && row.Height == w))
            found = i;
    }
    const int orientation = printer.orientation();
    // A non-zero orientation swaps the stored size: w 210 and h 297 with orientation 1 give
    // PaperSizecx 297 and PaperSizecy 210.
    host.PaperSizecx = orientation != 0 ? h : w;
    host.PaperSizecy = orientation != 0 ? w : h;
    host.PaperIndex = found;
    host.PaperName = found >= 0 ? t.PaperSizes[size_t(found)].Name : QStringLiteral("---");
    return orientation;
}

void ShowPrinterSettingHelp(const MakerHost& host, const QString& fileName, QWidget* parent,
                            const ModalRunner& runModal)
{
    // Sizes are worked out in twips. With no screen, 1024 by 768 pixels at 15 twips each give
    // 15360 by 11520, so the browser is 7680 by 9216 twips, with left 7526 and top 1728, and its
    // right edge at 99 % of the width.
    const double tpp = host.TwipsPerPixelX > 0 ? host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->geometry().size() : QSize(1024, 768);
    const double sw = px.width() * tpp, sh = px.height() * tpp;
    BrowserRequest request;
    request.BrowserURL = childPath(host.ProgramFolder, fileName);
    request.BrowserToolsShown = false;
    request.BrowserWidth = whole(0.5 * sw);
    request.BrowserHeight = whole(0.8 * sh);
    request.BrowserLeft = whole(0.99 * sw - request.BrowserWidth);
    request.BrowserTop = whole(0.15 * sh);
    frmBrowser browser(request, parent);
    runModal(browser);
}

QRectF FitPreviewTwips(double ratio, double w, double h, double top)
{
    // 150 twips of width and 480 of height are held back, and the box starts 390 below top, where
    // the tabs end. For example, w 9510, h 6330 and ratio 210/297 against 9360/5850 fit the
    // height: 5850 high, about 4136 wide, left about 2672.
    const double aw = w - 150, ah = h - 480;
    double pl, pt, pw, ph;
    if (ratio > aw / ah) {
        pw = aw;
        ph = aw / ratio;
        pl = 60;
        pt = top + 390 + (ah - ph) / 2;
    } else {
        ph = ah;
        pw = ratio * ah;
        pt = top + 390;
        pl = 60 + (aw - pw) / 2;
    }
    return QRectF(pl, pt, pw, ph);
}

void LoadChosenPicturesOnce(bool& loadStarted, bool& loaded, const MakerHost& host, const QString& makerName,
                            const QString& folderWhy, const std::function<void(const PicturesToAdd&)>& add)
{
    // A second call returns at once, even while the first is still adding.
    if (loadStarted)
        return;
    loadStarted = true;
    if (!folderWhy.isEmpty()) {
        TellMakerWorkFolderUnusable(makerName, folderWhy);
    } else if (const PicturesToAdd pictures = SelectedPicturesOf(host); pictures.SelPicN > 0) {
        add(pictures);
    }
    // Also set when the folder was unusable or nothing was handed over: loaded says the attempt is
    // over, not that pictures came.
    loaded = true;
}

PrintRunProgress::PrintRunProgress(QWidget& tabs, int count)
    : m_bar(new QProgressBar(tabs.parentWidget())), m_count(std::max(count, 1))
{
    m_bar->setObjectName(QStringLiteral("prgPrintRun"));
    m_bar->setRange(0, m_count * kSteps);
    m_bar->setFormat(QStringLiteral("印刷 0 / %1").arg(m_count));
    m_bar->setGeometry(tabs.geometry());
    m_bar->setValue(0);
    m_bar->show();
    m_bar->raise();
    // repaint draws the bar at once, before the run that follows gets back to the event loop.
    m_bar->repaint();
}

PrintRunProgress::~PrintRunProgress()
{
    // The bar belongs to this object, not to its Qt parent, so it goes when the run's scope ends.
    delete m_bar;
}

void PrintRunProgress::done(int n, double drawn)
{
    n = std::clamp(n, 0, m_count);
    // drawn is raised to n, and both are kept within the count: count 4, n 1 and drawn 1.5 give
    // the text "印刷 1 / 4" and a value of 150 of 400.
    const double shown = std::clamp(std::max(drawn, double(n)), 0.0, double(m_count));
    m_bar->setFormat(QStringLiteral("印刷 %1 / %2").arg(n).arg(m_count));
    m_bar->setValue(int(shown * kSteps));
}

bool RefusedWhilePrinterBusy(const QString& title)
{
    if (!printerBusy())
        return false;
    msgBox(QStringLiteral("現在プリンターを使用中です。\r\nしばらくしてやり直してください。"), MsgButtons::OK, title);
    return true;
}

bool EditTakeDate(orvi::PictureInfo& rec, int entry, QWidget* parent, const ModalRunner& runModal)
{
    frmTakeDateInput input(rec.TakeDate, rec.ModifiedDate, rec.ModifiedDate, entry, parent);
    runModal(input);
    const double date = input.TakeDateInputValue();
    // Only a value that differs exactly from the stored date counts as a change and is written to
    // the record.
    if (date == rec.TakeDate)
        return false;
    rec.TakeDate = date;
    return true;
}

void BeginMakerListGrid(FlexGrid& grid, int entries, const QStringList& headers, const std::vector<double>& widths,
                        double rowHeight)
{
    const int cols = int(headers.size());
    grid.hide();
    grid.setCols(cols);
    // One extra row for the fixed title row; column 0 is fixed too.
    grid.setRows(entries + 1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setWordWrap(true);
    grid.clear();
    for (int c = 0; c < cols; ++c) {
        grid.setTextMatrix(0, c, headers[c]);
        // widths must hold at least as many values as headers has.
        grid.setColWidth(c, std::max(0.0, widths[size_t(c)]));
        grid.setColAlignment(c, c == 4 || c == 5 ? GridAlign::LeftTop : GridAlign::CenterCenter);
    }
    // The title cells of columns 4 and 5 are centred again, overriding the left-top alignment
    // their columns were just given.
    for (int c : {4, 5}) {
        grid.setRow(0);
        grid.setCol(c);
        grid.setCellAlignment(GridAlign::CenterCenter);
    }
    for (int r = 0; r <= entries; ++r)
        grid.setRowHeight(r, r == 0 ? 900 : rowHeight);
    // The header texts wrap in their narrow columns: the row grows to the lines they need.
    grid.fitRowToText(0);
}

void EndMakerListGrid(FlexGrid& grid, int entries)
{
    // Row 1, column 1 is the first entry's thumbnail cell; with no entries the cursor stays where
    // the title set-up left it.
    if (entries > 0) {
        grid.setRow(1);
        grid.setCol(1);
    }
    grid.show();
}

} // namespace zv
