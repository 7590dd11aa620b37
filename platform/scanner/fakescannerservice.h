#pragma once
// FakeScannerService: a scanner for tests. It hands out the queued results and images in
// turn (Done with a grey image of the queued size), counts the choices, and lets a test
// say which source the chooser picks.

#include "platform/scanner/scannerservice.h"

#include <QList>
#include <QSize>

namespace zv {

class FakeScannerService final : public ScannerService
{
public:
    QStringList devices() override { return m_devices; }
    QString currentSource() const override { return m_source; }
    void setCurrentSource(const QString& name) override { m_source = name; }
    void selectSource(QWidget*) override
    {
        ++m_selections;
        if (!m_chooses.isEmpty())
            m_source = m_chooses;
    }
    ScanResult acquire(QWidget*, QImage* image) override;

    QStringList m_devices{QStringLiteral("fake:scanner")};
    QString m_source;
    QString m_chooses = QStringLiteral("fake:scanner"); // what the chooser picks
    int m_selections = 0;
    int m_scans = 0;
    QList<ScanResult> m_results; // Done once the queue is empty
    QSize m_size{640, 480};
};

} // namespace zv
