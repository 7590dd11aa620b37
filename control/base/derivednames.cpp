/*
 * Builds the paths of a picture's thumbnails and corrected copies in the information folder's
 * sFolder and rFolder, and judges names offered for files. Each path is the folder, a fixed folder
 * part, the name's base, its extension or file type and a fixed tail, joined as text. The older
 * forms use the text before the last dot alone, and return an empty path in place of failing.
 */
#include "control/base/derivednames.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/text/cp932.h"
#include "platform/text/textcompare.h"

namespace orvi {

namespace {

// Set once when the program starts; the slashes on both sides let folder and name be joined
// directly.
const QString kSFolder = QLatin1Char('/') + kSFolderName + QLatin1Char('/');
const QString kRFolder = QLatin1Char('/') + kRFolderName + QLatin1Char('/');

// The text between the last dot and the "/" before it; null when the text has no dot.
QString olderNamePart(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // The search runs backward from the dot; with no slash it gives -1 and the part starts at 0.
    // "a/b.c.jpg": dot 5, slash 1, result "b.c". For ".jpg" the result is empty but not null.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'), dot);
    return fileName.mid(slash + 1, dot - slash - 1);
}

bool isMovie(const QString& fileName, int aviExcuteEnable)
{
    // Movies count only when aviExcuteEnable is exactly 1; any other value gives a picture's
    // names.
    return aviExcuteEnable == 1 && zv::equalsIgnoreCase(GetExtension(fileName), u"avi");
}

} // namespace

QString GetFileName(const QString& path)
{
    // With no "/" lastIndexOf gives -1, so the whole text is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetFileBaseName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot <= 0 keeps a name with no dot, or one like ".hidden", whole.
    if (dot <= 0)
        return fileName;
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'), dot);
    return fileName.mid(slash + 1, dot - slash - 1);
}

QString GetFileBaseName(const PictureInfo& rec)
{
    return GetFileBaseName(rec.FileName);
}

QString GetThumbnailBasePath(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    // The extension is kept after the base, so two pictures with the same base but different types
    // get different thumbnails.
    return folder + kSFolder + GetFileBaseName(fileName) + GetExtension(fileName) + QLatin1Char('s');
}

QString GetThumbnailBasePath(const QString& folder, const PictureInfo& rec)
{
    return GetThumbnailBasePath(folder, rec.FileName);
}

QString GetRotatedFilePath(const QString& folder, const QString& fileName, int aviExcuteEnable)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QString tail = isMovie(fileName, aviExcuteEnable) ? QStringLiteral("r.avi") : QStringLiteral("r.jpg");
    return folder + kRFolder + GetFileBaseName(fileName) + GetExtension(fileName) + tail;
}

QString GetRotatedFilePath(const QString& folder, const PictureInfo& rec, int aviExcuteEnable)
{
    return GetRotatedFilePath(folder, rec.FileName, aviExcuteEnable);
}

QString GetCurrentRotatedFilePath(const QString& folder, const QString& filePath, const QStringList& picExt,
                                  int aviExcuteEnable)
{
    if (folder.isEmpty() || filePath.isEmpty())
        return QString();
    const QString last = GetFileName(filePath);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // Unlike GetFileBaseName, a leading dot gives an empty name here, and the type comes from
    // GetFileType rather than GetExtension.
    const QString name = dot < 0 ? last : last.left(dot);
    return folder + kRFolder + name + GetFileType(filePath, picExt, aviExcuteEnable) + QStringLiteral("r.jpg");
}

QString GetRotatedFilePathOfName(const QString& infoRFolder, const QString& filePath, const QStringList& picExt,
                                 int aviExcuteEnable)
{
    const QString older = olderNamePart(filePath);
    // Only a path with no dot is refused here; ".jpg" passes with an empty older part, which the
    // two Old functions below reject.
    if (older.isNull())
        return QString();
    return childPath(infoRFolder, older + GetFileType(filePath, picExt, aviExcuteEnable) + QStringLiteral("r.jpg"));
}

QString GetOldThumbnailBasePath(const QString& folder, const QString& fileName)
{
    const QString older = olderNamePart(fileName);
    if (folder.isEmpty() || older.isEmpty())
        return QString();
    return folder + kSFolder + older + QLatin1Char('s');
}

QString GetOldRotatedFilePath(const QString& folder, const QString& fileName)
{
    const QString older = olderNamePart(fileName);
    if (folder.isEmpty() || older.isEmpty())
        return QString();
    return folder + kRFolder + older + QStringLiteral("r.jpg");
}

bool IsPlainFileName(const QString& name)
{
    // A NUL would end the name early in the C file calls, so it is refused like "/".
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool DerivedNamesFit(const QString& name)
{
    // Sizes are UTF-8 bytes because the limit of 255 is counted in bytes.
    constexpr qsizetype kNameMax = 255;
    // "_ph_", five digits, "_", five digits and ".jpg"; the trash's "{nnnn}" and "sj.jpg".
    constexpr qsizetype kDisplayExtra = 19;
    constexpr qsizetype kTrashExtra = 6;
    const qsizetype stem = GetFileBaseName(name).toUtf8().size() + GetExtension(name).toUtf8().size();
    // Three tests: the trash name is the whole name plus "{nnnn}"; the display copy is the stem
    // plus 19; the trash's small thumbnail is the stem plus "{nnnn}" and "sj.jpg" (6). A stem of
    // 237 bytes fails the second (237 + 19 = 256), one of 236 passes it.
    return name.toUtf8().size() + kTrashExtra <= kNameMax && stem + kDisplayExtra <= kNameMax &&
           stem + kTrashExtra + 6 <= kNameMax;
}

bool IsTypedFileName(const QString& name)
{
    // Albums travel on FAT and NTFS media, and their information files hold names in CP932.
    static const QString kForbidden = QStringLiteral("\\:*?\"<>|");
    if (!IsPlainFileName(name) || !zv::isCp932Encodable(name))
        return false;
    for (const QChar c : name) {
        // Codes below 0x20 are the control characters.
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace orvi
