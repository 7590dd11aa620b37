#pragma once
// Questions about a folder on disk that the folder tree, the album commands and the
// start-up ask: what kind of folder it is and where its album information lies, whether
// it directly holds a picture file, what drive it lives on, and which folders lie below
// it. Nothing is shown to the user; every answer comes back as a value.

#include "app/foundation/pathhelpers.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvi {
class IORVI;
}

namespace zv {

// Folder kinds.
constexpr int kPlainFolder = 0;
constexpr int kAlbumFolder = 1;
constexpr int kPictureFolder = 2;

class FolderFacts
{
public:
    // The control answers the stock look-up; `types` tells picture files (both kept by
    // reference, owned by the main window).
    FolderFacts(orvi::IORVI& control, const PictureTypes& types) : m_control(control), m_types(types) {}

    // Kind 1 album (information found), 2 picture folder, 0 plain folder. PicCount -1 on
    // entry only asks whether there is a picture; any other value is a running count to
    // which the folder's pictures are added. InfoPlace: -1 none, 0 in the folder, 1 in
    // its stock folder; InfoFile: the information file that decided "album".
    int ClassifyFolder(const QString& Folder, int& PicCount, int& InfoPlace, QString& InfoFile) const;
    int ClassifyFolder(const QString& Folder) const;
    // True when the folder directly holds a picture file (hidden files are not looked at).
    bool FolderHasPictures(const QString& Folder) const;

    // The drive type code (0 unknown and every failure, 1 removable, 2 fixed, 3 network,
    // 4 CD-ROM, 5 RAM disk) of the drive holding Path, with the folder's facts. An empty
    // path or a missing folder gives 0 and sets nothing.
    static int GetFolderDriveInfo(const QString& Path, double& DateCreated, int32_t& SerialNumber, QString& VolumeName,
                                  int& IsDriveRoot);
    static int GetFolderDriveInfo(const QString& Path);

    // Appends every folder below Folder, at every depth, to Folders: a folder's own
    // sub-folders first, then everything below the first of them, then below the
    // second ... Hidden folders, "System Volume Information", "RECYCLER" and the
    // information folders are passed over with everything below them; symbolic links
    // are never followed; folders that cannot be read add nothing.
    static void CollectSubFolders(const QString& Folder, QStringList& Folders);

private:
    orvi::IORVI& m_control;
    const PictureTypes& m_types;
};

} // namespace zv
