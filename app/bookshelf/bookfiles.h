#pragma once
// The files a shelf keeps per book in its shelf folder, named by the book's file number
// NNNNN (five digits): BThumbnail-NNNNN.jpg or .bmp, a copy of the album's index thumbnail,
// and one copy of the information file the book was read from:
//   PicInfo-NNNNN3.afi, TextPicInfo-NNNNN3.txt, PicInfo-NNNNN2.afi, TextPicInfo-NNNNN2.txt,
//   PicInfo-NNNNN1.afi, TextPicInfo-NNNNN1.txt   (information numbers 1 to 6).
// Copies are plain files (neither read-only nor hidden), so they can always be replaced or
// deleted. Missing files are skipped silently. Stateless; UI thread unless said otherwise.

#include <QString>

namespace zv {

class BookFiles
{
public:
    // The album's information file of number 1..6 below the source folder.
    static QString infoSource(const QString& sourceFolder, int infoNo);
    // The shelf folder's copy of information number 1..6 for the file number.
    static QString infoCopy(const QString& shelfFolder, int fileNo, int infoNo);
    // BThumbnail-NNNNN + extension (".jpg" or ".bmp").
    static QString thumbCopy(const QString& shelfFolder, int fileNo, const QString& extension);

    // The actual path of an existing file (hidden ones too, the name's case ignored);
    // empty when there is none or the look-up fails.
    static QString existing(const QString& path);

    // Makes the book's copies: the information file of infoNo (0: the first of the six that
    // exists) when its copy is missing or force is set, every other information copy
    // deleted; the thumbnail base + "j.jpg" as .jpg, else base + ".bmp" as .bmp, the other
    // kind deleted; neither: both deleted. A failure deletes both thumbnail copies and ends
    // the copy; false then.
    static bool CopyBookInfoFiles(const QString& shelfFolder, const QString& sourceFolder, const QString& thumbBase,
                                  int fileNo, int infoNo, bool force);
    // The same with force set into a fresh folder that holds no copy of the file number (a
    // folder search's temporary folder, renamed into the shelf folder's place when it is
    // complete), so no copy is looked for or deleted, and each copy is written under its own
    // name without a flush: the search flushes that folder's disk once at its end. Any thread.
    static bool CopyNewBookFiles(const QString& shelfFolder, const QString& sourceFolder, const QString& thumbBase,
                                 int fileNo, int infoNo);
    // Deletes the .bmp thumbnail copy and the six information copies; the .jpg stays.
    static void DeleteBookFiles(const QString& shelfFolder, int fileNo);
    // Deletes one file when it exists; false only when it exists and could not be deleted.
    static bool removeIfExists(const QString& path);
    // Deletes every file of the shelf folder (hidden ones too); false when one stays.
    static bool DeleteAllFiles(const QString& shelfFolder);
};

} // namespace zv
