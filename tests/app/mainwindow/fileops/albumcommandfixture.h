/*
 * Extends the navigation fixture with a host that turns each callback an album command makes into
 * a text entry in one of four lists: calls, progress, explanations and chooser calls. Opening an
 * album and updating records are also passed on to the fixture's real opening and records objects.
 * Before running a command, a test sets the host's public fields: full-frame flag, slide state,
 * list index, chosen folder and explanation ticking. It then compares the recorded strings. SetUp
 * must wire the host to the opening and records, and openPictures then gives each test an opened
 * album with an empty log and prompt.
 */
#pragma once
// The fixture of the album-level command tests: the navigation fixture (the real control,
// opening and records, fake drives, scripted prompts) plus a main window that records
// what the album commands ask of it and opens albums through the real opening.

#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "tests/app/mainwindow/navigation/navigationfixture.h"

namespace zv::test {

class RecordingAlbumHost : public AlbumCommandHost
{
public:
    bool fullFrameShown() const override { return fullFrame; }
    int slideState() const override { return slide; }
    // The flag is written as 1 or 0, which is the exact form the tests compare against, for
    // example "RefreshViews(1)".
    void RefreshViews(bool keep) override { calls.append(QStringLiteral("RefreshViews(%1)").arg(keep)); }
    void ArrangeWindowLayout(bool force) override
    {
        calls.append(QStringLiteral("ArrangeWindowLayout(%1)").arg(force));
    }
    void setBusy(bool busy) override { busyNow = busy; }
    void ProgressDisp(const QString& msg, int value, int max, int mode) override
    {
        progress.append(QStringLiteral("%1 %2/%3 %4").arg(msg).arg(value).arg(max).arg(mode));
    }
    void explain(const QString& caption, const QString& text, int& flag) override
    {
        // This acts as an explanation box that shows only while its flag is 1. With explainTicks
        // set, the box writes 0 back, so a later call passing the same flag records nothing.
        if (flag != 1)
            return;
        explained.append(caption + QLatin1Char('|') + text);
        if (explainTicks)
            flag = 0;
    }
    QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) override
    {
        chooserCalls.append(QStringLiteral("%1|%2|%3").arg(initDir).arg(makeFolder).arg(caption));
        return chosenFolder;
    }
    int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) override
    {
        calls.append(QStringLiteral("OpenAlbum ") + folder);
        // With no opening wired in, the call reports 1 and nothing is opened.
        return opening ? opening->OpenAlbum(folder, newMake, tempMode, readOnlyMode) : 1;
    }
    void UpdateAlbumRecords(bool thumbChange, bool skipTree) override
    {
        calls.append(QStringLiteral("UpdateAlbumRecords(%1,%2)").arg(thumbChange).arg(skipTree));
        if (records)
            records->UpdateAlbumRecords(thumbChange, skipTree);
    }
    void RemoveAlbumFromRecords(const QString& folder) override
    {
        calls.append(QStringLiteral("RemoveAlbumFromRecords ") + folder);
        if (records)
            records->RemoveAlbumFromRecords(folder);
    }
    bool isProtectedForAlbum(const QString& folder) const override
    {
        // A ProtectedFolders built from an empty string answers this, so the real protection rule
        // decides and no test field does.
        return ProtectedFolders(QString()).isProtectedForAlbum(folder);
    }
    int listIndexNo() const override { return listIndex; }
    void SelectOpenAlbumNode() override { calls.append(QStringLiteral("SelectOpenAlbumNode")); }
    void RevealFolderInTree(const QString& folder) override { calls.append(QStringLiteral("Reveal ") + folder); }
    void refreshTreeNode(const QString& folder) override { calls.append(QStringLiteral("RefreshNode ") + folder); }

    AlbumOpening* opening = nullptr;
    AlbumRecords* records = nullptr;
    bool fullFrame = false;
    int slide = 0;
    int listIndex = 0;
    bool busyNow = false;
    bool explainTicks = false;
    QString chosenFolder;
    QStringList calls;
    QStringList progress;
    QStringList explained;
    QStringList chooserCalls;
};

class AlbumCommandTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        settings.NewAlbumMakeDescription = 0;
        albumHost.opening = &opening;
        albumHost.records = &records;
    }

    // A folder of `count` tiny JPEGs opened as the album.
    QString openPictures(const QString& name, int count)
    {
        const QString folder = makePictures(name, count);
        // The album is opened through the real opening and not through the host, so this open
        // itself is never logged. The log and the prompt are still cleared, so that calls or boxes
        // from opening do not count toward a test's expectations.
        EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        albumHost.calls.clear();
        prompt().clear();
        return folder;
    }

    RecordingAlbumHost albumHost;
};

} // namespace zv::test
