/*
 * Tests that the slider sends scroll for each position while it is dragged, and change only when
 * its value itself changes.
 */
#include "platform/controls/slider.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Slider, ScrollWhileDraggingChangeWhenTheValueChanged)
{
    Slider slider;
    slider.setRange(-100, 100);
    slider.setSmallChange(1);
    slider.setLargeChange(10);
    QStringList events;
    QObject::connect(&slider, &Slider::scroll, [&](int p) { events << "scroll " + QString::number(p); });
    QObject::connect(&slider, &Slider::change, [&] { events << "change " + QString::number(slider.value()); });

    // While the slider is down, positions 20 and 30 send scroll but the value stays 0.
    slider.setSliderDown(true);
    slider.setSliderPosition(20);
    slider.setSliderPosition(30);
    EXPECT_EQ(slider.value(), 0) << "the value follows when the drag ends";
    slider.setSliderDown(false);
    EXPECT_EQ(slider.value(), 30);
    // The page step from 30 and setValue(40) both end at 40, and the list holds just one "change
    // 40".
    slider.triggerAction(QAbstractSlider::SliderPageStepAdd);
    slider.setValue(40);
    EXPECT_EQ(events, (QStringList{"scroll 20", "scroll 30", "change 30", "change 40"}));
}

} // namespace
} // namespace zv
