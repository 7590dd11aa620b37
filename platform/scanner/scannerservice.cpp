/*
 * Picks the scanner service for the process and holds the chooser dialog that the services share.
 * scanners() returns the service installed through setScannerService, or else a function-local
 * static built on first use. That default is the SANE service when ZV_HAVE_SANE is defined, and
 * otherwise one that finds no device.
 */
#include "platform/scanner/scannerservice.h"

#include "platform/prompt/prompt.h"

#include <QInputDialog>

#include <algorithm>

#ifdef ZV_HAVE_SANE
#include "platform/scanner/sanescannerservice.h"
#endif

namespace zv {

namespace {

// Not owned; nullptr means the built-in default from fallback().
ScannerService* g_service = nullptr;

// Built without SANE: no scanner is ever found.
class NoScannerService final : public ScannerService
{
public:
    QStringList devices() override { return {}; }
    QString currentSource() const override { return {}; }
    void setCurrentSource(const QString&) override {}
    void selectSource(QWidget*) override { showNoScanner(); }
    // Without SANE no image can be acquired, so the result says choosing another device may help.
    ScanResult acquire(QWidget*, QImage*) override { return ScanResult::NotReady; }
};

ScannerService& fallback()
{
#ifdef ZV_HAVE_SANE
    static SaneScannerService service;
#else
    static NoScannerService service;
#endif
    return service;
}

} // namespace

void showNoScanner()
{
    msgBox(QStringLiteral("使用できるスキャナーが見つかりません。"), MsgButtons::OK,
           QStringLiteral("使用するスキャナー選定"), MsgIcon::Exclamation);
}

QString chooseScannerFrom(QWidget* owner, const QStringList& devices, const QString& current)
{
    if (devices.isEmpty()) {
        showNoScanner();
        return current;
    }
    bool ok = false;
    // indexOf gives -1 when current is not listed; the max turns that into the first row.
    const int at = std::max<qsizetype>(0, devices.indexOf(current));
    const QString chosen =
        QInputDialog::getItem(owner, QStringLiteral("使用するスキャナー選定"),
                              QStringLiteral("使用するスキャナーを選んでください。"), devices, int(at), false, &ok);
    // Cancelling keeps the previous source, even an empty one.
    return ok ? chosen : current;
}

ScannerService& scanners()
{
    return g_service ? *g_service : fallback();
}

void setScannerService(ScannerService* service)
{
    g_service = service;
}

} // namespace zv
