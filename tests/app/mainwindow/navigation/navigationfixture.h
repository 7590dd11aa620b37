/*
 * Builds a real ORVI control in a fresh temporary data folder, prepared as the main window
 * prepares it, and wires the album navigation objects (records, opening, commands, startup) to it
 * together with a RecordingHost that keeps each host request in public fields for the tests to
 * inspect. Members are constructed in declaration order, so the control, settings, album state,
 * lists and host already exist when the later navigation objects are handed them. SetUp then makes
 * the list thumbnail folders, prepares the control, routes its error signal into controlErrors and
 * opens the lists, in that order.
 */
#pragma once
// The fixture of the album navigation tests: the real control used through IORVI, set
// up as the main window sets it up, the album lists in a fresh data folder, fake drives,
// scripted prompts, and a main window that records what it was asked to do.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/AlbumCommands.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/AlbumRecords.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/app/testcontrol.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <memory>

namespace zv::test {

// Nothing is shown on screen: state-setting calls land in fields, and many named calls are
// appended to `calls` in the order they arrive, so a test can compare the whole sequence.
// Overrides with empty bodies record nothing.
class RecordingHost : public NavigationHost
{
public:
    void setBusy(bool busy) override { busyNow = busy; }
    bool statusBarVisible() const override { return statusBar; }
    // Always five panels, whatever `statusBar` says.
    int statusPanelCount() const override { return 5; }
    // `panels` keeps only the latest text of each panel, while `panelLog` keeps every write in
    // order as "panel:text", for example "2:Trip".
    void setStatusPanelText(int panel, const QString& text) override
    {
        panels[panel] = text;
        panelLog.append(QStringLiteral("%1:%2").arg(panel).arg(text));
    }
    // `progressShows` counts only the calls that show the progress, never the ones that hide it.
    void showControlProgress(bool shown) override
    {
        progressShown = shown;
        if (shown)
            ++progressShows;
    }
    QString captionBase() const override { return QStringLiteral("Zendravolist "); }
    void setCaption(const QString& c) override { caption = c; }
    void resetViewsBeforeOpen() override { calls.append(QStringLiteral("resetViewsBeforeOpen")); }
    void resetEditAfterOpen() override {}
    void useSmallThumbnails() override { calls.append(QStringLiteral("useSmallThumbnails")); }
    void clearPendingOperations() override {}
    void clearThumbCanvas() override { calls.append(QStringLiteral("clearThumbCanvas")); }
    void resetThumbScroll() override {}
    void showThumbnailView() override {}
    void centreFullFrameScroll() override {}
    void scrollToSelection() override {}
    void stopSlideShow() override {}
    void ArrangeWindowLayout(bool redraw) override
    {
        calls.append(QStringLiteral("ArrangeWindowLayout(%1)").arg(redraw));
    }
    void RefreshViews(bool) override {}
    bool leaveFullFrameView() override { return false; }
    void setRecentAlbums(const QStringList& folders) override { recent = folders; }
    // Each explanation is logged as "caption|text". With `explainTicks` set the caller's flag is
    // cleared to 0, otherwise it is left untouched; the return value is `explainProceeds`.
    bool explain(const QString& caption, const QString& text, int& flag) override
    {
        explained.append(caption + QLatin1Char('|') + text);
        if (explainTicks)
            flag = 0;
        return explainProceeds;
    }
    // Logged as "initDir|makeFolder|caption", the bool written as 1 or 0; the answer is whatever
    // the test put in `chosenFolder`.
    QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) override
    {
        chooserCalls.append(QStringLiteral("%1|%2|%3").arg(initDir).arg(makeFolder).arg(caption));
        return chosenFolder;
    }
    // Does nothing unless a test installed a callback.
    void showBookShelf() override
    {
        if (bookShelf)
            bookShelf();
    }
    void RevealFolderInTree(const QString& f) override { calls.append(QStringLiteral("Reveal ") + f); }
    void UpdateFolderNodeImage(const QString& f, int select, int kind) override
    {
        calls.append(QStringLiteral("NodeImage %1 %2 %3").arg(f).arg(select).arg(kind));
    }
    void buildFolderTree(bool restore) override { calls.append(QStringLiteral("buildFolderTree(%1)").arg(restore)); }
    void hideListPaneFrame() override { calls.append(QStringLiteral("hideListPaneFrame")); }
    void showSearchingText(bool shown) override { calls.append(QStringLiteral("searching(%1)").arg(shown)); }
    // List indexes are collected in call order, repeats kept.
    void markListStale(int list) override { stale.append(list); }
    void redrawAllListCards() override { calls.append(QStringLiteral("redrawAllListCards")); }
    void UpdateAlbumMenuState() override {}
    void setListTitleDisplay(bool) override {}
    void RefreshTreeAtPath(const QString& f) override { calls.append(QStringLiteral("RefreshTreeAtPath ") + f); }
    void refreshTreeParentOf(const QString& f) override { calls.append(QStringLiteral("refreshTreeParentOf ") + f); }
    void reloadTreeNode(const QString& key) override { calls.append(QStringLiteral("reloadTreeNode ") + key); }
    void showListPaneFrame(bool shown) override { calls.append(QStringLiteral("showListPaneFrame(%1)").arg(shown)); }
    void SwitchWheelTarget(int target) override { calls.append(QStringLiteral("SwitchWheelTarget(%1)").arg(target)); }
    void ProgressDisp(const QString&, int, int, int) override {}

    bool statusBar = true;
    bool busyNow = false;
    bool progressShown = false;
    int progressShows = 0;
    QMap<int, QString> panels;
    QStringList panelLog;
    QString caption;
    QStringList calls;
    QStringList recent;
    QStringList explained;
    // By default explanations let the operation go on and leave the flag alone.
    bool explainProceeds = true;
    bool explainTicks = false;
    QString chosenFolder;
    QStringList chooserCalls;
    std::function<void()> bookShelf;
    QList<int> stale;
};

class NavigationTest : public ::testing::Test
{
protected:
    // The three list thumbnail folders 0 to 2 and the docs folder exist before prepareControl
    // runs, and ListOpen comes last, after the control is set up.
    void SetUp() override
    {
        base = tempDir();
        dataFolder = base + QStringLiteral("/data");
        for (int i = 0; i < 3; ++i)
            QDir().mkpath(dataFolder + QStringLiteral("/ListFolder3/ListThumbFolder-%1").arg(i));
        QDir().mkpath(base + QStringLiteral("/docs"));
        orvi::IORVI& c = control;
        test::prepareControl(c, dataFolder, base + QStringLiteral("/docs"));
        c.setB_AviExcuteEnable(0);
        c.SetLeedSavePicType(ImagingComponent::kSaveCodeJpeg);
        // Every error message the control emits is kept, so a test can check that none arose.
        QObject::connect(&control, &orvi::ORVI::ErrOccur, [this](const QString& m) { controlErrors.append(m); });
        lists.ListOpen();
    }

    // The navigation code sees the control only through IORVI; this hands tests the same view.
    orvi::IORVI& orvi() { return control; }

    // A folder of tiny JPEGs IMG_0001.jpg ..., without album information.
    QString makePictures(const QString& name, int count)
    {
        const QString folder = base + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        for (int i = 1; i <= count; ++i)
            writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                      tinyJpeg(16, 12, 0x203040u * unsigned(i)));
        return folder;
    }

    bool exists(const QString& path) const { return QFileInfo::exists(path); }

    // Declared first, so it is constructed before and destroyed after every other member.
    ScopedFakeDrives drives;
    // Set here already: members of a derived fixture made before SetUp use them.
    QString base = tempDir();
    QString dataFolder = base + QStringLiteral("/data");
    QStringList controlErrors;
    orvi::ORVI control;
    MainSettings settings;
    PictureTypes types{{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"}, 0};
    OpenAlbumState album;
    clsListView lists{tempDir() + QStringLiteral("/data")};
    NoBookShelves shelves;
    RecordingHost host;
    ProtectedFolders protectedFolders{tempDir() + QStringLiteral("/Trash")};
    // Each of these constructors is given members declared above it; moving one of them higher
    // would hand it members not yet constructed.
    FolderFacts facts{control, types};
    AlbumRecords records{control, album, lists, shelves, host};
    AlbumOpening opening{control, album,   settings,         types, tempDir() + QStringLiteral("/data"),
                         lists,   records, protectedFolders, host};
    AlbumCommands commands{control, album, settings, types, lists, opening, host};
    StartupOpen startup{album, settings, types, lists, facts, opening, host};
};

} // namespace zv::test
