#pragma once
// The main window's view of the open album: copies and derived paths that AlbumOpening
// writes after every open and close, and that every other part of the main window reads.
// frmMain owns one instance and hands references to the parts that need it.
// An empty OpenAlbFolder means that no album is open.

#include <QString>

#include <array>

namespace zv {

struct OpenAlbumState
{
    QString OpenAlbFolder;   // the album folder after a successful open
    QString AlbumOpenMode;   // "Writable", "ReadOnly" or "Temporary"
    QString AlbumInfoFolder; // the folder holding the album's information (album or stock folder)
    QString AlbSFolder;      // AlbumInfoFolder + "/sFolder"
    QString AlbRFolder;      // AlbumInfoFolder + "/rFolder"
    QString AlbPFolder;      // AlbumInfoFolder + "/pFolder"
    QString AlbPicInfoFile;  // AlbSFolder + "/PicInfo3.afi"
    QString AlbTextInfoFile; // AlbumInfoFolder + "/TextPicInfo3.txt"
    bool AlbOldInfo = false; // the information was read from an older file version
    QString AlbVolumeName;   // volume label of the album's drive
    int AlbBMode = 0;        // 0 information in the album folder, 1 in the stock
    int FocusPicNo = -1;     // the focus picture, 0..PicN-1, or -1
    bool AlbEdited = false;  // set by every command that changes the album
    QString LastTrimFile;
    int TrapeCornerPicNo = -1;

    // Per album list (favourites, recently opened, newest): the opened album's position, or -1.
    std::array<int, 3> m_ListFocusNo{-1, -1, -1};
    // The album folder is to be shown in the folder tree when the overlaid pane slides in.
    bool m_TreeRevealPending = false;

    // Hand-over from the folder dialog, the bookshelf window and the start-up open.
    QString OpenAlbumRequest;
    int OpenAlbumRequestPicNo = -1;
    QString ShelfNewAlbTitle;
    bool ShelfAlbTitleChanged = false;

    bool isOpen() const { return !OpenAlbFolder.isEmpty(); }
};

} // namespace zv
