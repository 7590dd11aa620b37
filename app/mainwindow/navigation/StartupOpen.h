#pragma once
// The start-up open, run once by Timer4 after the main window is on screen: the album
// the command line names and nothing else; or, without a command line, the folder tree,
// the album open at the last exit, and an album folder created after the newest listed
// album, found beside it on a fixed disk. UI thread only.

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumOpening;
class FolderFacts;
class NavigationHost;
class clsListView;
struct MainSettings;
struct OpenAlbumState;
struct PictureTypes;

// The main window takes no click, key, shortcut, wheel turn or drop from the end of its load
// until its start-up open has run (the first time the start timer fires, after its handler):
// input given while the window starts is dropped, as input given while busy is, so that the
// start cannot undo a command given before it ran (reopen the last album over the one the
// user opened, rebuild the tree under a node the user opened). Windows of their own (a
// question or message of the start, a dialog) take input as usual.
class StartupInputHold : public QObject
{
    Q_OBJECT
public:
    // Holds window's input until start's first timeout; a child of window.
    StartupInputHold(QWidget& window, QTimer& start);
    ~StartupInputHold() override;

    bool holding() const { return m_holding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QWidget& m_window;
    bool m_holding = true;
};

class StartupOpen
{
public:
    StartupOpen(OpenAlbumState& album, MainSettings& settings, const PictureTypes& types, clsListView& lists,
                const FolderFacts& facts, AlbumOpening& opening, NavigationHost& host)
        : m_album(album), m_settings(settings), m_types(types), m_lists(lists), m_facts(facts), m_opening(opening),
          m_host(host)
    {
    }

    // commandLine: the program's arguments joined by single blanks, as they stand.
    void Timer4_Timer(const QString& commandLine);

    // The album folder a command line names: a picture's or a text information file's
    // folder, or an existing folder; empty when it names nothing to open.
    QString commandLineFolder(const QString& commandLine) const;

    // The folder of the album created next after the newest listed album, looked for
    // below its parent (and its grandparent when the parent holds fewer than 16
    // folders); empty when there is none.
    QString FindNewerAlbumFolder(const QString& folder) const;

private:
    static QString parentFolder(const QString& folder);

    OpenAlbumState& m_album;
    MainSettings& m_settings;
    const PictureTypes& m_types;
    clsListView& m_lists;
    const FolderFacts& m_facts;
    AlbumOpening& m_opening;
    NavigationHost& m_host;
};

} // namespace zv
