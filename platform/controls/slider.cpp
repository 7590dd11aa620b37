#include "platform/controls/slider.h"

namespace zv {

Slider::Slider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    // Without tracking the value follows a drag only when it ends: scroll during, change after.
    setTracking(false);
    connect(this, &QSlider::sliderMoved, this, &Slider::scroll);
    connect(this, &QSlider::valueChanged, this, [this](int) { emit change(); });
}

} // namespace zv
