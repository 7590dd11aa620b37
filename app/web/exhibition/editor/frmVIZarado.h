#pragma once
// frmVIZarado: the editor of an album's picture-exhibition web site. A command row (new
// settings, build, close, help, delete all, the automatic comment layout box and the size
// of the last build) over four tabs: the site-wide settings, the thumbnail page table,
// the picture and frame table and the comment layout table. The settings live in
// PdsRecords while the window is open and reach pdsinfo.afi within seconds of each change,
// when it closes and before a build. The opener hands it the album's copies and folders in
// VIZaradoInput and reads PdsAlbumEdited, PdsLogoN and LogoSaved back from ToolShared; the
// album's and pictures' titles and comments typed here go to ToolShared::AlbumTextsTyped
// within seconds while the window stays open. UI thread; shown modally.

#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/makerautosave.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/toolwindowfactory.h"
#include "app/web/exhibition/records/pdsrecords.h"
#include "platform/prompt/prompt.h"

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace zv {

class AlbumRecordsHandBack;
class FlexGrid;
class PageOpener;
class PdsSiteBuilder;
class SettingsStore;
class frmBrowser;
class frmFrameSelect;
class frmPDSLogo;
class frmPDSTestPicture;
class frmTextInput;
struct PdsBuildContext;

// What outlives one opening of the editor: the folder and page chosen last.
struct VIZaradoSession
{
    QString PdsLastRootFolder;
    QString PdsLastTopLink;
};

struct VIZaradoInput
{
    ToolRecords* records = nullptr; // AlbumRecord and AlbumPics: the open album's copies
    ToolShared* shared = nullptr;
    VIZaradoSession* session = nullptr;
    QString OpenAlbFolder;
    QString AlbumInfoFolder;
    QString AlbSFolder;
    QString AlbumOpenMode; // "Writable", "ReadOnly" or "Temporary"
    QString WorkFolderPath;
    QString PdsBaseFolder;
    QString MyDocumentsPath;
    QString ProgramFolder;
    SettingsStore* store = nullptr; // the folder and file choosers' recent lists
    PictureTypes types;             // the folder chooser's picture test
    QString PicFilePattern;         // the file chooser's picture filter
    PageOpener* opener = nullptr;   // the desktop browser for the site and the help page
    // The screen in pixels; 0 takes the window's screen.
    int ScreenWidthPx = 0;
    int ScreenHeightPx = 0;
};

class frmVIZarado : public QDialog
{
    Q_OBJECT
public:
    // The builder composes the site, its test pages and framed pictures; it outlives the window.
    frmVIZarado(VIZaradoInput& input, PdsSiteBuilder& builder, QWidget* parent = nullptr);
    ~frmVIZarado() override;

    bool LogoSaved() const { return m_LogoSaved; }
    QString pdstpr_pn();

    // For tests and the opener: the settings being edited and the screen class.
    PdsRecords& records() { return *m_records; }
    // The settings written within seconds of each change, beside the window.
    MakerAutoSave& workSave() const { return *m_autosave; }
    // The album's texts handed to the opener within seconds of each change (its timer).
    AlbumRecordsHandBack& textsHandBack() const { return *m_handBack; }
    QString screenClass() const { return m_ScreenClass; }

    // The command buttons, by index (0 new, 1 build, 2 close, 3 help, 4 delete all).
    void Command1_Click(int index);
    void Command4_Click(int index);
    // The page table's press, as the grid reports it.
    void MSFlexGrid1_MouseDown();
    void FillPageGrid(bool textOnly);
    void ShowPdsSettings(bool refill);
    // The picture and frame table: its fill, its press (shift: the Shift key is held) and
    // the Enter of its text editor.
    void FillFrameGrid(bool textOnly);
    void MSFlexGrid2_MouseDown(int shift);
    void Text4_Enter();
    // The frame chooser on picture picIndex's frame; its result goes to that picture or the
    // marked ones (applyMode 0) or to every picture (1). True when it was confirmed.
    bool ChooseFrame(int picIndex, int applyMode);
    // For tests: runs the frame chooser in place of its modal show.
    void setFrameChooserHook(std::function<void(frmFrameSelect&)> hook) { m_frameChooserHook = std::move(hook); }
    // For tests: runs the test picture viewer in place of its modal show.
    void setTestPictureHook(std::function<void(frmPDSTestPicture&)> hook) { m_testPictureHook = std::move(hook); }
    // The folder of the test site: "TestRootFolder" in the work folder.
    QString testRootFolder() const;
    // True when the test site's folder is missing or holds only what its record names (the
    // test pages written before); a folder without a record, and the entries the record no
    // longer proves (changed since, the user's), go to the desktop trash when the user agrees
    // to the one question that lists them. Else the user is told, and nothing of it is written
    // or removed.
    bool testRootIsOurs() const;
    // Records what the test pages wrote into the test site's folder.
    void recordTestRoot(const MadeNotes& made) const;
    // For tests: runs the comment dialog in place of its modal show.
    void setCommentDialogHook(std::function<void(frmTextInput&)> hook) { m_commentDialogHook = std::move(hook); }
    // For tests: runs the logo maker in place of its modal show.
    void setLogoMakerHook(std::function<void(frmPDSLogo&)> hook) { m_logoMakerHook = std::move(hook); }
    // The comment layout table: its fill and its press.
    void FillCommentGrid(bool textOnly);
    void MSFlexGrid3_MouseDown(int shift);

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildSettingsTab();
    QWidget* gridTab(FlexGrid*& grid, const QString& gridName, QListWidget*& list, const QString& listName);
    QWidget* buildPageTab();
    void Form_Load();
    void Form_Unload();
    // Saves the site's settings; a failure is told with its reason (title: the box's).
    // Closing, the user may close without saving (true) or keep the window (false).
    bool saveSettings(const QString& title, bool closing = false);
    PdsAlbum album() const;
    void showTotal();
    void newSettings();
    void deleteAllSettings();
    void buildSite();
    bool rootFolderReady();
    bool runBuild();
    PdsBuildContext buildContext(const PdsAlbum& album);
    void showTestPicture(int index);
    QImage makeTestPicture(int index);
    void showTestPage(int index);
    void endBuild();
    void showPage(const QString& path);
    void tabClicked(int index);
    void picCountChosen(int index);
    void logoChosen(int which, int index);
    void titleFontTaken(bool limit);
    void referenceSizeTaken();
    void chooseRootFolder();
    void chooseTopPage();
    void showLogoPreview(QLabel* label, int picNo, const QString& defaultFile);
    QImage thumbnailOf(int picNo) const;
    void commitPageText();
    void openPageList(const PdsPageSetting& page, int c, const QRect& cell);
    void pageListChosen(QListWidgetItem* item);
    void pageColumnBulk(int col);
    void pageTitleColourBulk(int pages);
    void pageTextBulk(int col, int pages);
    void pagePercentBulk(int col, int pages);
    void pageThumbsPerRowBulk(int pages);
    void pageBackgroundBulk(int pages);
    void pageGridMouseMove();
    void setPageCellPicture(int row, int picNo);
    QWidget* buildFrameTab();
    void redrawFrameRow(int index, bool pictures);
    void setCellThumbnail(FlexGrid* grid, int row, int col, int picNo);
    void openFrameTextEditor(const PdsPictureSetting& p, int col, const QRect& cell);
    void openFrameList(const PdsPictureSetting& p, int col, const QRect& cell);
    void frameListChosen(QListWidgetItem* item);
    void frameChosen(const std::vector<int>& rows, int index);
    void backgroundChosen(const std::vector<int>& rows, int index);
    void frameColumnBulk(int col);
    void redrawFrameRows(int count, bool pictures);
    std::optional<int> bulkNumber(const QString& prompt, const QString& title, const QString& initial, int low,
                                  int high);
    void frameSizeBulk(int col, int count);
    void frameNumberBulk(int count);
    void bevelWidthBulk(int count);
    void sizeNameBulk(int count);
    void frameBackgroundBulk(int count);
    void titleFontBulk(int count);
    void frameGridMouseMove();
    std::optional<int32_t> askBevelColour(int32_t initial);
    std::vector<int> changedPictures() const;
    // An input box of a bulk change, placed beside the grid's current cell.
    QString bulkInput(const QString& prompt, const QString& title, const QString& defaultText);
    InputBoxRequest bulkRequest(const QString& prompt, const QString& title, const QString& defaultText);
    // The same for a text that goes into the site's information file (named field): one it
    // cannot hold comes back as typed, its characters named.
    QString bulkText(const QString& prompt, const QString& title, const QString& defaultText, const QString& field,
                     const QString& caption);
    QWidget* buildCommentTab();
    void redrawCommentRow(int index);
    void openCommentList(const PdsPictureSetting& p, int col);
    void commentListChosen(QListWidgetItem* item);
    void commentColumnBulk(int col);
    void commentGridMouseMove();
    void editComment(int index);

    VIZaradoInput& m_in;
    PdsSiteBuilder& m_builder;
    std::unique_ptr<PdsRecords> m_records;
    MakerAutoSave* m_autosave = nullptr;
    AlbumRecordsHandBack* m_handBack = nullptr;
    QString m_ScreenClass = QStringLiteral("F");
    bool m_LogoSaved = false;
    bool m_DeleteAll = false;
    bool m_TestSiteMade = false;
    bool m_unloaded = false;
    bool m_showing = false; // ShowPdsSettings is filling the controls
    int m_LastTab = -1;
    int64_t m_WrittenBytes = 0;
    // The window's size before the progress bar was shown, which may have grown it.
    QSize m_sizeBeforeBuild;
    bool m_PageGridFilled = false, m_FrameGridFilled = false, m_CommentGridFilled = false;
    int m_PageEditRow = 0, m_PageEditCol = 0;
    QPointer<frmBrowser> m_browser;
    std::function<void(frmFrameSelect&)> m_frameChooserHook;
    std::function<void(frmPDSLogo&)> m_logoMakerHook;
    std::function<void(frmPDSTestPicture&)> m_testPictureHook;
    std::function<void(frmTextInput&)> m_commentDialogHook;
    QString m_PdsTestCaption;
    int32_t m_PdsTestBackColor = -1;

    std::array<QPushButton*, 5> Command1{};
    QCheckBox* Check1;
    QLineEdit* Text7;
    QTabWidget* SSTab1;
    QProgressBar* ProgressBar1;
    QLineEdit *Text1, *Text2, *Text8, *Text5, *Text6;
    QPlainTextEdit* Text3;
    QPushButton *Command2, *Command3;
    std::array<QPushButton*, 2> Command4{};
    std::array<QComboBox*, 4> Combo1{};
    QComboBox* Combo3;
    QLabel *Label8, *Label9, *Label10, *Image1, *Image2;
    FlexGrid* MSFlexGrid1;
    QListWidget* List1;
    QLineEdit* Text9;
    FlexGrid* MSFlexGrid2;
    QListWidget* List2;
    QLineEdit* Text4;
    int m_FrameGridRow = 0, m_FrameGridCol = 0;
    bool m_RangeMarked = false;
    std::array<bool, kPdsMaxPictures> m_RowMarks{};
    FlexGrid* MSFlexGrid3;
    QListWidget* List3;
    int m_CommentGridRow = 0, m_CommentGridCol = 0;
    bool m_CommentRangeMarked = false;
    std::array<bool, kPdsMaxPictures> m_CommentRowMarks{};
};

} // namespace zv
