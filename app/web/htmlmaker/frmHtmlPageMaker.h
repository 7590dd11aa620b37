#pragma once
// frmHtmlPageMaker: the HTML page maker's window. Under a strip of eight buttons it shows
// one of three views: the photo table (the entries in page order: deleting, numbering and
// restoring the names to create, inserting text areas, editing in place, moving an entry
// with Shift held), the thumbnail page settings and the display page settings. The work
// area (settings, entry list, work album) outlives the window in HtmlMakerSession and the
// work files; the opener hands over the chosen pictures in HtmlMakerHost. Its arithmetic
// lives beside it (htmlrecords, htmlentries, htmllayout). UI thread; shown modally.

#include "app/dialogs/browserprocess.h"
#include "app/foundation/makerautosave.h"
#include "app/web/htmlmaker/htmlcreate.h"
#include "app/web/htmlmaker/htmlentries.h"
#include "app/web/htmlmaker/htmllayout.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "app/web/htmlmaker/htmlrecords.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace zv {

class FlexGrid;
class MakerAutoSave;
class SettingsStore;

struct HtmlMakerHost
{
    QString DataFolder;
    QString ProgramFolder;
    int SelPicN = 0;
    const orvi::PictureTable* SelPics = nullptr;
    MakerPictureSource source;
    SettingsStore* store = nullptr;
    bool* HtmlPageNew = nullptr; // the launcher's request for a new page; cleared at load
};

// What lives for the whole run of the program: the current settings, the entry list and the
// work album's copies still being made after a page (they go on after the window closed).
struct HtmlMakerSession
{
    HtmlPageCondition HtmlCond;
    std::unique_ptr<HtmlEntryList> entries = std::make_unique<HtmlEntryList>();
    std::unique_ptr<HtmlWorkCopies> workCopies = std::make_unique<HtmlWorkCopies>();
};

class frmHtmlPageMaker : public QDialog
{
    Q_OBJECT
public:
    frmHtmlPageMaker(HtmlMakerHost& host, HtmlMakerSession& session, QWidget* parent = nullptr);
    ~frmHtmlPageMaker() override;

    // How the window shows its own modal windows (the help browser); tests replace it.
    std::function<int(QDialog&)> runModal = [](QDialog& d) { return d.exec(); };

    // The start-up sequence (the first tick of Timer2); tests call it at once.
    void Timer2_Timer();
    // The file chooser of the re-edit command; tests replace it (empty: cancelled).
    std::function<QString()> chooseReeditFile;
    // The choices of the page folder and of page files (folder and name; empty when
    // cancelled); tests replace them.
    struct FileChoice
    {
        QString folder, file;
    };
    std::function<QString(const QString& caption, const QString& initDir)> chooseFolder;
    std::function<FileChoice(const QString& caption, const QString& initDir, const QString& file)> chooseHtmlFile;
    void cmdPageFolder_Click();
    void cmdPageName_Click();
    void chooseLink(bool next);
    void cmdT2_3_Click();
    // Re-edits the page at path and shows it; true when the page was loaded.
    bool ReeditHtmlPageShown(const QString& path);
    void Command1_Click(int index);
    void FillPhotoTable();
    void ShowHtmlPageSettings();
    void ArrangeHtmlMakerControls();
    // The photo table's hit test: 0 for the header cell, n for entry row n, -1 elsewhere.
    int PhotoTableCellAt(int firstCol, int lastCol, double x, double y) const;
    void msfTable_Click();
    void msfTable_MouseDown(int button, int shift, double x, double y);
    void msfTable_MouseMove(int button, int shift, double x, double y);
    void msfTable_MouseUp(int button, int shift, double x, double y);
    void AskThumbsPerRow();
    // The checks before a page is made (their own messages); true when it may be made.
    bool CheckHtmlPageSettings();
    // Makes the page: checks, saves the work files, asks before replacing, writes it.
    bool CreateHtmlPage();
    void UpdateThumbsPerRowShown(int requested);

    const HtmlPageCondition& cond() const { return m_session.HtmlCond; }
    HtmlPageCondition& cond() { return m_session.HtmlCond; }
    const HtmlEntryList& entries() const { return *m_session.entries; }
    const HtmlMakerPaths& paths() const { return m_paths; }
    bool pageEdited() const { return PageEdited; }
    // The window has loaded its list and the chosen pictures (the copies paint the window
    // while they run, so the start alone does not say they are in).
    bool started() const { return m_loaded; }
    // The browser showing the page made (in a process of its own), while it is open.
    BrowserProcess* pageBrowser() const { return m_pageBrowser; }
    // The list and settings written within seconds of each change, beside the window.
    MakerAutoSave& workSave() const { return *m_autosave; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void buildCommandButtons();
    void buildProgressFrame();
    void buildTimers();
    // The thumbnail page panel, frame by frame, then its connections.
    void buildThumbnailPanel();
    QWidget* buildFileNameFrame();
    QWidget* buildDisplayAreaFrame();
    QWidget* buildThumbnailFontFrame();
    QWidget* buildThumbnailPictogram(int k);
    void addRootLinkRow(QGridLayout* pictogram, int row);
    int addPerRowLabels(QGridLayout* pictogram, int row, int k);
    int addPageLinkRows(QGridLayout* pictogram, int row, int k);
    void connectThumbnailSettings();
    void connectThumbnailPictogram(int k);
    void connectThumbnailLists();
    // The display page panel, frame by frame, then its connections.
    void buildDisplayPanel();
    void buildDisplayPictograms();
    QWidget* buildPhotoSettingsFrame();
    QWidget* buildTextSettingsFrame();
    void connectDisplaySettings();
    void connectDisplayLists();
    // A font row's point list, colour list and bold box and the settings they set.
    struct FontRowFields
    {
        int16_t HtmlPageCondition::*points;
        int32_t HtmlPageCondition::*colour;
        int16_t HtmlPageCondition::*bold;
    };
    void connectFontRow(QComboBox* points, QComboBox* colour, QCheckBox* bold, const FontRowFields& fields,
                        const QString& colourTitle, bool redisplayAfter);
    void Form_Load();
    void Form_Unload();
    // Writes the work area's two information files when the page was edited (or always);
    // a failure is told with its reason, and the edits stay in the window. Closing, the
    // user may close without saving (true) or keep the window (false).
    bool saveWorkArea(const QString& title, bool always = false, bool closing = false);
    void setCaption();
    // Stops the work album's copies before anything else touches the work album, and tells
    // of one that failed.
    void stopWorkCopies();
    // Starts the work album's copies of the listed pictures it lacks, beside the window.
    void startWorkCopies();
    // The one question before a page is made without the pictures that cannot be had; true on OK.
    bool askToMakeWithout(const std::vector<HtmlSourceProblem>& left, const QString& title);
    void showHelp();
    void newPage();
    void makeAndShow();
    FileChoice pickHtmlFile(const QString& caption, const QString& initDir, const QString& file);
    void reeditCommand();
    void closeCommand();
    void setEdited() { PageEdited = true; }
    // The work files as they would be written now; nothing until the list is loaded.
    std::vector<MakerFileWrite> workFiles() const;
    void redisplay() { ShowHtmlPageSettings(); }
    void relayout() { UpdateThumbsPerRowShown(-1); }

    // Photo table editing.
    void openCellEditor(int entry, int col);
    bool Text3_Enter(bool fromFocusOut);
    void Text3_DoubleClick();
    // Leaves the editor as a click elsewhere does: what was typed is stored.
    void hideEditor();
    // The cells that take text: a picture's name, date, title and comment, a text area's text.
    bool takesText(int row, int col) const;
    void applyEditValue(const QString& value);
    // The cell editor's text, still open, as its cell's value in a copy of the list (the
    // periodic save writes it; the editor stays as it is). A file name is taken at its commit,
    // where it is checked.
    void takeOpenEditor(HtmlEntryList& list) const;
    // The field of the information file the cell editor's text goes into; empty for a
    // name or a date.
    QString editedTextField() const;
    void deleteEntries(const PhotoTableAction& action);
    void numberNames();
    void insertTextArea(int row);
    void Timer1_Timer();

    // Showing the settings, panel by panel.
    void showPageFileSettings(const HtmlPageCondition& c);
    void showDisplayAreaSettings(const HtmlPageCondition& c);
    void showThumbnailSettings(HtmlPageCondition& c);
    void showPageTextSettings(const HtmlPageCondition& c);
    void showDisplayPageSettings(const HtmlPageCondition& c);
    void showChosenPictograms(const HtmlPageCondition& c);
    void showThumbsPerRow(const QString& perRow, const QString& rows);

    // Settings handlers.
    void txtPageFolder_Change(const QString& text);
    void txtPageName_Change(const QString& text);
    void txtTitle_Change(int k, const QString& text);
    void txtComment_Change(const QString& text);
    void txtThumbPageNo_Change(int k, const QString& text);
    void cmbOverScan_Click(int index);
    void chooseColour(QComboBox* list, int32_t& field, const QString& title, bool redisplayAfter);
    void chooseBackColour();
    void chooseSize(QComboBox* list, int32_t& width, int32_t& height);
    void chooseCompared(QComboBox* list, int16_t& field, int value, bool redisplayAfter, bool relayoutAfter);
    void checkBox(QCheckBox* box, int16_t& field, bool redisplayAfter);
    void chkStyleSeet_Click();
    void fillLists();

    // The checks before a page is made, step by step (each shows its own message).
    bool checkRootFolder(const HtmlPageCondition& c);
    bool checkPageFileName(const HtmlPageCondition& c);
    bool checkRootLink(const HtmlPageCondition& c);
    bool checkThumbnailFits(const HtmlPageCondition& c);
    bool forgetMadeRootFolder();
    FileChoice runHtmlFileBox(const QString& caption, const QString& initDir, const QString& file);
    void showCreateProgress(int percent, const QString& caption);

    // Filling the photo table, step by step.
    void setUpPhotoTableColumns();
    void fillPhotoRow(int entry, const QImage& thumbnail);

    HtmlMakerHost& m_host;
    HtmlMakerSession& m_session;
    HtmlMakerPaths m_paths;
    QPointer<BrowserProcess> m_pageBrowser;
    MakerAutoSave* m_autosave = nullptr;

    EntryDispSizes m_dispSizes{};
    bool PageEdited = false;
    QString m_madeRootFolder; // a root folder the checks made, removed again when they fail
    bool PicturesAdded = false;
    bool SettingsShowing = false;
    bool m_started = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    int DragEntryNo = -1;
    bool m_plainPress = false; // the last press on the table was a left one without keys
    int EditEntryNo = 0;
    int EditCol = 0;
    QElapsedTimer m_enterClock;
    qint64 LastEnterTime = -1000000; // ms on the monotonic clock

    QWidget* fraButton = nullptr;
    std::array<QPushButton*, 8> Command1{};
    FlexGrid* msfTable = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QWidget* fraLayoutSet = nullptr;
    QWidget* fraFullFrame = nullptr;
    QWidget* fraProgress = nullptr;
    QLabel* Label5 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Thumbnail page panel.
    QLineEdit* txtPageFolder = nullptr;
    QLineEdit* txtPageName = nullptr;
    QPushButton* cmdPageFolder = nullptr;
    QPushButton* cmdPageName = nullptr;
    QComboBox* cmbDispSize = nullptr;
    QComboBox* cmbFrame = nullptr;
    QComboBox* cmbHSpace = nullptr;
    QComboBox* cmbVSpace = nullptr;
    QComboBox* cmbFHSpace = nullptr;
    QComboBox* cmbFVSpace = nullptr;
    QLabel* lblPageSize = nullptr;
    QComboBox* cmbThumbSize = nullptr;
    QComboBox* cmbThumbBoder = nullptr;
    QComboBox* cmbThumbCellpadding = nullptr;
    QComboBox* cmbPageTitleFontPoint = nullptr;
    QComboBox* cmbPageTitleColor = nullptr;
    QCheckBox* chkPageTitleBold = nullptr;
    QComboBox* cmbPageCommentFontPoint = nullptr;
    QComboBox* cmbPageCommentColor = nullptr;
    QCheckBox* chkPageCommentBold = nullptr;
    QComboBox* cmbThumbTitleFontPoint = nullptr;
    QComboBox* cmbThumbTitleColor = nullptr;
    QCheckBox* chkThumbTitleBold = nullptr;
    // The two thumbnail page pictograms (index 0: fraT1 with a frame, 1: fraT2 without).
    std::array<QFrame*, 2> fraT{};
    std::array<QLineEdit*, 2> txtTitle{};   // txtT1_1, txtT2_1
    std::array<QLineEdit*, 2> txtComment{}; // txtT1_2, txtT2_2
    std::array<QCheckBox*, 2> chkThumbTitle{};
    std::array<QLabel*, 2> lblPerRowTitle{}; // lblT1_7, lblT2_7
    std::array<QLabel*, 2> lblPerRowThumb{}; // lblT1_10, lblT2_10
    std::array<QLabel*, 2> lblRows{};        // lblT1_12, lblT2_12
    std::array<QLabel*, 2> lblBackColor{};   // lblT1_11, lblT2_11
    std::array<QLabel*, 2> lblPrev{};        // lblT1_2, lblT2_2
    std::array<QLabel*, 2> lblNext{};        // lblT1_4, lblT2_4
    std::array<QPushButton*, 2> cmdPrev{};   // cmdT1_1, cmdT2_1
    std::array<QPushButton*, 2> cmdNext{};   // cmdT1_2, cmdT2_2
    std::array<QLineEdit*, 2> txtThumbPageNo{};
    QLineEdit* txtT2_3 = nullptr;
    QPushButton* cmdT2_3 = nullptr;
    QLabel* lblT2_14 = nullptr;

    // Display page panel.
    QCheckBox* chkFullFramePage = nullptr;
    QCheckBox* chkStyleSeet = nullptr;
    QCheckBox* chkDispTextInner = nullptr;
    QWidget* fraFullFrameLayout = nullptr;
    QWidget* fraPhotoSet = nullptr;
    QWidget* fraTextSet = nullptr;
    QCheckBox* chkDispTriming = nullptr;
    QComboBox* cmbOverScan = nullptr;
    QComboBox* cmbJpgLevel = nullptr;
    QComboBox* cmbDispBorder = nullptr;
    QComboBox* cmbDispCellpadding = nullptr;
    QComboBox* cmbDispTitleFontPoint = nullptr;
    QComboBox* cmbDispTitleColor = nullptr;
    QCheckBox* chkDispTitleBold = nullptr;
    QComboBox* cmbDispCommentFontPoint = nullptr;
    QComboBox* cmbDispCommentColor = nullptr;
    QCheckBox* chkDispCommentBold = nullptr;
    QComboBox* cmbDispDateFontPoint = nullptr;
    QComboBox* cmbDispDateColor = nullptr;
    QCheckBox* chkDispDateBold = nullptr;
    QCheckBox* chkDispNengo = nullptr;
    QCheckBox* chkDispWeek = nullptr;
    std::array<QFrame*, 4> fraD{};                   // fraD1..fraD4
    std::array<std::array<QCheckBox*, 4>, 4> chkD{}; // chkD1_1..chkD4_4: [pictogram][title, comment, date, time]
};

} // namespace zv
