/*
 * Keeps the per-book copies in a shelf folder. Each book has one info file and one thumbnail,
 * named by a five-digit file number. The info file has one of six source names: three versions,
 * each either binary or text. The path helpers build names, and existing resolves a path to the
 * name found on disk. CopyBookInfoFiles refreshes a book so that only one info kind and one
 * thumbnail type remain. CopyNewBookFiles copies only into new names. The delete functions clear
 * read-only attributes before removing.
 */
#include "app/bookshelf/bookfiles.h"

#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"

#include <array>

namespace zv {

namespace {

QString number5(int fileNo)
{
    // A value of 42 gives "00042". The width is a minimum, so larger numbers keep all their
    // digits.
    return QStringLiteral("%1").arg(fileNo, 5, 10, QLatin1Char('0'));
}

} // namespace

QString BookFiles::infoSource(const QString& sourceFolder, int infoNo)
{
    static const std::array<const char*, 6> names = {"sFolder/PicInfo3.afi", "TextPicInfo3.txt",
                                                     "sFolder/PicInfo2.afi", "TextPicInfo2.txt",
                                                     "sFolder/PicInfo.afi",  "TextPicInfo.txt"};
    // Numbers 1 to 6 run from version 3 to version 1. Odd numbers are the binary file in sFolder,
    // even numbers are the text file. An empty result counts as absent in existing().
    if (infoNo < 1 || infoNo > 6 || sourceFolder.isEmpty())
        return QString();
    return childPath(sourceFolder, QString::fromLatin1(names[size_t(infoNo - 1)]));
}

QString BookFiles::infoCopy(const QString& shelfFolder, int fileNo, int infoNo)
{
    if (infoNo < 1 || infoNo > 6)
        return QString();
    // fileNo 42 with infoNo 4 gives version 3 - 1 = 2, as text: "TextPicInfo-000422.txt". infoNo 5
    // gives "PicInfo-000421.afi".
    const int version = 3 - (infoNo - 1) / 2;
    const bool text = (infoNo % 2) == 0;
    const QString name = text ? QStringLiteral("TextPicInfo-%1%2.txt") : QStringLiteral("PicInfo-%1%2.afi");
    return childPath(shelfFolder, name.arg(number5(fileNo)).arg(version));
}

QString BookFiles::thumbCopy(const QString& shelfFolder, int fileNo, const QString& extension)
{
    return childPath(shelfFolder, QStringLiteral("BThumbnail-") + number5(fileNo) + extension);
}

QString BookFiles::existing(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString folder, last;
    splitLastPart(path, folder, last);
    // A name holding a wildcard counts as absent, so only a plain name is looked up. The returned
    // name is the one on disk, whose letter case may differ.
    if (last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?')))
        return QString();
    const QString name = dirFirst(path, Attr::Hidden);
    return name.isEmpty() ? QString() : childPath(folder, name);
}

bool BookFiles::removeIfExists(const QString& path)
{
    const QString found = existing(path);
    if (found.isEmpty())
        return true;
    // Read-only is cleared so that the removal is not refused. Returning true when nothing is
    // there lets callers treat an absent file as already removed.
    if (fileAttributes(found) & Attr::ReadOnly)
        setFileAttributes(found, 0);
    return removeFile(found).ok();
}

namespace {

// Copies one file over the target and leaves the copy plain.
bool copyPlain(const QString& source, const QString& target)
{
    // The old target goes first, so a target that cannot be removed stops the copy. Attributes are
    // cleared afterwards, so the copy is left plain.
    if (!BookFiles::removeIfExists(target))
        return false;
    if (!copyFile(source, target, false).ok())
        return false;
    setFileAttributes(target, 0);
    return true;
}

} // namespace

bool BookFiles::CopyBookInfoFiles(const QString& shelfFolder, const QString& sourceFolder, const QString& thumbBase,
                                  int fileNo, int infoNo, bool force)
{
    const QString jpgCopy = thumbCopy(shelfFolder, fileNo, QStringLiteral(".jpg"));
    const QString bmpCopy = thumbCopy(shelfFolder, fileNo, QStringLiteral(".bmp"));
    // On any failure both thumbnail copies are removed. Info copies changed before the failure
    // stay as they are.
    auto fail = [&] {
        removeIfExists(jpgCopy);
        removeIfExists(bmpCopy);
        return false;
    };
    // An infoNo of 0 means "choose": the first source that exists, which is the newest version,
    // binary before text. If none exists it stays 0, and the loop removes all six copies.
    if (infoNo == 0) {
        for (int n = 1; n <= 6 && infoNo == 0; ++n) {
            if (!existing(infoSource(sourceFolder, n)).isEmpty())
                infoNo = n;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        const QString target = infoCopy(shelfFolder, fileNo, n);
        if (n == infoNo) {
            if (!existing(target).isEmpty() && !force)
                continue;
            const QString source = existing(infoSource(sourceFolder, n));
            if (source.isEmpty()) {
                // Gone since it was read: no copy rather than a stale one.
                if (!removeIfExists(target))
                    return fail();
                continue;
            }
            if (!copyPlain(source, target))
                return fail();
        } else if (!removeIfExists(target)) {
            return fail();
        }
    }

    // The jpg at thumbBase + "j.jpg" wins, and the bmp is looked for only without one. Whichever
    // type is copied, the other type's copy is removed; with neither, both are removed.
    const QString jpg = thumbBase.isEmpty() ? QString() : existing(thumbBase + QStringLiteral("j.jpg"));
    const QString bmp =
        thumbBase.isEmpty() || !jpg.isEmpty() ? QString() : existing(thumbBase + QStringLiteral(".bmp"));
    if (!jpg.isEmpty()) {
        if (!removeIfExists(bmpCopy) || !copyPlain(jpg, jpgCopy))
            return fail();
    } else if (!bmp.isEmpty()) {
        if (!removeIfExists(jpgCopy) || !copyPlain(bmp, bmpCopy))
            return fail();
    } else if (!removeIfExists(jpgCopy) || !removeIfExists(bmpCopy)) {
        return fail();
    }
    return true;
}

bool BookFiles::CopyNewBookFiles(const QString& shelfFolder, const QString& sourceFolder, const QString& thumbBase,
                                 int fileNo, int infoNo)
{
    // A copy that fails leaves nothing under its name, so there is nothing to take back. The
    // source is copied under the name it is looked for by, and looked up with its name's case
    // ignored only when that name is not on the disk: false when no source is there.
    auto copy = [](const QString& source, const QString& target, bool& found) {
        found = true;
        FsResult r = copyFilePlainIntoNew(source, target);
        // Only a not-found error gets a second try; any other error fails at once.
        if (r.error != FsError::NotFound)
            return r.ok();
        const QString actual = existing(source);
        if (actual.isEmpty()) {
            found = false;
            return true;
        }
        // The source is there under its name: the target's folder is what was not found.
        return actual != source && copyFilePlainIntoNew(actual, target).ok();
    };
    bool found = false;
    // A missing info source is not an error here, because the found flag is not checked.
    if (!copy(infoSource(sourceFolder, infoNo), infoCopy(shelfFolder, fileNo, infoNo), found))
        return false;
    if (thumbBase.isEmpty())
        return true;
    if (!copy(thumbBase + QStringLiteral("j.jpg"), thumbCopy(shelfFolder, fileNo, QStringLiteral(".jpg")), found))
        return false;
    // If the jpg was found, the book is done; otherwise the bmp is tried. A missing bmp still
    // returns true.
    return found ||
           copy(thumbBase + QStringLiteral(".bmp"), thumbCopy(shelfFolder, fileNo, QStringLiteral(".bmp")), found);
}

void BookFiles::DeleteBookFiles(const QString& shelfFolder, int fileNo)
{
    // Stops at the first file that cannot be removed, leaving the remaining files in place.
    if (!removeIfExists(thumbCopy(shelfFolder, fileNo, QStringLiteral(".bmp"))))
        return;
    for (int n = 1; n <= 6; ++n) {
        if (!removeIfExists(infoCopy(shelfFolder, fileNo, n)))
            return;
    }
}

bool BookFiles::DeleteAllFiles(const QString& shelfFolder)
{
    QList<DirEntry> entries;
    if (shelfFolder.isEmpty() || !dirList(childPath(shelfFolder, QStringLiteral("*.*")), Attr::Hidden, entries).ok())
        return true; // a missing or unreadable folder holds nothing to delete
    bool all = true;
    for (const DirEntry& e : entries) {
        // Subfolders are skipped. A failed removal does not stop the loop, so every file is tried
        // and the result tells whether all were removed.
        if (e.attributes & Attr::Directory)
            continue;
        const QString path = childPath(shelfFolder, e.name);
        if (e.attributes & Attr::ReadOnly)
            setFileAttributes(path, 0);
        if (!removeFile(path).ok())
            all = false;
    }
    return all;
}

} // namespace zv
