/*
 * Numbers tabs from 1 over QTabBar's 0-based ones and turns each current-tab change into click,
 * except while tabs are added or removed, when m_rebuilding holds click back.
 */
#include "platform/controls/tabstrip.h"

#include <QApplication>
#include <QPalette>

namespace zv {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        if (!m_rebuilding)
            emit click();
    });
}

int TabStrip::addTabText(const QString& caption)
{
    m_rebuilding = true;
    const int i = addTab(caption);
    // The first tab added becomes the selected one, without a click.
    if (count() == 1)
        setCurrentIndex(0);
    m_rebuilding = false;
    return i + 1;
}

void TabStrip::clearTabs()
{
    m_rebuilding = true;
    while (count() > 0)
        removeTab(count() - 1);
    m_rebuilding = false;
}

void TabStrip::setSelectedIndex(int index)
{
    if (index < 1 || index > count())
        return;
    // Reselecting the current tab changes nothing in QTabBar, so click is sent here.
    if (currentIndex() == index - 1)
        emit click();
    else
        setCurrentIndex(index - 1); // currentChanged sends click
}

void TabStrip::setTabHighlighted(int index, bool on)
{
    if (index < 1 || index > count())
        return;
    // The flag is kept in the tab's data, which isTabHighlighted reads back.
    setTabData(index - 1, on);
    setTabTextColor(index - 1, on ? palette().color(QPalette::Highlight) : QColor());
}

bool TabStrip::isTabHighlighted(int index) const
{
    return index >= 1 && index <= count() && tabData(index - 1).toBool();
}

} // namespace zv
