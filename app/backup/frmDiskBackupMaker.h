#pragma once
// frmDiskBackupMaker: the disk backup dialog. The user names a source root whose albums
// are backed up, a destination root for the disk folders, their name and first number,
// the disk size, the album order and whether thumbnails and corrected pictures go along;
// "配置表作成" makes the table (backupscan.h, backupplan.h), "コピー開始" copies it
// (backupcopy.h). Both commands let pending events run, so "中止" can stop them; while
// one runs the inputs are held still and the other commands are ignored.
//
// The seven settings are read from the settings store when the dialog is made and
// written back when it closes (after the closing question unless every disk is done).
// The main window opens it modally while no album is open. UI thread.

#include "app/backup/backupplan.h"
#include "app/backup/backupscan.h"
#include "app/foundation/pathhelpers.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace zv {

class BusyCursor;
class FlexGrid;
class SettingsStore;

// What the dialog takes from the main window.
struct DiskBackupInput
{
    SettingsStore* store = nullptr;
    QString StockRootFolder;
    QString DataFolder; // the program's data; never a destination
    PictureTypes types;
};

class frmDiskBackupMaker : public QDialog
{
    Q_OBJECT
public:
    explicit frmDiskBackupMaker(const DiskBackupInput& input, QWidget* parent = nullptr);
    ~frmDiskBackupMaker() override;

    // The settings variables.
    QString m_SrcRootPath;
    QString m_DstRootPath;
    QString m_DiskFolderName;
    int m_DiskInitialNumber = 1;
    double m_DiskSize = 0;
    int m_FolderOderNo = 3;
    int m_IncThumbRot = 1;

    const BackupTable& table() const { return m_table; }
    const QString& helpText() const { return m_HelpText; }
    bool busy() const { return m_Busy; }
    // Status bar panel 1 to 3.
    QString panelText(int panel) const;

    // Folder choice and explanation box: the dialogs by default, replaceable in tests.
    using FolderChooser = std::function<QString(const QString& caption, const QString& initDir, bool makeFolder)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    using Explainer = std::function<void(const QString& caption, const QString& text)>;
    void setExplainer(Explainer explain) { m_explain = std::move(explain); }
    // Runs between the steps of a command, after pending events (tests press "中止" here).
    void setStepHook(std::function<void()> hook) { m_stepHook = std::move(hook); }

    // Command1(0) to (4) and Command2(0), (1).
    void Command1_Click(int index);
    void Command2_Click(int index);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Form_Load();
    void connectInputs();
    void EmptyTable();
    void FillBackupTable();
    void MakeBackupTable();
    bool scanSourceAlbums(const BackupScanner& scanner, QList<BackupAlbum>& mismatches, QStringList& leftOut);
    void sortAndAllocateAlbums(const BackupScanner& scanner);
    void endTableWork();
    void StartBackupCopy();
    bool checkTableInputs();
    bool letEventsRun();
    void setInputsEnabled(bool enabled);
    void showProgress(double fraction);
    void setPanel(int panel, const QString& text);
    void requestClose();
    bool confirmClose();
    void storeSettings();
    void explain(const QString& caption, const QString& text);

    DiskBackupInput m_input;
    BackupTable m_table;
    BackupStock m_stock;
    QString m_HelpText;
    bool m_Busy = false;
    bool m_MakingTable = false;
    bool m_Copying = false;
    bool m_CancelRequested = false;
    bool m_closeWhenIdle = false;
    bool m_programEnding = false; // a copy was stopped by the program's end
    bool m_closed = false;
    std::unique_ptr<BusyCursor> m_cursor;

    FolderChooser m_chooseFolder;
    Explainer m_explain;
    std::function<void()> m_stepHook;

    QFrame* fraControl;
    QPushButton* Command1[5];
    QGroupBox* fraFolderName;
    QLabel* Label1[5];
    QLineEdit* Text1[4];
    QPushButton* Command2[2];
    QComboBox* Combo2;
    QGroupBox* fraDisk;
    QComboBox* Combo1;
    QGroupBox* fraFileSelect;
    QCheckBox* Check1;
    QLabel* Check1Caption;
    QGroupBox* fraBackupDiskTable;
    FlexGrid* MSFlexGrid1;
    QStatusBar* StatusBar1;
    QLabel* m_panels[3];
    QProgressBar* ProgressBar1;
};

} // namespace zv
