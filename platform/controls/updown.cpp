/*
 * Steps a clamped whole-number value with two auto-repeating arrow buttons, both routed through
 * step(). step() first takes a valid number typed in the buddy box, then moves by the increment,
 * stopping at or wrapping past the ends, writes the result back and sends the signals.
 */
#include "platform/controls/updown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setRange(int min, int max)
{
    // Swapped ends are put in order; setValue then pulls the current value into the new range.
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    setValue(m_value);
}

void UpDown::setValue(int value)
{
    const int next = std::clamp(value, m_min, m_max);
    if (next == m_value)
        return;
    m_value = next;
    emit change();
}

void UpDown::readBuddy()
{
    if (!m_buddy)
        return;
    bool ok = false;
    const int typed = m_buddy->text().trimmed().toInt(&ok);
    // Taken without a change signal, so the change check in step compares against the typed value.
    if (ok && typed >= m_min && typed <= m_max)
        m_value = typed;
}

void UpDown::step(int direction)
{
    readBuddy();
    // Worked in long long so a large increment cannot overflow int. With 0..10, increment 3 and
    // value 9, up gives 12: 10 without wrap, 0 with it.
    const long long wanted = (long long)m_value + (long long)direction * m_increment;
    int next;
    if (wanted > m_max)
        next = m_wrap ? m_min : m_max;
    else if (wanted < m_min)
        next = m_wrap ? m_max : m_min;
    else
        next = int(wanted);
    const bool changed = next != m_value;
    m_value = next;
    if (m_buddy)
        m_buddy->setText(QString::number(m_value));
    if (direction > 0)
        emit upClick();
    else
        emit downClick();
    if (changed)
        emit change();
}

void UpDown::stepUp()
{
    step(1);
}

void UpDown::stepDown()
{
    step(-1);
}

} // namespace zv
