#pragma once
// What the print maker's and the page maker's windows share: the main window's state they
// open on, their pressed-button colour, the colour choices of their panels, the printer
// set-up help page, the preview's place, the busy-printer refusal and the date edit.

#include "app/foundation/printtables.h"
#include "app/printing/makerlist.h"
#include "control/base/pictureinfo.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QDialog;
class QProgressBar;
class QWidget;

namespace zv {

class FlexGrid;
class PrintControl;
class SettingsStore;

// How a maker runs its modal dialogs (tests answer them).
using ModalRunner = std::function<int(QDialog&)>;

// The main window's state a maker opens on.
struct MakerHost
{
    QString DataFolder;
    QString ProgramFolder;
    int SelPicN = 0;
    const orvi::PictureTable* SelPics = nullptr;
    QString OpenAlbFolder;
    QString AlbumInfoFolder;
    PrintTables* tables = nullptr;
    SettingsStore* store = nullptr;
    PrintControl* VSPrinter1 = nullptr;
    double TwipsPerPixelX = 15;
    // The main window's printer state: read at load, written by the printer set-up.
    QString PrinterDevice;
    int PaperSizecx = 210, PaperSizecy = 297;
    int PaperMarginLeft = 3, PaperMarginTop = 3, PaperMarginRight = 3, PaperMarginBottom = 3;
    int PaperIndex = -1;
    QString PaperName = QStringLiteral("---");
    int NonEdgePrint = 0;
};

// The selected pictures a maker adds to its list when it opens.
PicturesToAdd SelectedPicturesOf(const MakerHost& host);

// The style sheet of the button of the page on show.
QString PressedButtonStyle();

// The colour choices of the makers' panels and their OLE colours (the first the form's).
std::array<QString, 10> MakerColorNames();
std::array<int32_t, 10> MakerColorValues();

// The style sheet of a label showing a caption colour: the colour on the form, or on black
// or white where the form would not let it be read.
QString ColourLabelStyle(int32_t ole);
// The place of `colour` among the first nine choices of `values`; 9 ("色指定") for another.
int ColorChoiceIndex(const std::array<int32_t, 10>& values, int32_t colour);

// Takes the printer and paper chosen in the printer dialog into the host: the device, the
// paper size in mm (turned for landscape), its row in the paper table ("---" and -1 for
// none). Returns the printer's orientation.
int TakeChosenPaper(MakerHost& host, PrintControl& printer);

// Opens the printer set-up help page `fileName` of the program folder in the browser window.
void ShowPrinterSettingHelp(const MakerHost& host, const QString& fileName, QWidget* parent,
                            const ModalRunner& runModal);

// The preview box in twips: a sheet of width/height `ratio` as large as it fits below the
// buttons (`top` high) and the preview tabs of a window `w` by `h` (h without the buttons).
QRectF FitPreviewTwips(double ratio, double w, double h, double top);

// True, after telling the user, while another print run is sending its pages.
bool RefusedWhilePrinterBusy(const QString& title);

// A progress bar in the place of the preview tabs while a print run writes its sheets or
// pages: the window takes no input meanwhile and shows how many are done. Gone with it.
// A maker window's load of the pictures handed over (host), once: loadStarted guards it and
// loaded is set however it ends. Without its work folder (folderWhy names why) no picture can
// be copied, and that is told once, not per picture; else add(pictures) adds them.
void LoadChosenPicturesOnce(bool& loadStarted, bool& loaded, const MakerHost& host, const QString& makerName,
                            const QString& folderWhy, const std::function<void(const PicturesToAdd&)>& add);

class PrintRunProgress
{
public:
    PrintRunProgress(QWidget& tabs, int count);
    ~PrintRunProgress();
    PrintRunProgress(const PrintRunProgress&) = delete;
    PrintRunProgress& operator=(const PrintRunProgress&) = delete;

    // n done, and drawn (n or more) counting the part drawn of those under way: the bar moves
    // with the pictures, its text counts the done ones.
    void done(int n, double drawn = 0);

private:
    static constexpr int kSteps = 100; // bar steps a document
    QProgressBar* m_bar;
    int m_count;
};

// Asks for the shooting date of list entry `entry`; true when the date was changed.
bool EditTakeDate(orvi::PictureInfo& rec, int entry, QWidget* parent, const ModalRunner& runModal);

// Readies a maker's photo list, hidden while it fills, for `entries` entry rows: the
// columns titled `headers` and `widths` twips wide (a negative width as 0), the title and
// comment columns 4 and 5 left-top aligned below centred titles, the title row 300 twips
// high and the entry rows `rowHeight`.
void BeginMakerListGrid(FlexGrid& grid, int entries, const QStringList& headers, const std::vector<double>& widths,
                        double rowHeight);
// Puts the cursor on the first entry's thumbnail, when there is one, and shows the list.
void EndMakerListGrid(FlexGrid& grid, int entries);

} // namespace zv
