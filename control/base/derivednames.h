#pragma once
// Names of a picture's derived files in the album's information folder I:
//   large thumbnail   I/sFolder/<base><ext>s.jpg     small thumbnail I/sFolder/<base><ext>sj.jpg
//   corrected copy    I/rFolder/<base><ext>r.jpg     ("r.avi" for a movie while movies are on)
//   older names       I/sFolder/<base><ext>s.bmp, I/sFolder/<older>s.bmp, I/rFolder/<older>r.jpg
// where base is the name without its last dot and extension, ext the extension of
// GetExtension (at most four characters, in the name's case) and older the text between the
// name's last dot and the "/" before it. Pure text functions; none touches the disk or fails.

#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"

#include <QString>
#include <QStringList>

namespace orvi {

// The text after the last "/"; the whole text without one; empty for "" or a trailing "/".
ORVI_EXPORT QString GetFileName(const QString& path);
// The name without its last dot and what follows; a name without a dot, or whose only dot
// is its first character, is its own base.
ORVI_EXPORT QString GetFileBaseName(const QString& fileName);
ORVI_EXPORT QString GetFileBaseName(const PictureInfo& rec);

// folder/sFolder/<base><ext>s; callers append ".jpg", "j.jpg" or ".bmp". Empty when the
// folder or the file name is empty.
ORVI_EXPORT QString GetThumbnailBasePath(const QString& folder, const PictureInfo& rec);
ORVI_EXPORT QString GetThumbnailBasePath(const QString& folder, const QString& fileName);
// The corrected copy; "r.avi" when ext is "avi" (any case) and aviExcuteEnable is exactly 1.
ORVI_EXPORT QString GetRotatedFilePath(const QString& folder, const PictureInfo& rec, int aviExcuteEnable);
ORVI_EXPORT QString GetRotatedFilePath(const QString& folder, const QString& fileName, int aviExcuteEnable);
// folder/rFolder/<base of the path's last part><file type>r.jpg, always "r.jpg".
QString GetCurrentRotatedFilePath(const QString& folder, const QString& filePath, const QStringList& picExt,
                                  int aviExcuteEnable);
// infoRFolder/<older><file type>r.jpg; empty when the path has no dot.
QString GetRotatedFilePathOfName(const QString& infoRFolder, const QString& filePath, const QStringList& picExt,
                                 int aviExcuteEnable);
// folder/sFolder/<older>s (callers append ".bmp") and folder/rFolder/<older>r.jpg; empty when
// the folder or name is empty, the name has no dot, or nothing stands before the dot.
ORVI_EXPORT QString GetOldThumbnailBasePath(const QString& folder, const QString& fileName);
ORVI_EXPORT QString GetOldRotatedFilePath(const QString& folder, const QString& fileName);

// True for a name that can stand for one entry of a folder: not empty, not "." or "..", and
// without "/" or NUL. Names read from records touch the disk only then.
ORVI_EXPORT bool IsPlainFileName(const QString& name);
// True when the name and every file name derived from it fit the file system's limit of
// 255 bytes: the longest are the display copy "<base><ext>_ph_<width>_<height>.jpg" and
// the internal trash's "<base>{nnnn}.<ext>" with its thumbnails. A picture whose names do
// not fit could have no thumbnail and could not go to the trash, so it is left out.
ORVI_EXPORT bool DerivedNamesFit(const QString& name);
// A name typed or handed in for a new file: a plain name that FAT and NTFS media can hold
// (none of \ : * ? " < > | or control characters) and that CP932 can write into the
// information files.
ORVI_EXPORT bool IsTypedFileName(const QString& name);

} // namespace orvi
