#pragma once
// The Album menu's title and comment commands: the user types the open album's new title
// or comment in an input box (one blank clears it) and the control takes it; the album
// then counts as edited and shelves, lists and caption follow. UI thread only.

#include "app/mainwindow/fileops/albuminforules.h"

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct OpenAlbumState;

class AlbumTextCommand
{
public:
    AlbumTextCommand(orvi::IORVI& control, OpenAlbumState& album, AlbumCommandHost& host)
        : m_control(control), m_album(album), m_host(host)
    {
    }

    void mnuChangeAlbTitle_Click() { run(AlbumTextField::Title); }
    void mnuChangeAlbComment_Click() { run(AlbumTextField::Comment); }

private:
    void run(AlbumTextField field);

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    AlbumCommandHost& m_host;
};

} // namespace zv
