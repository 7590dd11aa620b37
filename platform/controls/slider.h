#pragma once
// The slider: a whole-number value between Min and Max. While the user drags, scroll is
// sent for every position; change is sent when the value has changed, after a drag ends,
// after a click or key step (SmallChange, LargeChange), or when set through setValue.
// UI thread.

#include <QSlider>

namespace zv {

class Slider : public QSlider
{
    Q_OBJECT
public:
    explicit Slider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    void setSmallChange(int step) { setSingleStep(step); }
    void setLargeChange(int step) { setPageStep(step); }
    void setTickFrequency(int every)
    {
        setTickInterval(every);
        setTickPosition(QSlider::TicksBelow);
    }

signals:
    void scroll(int position);
    void change();
};

} // namespace zv
