#pragma once
// The Album menu's command that sets the open album's date to the shooting date of its
// index picture, after a confirmation. UI thread only.

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct OpenAlbumState;

class IndexDateCommand
{
public:
    IndexDateCommand(orvi::IORVI& control, OpenAlbumState& album, AlbumCommandHost& host)
        : m_control(control), m_album(album), m_host(host)
    {
    }

    void mnuMatchToIndexDate_Click();

private:
    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    AlbumCommandHost& m_host;
};

} // namespace zv
