#pragma once
// The main program's path and file-name helpers. They keep no state; paths are POSIX
// paths split at "/" only; texts are compared ignoring letter case. Where the control
// already has the same helper (the extension rule, SafeDir, the drive of a path, the
// folder probe) it is called, not copied.

#include <QString>
#include <QStringList>

namespace zv {

// The picture-file test's inputs: the start table's extensions and the movie switch.
struct PictureTypes
{
    QStringList PicExt;
    int AviExcuteEnable = 0;

    // True for an extension of PicExt, or "avi" while AviExcuteEnable is 1.
    bool IsPictureFile(const QString& name) const;
    bool IsPictureFileName(const QString& name) const { return IsPictureFile(name); }
};

// True when a typed name can be one file or folder name on the media albums live on
// (FAT, NTFS and Linux file systems): not empty, not "." or "..", none of
// / \ : * ? " < > | or control characters, no trailing dot or blank.
bool isPortableFileName(const QString& name);

// --- Path parts (text only; none fails) ---

// The folder a path names or lies in: an existing folder (one trailing "/" dropped),
// else the text before the last "/" (before a NUL after it); empty without "/".
QString GetFolderOfPath(const QString& path);
// The last name of the user's documents folder, as the desktop names it ("Documents"
// when none is known), for texts that send the user there.
QString documentsFolderName();
// The last component of a folder path, one trailing "/" ignored; "/" for the root.
QString GetLastFolderName(const QString& path);
// The parent of a file's folder (the last component has a dot), or of a folder.
QString GetParentOfFolder(const QString& path);
// The text before the last "/" (before a trailing "/"); "/" for a path directly under
// the root; empty without "/".
QString GetParentPath(const QString& path);
// A file name without its extension: the text before the first dot of its last component.
QString GetFileTitle(const QString& name);
// Every character after the last dot (of any length); empty without a dot.
QString GetExtensionAfterDot(const QString& name);
// The drive of a path: its mount point (drive service); empty for a relative path.
QString GetDriveName(const QString& path);
// "MyDoc'" for a path inside the documents folder, else GetDriveName.
QString GetDriveLabelOfPath(const QString& path, const QString& myDocumentsPath);

// --- Drives and folders (failures give false) ---

bool IsDriveReady(const QString& path);
bool IsFolderReady(const QString& path);
bool IsFixedDrive(const QString& path);
// Bytes available to the user on the path's drive; -1 when the drive is missing or
// not ready (callers check).
qint64 GetAvailableSpace(const QString& path);

// The picture files of a folder (plain files, not hidden), sorted as listings are;
// names replaces its content only when one is found. Returns the count.
int ListPictureFiles(const QString& folder, QStringList& names, const PictureTypes& types);

// --- Write and name tests (every failure gives false; a probe creates its file or
// folder exclusively and removes only what it created) ---

// True when a file named title + "." + extension can be created and deleted in the
// scratch folder (a copy of the source file, as a pasted picture would be).
bool IsValidFileName(const QString& title, const QString& sourcePath, const QString& extension,
                     const QString& scratchFolder);
// True when a probe file ("<seconds since midnight, 000>" + nameEnding) can be written
// into the folder and deleted.
bool CanWriteFileInFolder(const QString& folder, const QString& nameEnding);
// Creates the file name in the folder exclusively, writes the album signature into it and
// deletes it; true when all of that worked. taken (when given) tells whether the name
// already existed; a name that is not portable is refused without touching the disk.
bool WriteSignatureProbe(const QString& folder, const QString& name, bool* taken = nullptr);
// True when a folder of that name can be made (and is removed again) in the work folder.
bool CanMakeSubFolder(const QString& workFolderPath, const QString& name);
// True when the folder's read-only mark could be flipped and restored.
bool CanChangeFolderAttributes(const QString& folderPath);

// --- Others ---

// base[n].ext for the first n (1..300) in neither list; empty when none is free or the
// name has no dot.
QString MakeUniqueFileName(const QString& name, const QStringList& names1, const QStringList& names2);
QString ByteToHex2(int value);
// [-]dddd hh:mm:ss of a time difference in days, each unit truncated.
QString FormatTimeShift(double days);
// The album folder to open for a path given at start: a picture's or a text information
// file's folder, or an existing folder; empty otherwise.
QString GetAlbumFolderFromPath(const QString& path, const PictureTypes& types);

} // namespace zv
