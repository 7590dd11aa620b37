#pragma once
// AlbumFolderProbe: what the open of an album learns about its folder before it decides
// the mode: whether the folder has room for the information, whether it holds an
// information file, how many loadable pictures it has, and, on drives other than fixed
// disks, whether its picture files still match the records (shown in a box when not).
// UI thread only.

#include "control/album/openservices.h"
#include "control/base/controlstate.h"

#include <QString>

#include <cstdint>

namespace orvi {

class AlbumFolderProbe
{
public:
    // The folder is writable (sets `writable`) and its drive has room for the information.
    // An empty folder answers false and leaves `writable` alone.
    static bool HasRoomForAlbumInfo(ControlState& state, OpenServices& services, const QString& folder, bool& writable);
    // The folder holds an information file (binary in sFolder, or a visible text file).
    static bool IsAlbumFolder(const QString& folder);
    // Loadable, non-empty picture files of the folder.
    static int16_t ListPictureFiles(ControlState& state, OpenServices& services, const QString& folder);
    // The files that count may find loadable: non-empty, with a picture extension (paths).
    static QStringList PictureFileCandidates(const ControlState& state, const QString& folder);
    // On a drive other than a fixed disk: true, after showing which, when the folder's
    // picture files do not match the records.
    static bool CheckAlbumInfoFileMatch(const ControlState& state, const QString& folder, const AlbumInfo& album,
                                        const PictureTable& pictures);
};

} // namespace orvi
