/*
 * Path and file-name helpers for the main program: text-only splitting of POSIX paths at "/",
 * drive and folder checks through the drive service, and probes that test a name or a write by
 * creating something exclusively and removing it again. The functions keep no state and call one
 * another only through a few shared rules in the unnamed namespace. The main shared rule is that a
 * separator at index 0 yields the root "/", so a parent never becomes empty text. Each probe
 * returns false as soon as any of its steps fails.
 */
#include "app/foundation/pathhelpers.h"

#include "control/base/pathhelpers.h"
#include "control/base/signature.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace zv {

namespace {

const QLatin1Char kSep('/');

bool equalsNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only one separator is dropped, and a lone "/" is kept so the root stays a path. For example,
// "/a/b//" becomes "/a/b/", and "/" stays "/".
QString withoutOneTrailingSeparator(const QString& path)
{
    return path.size() > 1 && path.endsWith(kSep) ? path.left(path.size() - 1) : path;
}

// The text before the separator at sep; the root keeps its "/" (as a drive kept "C:").
QString before(const QString& path, qsizetype sep)
{
    return sep == 0 ? QStringLiteral("/") : path.left(sep);
}

// Relative paths resolve against the working directory. Empty input gives empty output, which the
// drive checks below treat as failure.
QString absolute(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

// A non-empty type from the control's classifier means a picture. A full path may be passed, as
// ListPictureFiles does.
bool PictureTypes::IsPictureFile(const QString& name) const
{
    return !orvi::GetFileType(name, PicExt, AviExcuteEnable).isEmpty();
}

bool isPortableFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name) {
        // Rejects characters below 0x20 and the reserved set. DEL and non-ASCII characters pass.
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString documentsFolderName()
{
    // An empty documents location gives an empty fileName(), which leads to the fallback.
    const QString name = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).fileName();
    return name.isEmpty() ? QStringLiteral("Documents") : name;
}

QString GetFolderOfPath(const QString& path)
{
    // The trailing separator is dropped first, so "/a/b/" reaches the normaliser as "/a/b".
    return orvi::NormalizeFolderPath(withoutOneTrailingSeparator(path));
}

QString GetLastFolderName(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The root has nothing after its slash, so it is returned as itself rather than as an empty
    // string.
    if (path == QLatin1String("/"))
        return path;
    const QString p = withoutOneTrailingSeparator(path);
    // Without a slash, lastIndexOf gives -1 and mid(0) returns the whole text. So "photos" gives
    // "photos", and "/a/b/" gives "b".
    return p.mid(p.lastIndexOf(kSep) + 1);
}

QString GetParentOfFolder(const QString& path)
{
    // The scan runs from the end, and whichever of a dot or a slash comes first decides the case.
    // A dot means the last component is a file name. A slash means the path names a folder.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('.')) {
            const qsizetype fileSep = path.lastIndexOf(kSep);
            // A file directly under the root, or a bare name, has no grandparent to return. For
            // example, "/x.jpg" gives empty.
            if (fileSep <= 0)
                return {};
            const QString folder = path.left(fileSep);
            const qsizetype folderSep = folder.lastIndexOf(kSep);
            // "/a/b/c.jpg" gives the folder "/a/b" and then "/a". "/a/c.jpg" gives "/".
            return folderSep < 0 ? QString() : before(folder, folderSep);
        }
        if (c == kSep)
            return before(path, i);
    }
    return {};
}

QString GetParentPath(const QString& path)
{
    if (path == QLatin1String("/"))
        return path;
    const QString p = withoutOneTrailingSeparator(path);
    const qsizetype sep = p.lastIndexOf(kSep);
    // "/a/b/" gives "/a", and "/a" gives "/" through before().
    return sep < 0 ? QString() : before(p, sep);
}

QString GetFileTitle(const QString& name)
{
    const QString rest = name.mid(name.lastIndexOf(kSep) + 1);
    // Uses the first dot of the last component. So "/x/a.b.jpg" gives the title "a", while
    // GetExtensionAfterDot gives "jpg".
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    return dot < 0 ? rest : rest.left(dot);
}

QString GetExtensionAfterDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetDriveName(const QString& path)
{
    return orvi::OnlyDriveName(path);
}

QString GetDriveLabelOfPath(const QString& path, const QString& myDocumentsPath)
{
    if (!myDocumentsPath.isEmpty()) {
        // Exactly one "/" is appended so that a sibling such as ".../Documents2/x" does not match.
        // The documents folder itself, with nothing after it, falls through to the drive name. The
        // comparison ignores case.
        const QString prefix = withoutOneTrailingSeparator(myDocumentsPath) + kSep;
        if (path.startsWith(prefix, Qt::CaseInsensitive))
            return QStringLiteral("MyDoc'");
    }
    return GetDriveName(path);
}

bool IsDriveReady(const QString& path)
{
    const QString abs = absolute(path);
    // A relative path is made absolute first. Empty input is reported as not ready without asking
    // the drive service.
    return !abs.isEmpty() && drives().drive(abs).ok();
}

bool IsFolderReady(const QString& path)
{
    // A NUL cannot be part of a path passed to the system, so it is refused before any file-system
    // call.
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QString drive = GetDriveName(path);
    // An empty drive name ends the test before the drive service is asked.
    return !drive.isEmpty() && drives().drive(drive).ok() && QFileInfo::exists(path);
}

bool IsFixedDrive(const QString& path)
{
    const QString abs = absolute(path);
    if (abs.isEmpty())
        return false;
    const DriveResult d = drives().drive(abs);
    return d.ok() && d.info.type == DriveType::Fixed;
}

qint64 GetAvailableSpace(const QString& path)
{
    const QString abs = absolute(path);
    // -1 marks a missing or unready drive, because 0 is a real value for a full disk.
    if (abs.isEmpty() || !drives().drive(abs).ok())
        return -1;
    return drives().freeSpace(abs);
}

int ListPictureFiles(const QString& folder, QStringList& names, const PictureTypes& types)
{
    QList<DirEntry> entries;
    // Each entry is then tested with its full path. names is assigned only when something was
    // found, so a caller's earlier list survives an empty folder.
    dirList(childPath(folder, QStringLiteral("*.*")), Attr::Normal, entries);
    QStringList found;
    for (const DirEntry& e : entries) {
        if (types.IsPictureFile(childPath(folder, e.name)))
            found.append(e.name);
    }
    if (!found.isEmpty())
        names = found;
    return int(found.size());
}

bool IsValidFileName(const QString& title, const QString& sourcePath, const QString& extension,
                     const QString& scratchFolder)
{
    // Copying a real file tests whether the file system accepts the name, beyond the portable-name
    // rule.
    const QString name = title + QLatin1Char('.') + extension;
    if (!isPortableFileName(name) || scratchFolder.isEmpty())
        return false;
    // A fresh folder of our own, so that no file of that name is ever replaced or deleted.
    QTemporaryDir scratch(childPath(scratchFolder, QStringLiteral("nametest-XXXXXX")));
    if (!scratch.isValid())
        return false;
    const QString target = childPath(scratch.path(), name);
    // A failed copy leaves nothing behind, because QTemporaryDir removes itself and its contents
    // when it goes out of scope.
    if (!copyFile(sourcePath, target).ok())
        return false;
    return removeFile(target).ok();
}

bool CanWriteFileInFolder(const QString& folder, const QString& nameEnding)
{
    if (folder.isEmpty() || folder.contains(QChar(0)))
        return false;
    // Up to 100 names, start to start+99, each padded to at least three digits. For example, start
    // 5 gives "005", and start 43200 gives "43200".
    const int start = orvi::SecondsSinceMidnight();
    for (int i = 0; i < 100; ++i) {
        const QString name = QString::number(start + i).rightJustified(3, QLatin1Char('0')) + nameEnding;
        bool taken = false;
        if (WriteSignatureProbe(folder, name, &taken))
            return true;
        // Only an existing name moves on to the next number; any other failure ends the search at
        // once.
        if (!taken)
            return false;
    }
    return false;
}

bool WriteSignatureProbe(const QString& folder, const QString& name, bool* taken)
{
    // Cleared first, so taken is true only on the EEXIST path.
    if (taken)
        *taken = false;
    if (!isPortableFileName(name))
        return false;
    const QByteArray path = QFile::encodeName(childPath(folder, name));
    // O_EXCL makes open fail with EEXIST when the name exists, so a file that already exists is
    // never written or unlinked. The probe file gets mode 0600.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (taken)
            *taken = errno == EEXIST;
        return false;
    }
    const QByteArray signature = orvi::signatureBytes();
    // A short write counts as a failure.
    const bool written = ::write(fd, signature.constData(), size_t(signature.size())) == signature.size();
    // close and unlink run even after a failed write, so a created probe file is removed. The
    // three results are combined afterwards.
    const bool closed = ::close(fd) == 0;
    const bool removed = ::unlink(path.constData()) == 0;
    return written && closed && removed;
}

bool CanMakeSubFolder(const QString& workFolderPath, const QString& name)
{
    if (workFolderPath.isEmpty() || !isPortableFileName(name))
        return false;
    const QString path = childPath(workFolderPath, name);
    // Only a folder made here is removed: an existing one of that name is not ours.
    if (!makeFolder(path).ok())
        return false;
    return removeFolder(path).ok();
}

bool CanChangeFolderAttributes(const QString& folderPath)
{
    if (folderPath.isEmpty() || folderPath == QLatin1String("/"))
        return false;
    // A path equal to the drive service's name for it is a mount point and is refused.
    if (withoutOneTrailingSeparator(absolute(folderPath)) == drives().driveName(folderPath))
        return false; // a drive root
    const int attrs = fileAttributes(folderPath);
    if (attrs < 0 || !(attrs & Attr::Directory))
        return false;
    // Only ReadOnly and Hidden are kept. XOR flips ReadOnly: with kept = Hidden, the folder
    // becomes Hidden|ReadOnly, and the next call sets it back to Hidden.
    const int kept = attrs & (Attr::ReadOnly | Attr::Hidden);
    if (!setFileAttributes(folderPath, kept ^ Attr::ReadOnly).ok())
        return false;
    // True only when both attribute changes succeeded.
    return setFileAttributes(folderPath, kept).ok();
}

QString MakeUniqueFileName(const QString& name, const QStringList& names1, const QStringList& names2)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    QString base = name.left(dot);
    // A "[d]" with one digit from 1 to 9 before the dot is dropped from the base. So "pic[3].jpg"
    // tries "pic[1].jpg" first. "pic[10].jpg" keeps its base and tries "pic[10][1].jpg".
    const qsizetype close = name.lastIndexOf(QLatin1Char(']'), dot - 1);
    if (close > 0) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('['), close - 1);
        if (open >= 0 && close - open == 2) {
            const QChar digit = name.at(open + 1);
            if (digit >= QLatin1Char('1') && digit <= QLatin1Char('9'))
                base = name.left(open);
        }
    }
    const QString tail = name.mid(dot);
    for (int n = 1; n <= 300; ++n) {
        const QString candidate = base + QLatin1Char('[') + QString::number(n) + QLatin1Char(']') + tail;
        // Both lists are searched ignoring case.
        if (!names1.contains(candidate, Qt::CaseInsensitive) && !names2.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return {};
}

QString ByteToHex2(int value)
{
    // Masks to the low byte, then gives two upper-case digits. For example, 300 gives "2C", and -1
    // gives "FF".
    return QStringLiteral("%1").arg(value & 0xff, 2, 16, QLatin1Char('0')).toUpper();
}

QString FormatTimeShift(double days)
{
    // The sign is taken before fabs, so only a negative value gets "-".
    const QString sign = days < 0 ? QStringLiteral("-") : QString();
    const double a = std::fabs(days);
    const double d = std::floor(a);
    // Each unit is the floor of the fraction left over by the previous one. For example, 1.5 gives
    // "0001 12:00:00", and -0.25 gives "-0000 06:00:00".
    const double hours = (a - d) * 24;
    const double h = std::floor(hours);
    const double minutes = (hours - h) * 60;
    const double m = std::floor(minutes);
    const double s = std::floor((minutes - m) * 60);
    auto two = [](double v) { return QString::number(qint64(v)).rightJustified(2, QLatin1Char('0')); };
    return sign + QString::number(qint64(d)).rightJustified(4, QLatin1Char('0')) + QLatin1Char(' ') + two(h) +
           QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

QString GetAlbumFolderFromPath(const QString& path, const PictureTypes& types)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    const qsizetype sep = path.lastIndexOf(kSep);
    const QString last = path.mid(sep + 1);
    // A last component with a dot is taken as a file. One of the three information-file names is
    // accepted whatever its case.
    if (last.contains(QLatin1Char('.'))) {
        if (sep < 0)
            return {};
        static const char* const textInfoNames[] = {"TextPicInfo3.txt", "TextPicInfo2.txt", "TextPicInfo.txt"};
        bool accepted = types.IsPictureFile(last);
        for (const char* textName : textInfoNames)
            accepted = accepted || equalsNoCase(last, QLatin1String(textName));
        // For example, "/a/x.jpg" gives "/a", and "/x.jpg" gives "/".
        return accepted ? before(path, sep) : QString();
    }
    const int attrs = fileAttributes(path);
    // A missing path is refused, and so is a folder whose marks are exactly Directory and Hidden.
    if (attrs < 0 || attrs == (Attr::Directory | Attr::Hidden))
        return {};
    return path;
}

} // namespace zv
