#pragma once
// The Album menu's resized album (mnuAlbumResize): the selected pictures of the open album
// go into a chosen folder as a new album, or are added to the album there; every picture
// larger than the chosen box is reduced into it and written as a JPEG file, the others are
// copied, each keeps its record and its thumbnails. The open album is only read. The files
// are made in the data folder's work folder TmpConvFolder3 first; the target is checked
// (room included) before anything is copied into it, and no file of the target is
// replaced. UI thread only; no other events run while the pictures are converted.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumCommandHost;
struct AppFolders;
struct MainSettings;
struct OpenAlbumState;

class ResizedAlbumCommand
{
public:
    // True when the folder's album information carries the edit lock.
    using EditLockTest = std::function<bool(const QString& folder)>;

    // lastEntry: m_LastResizeEntry of the main window (the size entry offered next time).
    ResizedAlbumCommand(orvi::IORVI& control, const OpenAlbumState& album, MainSettings& settings,
                        const AppFolders& folders, QString& lastEntry, AlbumCommandHost& host,
                        EditLockTest isEditLocked);
    ~ResizedAlbumCommand();

    void mnuAlbumResize_Click();

    // TmpConvFolder3 in the data folder.
    QString workFolder() const;

private:
    struct Run;
    // Each step: false ends the command (after its message, a cancel or a failure;
    // run.failed tells which needs the failure message).
    bool chooseTarget(Run& run);
    bool readTarget(Run& run);
    bool buildRecords(Run& run);
    bool prepareWorkFolder(Run& run);
    bool convertPictures(Run& run);
    bool convertOne(Run& run, int i);
    void copyThumbnails(Run& run, int i);
    bool copyIntoTarget(Run& run);
    void finish(Run& run);

    orvi::IORVI& m_control;
    const OpenAlbumState& m_album;
    MainSettings& m_settings;
    const AppFolders& m_folders;
    QString& m_LastResizeEntry;
    AlbumCommandHost& m_host;
    EditLockTest m_isEditLocked;
};

} // namespace zv
