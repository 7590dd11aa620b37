/*
 * Tests the tab strip's numbering from 1, that building or rebuilding it selects the first tab
 * without a click, and that highlighting is kept tab by tab.
 */
#include "platform/controls/tabstrip.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(TabStrip, RebuildingSendsNoClickAndSelectsTheFirstTab)
{
    TabStrip tabs;
    int clicks = 0;
    QObject::connect(&tabs, &TabStrip::click, [&] { ++clicks; });
    // An empty strip reports 0 as its selection.
    EXPECT_EQ(tabs.selectedIndex(), 0);
    for (const char* name : {"1-50", "51-100", "101-150"})
        tabs.addTabText(QString::fromLatin1(name));
    EXPECT_EQ(tabs.tabCount(), 3);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    // Tabs are numbered from 1, so caption 2 is the second text added.
    EXPECT_EQ(tabs.tabCaption(2), "51-100");
    EXPECT_EQ(clicks, 0);

    tabs.setSelectedIndex(3);
    EXPECT_EQ(tabs.selectedIndex(), 3);
    EXPECT_EQ(clicks, 1);
    tabs.setSelectedIndex(3);
    EXPECT_EQ(clicks, 2) << "selecting the selected tab still sends click";
    // 9 is past the three tabs, so no click is sent.
    tabs.setSelectedIndex(9);
    EXPECT_EQ(clicks, 2);

    // Clearing and adding again selects the new first tab, still without a click.
    tabs.clearTabs();
    tabs.addTabText("A");
    tabs.addTabText("B");
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(clicks, 2);
}

TEST(TabStrip, HighlightIsKeptPerTab)
{
    TabStrip tabs;
    tabs.addTabText("A");
    tabs.addTabText("B");
    tabs.setTabHighlighted(2, true);
    EXPECT_TRUE(tabs.isTabHighlighted(2));
    EXPECT_FALSE(tabs.isTabHighlighted(1));
    tabs.setTabHighlighted(2, false);
    EXPECT_FALSE(tabs.isTabHighlighted(2));
    // A tab that does not exist reads as not highlighted.
    EXPECT_FALSE(tabs.isTabHighlighted(7));
}

} // namespace
} // namespace zv
