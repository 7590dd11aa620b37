#pragma once
// frmDirSelectBox: the program's folder chooser: drives, folders, the ten folders
// chosen last, the kind of the open folder (album, picture or plain folder with its
// number of pictures), Up, Back and optionally New folder.
//
// The caller sets InitDir (empty: the home folder) and MakeFolder and the caption, calls
// exec() and reads Folder (empty: cancelled). A path typed in the folder-name box is the
// choice when it names an existing folder; else 開く says so and the dialog stays. The recent list lives in the
// settings store (DBeforePathCount, DBeforePath0..9); it is read when the dialog opens and written when it closes.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {

class DriveListBox;
class FolderButtons;
class FolderListBox;
class SettingsStore;
struct PictureTypes;

class frmDirSelectBox : public QDialog
{
    Q_OBJECT
public:
    frmDirSelectBox(SettingsStore& settings, const PictureTypes& types, QWidget* parent = nullptr);

    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& folder) { m_initDir = folder; }
    bool MakeFolder() const { return m_makeFolder; }
    void setMakeFolder(bool shown) { m_makeFolder = shown; }
    // The chosen folder; empty when the user cancelled.
    QString Folder() const;

    FolderButtons* folderButtons() const { return m_buttons; }
    QStringList recentList() const { return m_recent; }

    void setVisible(bool visible) override;

    // The existing folder a path typed in the box names ("~" is the home folder, a
    // relative path is taken from the open folder), cleaned; empty when there is none.
    static QString typedFolder(const QString& typed, const QString& openFolder);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void load();
    void layOut();
    void folderChanged(const QString& folder);
    void recentPicked(int index);
    void openClicked();
    void helpClicked();

    SettingsStore& m_settings;
    const PictureTypes& m_types;
    QString m_initDir;
    bool m_makeFolder = false;
    QString m_chosen;
    QString m_boxText; // what the dialog itself last put in the box (not typed)
    QStringList m_recent;
    bool m_loaded = false;

    DriveListBox* Drive1;
    FolderListBox* Dir1;
    FolderButtons* m_buttons;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QLineEdit* Text2;
    QPushButton* Command1[3];
};

} // namespace zv
