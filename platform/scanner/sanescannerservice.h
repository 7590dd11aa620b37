#pragma once
// SaneScannerService: scanners through SANE. The library is opened for each call and
// closed after it, so a device plugged in later is found by the next search. UI thread.

#include "platform/scanner/scannerservice.h"

namespace zv {

class SaneScannerService final : public ScannerService
{
public:
    QStringList devices() override;
    QString currentSource() const override { return m_source; }
    void setCurrentSource(const QString& name) override { m_source = name; }
    void selectSource(QWidget* owner) override;
    ScanResult acquire(QWidget* owner, QImage* image) override;

private:
    QString m_source;
};

} // namespace zv
