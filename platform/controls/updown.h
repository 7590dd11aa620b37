#pragma once
// The up-down buttons: two arrow buttons that step a whole-number value between Min and
// Max by Increment (at an end the value stays, or with Wrap jumps to the other end).
// With a buddy text box, a click first takes the box's text when it is a whole number in
// range, and afterwards writes the new value into the box. Each click sends upClick or
// downClick, then change when the value changed. Holding a button repeats. UI thread.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zv {

class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int min() const { return m_min; }
    int max() const { return m_max; }
    void setRange(int min, int max);
    int value() const { return m_value; }
    void setValue(int value); // kept in range; sends change when it changes
    int increment() const { return m_increment; }
    void setIncrement(int step) { m_increment = std::max(1, step); }
    bool wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    void setBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    QLineEdit* buddy() const { return m_buddy; }

    // What a click on the buttons does (also for keyboard and tests).
    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClick();
    void downClick();
    void change();

private:
    void step(int direction);
    void readBuddy();

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    int m_increment = 1;
    bool m_wrap = false;
};

} // namespace zv
