#pragma once
// AlbumOpening: the one way the main window opens a folder as an album (OpenAlbum).
// It resolves the path, refuses what cannot be opened with a message, explains what
// opening a folder without album information does, closes the album that is open,
// asks the control to open the folder in the mode the drive and the folder call for,
// records OpenAlbumState, and then brings shelves, lists, layout, status bar, menus,
// tree and display copies up to date. UI thread only; not re-entrant.

#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumRecords;
class NavigationHost;
class ProtectedFolders;
class clsListView;
struct MainSettings;
struct OpenAlbumState;
struct PictureTypes;

class AlbumOpening
{
public:
    // Results of OpenAlbum.
    static constexpr int kOpened = 0;
    static constexpr int kControlRefused = 1; // no album is open afterwards
    static constexpr int kNothingOpened = 2;  // the album that was open stays open

    AlbumOpening(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings, const PictureTypes& types,
                 const QString& dataFolder, clsListView& lists, AlbumRecords& records,
                 const ProtectedFolders& protectedFolders, NavigationHost& host);

    // Folder may name a file inside the folder. NewMake: the folder is to become an album
    // now (no search for pictures or information). TempMode and ReadOnlyMode are the
    // control's mode requests; one of them with the other mode open reopens the same folder.
    int OpenAlbum(const QString& Folder, bool NewMake, bool TempMode, bool ReadOnlyMode);
    // True, after its notice, when no new album may be made in the folder ("/", the home
    // folder itself, a protected folder).
    bool refusesNewAlbum(const QString& folder) const;

    // The texts of the open.
    static QString notFoundMessage(int driveType);
    static QString explanationText(int bMode);
    static QString closeMessage();
    static QString title() { return QStringLiteral("アルバムオープン"); }
    // The folder an open takes for a path: an existing file's folder, else the path
    // itself without a trailing "/".
    static QString folderToOpen(const QString& path);

private:
    int giveUp();
    int failedOpen();
    bool folderHasPictures(const QString& folder) const;
    bool folderHasInformation(const QString& folder) const;
    void recordOpenAlbum(const QString& folder);
    bool mayOpen(const QString& Folder, bool NewMake, bool TempMode, bool ReadOnlyMode, int& bMode);
    bool closeOpenAlbum(QString& closedFolder);
    bool refreshAfterOpen(const QString& closedFolder);
    void cleanDisplayCopies();

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    MainSettings& m_settings;
    const PictureTypes& m_types;
    QString m_dataFolder;
    clsListView& m_lists;
    AlbumRecords& m_records;
    const ProtectedFolders& m_protected;
    NavigationHost& m_host;
};

} // namespace zv
