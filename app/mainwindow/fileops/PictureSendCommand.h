#pragma once
// The File menu's two commands that copy the open album's selected pictures as plain
// files into a folder the user chooses: mnuPicSend copies them as the album shows them
// (corrected copies where there are any; JPEG copies get the shooting date of the album
// in their Exif data while TakeDateCopyEnable is 1), mnuFileSend copies the picture files
// unchanged. No album information changes. Each copy is written under a temporary name
// and renamed into place, so a failed copy never leaves a half-written file or loses one
// that was there. UI thread only; the copy loop does not let other events run.

#include "app/mainwindow/fileops/picturesendrules.h"

#include <QStringList>

#include <functional>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct AppFolders;
struct MainSettings;
struct OpenAlbumState;

class PictureSendCommand
{
public:
    // True when the folder's album information carries the edit lock.
    using EditLockTest = std::function<bool(const QString& folder)>;

    // picExt: the start table's picture extensions; the movie switch is read from the
    // settings at each run.
    PictureSendCommand(orvi::IORVI& control, const OpenAlbumState& album, MainSettings& settings,
                       const AppFolders& folders, const QStringList& picExt, AlbumCommandHost& host,
                       EditLockTest isEditLocked)
        : m_control(control), m_album(album), m_settings(settings), m_folders(folders), m_picExt(picExt), m_host(host),
          m_isEditLocked(std::move(isEditLocked))
    {
    }

    void mnuPicSend_Click() { run(SendKind::Shown); }
    void mnuFileSend_Click() { run(SendKind::Source); }

private:
    void run(SendKind kind);
    void copyPictures(SendKind kind, const QList<int16_t>& picNos, const QString& folder);
    QString targetRefusal(const QString& folder) const;
    // One picture; false when it was reported and skipped.
    bool copyOne(SendKind kind, int16_t picNo, const QString& folder);

    orvi::IORVI& m_control;
    const OpenAlbumState& m_album;
    MainSettings& m_settings;
    const AppFolders& m_folders;
    const QStringList& m_picExt;
    AlbumCommandHost& m_host;
    EditLockTest m_isEditLocked;
};

} // namespace zv
