#pragma once
// The album commands of the File and Album menus and of the album-list pane: close,
// open and new album, the recent albums, reopen, favourites, the bookshelf window's
// choice, clearing a list and removing one card, and the list title switch. Opening
// itself is AlbumOpening's work. UI thread only.

#include <QString>
#include <QStringList>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumOpening;
class NavigationHost;
class clsListView;
struct MainSettings;
struct OpenAlbumState;
struct PictureTypes;

class AlbumCommands
{
public:
    AlbumCommands(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings, const PictureTypes& types,
                  clsListView& lists, AlbumOpening& opening, NavigationHost& host)
        : m_control(control), m_album(album), m_settings(settings), m_types(types), m_lists(lists), m_opening(opening),
          m_host(host)
    {
    }

    void mnuFileClose_Click();
    void mnuFileOpen_Click();
    void mnuFileNew_Click();
    void mnuFileReOpen_Click();
    // The item's caption is the album folder.
    void mnuFileMRU_Click(const QString& caption);
    void mnuEditFavorits_Click();
    void mnuFileBookShelf_Click();
    void mnuFileListClear_Click();
    void mnuFileListTitleDisp_Click();
    // popupNo: the card under the last right-button press in the list pane.
    void mnuDelList_Click(int popupNo);

    // The first up to five folders of the recently opened list (the recent-album menu).
    QStringList recentAlbums() const;
    // The caption of an open album: base, " アルバムフォルダ名:", the folder's last name,
    // "  写真枚数:", the count, two blanks, the title, and "(OpenMode:<mode>)" when the
    // mode is not "Writable".
    static QString albumCaption(const QString& base, const QString& folder, int picN, const QString& title,
                                const QString& openMode);
    // The folder names reserved for album information (sFolder, rFolder, pFolder).
    static bool isReservedFolderName(const QString& name);

private:
    void leaveFullFrame();

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    MainSettings& m_settings;
    const PictureTypes& m_types;
    clsListView& m_lists;
    AlbumOpening& m_opening;
    NavigationHost& m_host;
};

} // namespace zv
