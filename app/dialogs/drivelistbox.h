#pragma once
// The drive list of the folder and file dialogs: the mounted file systems (their
// mount points) with their labels and kinds, as the drive service sees them.

#include <QComboBox>

namespace zv {

class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Fills the list again from the mounted file systems.
    void refresh();
    // The drive (mount point) shown.
    QString drive() const;
    // Shows the drive that holds the path (added to the list when it was missing).
    void setDriveOf(const QString& path);

signals:
    // The user picked a drive.
    void drivePicked(const QString& root);
};

} // namespace zv
