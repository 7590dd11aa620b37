#pragma once
// The tab strip: a row of tabs counted from 1, as the windows number them. Removing and
// adding tabs never sends click; afterwards the first tab is the selected one. Selecting a
// tab, by the user or through setSelectedIndex (also when it is selected already), sends
// click. A tab can be shown highlighted besides the selected one. UI thread.

#include <QTabBar>

namespace zv {

class TabStrip : public QTabBar
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int tabCount() const { return count(); }
    // Adds a tab at the end; returns its index from 1.
    int addTabText(const QString& caption);
    void clearTabs();
    QString tabCaption(int index) const { return tabText(index - 1); }

    // 0 when there are no tabs.
    int selectedIndex() const { return count() == 0 ? 0 : currentIndex() + 1; }
    void setSelectedIndex(int index);

    void setTabHighlighted(int index, bool on);
    bool isTabHighlighted(int index) const;

signals:
    void click();

private:
    bool m_rebuilding = false;
};

} // namespace zv
