#pragma once
// BatchAlbumCommand: the Album menu's batch creation of album information under a root
// folder (mnuAlbumAllThumb) and its stop (mnuAlbumQuit). Every folder below the root that
// holds pictures but no album information is opened once through the control, which
// makes its information and thumbnails, and closed again; window events run before each
// folder so that the stop can arrive. Afterwards the bookshelves overlapping the root are
// searched again and the folder tree is rebuilt. The two items stay hidden. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

#include <QString>

#include <functional>

namespace zv {

class BatchAlbumCommand
{
public:
    struct Setup
    {
        // The folder dialog (no new folders) starting at the folder, with the caption.
        std::function<QString(const QString& start, const QString& caption)> chooseFolder;
        // The first album of the list of recently opened albums.
        std::function<QString()> recentAlbum;
        // BatchRunning with the menus brought in line.
        std::function<void(bool running)> setRunning;
        // The stop request (BatchQuit): read, and cleared.
        std::function<bool()> quitRequested;
        std::function<void()> clearQuit;
        // Clears the thumbnail area and draws the text there.
        std::function<void(const QString& text)> drawText;
        // ClassifyFolder's kind: 2 for pictures without album information.
        std::function<int(const QString& folder)> classify;
        // Lets pending window events run once.
        std::function<void()> processEvents;
        // Searches again the bookshelves whose root overlaps the batch root
        // (BatchAlbumRules::shelfOverlaps); the shelf renewal is wired by the main window.
        std::function<void(const QString& root)> renewOverlappingShelves;
        std::function<void()> rebuildTree;
        // A mount point of a fixed or network drive: a whole drive is not opened at once.
        std::function<bool(const QString& root)> wholeDrive;
        std::function<bool(const QString& root)> driveReady;
    };

    BatchAlbumCommand(PictureEditContext& context, Setup setup) : m_ctx(context), m_setup(std::move(setup)) {}

    void mnuAlbumAllThumb_Click();
    void mnuAlbumQuit_Click();

    // The counts of the last run: folders made into albums (k) of the picture folders (N).
    int done() const { return m_done; }
    int total() const { return m_total; }

private:
    void run(const QString& root);

    PictureEditContext& m_ctx;
    Setup m_setup;
    bool m_started = false;
    bool m_quit = false;
    int m_done = 0;
    int m_total = 0;
};

} // namespace zv
