#pragma once
// frmDrvProperty: the properties of the drive (mounted file system) that holds a path:
// kind, file system, label and serial number, used, free and total space and a bar of
// the used share. With AllowChangeVolumeLabel it lets the user type a new label and
// checks it; it does not change the label itself.
//
// The caller sets PathName and AllowChangeVolumeLabel, calls exec() and reads
// ChangeVolumeLabel (False, not True, means the user confirmed a new label) and
// VolumeLabel. The drive must be ready; the caller checks that first.

#include "platform/drives/driveservice.h"

#include <QDialog>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {

// What the dialog shows of a drive.
struct DriveFacts
{
    DriveInfo info;
    qint64 totalSize = 0;
    qint64 freeSpace = 0;

    // The drive service's facts for the path, with the sizes of its file system.
    static DriveFacts read(const QString& path);
};

class frmDrvProperty : public QDialog
{
    Q_OBJECT
public:
    explicit frmDrvProperty(QWidget* parent = nullptr);

    QString PathName() const { return m_pathName; }
    void setPathName(const QString& path) { m_pathName = path; }
    bool AllowChangeVolumeLabel() const { return m_allowChange; }
    void setAllowChangeVolumeLabel(bool allow) { m_allowChange = allow; }
    QString VolumeLabel() const { return m_volumeLabel; }
    bool ChangeVolumeLabel() const { return m_changeVolumeLabel; }

    // Facts to show instead of reading the drive of PathName.
    void setDriveFacts(const DriveFacts& facts) { m_facts = facts; }

    void setVisible(bool visible) override;

private:
    void load();
    // load's steps: the label, icon and serial number; the three sizes; the usage bar.
    void showVolume(const DriveInfo& d);
    void showSizes(qint64 used, qint64 freeSpace, qint64 totalSize);
    void showUsageBar(qint64 used, qint64 totalSize);
    void okClicked();

    QString m_pathName;
    bool m_allowChange = false;
    QString m_volumeLabel;
    bool m_changeVolumeLabel = true;
    std::optional<DriveFacts> m_facts;
    QString m_helpText;
    bool m_loaded = false;

    QLabel* picIcon;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label9;
    QLabel* Label8;
    QLabel* lblDrvDescription;
    QLabel* lblFileSystem;
    QLabel* lblUsedSize;
    QLabel* lblUsedSize2;
    QLabel* lblFreeSpace;
    QLabel* lblFreeSpace2;
    QLabel* lblTotalSize;
    QLabel* lblTotalSize2;
    QLabel* Label4[3];
    QFrame* Shape1[2];
    QLabel* lblDrvName;
    QLabel* Label5;
    QPushButton* Command1[3];
};

} // namespace zv
