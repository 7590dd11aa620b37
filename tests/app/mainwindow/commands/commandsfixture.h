/*
 * Provides a fixture that builds PictureCommands over the real album control, together with the
 * window state, shell state, settings, extension list and a recording host. The host writes each
 * window request it receives into `calls` as text. Progress goes to `progress` and menu enabling
 * to `menus`. The file and order dialogs are answered from preset fields, and the host keeps what
 * was asked. `commands` is built after the base SetUp and reset before the base TearDown, so it
 * exists only while the album fixture does.
 */
#pragma once
// An album opened by the real control and PictureCommands on it, with a host that records
// what the commands ask of the window and answers the file and order dialogs.

#include "app/mainwindow/commands/PictureCommands.h"
#include "app/mainwindow/commands/PictureCommandsHost.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"

#include <QStringList>

namespace zv::test {

class RecordingCommandsHost : public PictureCommandsHost
{
public:
    void UpdateAlbumRecords(bool thumbChange, bool skipTreeRefresh) override
    {
        // A bool passed to arg() prints as a number, so an entry reads like
        // "UpdateAlbumRecords(1,0)".
        calls << QStringLiteral("UpdateAlbumRecords(%1,%2)").arg(thumbChange).arg(skipTreeRefresh);
    }
    void ArrangeWindowLayout(bool redraw) override { calls << QStringLiteral("ArrangeWindowLayout(%1)").arg(redraw); }
    void UpdateMainCaption() override { calls << QStringLiteral("UpdateMainCaption"); }
    void RefreshViews(bool keep) override { calls << QStringLiteral("RefreshViews(%1)").arg(keep); }
    void ReloadAlbumLists() override { calls << QStringLiteral("ReloadAlbumLists"); }
    void DrawThumbnailCells(int a, int b) override
    {
        calls << QStringLiteral("DrawThumbnailCells(%1,%2)").arg(a).arg(b);
    }
    void RedrawNumberBars() override { calls << QStringLiteral("RedrawNumberBars"); }
    bool fullFrameShown() const override { return fullFrame; }
    // Clears `fullFrame`, so every later fullFrameShown() returns false.
    void leaveFullFrameView() override
    {
        calls << QStringLiteral("leaveFullFrameView");
        fullFrame = false;
    }
    void ProgressDisp(const QString& caption, int value, int maximum, int startStop) override
    {
        // For example, ProgressDisp("Copy", 2, 5, 1) is recorded as "Copy 2/5 1".
        progress << QStringLiteral("%1 %2/%3 %4").arg(caption).arg(value).arg(maximum).arg(startStop);
    }
    void setBusy(bool on) override { busy = on; }
    void setStatusPanelText(int panel, const QString& text) override
    {
        calls << QStringLiteral("panel%1:%2").arg(panel).arg(text);
    }
    // Keeps only the latest enabled state for each menu name.
    void setMenuEnabled(const QString& name, bool enabled) override { menus[name] = enabled; }
    // Stores the filter, start folder and caption the command asked for, then returns whatever
    // `chosen` was preset to.
    ChosenFiles chooseFiles(const QString& filter, const QString& initDir, const QString& caption) override
    {
        askedFilter = filter;
        askedInitDir = initDir;
        askedCaption = caption;
        return chosen;
    }
    // Records the preselected order, for example "Date desc" for ("Date", true). It answers with
    // `orderKey` and sets `descend` from `orderDescend`, so it returns an empty key unless a test
    // sets one.
    QString chooseOrder(const QString& lastKey, bool lastDescend, bool& descend) override
    {
        preselected = lastKey + (lastDescend ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        descend = orderDescend;
        return orderKey;
    }

    QStringList calls;
    QStringList progress;
    QHash<QString, bool> menus;
    bool busy = false;
    bool fullFrame = false;
    ChosenFiles chosen;
    QString askedFilter, askedInitDir, askedCaption;
    QString orderKey;
    bool orderDescend = false;
    QString preselected;
};

class CommandsAlbum : public ThumbAlbum
{
protected:
    void SetUp() override
    {
        ThumbAlbum::SetUp();
        // The extension list handed to PictureCommands.
        tables = {QStringLiteral("jpg"),  QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("wmf"),
                  QStringLiteral("ico"),  QStringLiteral("cur"), QStringLiteral("tif"), QStringLiteral("png"),
                  QStringLiteral("jpeg"), QStringLiteral("tiff")};
        shell.PicFilePattern = QStringLiteral("*.jpg;*.jpeg");
        // Built only after ThumbAlbum::SetUp, because it takes the album control from orvi().
        commands = std::make_unique<PictureCommands>(orvi(), state, shell, settings, tables, host);
    }
    void TearDown() override
    {
        // Reset before the base teardown, so the commands object is gone before the album fixture
        // is torn down.
        commands.reset();
        ThumbAlbum::TearDown();
    }
    // Opens the album (see ThumbAlbum) and fills the window's open-album state.
    void open(int pictures, int addedBefore = 0)
    {
        openAlbum(pictures, addedBefore);
        // Both the album folder and the information folder point at the album itself, the open
        // mode is copied from the control, and the focus starts on the first picture.
        state.OpenAlbFolder = album;
        state.AlbumInfoFolder = album;
        state.AlbumOpenMode = orvi().AlbOpenMode();
        state.FocusPicNo = 0;
    }
    QStringList fileNames()
    {
        QStringList names;
        // The index is int16_t because the control's FileName takes that type.
        for (int16_t i = 0; i < orvi().PicN(); ++i)
            names << orvi().FileName(i);
        return names;
    }
    // A picture file outside the album.
    QString outside(const QString& name, int w = 40, int h = 30)
    {
        // The file is written under "source" beside the album. A failed write is reported through
        // EXPECT_TRUE, but the path is still returned.
        const QString path = base + QStringLiteral("/source/") + name;
        EXPECT_TRUE(writeFile(path, tinyJpeg(w, h)));
        return path;
    }

    QStringList tables;
    OpenAlbumState state;
    ShellState shell;
    MainSettings settings;
    RecordingCommandsHost host;
    std::unique_ptr<PictureCommands> commands;
};

} // namespace zv::test
