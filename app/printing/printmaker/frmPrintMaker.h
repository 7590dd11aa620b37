#pragma once
// frmPrintMaker: the print maker's window. Three pages under a button bar: the print list
// in a grid (editing dates, titles, comments and copies in place, deleting rows, moving
// entries with Shift held), the settings panel (print sizes, captions, trimming, spaces,
// cutting lines, borderless printing, the printer), and the preview of one sheet per tab
// (a click shows a photo at its actual size, a right click opens the entry's menu), from
// which the chosen sheets are printed. The opener hands it the selected pictures and the
// main window's printer state in PrintMakerHost and reads the printer state back after it
// closes; PrintMakerSession holds what outlives the window (the settings record, the area
// flag). Its arithmetic lives beside it (printlayout, printpagedraw, previewhit, printrun).
// UI thread; shown modally.

#include "app/foundation/makerautosave.h"
#include "app/foundation/makerfiles.h"
#include "app/foundation/printtables.h"
#include "app/printing/makerlist.h"
#include "app/printing/makerwindow.h"
#include "app/printing/printmaker/printlayout.h"
#include "app/printing/printmaker/printmakerfiles.h"
#include "app/printing/printmaker/printpagedraw.h"
#include "app/printing/printmaker/printrun.h"
#include "platform/imaging/imagingcomponent.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zv {

class FlexGrid;
class PictureBox;
class PrintControl;
class SettingsStore;
class TabStrip;

// The borderless choice is written back too.
struct PrintMakerHost : MakerHost
{
    int PaperOrientation = 0;
    int NonEdgeDescription = 1;
};

struct PrintMakerSession
{
    PrintCondition PrintCond;
    UserPrintSizeTable UserPrintSizes{};
    bool AreaOK = false;
};

class frmPrintMaker : public QDialog
{
    Q_OBJECT
public:
    frmPrintMaker(PrintMakerHost& host, PrintMakerSession& session, QWidget* parent = nullptr);
    ~frmPrintMaker() override;

    // How the window shows its own modal windows (actual size, browser, explanation box);
    // tests replace it.
    std::function<int(QDialog&)> runModal = [](QDialog& d) { return d.exec(); };

    // The handlers, by their control names.
    void Command1_Click(int index);
    void Command3_Click(int index);
    void Option1_Click(int index);
    void Command2_Click(int index);
    void cmdPrinterSet_Click(int index);
    void chkNonEdge_Click();
    void picPreview_MouseDown(int button, int shift, double x, double y);
    void tbsPreview_Click();
    void mnuAllDelete_Click();
    void mnuPicDelete_Click();
    void mnuMultiCopyN_Click();
    void mnuTakedateEdit_Click();
    void mnuTitleEdit_Click();
    void mnuCommentEdit_Click();
    void msfTable_Click();
    void commitText1();
    // A click or scroll elsewhere: the open editor commits.
    void leaveText1();
    // The cell editor's text, still open, as its cell's value in a copy of the list (the
    // periodic save writes it; the editor stays as it is).
    void takeOpenEditor(PrintList& list) const;

    // What the window works on, for the opener and tests.
    const PrintList& list() const { return m_list; }
    PrintList& list() { return m_list; }
    const PrintLayout& layout() const { return m_layout; }
    const PrintMakerPaths& paths() const { return m_paths; }
    // True once the pictures handed over are in the list (they load after the window is drawn).
    bool loaded() const { return m_loaded; }
    // Adds the pictures handed over, the copies made on all cores while the window answers.
    void loadChosenPictures();
    // The list and settings written within seconds of each change, beside the window.
    MakerAutoSave& workSave() const { return *m_autosave; }
    int pointedEntry() const { return PointedEntry; }
    void setPointed(int entry, int cell, int print);
    bool listChanged() const { return ListChanged; }
    // The sheets printed by the last run and those that failed (0-based).
    const std::vector<int>& lastPrintedSheets() const { return m_printedSheets; }
    const std::vector<int>& lastFailedSheets() const { return m_failedSheets; }
    // The enlargement warnings written into the photos of the sheet last previewed.
    const QStringList& previewWarnings() const { return m_previewWarnings; }

    // Places the controls for the window's size.
    void ArrangePrintMakerControls();
    void UpdatePrintSizeCaptions(int FillLists);
    void FillPrintListGrid();
    void DrawPrintPage(int page, int mode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildWindow();
    void buildSettingsPanel();
    void fillSettingsLists();
    void showPrintSizeChoices();
    void buildGrid();
    void Form_Load();
    void Form_Unload();
    // Writes the maker's information files; false (with *why, when given) at the first failure.
    bool writeFiles(QString* why);
    // Before a close: the files written, or the failure told with its reason; false keeps
    // the window open with its list (the user chose not to close without saving).
    bool saveBeforeClose();
    PrinterPaper paper() const;
    bool computeArea();
    bool layoutPages();
    void syncTabs();
    bool previewStep();
    void saveList();
    void printRun();
    void showHelp();
    void resetSettings();
    void showPrinterHelp();
    void paperLabel();
    void redrawAfterEdit();
    void deleteAllEntries();
    void editText(const QString& what, bool title);
    PrintMakerPage pageOnShow() const;
    void updateCaption();
    PageContext pageContext() const;

    // Settings panel handlers.
    void Check1_Click();
    void Check2_Click();
    void Check3_Click(int index);
    void Check4_Click(int index);
    void Combo1_Click();
    void Combo2_Click(int index);
    void Combo3_Click(int index);
    void Combo4_Click(int index);
    void Combo5_Click();

    // Grid.
    int PrintListRowFromPoint(int c1, int c2, double x, double y) const;
    void msfTable_MouseDown(int button, int shift, double x, double y);
    void msfTable_MouseMove(int button, int shift, double x, double y);
    void msfTable_MouseUp(int button, int shift, double x, double y);
    void deleteRows(int r1, int r2);
    void Timer1_Timer();
    void Timer2_Timer();
    // The row of the entry just edited written again, with the page column of every row where
    // a copy count moved the pages.
    void writeEditedRow(bool pagesMoved);
    void writeGridRow(int entry);
    void writeGridRow(int entry, const QImage& thumbnail);
    // Where entry's thumbnail is (LoadMakerThumbnail), empty for a name that is no plain name.
    QString thumbnailBase(int entry) const;

    PrintMakerHost& m_host;
    PrintMakerSession& m_session;
    PrintMakerPaths m_paths;
    PrintList m_list;
    PrintLayout m_layout;
    ImagingComponent LEAD1;
    std::vector<int> m_printedSheets;
    std::vector<int> m_failedSheets;
    QStringList m_previewWarnings;

    bool FormReady = false;
    std::array<QString, 10> ColorNames;
    std::array<int32_t, 10> ColorValues{};
    int DrawnSheet = -1;
    bool ListChanged = true;
    bool ListUnsaved = false; // its last write failed: written again at the next save
    MakerSaveReport m_saves{QStringLiteral("プリントメーカー")};
    MakerAutoSave* m_autosave = nullptr;
    int EditEntry = 0;
    int EditCol = 0;
    int DragEntry = -1;
    int DropEntry = -1;
    bool Dragging = false;
    int PointedEntry = -1, PointedCell = -1, PointedPrint = -1;
    bool NonEdgeExplain = false;
    // The print size chosen before borderless printing was ticked (which sets a size of its
    // own), given back when the tick is taken back; -1 when not known.
    int SizeBeforeBorderless = -1;
    bool m_unloaded = false;
    bool m_settingControls = false;
    bool m_loadStarted = false;
    bool m_loaded = false;
    QString m_folderWhy; // why the work folder could not be made, empty when it was

    QWidget* fraButton = nullptr;
    std::array<QPushButton*, 6> Command1{};
    FlexGrid* msfTable = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QGroupBox* fraSizeSet = nullptr;
    TabStrip* tbsPreview = nullptr;
    PictureBox* picPreview = nullptr;
    QMenu* mnuEdit = nullptr;
    std::array<QRadioButton*, 16> Option1{};
    std::array<QPushButton*, 3> Command2{};
    std::array<QPushButton*, 2> Command3{};
    std::array<QPushButton*, 2> cmdPrinterSet{};
    QLabel* Label11 = nullptr;
    QLabel* lblPrinterDevice = nullptr;
    QLabel* lblPaperSize = nullptr;
    std::array<QLabel*, 3> Label10{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* chkNonEdge = nullptr;
    std::array<QCheckBox*, 6> Check3{};
    std::array<QCheckBox*, 3> Check4{};
    QComboBox* Combo1 = nullptr;
    std::array<QComboBox*, 2> Combo2{};
    std::array<QComboBox*, 3> Combo3{};
    std::array<QComboBox*, 3> Combo4{};
    QComboBox* Combo5 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};

} // namespace zv
