#pragma once
// ScannerService: the scanners of the machine. A command asks for the device list, lets
// the user choose one (the choice is the service's current source), and acquires one
// image from the current source. One service is installed for the process: the SANE one
// when the program was built with SANE, else one that knows no scanner; tests install a
// fake. UI thread.

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace zv {

enum class ScanResult {
    Done,
    NotReady,  // the chosen device is missing or busy: choosing another may help
    Cancelled, // the user or the device stopped the scan
    Failed,
};

class ScannerService
{
public:
    virtual ~ScannerService() = default;
    // The names of the scanners found now (SANE device names).
    virtual QStringList devices() = 0;
    // The source that acquire() uses; empty when none is chosen.
    virtual QString currentSource() const = 0;
    virtual void setCurrentSource(const QString& name) = 0;
    // Lets the user choose among devices() (owner is the dialog's parent); the choice, if
    // any, becomes the current source. An empty list gives the "no scanner" message.
    virtual void selectSource(QWidget* owner) = 0;
    // One image from the current source into *image.
    virtual ScanResult acquire(QWidget* owner, QImage* image) = 0;
};

// The installed service; until one is installed, the one the program was built with.
ScannerService& scanners();
// Installs a service (not owned); nullptr restores the default.
void setScannerService(ScannerService* service);

// The box that says no scanner was found.
void showNoScanner();
// The chooser the services show: a list of devices with current preselected; the chosen
// name, or current when the user cancels (or the list is empty, after showNoScanner()).
QString chooseScannerFrom(QWidget* owner, const QStringList& devices, const QString& current);

} // namespace zv
