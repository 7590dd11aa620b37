#pragma once
// The one way the main window reaches the tool windows (print maker, page maker, HTML
// page maker, exhibition site maker, disk backup maker, picture tools): each kind of
// window registers an opener here (app/toolwindows.cpp registers every kind), and the
// launchers ask for it by kind. UI thread.

#include "app/foundation/toolrecords.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace zv {

enum class ToolWindow { PrintMaker, PageMaker, HtmlPageMaker, VIZarado, DiskBackupMaker, PictureTools };
inline constexpr int kToolWindowKinds = 6;

// The values the tool windows and their launchers share beside the records.
struct ToolShared
{
    bool HtmlPageNew = false;    // the HTML page maker starts a new page at its next load
    bool PdsAlbumEdited = false; // the exhibition maker changed titles or comments
    int PdsLogoN = 0;            // logo pictures made while the exhibition maker is open
    bool LogoSaved = false;      // the exhibition maker saved a logo picture into the album
    // Set by the launcher while a window that edits the album's texts is open: writes its
    // copies' titles and comments into the open album at once (the control saves them a few
    // seconds later), so that a kill with the window open loses none of them.
    std::function<void(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures)> AlbumTextsTyped;
};

class ToolWindowFactory
{
public:
    // Shows the window modally; it reads the records and writes its results back into them
    // and into the shared values.
    using Opener = std::function<void(ToolRecords& records, ToolShared& shared, QWidget* parent)>;

    void registerWindow(ToolWindow kind, Opener opener) { m_openers[size_t(kind)] = std::move(opener); }
    bool has(ToolWindow kind) const { return bool(m_openers[size_t(kind)]); }
    // Every kind is registered before the main window shows; opening one that is not is a
    // fault of the program's composition and ends it with that message.
    void open(ToolWindow kind, ToolRecords& records, ToolShared& shared, QWidget* parent) const;

    // The window's name as the user knows it.
    static QString displayName(ToolWindow kind);

private:
    std::array<Opener, kToolWindowKinds> m_openers;
};

} // namespace zv
