/*
 * Builds the names of files derived from a picture's file name, and finds or removes such files on
 * disk. Every name-based function first takes the base through baseOf, so an empty argument, a
 * name without a dot or an empty base gives an empty result or does nothing. Matching against a
 * folder's plain-file listing from plainFiles goes through matchesAround, which ignores case. Only
 * FindDerivedFile and DeletePFolderFiles touch the disk; the thumbnail builders only format
 * numbers into paths.
 */
#include "app/foundation/derivednames.h"

#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"

#include <QList>

namespace zv {

namespace {

// The base of a name: between the last "/" before its last dot and that dot. Null when
// the name has no dot or the base is empty.
QString baseOf(const QString& name)
{
    // Example: "/x/IMG_1.JPG" gives "IMG_1", and "photo.jpg" gives "photo". ".jpg" has an empty
    // base, so it gives a null string, which callers test with isNull.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // Searching backward from the dot finds the slash that comes before it. With no slash the
    // result is -1, so mid starts at 0 and takes dot characters.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'), dot);
    const QString base = name.mid(slash + 1, dot - slash - 1);
    return base.isEmpty() ? QString() : base;
}

// The plain files of a folder (mask 0), in listing order; empty on any failure.
QList<DirEntry> plainFiles(const QString& folder)
{
    QList<DirEntry> entries;
    // A failed listing gives an empty list. Callers then treat the folder as having no matching
    // files.
    if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Normal, entries).ok())
        return {};
    return entries;
}

// name matches <prefix>*<suffix>, ignoring case. The prefix comes from a picture's name
// and is compared as text: a "*" or "?" in a file name is no wildcard here.
bool matchesAround(const QString& name, const QString& prefix, const QString& suffix)
{
    // The length check keeps the prefix and suffix from overlapping. For example, "ab.jpg" against
    // prefix "ab.jpg" and suffix ".jpg" fails, because 6 < 10.
    return name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix, Qt::CaseInsensitive) &&
           name.endsWith(suffix, Qt::CaseInsensitive);
}

} // namespace

QString GetResizedCopyPath(const QString& folder, const QString& fileName, int width, int height,
                           int heightGradeDispPicture)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QString base = baseOf(fileName);
    if (base.isNull())
        return QString();
    // Only the value 1 selects "_ph_". Zero and every other value give "_p_".
    const QString marker = heightGradeDispPicture == 1 ? QStringLiteral("_ph_") : QStringLiteral("_p_");
    // The name is the base, the control's extension text, the marker, then width_height and
    // ".jpg". For example, 800 and 600 end the name with "_p_800_600.jpg".
    return childPath(folder, base + orvi::GetExtension(fileName) + marker + QString::number(width) + QLatin1Char('_') +
                                 QString::number(height) + QStringLiteral(".jpg"));
}

QString FindDerivedFile(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QString base = baseOf(fileName);
    if (base.isNull())
        return QString();
    // The suffix is empty, so a file whose whole name equals the prefix also matches.
    const QString prefix = base + orvi::GetExtension(fileName);
    for (const DirEntry& entry : plainFiles(folder)) {
        if (matchesAround(entry.name, prefix, QString()))
            return childPath(folder, entry.name);
    }
    return QString();
}

void DeletePFolderFiles(const QString& infoFolder, const QString& fileName)
{
    if (infoFolder.isEmpty() || fileName.isEmpty())
        return;
    const QString base = baseOf(fileName);
    if (base.isNull())
        return;
    const QString pFolder = childPath(infoFolder, QStringLiteral("pFolder"));
    // The folder is listed once, and both loops below work on that same snapshot.
    const QList<DirEntry> files = plainFiles(pFolder);
    const QString jpg = QStringLiteral(".jpg");
    // A single <base>png…jpg file stops the call before anything is removed.
    for (const DirEntry& entry : files) {
        if (matchesAround(entry.name, base + QStringLiteral("png"), jpg))
            return;
    }
    for (const DirEntry& entry : files) {
        if (matchesAround(entry.name, base + QStringLiteral("p"), jpg))
            removeFile(childPath(pFolder, entry.name));
    }
}

QString GetPathWithoutDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder part does not count. "dir.x/name" gives an empty result, because the
    // last slash comes after the last dot.
    if (dot < 0 || path.lastIndexOf(QLatin1Char('/')) > dot)
        return QString();
    // The folder part is kept: "a/IMG.JPG" gives "a/IMG" followed by the extension text.
    return path.left(dot) + orvi::GetExtension(path);
}

QString GetBookShelfThumbPath(const QString& shelfFolder, int thumbFileNo)
{
    // The number is zero-filled to five digits, so 7 gives BThumbnail-00007. A longer number is
    // not cut.
    return childPath(shelfFolder, QStringLiteral("BThumbnail-%1").arg(thumbFileNo, 5, 10, QLatin1Char('0')));
}

QString GetListThumbPath(const QString& dataFolder, int listNo, int thumbFileNo)
{
    // The list number is not padded, but the thumbnail number is. List 3 with thumbnail 7 gives
    // ListFolder3/ListThumbFolder-3/Thumbnail-07.
    return childPath(dataFolder, QStringLiteral("ListFolder3/ListThumbFolder-%1/Thumbnail-%2")
                                     .arg(listNo)
                                     .arg(thumbFileNo, 2, 10, QLatin1Char('0')));
}

} // namespace zv
