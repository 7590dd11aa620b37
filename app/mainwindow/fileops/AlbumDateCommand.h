#pragma once
// The Album menu's date command: the user types the open album's new date (a time of day
// allowed) until it reads as a date, confirms it, and the control takes it; the album
// then counts as edited and shelves, lists and caption follow. UI thread only.

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct OpenAlbumState;

class AlbumDateCommand
{
public:
    AlbumDateCommand(orvi::IORVI& control, OpenAlbumState& album, AlbumCommandHost& host)
        : m_control(control), m_album(album), m_host(host)
    {
    }

    void mnuChangeAlbDate_Click();

private:
    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    AlbumCommandHost& m_host;
};

} // namespace zv
