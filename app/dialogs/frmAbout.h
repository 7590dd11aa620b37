#pragma once
// frmAbout: the about box: product name, version and build date, what the program is
// for, and a notice when the daily version check announced a newer version. Modal
// (exec()), owned by the main window; OK, Enter and Escape close it.
//
// The system information button finds no system information tool on this platform
// and says so.

#include <QDialog>

class QLabel;
class QPushButton;

namespace zv {

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // nowVersion: the newest version the version check announced (empty: none).
    explicit frmAbout(QWidget* parent = nullptr, const QString& nowVersion = QString());

    // Starts the system information tool; here it always reports that none is available.
    void StartSysInfo();

private:
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};

} // namespace zv
