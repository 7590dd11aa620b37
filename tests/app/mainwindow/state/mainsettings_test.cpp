/*
 * Checks MainSettingsIo, which loads a MainSettings from a SettingsStore by a table of keys and
 * writes it back in the same order. load() takes machine-dependent defaults from
 * MainSettingsDefaults and a flag that decides whether the shelf keys are read. Stored values of
 * the wrong type, out of range or not finite end up clamped or at their default. save() takes a
 * flag that decides whether the window place is written, plus an optional hook called partway
 * through the write.
 */
#include "app/mainwindow/state/mainsettings.h"

#include "app/foundation/settingsstore.h"
#include "control/base/olevariant.h"

#include <gtest/gtest.h>

#include <QSet>

#include <limits>

using namespace zv;

namespace {

// Fixed machine-dependent defaults, so each test can tell when load() fell back to one of them.
MainSettingsDefaults machine()
{
    MainSettingsDefaults d;
    d.MainLeft = 3675;
    d.MainTop = 1991;
    d.MainWidth = 23550;
    d.MainHeight = 12756;
    d.StockSizeDefault = 2800000000.0;
    d.PrinterDevice = QStringLiteral("PDF");
    d.PaperSizecx = 210;
    d.PaperSizecy = 297;
    d.Now = 46000.5;
    return d;
}

} // namespace

TEST(MainSettings, TheTableHoldsThe119KeysOnce)
{
    const auto keys = MainSettingsIo::keys();
    QSet<QString> seen;
    // Keys are lower-cased before counting, so two table keys differing only in case would count
    // once and the second check would fail.
    for (const auto& k : keys)
        seen.insert(k.first.toLower());
    EXPECT_EQ(keys.size(), 119);
    EXPECT_EQ(seen.size(), 119);
}

TEST(MainSettings, AnEmptyStoreGivesEveryDefaultAndTheShutdownWritesThemInOrder)
{
    SettingsStore store;
    MainSettings s;
    // A non-default value proves that load() overwrites fields even when the store has no entry.
    s.DisplayType = 5; // overwritten by the default
    MainSettingsIo::load(s, store, machine(), true);
    EXPECT_EQ(s.DisplayType, 0);
    EXPECT_EQ(s.StockNMax, 5000);
    EXPECT_EQ(s.StockSize, 2800000000.0);
    EXPECT_EQ(s.StockCheckDate, 46000.5);
    EXPECT_EQ(s.MainWidth, 23550.0f);
    EXPECT_EQ(s.BookShelfNo, -1);
    EXPECT_EQ(s.PrinterDevice, QStringLiteral("PDF"));
    EXPECT_EQ(s.DispBackColor, 0xDDDDDD);
    EXPECT_FLOAT_EQ(s.OverScan, 1.2f);
    EXPECT_EQ(s.A4W, 204.0f);
    EXPECT_TRUE(s.m_ListOverlay);

    bool hookRan = false;
    // The hook runs during the write, right after the fifth entry.
    MainSettingsIo::save(s, store, true, [&] {
        hookRan = true;
        EXPECT_EQ(store.SettingN(), 5); // right after "ReproduceTreeView"
    });
    EXPECT_TRUE(hookRan);
    // One entry fewer than the table's 119, so the loop compares the first 118 keys in order.
    ASSERT_EQ(store.SettingN(), 118); // StockCheckDate is written only by the stock clean-up
    const auto keys = MainSettingsIo::keys();
    for (int i = 0; i < 118; ++i) {
        QString expected = keys[i].first;
        // These two keys are written with a capital S, unlike their spelling in the table.
        if (expected == QLatin1String("Wspace"))
            expected = QStringLiteral("WSpace");
        if (expected == QLatin1String("Hspace"))
            expected = QStringLiteral("HSpace");
        EXPECT_EQ(store.entries()[i].Key, expected) << i;
    }
    // The stored types of the shutdown's list.
    auto type = [&](const char* key) { return store.GetSettingValue(QString::fromLatin1(key)).metaType(); };
    EXPECT_EQ(type("LastOpenAlbum"), QMetaType::fromType<QString>());
    EXPECT_EQ(type("ExpertMode"), QMetaType::fromType<short>());
    EXPECT_EQ(type("DispBackColor"), QMetaType::fromType<int>());
    EXPECT_EQ(type("OverScan"), QMetaType::fromType<float>());
    EXPECT_EQ(type("LISTDISPLAY"), QMetaType::fromType<bool>());
    EXPECT_EQ(type("StockSize"), QMetaType::fromType<double>());
}

TEST(MainSettings, WindowPlaceIsWrittenOnlyForANormalWindow)
{
    SettingsStore store;
    // A window place saved earlier must survive a save made for a window that is not normal.
    store.SetSettingValue(QStringLiteral("MainLeft"), 111.0f);
    MainSettings s;
    s.MainLeft = 999;
    s.MeWindowState = 2;
    // false means the window is not normal: the place is skipped but the window state is still
    // written.
    MainSettingsIo::save(s, store, false);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("MainLeft")).toFloat(), 111.0f);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("MeWindowState")).toInt(), 2);
}

TEST(MainSettings, StoredValuesAreLimitedOrFallBackToTheirDefault)
{
    const struct
    {
        const char* key;
        QVariant stored;
        // A pointer to member lets one loop check several int fields.
        int MainSettings::*field;
        int expected;
    } ints[] = {
        {"MultiTakeTimeDisplay", QVariant::fromValue<short>(3), &MainSettings::MultiTakeTimeDisplay, 0},
        {"MultiTitleDisplay", QVariant::fromValue<short>(-1), &MainSettings::MultiTitleDisplay, 1},
        {"MultiTitleDisplay", QVariant::fromValue<short>(2), &MainSettings::MultiTitleDisplay, 1},
        {"MultiTakeTimeDisplay", QVariant::fromValue<short>(1), &MainSettings::MultiTakeTimeDisplay, 1},
        {"Wspace", QVariant::fromValue<short>(6), &MainSettings::WSpace, 6},
        {"WSPACE", QVariant::fromValue<short>(7), &MainSettings::WSpace, 7},
        {"ExpertMode", QStringLiteral("not a number"), &MainSettings::ExpertMode, 0},
        {"TitleFontPoint", QStringLiteral(" 24 "), &MainSettings::TitleFontPoint, 24},
        {"LargeThumbMax", 70000, &MainSettings::LargeThumbMax, 300},
        {"DisplayType", true, &MainSettings::DisplayType, -1},
        {"TitleFontColor", 2.5, &MainSettings::TitleFontColor, 2},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        SettingsStore store;
        store.SetSettingValue(QString::fromLatin1(c.key), c.stored);
        MainSettings s;
        MainSettingsIo::load(s, store, machine(), true);
        EXPECT_EQ(s.*c.field, c.expected);
    }

    const struct
    {
        QVariant stored;
        double expected;
    } stock[] = {
        {200000000.0, 300000000.0}, {QStringLiteral(""), 300000000.0},      {50000000000.0, 28000000000.0},
        {1000000000, 1000000000.0}, {QStringLiteral("junk"), 2800000000.0},
    };
    for (const auto& c : stock) {
        SettingsStore store;
        store.SetSettingValue(QStringLiteral("StockSize"), c.stored);
        MainSettings s;
        MainSettingsIo::load(s, store, machine(), true);
        EXPECT_EQ(s.StockSize, c.expected) << c.stored.toString().toStdString();
    }

    SettingsStore store;
    // Text "False" and a short 0 both read as false for the bool fields.
    store.SetSettingValue(QStringLiteral("mnuBigThumbChecked"), QStringLiteral("False"));
    store.SetSettingValue(QStringLiteral("LISTOVERLAY"), QVariant::fromValue<short>(0));
    // A stored date reads back as its day number, here 40000.25.
    store.SetSettingValue(QStringLiteral("StockCheckDate"), QVariant::fromValue(orvi::OleDate{40000.25}));
    // A short is widened for a float field: 2 reads as 2.0.
    store.SetSettingValue(QStringLiteral("SlideDurationTime"), QVariant::fromValue<short>(2));
    MainSettings s;
    MainSettingsIo::load(s, store, machine(), true);
    EXPECT_FALSE(s.mnuBigThumbChecked);
    EXPECT_FALSE(s.m_ListOverlay);
    EXPECT_EQ(s.StockCheckDate, 40000.25);
    EXPECT_EQ(s.SlideDurationTime, 2.0f);
}

TEST(MainSettings, ShelfKeysAreReadOnlyWhenTheShelvesAreKept)
{
    SettingsStore store;
    // Shelf 2's folder and number, a list size and a menu flag, all to be read only when shelves
    // are kept.
    store.SetSettingValue(QStringLiteral("BookShelfRootFolder2"), QStringLiteral("/photos"));
    store.SetSettingValue(QStringLiteral("BookShelfInstanceNo2"), QVariant::fromValue<short>(4));
    store.SetSettingValue(QStringLiteral("ListViewHN"), QVariant::fromValue<short>(2));
    store.SetSettingValue(QStringLiteral("mnuFileListTitleDispChecked"), false);
    MainSettings kept;
    MainSettingsIo::load(kept, store, machine(), true);
    EXPECT_EQ(kept.ShelfRootFolders[2], QStringLiteral("/photos"));
    EXPECT_EQ(kept.ShelfInstanceNos[2], 4);
    EXPECT_EQ(kept.m_ListViewHN, 2);
    EXPECT_FALSE(kept.mnuFileListTitleDispChecked);
    MainSettings reset;
    // With false the stored shelf values are ignored and the defaults come back: an empty folder,
    // 0, 3 and true.
    MainSettingsIo::load(reset, store, machine(), false);
    EXPECT_EQ(reset.ShelfRootFolders[2], QString());
    EXPECT_EQ(reset.ShelfInstanceNos[2], 0);
    EXPECT_EQ(reset.m_ListViewHN, 3);
    EXPECT_TRUE(reset.mnuFileListTitleDispChecked);
}

// A number that is not finite passes every clamp (NaN compares false with each bound):
// whatever type it was stored as, it reads as the key's default.
TEST(MainSettings, NonFiniteStoredNumbersTakeTheirDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        QVariant stored;
    } cases[] = {
        {"date NaN", QVariant::fromValue(orvi::OleDate{nan})},
        {"double NaN", QVariant(nan)},
        {"double -infinity", QVariant(-inf)},
        {"single infinity", QVariant(float(inf))},
        {"text nan", QVariant(QStringLiteral("nan"))},
        {"text inf", QVariant(QStringLiteral("inf"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        // The same bad value goes into a double, a date and a float field, and each must read as
        // its machine default.
        store.SetSettingValue(QStringLiteral("StockSize"), c.stored);
        store.SetSettingValue(QStringLiteral("StockCheckDate"), c.stored);
        store.SetSettingValue(QStringLiteral("MainWidth"), c.stored);
        MainSettings s;
        MainSettingsIo::load(s, store, machine(), true);
        EXPECT_EQ(s.StockSize, 2800000000.0);
        EXPECT_EQ(s.StockCheckDate, 46000.5);
        EXPECT_EQ(s.MainWidth, 23550.0f);
    }
}
