#pragma once
// Whether two album folder paths name the same folder. Letter case counts where the
// file system holding the folder tells names apart by it (ext4, btrfs ...) and is
// ignored on the media that do not (vfat, exfat, ntfs, iso9660), so "Trip" and "trip"
// are two albums on a Linux disk and one on a memory card.

#include <QString>

namespace zv {

bool sameAlbumFolder(const QString& a, const QString& b);

} // namespace zv
