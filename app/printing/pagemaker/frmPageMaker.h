#pragma once
// frmPageMaker: the page maker's window. Four views under a button bar: the page list in a
// grid (editing dates, titles, comments and text-area texts in place, deleting rows,
// inserting text areas), the page titles and comments in a grid, the layout settings
// panel, and the preview of one page per tab (a click shows a cell at its printed size, a
// right click opens the entry's, text area's or band's menu), from which all pages or the
// page on show are printed. The opener hands it the selected pictures and the main
// window's printer state in PageMakerHost; PageMakerSession holds what outlives the window
// (the settings, titles, comments, text areas). Its logic lives beside it (pagelist,
// pagegeometry, pagedraw, textarea, pagemakertexts). UI thread; shown modally.

#include "app/foundation/makerautosave.h"
#include "app/foundation/makerfiles.h"
#include "app/foundation/printtables.h"
#include "app/printing/makerlist.h"
#include "app/printing/makerwindow.h"
#include "app/printing/pagemaker/pagedraw.h"
#include "app/printing/pagemaker/pagegeometry.h"
#include "app/printing/pagemaker/pagemakerfiles.h"
#include "app/printing/pagemaker/pagemakertexts.h"
#include "platform/imaging/imagingcomponent.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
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

struct PageMakerHost : MakerHost
{
};

struct PageMakerSession
{
    PageCondition PageCond;
    PageTexts texts;
};

class frmPageMaker : public QDialog
{
    Q_OBJECT
public:
    frmPageMaker(PageMakerHost& host, PageMakerSession& session, QWidget* parent = nullptr);
    ~frmPageMaker() override;

    // How the window shows its own modal windows (actual size, browser); tests replace it.
    std::function<int(QDialog&)> runModal = [](QDialog& d) { return d.exec(); };
    // How a popup menu is shown (modally, the chosen command run when it returns); tests replace it.
    std::function<void(QMenu&)> popupMenu;

    // The handlers, by their control names.
    void Command1_Click(int index);
    void Command2_Click(int index);
    void picPreview_MouseDown(int button, int shift, double x, double y);
    void picPreview_MouseMove(int button, int shift, double x, double y);
    void picPreview_MouseUp(int button, int shift, double x, double y);
    void tbsPreview_Click();
    void msfTable_Click();
    void msfPageTitle_Click();
    void commitText1();
    void commitText2();
    // A click or scroll elsewhere, a view change or a close: the open editor commits.
    void leaveText1();
    void leaveText2();
    void commitText3();
    void Text3_Enter();
    // The text of an editor still open (a list cell, a page title, a text area) as its
    // value in copies of the list and texts (the periodic save writes them; the editor
    // stays as it is).
    void takeOpenEditors(PageList& list, PageTexts& texts) const;
    // Menu commands.
    void mnuAllDelete_Click();
    void mnuTakedateEdit_Click();
    void mnuTitleEdit_Click();
    void mnuCommentEdit_Click();
    void mnuPageTitle_Click();
    void mnuPageComment_Click();
    void mnuInsertNullPic_Click();
    void mnuRemoveNullPic_Click();
    void mnuAddTextArea_Click();
    void mnuDelTextArea_Click();
    void mnuTextInput_Click();
    void mnuFontSelect_Click();
    void mnuBackColor_Click();
    void mnuSpace_Click();
    void mnuAround_Click();
    void mnuAlign_Click(int align);

    // What the window works on, for the opener and tests.
    const PageList& list() const { return m_list; }
    PageList& list() { return m_list; }
    const PageGeometry& pageGeometry() const { return m_geo; }
    // True once the pictures handed over are in the list (they load after the window is drawn).
    bool loaded() const { return m_loaded; }
    // Adds the pictures handed over, the copies made on all cores while the window answers.
    void loadChosenPictures();
    // The list, texts and settings written within seconds of each change, beside the window.
    MakerAutoSave& workSave() const { return *m_autosave; }
    const PageMakerPaths& paths() const { return m_paths; }
    PageMakerSession& session() { return m_session; }
    int curSheet() const { return m_geo.CurSheet; }
    void setPointed(int entry, int cell);
    bool listChanged() const { return ListChanged; }
    void markLayoutChanged() { LayoutChanged = true; }
    const std::vector<int>& lastPrintedPages() const { return m_printedPages; }

    void ArrangePageMakerControls();
    void FillPageListGrid();
    void FillPageTitleGrid();
    void FillLayoutPanel(int Mode);
    void DrawLayoutPage(int page, int mode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    class GeometryHost;
    void buildWindow();
    void buildMenus();
    void buildGrids();
    int listEntryAt(double x, double y) const;
    void msfTable_MouseDown(int button, int shift, double x, double y);
    void msfTable_MouseUp(int button, int shift, double x, double y);
    void msfTable_MouseMove(int button, int shift, double x, double y);
    void msfPageTitle_MouseMove(int button, int shift, double x, double y);
    void buildLayoutPanel();
    void userGridChanged(int k, int j, int pos);
    void connectCaptionHandlers();
    void connectPaperHandlers();
    bool fillLayoutLists();
    void buildTimers();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer12_Timer();
    void Form_Load();
    void Form_Unload();
    // Writes the maker's information files; false (with *why, when given) at the first failure.
    bool writeFiles(QString* why);
    // Before a close: the files written, or the failure told with its reason; false keeps
    // the window open with its list (the user chose not to close without saving).
    bool saveBeforeClose();
    PrinterPaper paper() const;
    int computeGeometry();
    int perPage() const;
    int layoutOrientation() const;
    PageDrawContext drawContext() const;
    void geometryRefresh();
    void listWrite();
    void saveCondition();
    void lightViewButton(int lit);
    void showPageList();
    void showPageTitles();
    void showLayoutSettings();
    void showPreviewWidgets();
    void showPreview();
    void printFromPreview();
    void previewStep(bool printing);
    void printRun();
    PageMakerView viewOnShow() const;
    void resetSettings();
    void showPrinterHelp();
    void updateCaption();
    void redrawPreview();
    void redrawStep(bool listChange);
    QString pointedName() const;
    bool confirmPointed(const QString& tail, const QString& title);
    void removePointedEntry(const QString& questionTail, const QString& title);
    void editPointedText(QString orvi::PictureInfo::*field, const QString& promptTail, const QString& title);
    void editPageBandText(std::array<QString, kMaxMakerEntries>& texts, const QString& prompt, const QString& title);
    bool refusedWhenListFull();
    void insertTextAreaAt(int position);
    void insertTextAreaFromList(int row);
    void openListEditor(int row, int col, bool area);
    void afterEntriesChanged();
    void deleteAllAsked(bool fromMenu);
    void deleteRows(int a, int b);
    void writeListRow(int entry);
    void writeListRow(int entry, const QImage& thumbnail);
    void editMm(bool around);
    struct ScreenFrame;
    ScreenFrame screenFrame() const;
    void startCellDrag(const PageHit& hit, double scale, double x, double y);
    void showBandAtActualSize(const ScreenFrame& f);
    void showCellAtActualSize(const PageHit& hit, double scale, const ScreenFrame& f);
    void openPreviewMenu(const PageHit& hit, double scale, const ScreenFrame& f);
    void showActualSize(const QImage& image, double wTwips, double hTwips, int left, int top);
    void paperLabel();
    void cmdPrinter_Click();
    void textPositionChanged(int index);

    PageMakerHost& m_host;
    PageMakerSession& m_session;
    PageMakerPaths m_paths;
    PageList m_list;
    PageGeometry m_geo;
    std::unique_ptr<GeometryHost> m_geoHost;
    ImagingComponent LEAD1;
    PageTextArea NewTextArea;
    std::vector<int> m_printedPages;

    bool FormReady = false;
    std::array<QString, 10> ColorNames;
    std::array<int32_t, 10> ColorValues{};
    int DrawnSheet = -1;
    bool ListChanged = true;
    bool LayoutChanged = true;
    // The last write of the list or the settings failed: written again at the next save.
    bool ListUnsaved = false, ConditionUnsaved = false;
    MakerSaveReport m_saves{QStringLiteral("ページメーカー")};
    MakerAutoSave* m_autosave = nullptr;
    int EditEntry = 0;
    int EditCol = 0;
    bool Dragging = false;
    int DragEntry = -1;
    double DragOffsetX = 0, DragOffsetY = 0, DragBoxW = 0, DragBoxH = 0;
    int PointedEntry = -1, PointedCell = -1;
    double TextEditLeft = 0, TextEditTop = 0;
    QElapsedTimer m_enterClock;
    qint64 LastEnterTime = -1;
    bool m_unloaded = false;
    bool m_loadStarted = false;
    bool m_loaded = false;
    QString m_folderWhy; // why the work folder could not be made, empty when it was
    bool m_filling = false;
    bool PanelFilling = false;
    bool m_listsFilled = false;

    QWidget* fraButton = nullptr;
    std::array<QPushButton*, 7> Command1{};
    FlexGrid* msfTable = nullptr;
    FlexGrid* msfPageTitle = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QGroupBox* fraLayoutSet = nullptr;
    TabStrip* tbsPreview = nullptr;
    PictureBox* picPreview = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuTextArea = nullptr;
    QAction* mnuUpeer = nullptr;
    QAction* mnuCenter = nullptr;
    QAction* mnuBottom = nullptr;
    std::vector<QAction*> m_entryOnlyItems;
    std::array<QPushButton*, 2> Command2{};
    QPushButton* cmdPrinter = nullptr;
    QLabel* lblPrinterDevice = nullptr;
    QLabel* lblPaperSize = nullptr;
    std::array<QRadioButton*, 10> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    std::array<QComboBox*, 2> Combo7{};
    std::array<QComboBox*, 2> Combo8{};
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;
    QComboBox* Combo6 = nullptr;
    QComboBox* Combo9 = nullptr;
    QComboBox* Combo10 = nullptr;
    std::array<QComboBox*, 5> Combo2{};
    std::array<QComboBox*, 5> Combo3{};
    std::array<QCheckBox*, 5> Check3{};
    std::array<QLabel*, 5> Label10{};
    std::array<QCheckBox*, 8> Check2{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check4 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer12 = nullptr;
};

} // namespace zv
