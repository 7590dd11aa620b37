#pragma once
// Names of the files the main program derives from a picture's file name N:
//   display copy      <folder>/<base><ext>_p_<W>_<H>.jpg   ("_ph_" while HeightGradeDispPicture is 1)
//   maker copy name   GetPathWithoutDot(N) + "." + ext
//   book thumbnail    <shelf folder>/BThumbnail-<ThumbFileNo, 5 digits>   (callers add .jpg/.bmp)
//   list thumbnail    <data folder>/ListFolder3/ListThumbFolder-<list>/Thumbnail-<ThumbFileNo, 2 digits>
// base is the text between the last "/" before N's last dot and that dot; ext is the
// control's GetExtension (at most four characters, N's own case). Thumbnails in sFolder
// and corrected copies in rFolder are named by the control's own builders. Stateless; UI
// thread for the two that touch the disk.

#include <QString>

namespace zv {

// folder/<base><ext>_p_<w>_<h>.jpg; empty when the folder or name is empty, the name has
// no dot or its base is empty. The marker is read from the setting at each call.
QString GetResizedCopyPath(const QString& folder, const QString& fileName, int width, int height,
                           int heightGradeDispPicture);

// folder/<first plain file whose name starts with base + ext>, in listing order (names
// ignoring case); empty when none, or for the same empty cases as above.
QString FindDerivedFile(const QString& folder, const QString& fileName);

// Removes the pFolder files named from the base alone (<base>p*.jpg) of the information
// folder, unless <base>png*.jpg exists, which marks display copies of a png picture. Every
// failure ends it quietly.
void DeletePFolderFiles(const QString& infoFolder, const QString& fileName);

// The name or path with the dot before its extension removed (IMG_0001.JPG gives
// IMG_0001JPG); empty for an empty name, a last component without a dot. An extension of
// more than four characters is dropped.
QString GetPathWithoutDot(const QString& path);

// <shelf folder>/BThumbnail-<thumbFileNo as 00000>, without an extension.
QString GetBookShelfThumbPath(const QString& shelfFolder, int thumbFileNo);
// <data folder>/ListFolder3/ListThumbFolder-<listNo>/Thumbnail-<thumbFileNo as 00>,
// without an extension.
QString GetListThumbPath(const QString& dataFolder, int listNo, int thumbFileNo);

} // namespace zv
