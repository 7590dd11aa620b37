#pragma once
// A paint device for tests that record what is painted: the metrics of a screen of the given
// size at 96 DPI; the test's own class gives the engine that records.

#include <QPaintDevice>
#include <QSize>

namespace zv::test {

class ScreenMetricsDevice : public QPaintDevice
{
public:
    explicit ScreenMetricsDevice(QSize size) : m_size(size) {}

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
};

} // namespace zv::test
