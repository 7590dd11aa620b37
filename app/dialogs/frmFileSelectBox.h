#pragma once
// frmFileSelectBox: the program's file chooser, for existing files and for naming a
// file to write: drives, folders, the files of a file type, a name box whose list
// holds the ten files chosen last, Up, Back and optionally New folder.
//
// The caller sets Filter, FilterIndex, InitDir, MultiSelect, FolderFix, MakeFolder,
// optionally a proposed name (setFileCount(1), setFile(0, name)) and the caption,
// calls exec() and reads FileCount (0: cancelled), File(i) and Folder. The recent list
// lives in the settings store (FBeforePathCount, FBeforePath0..9).

#include "app/dialogs/fileselectrules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace zv {

class DriveListBox;
class FolderButtons;
class FolderListBox;
class SettingsStore;

class frmFileSelectBox : public QDialog
{
    Q_OBJECT
public:
    // picFilePattern: the picture types of the default filter ("*.jpg;*.jpeg;...").
    frmFileSelectBox(SettingsStore& settings, const QString& picFilePattern, QWidget* parent = nullptr);

    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    int FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& folder) { m_initDir = folder; }
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on) { m_multiSelect = on; }
    bool FolderFix() const { return m_folderFix; }
    void setFolderFix(bool on) { m_folderFix = on; }
    bool MakeFolder() const { return m_makeFolder; }
    void setMakeFolder(bool shown) { m_makeFolder = shown; }

    int FileCount() const { return int(m_files.size()); }
    // Makes the file list at least this long (never shorter).
    void setFileCount(int count);
    QString File(int index) const { return index >= 0 && index < m_files.size() ? m_files[index] : QString(); }
    void setFile(int index, const QString& name);
    QString Folder() const { return m_chosenFolder; }

    FolderButtons* folderButtons() const { return m_buttons; }
    QListWidget* fileList() const;

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void load();
    void drivePicked(const QString& root);
    void fileTypeChosen(int index);
    void showTypeFromStart();
    void helpClicked();
    void layOut();
    void folderChanged(const QString& folder);
    void fillFiles();
    void selectionChanged();
    void openClicked();
    void applyFolderFix();
    QString pickedRecent() const;

    SettingsStore& m_settings;
    QString m_picFilePattern;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_initDir;
    bool m_multiSelect = false;
    bool m_folderFix = false;
    bool m_makeFolder = false;
    QStringList m_files;
    QString m_chosenFolder;
    QStringList m_recent;
    FileFilter m_filters;
    QString m_pattern = QStringLiteral("*.*");
    bool m_accepted = false;
    bool m_loaded = false;

    DriveListBox* Drive1;
    FolderListBox* Dir1;
    QListWidget* File1[2];
    FolderButtons* m_buttons;
    QPushButton* Command1[3];
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QComboBox* Combo2;
    QTimer* Timer1;
};

} // namespace zv
