#pragma once
// Preparations of an album open: folders of the operating system in which the program
// must not write (such an album opens in the control's mode that keeps no information,
// and the user is told so), and AVI movies without an extension, which get ".avi" so
// that the control takes them as movies.

#include <QString>

namespace zv {

class ProtectedFolders
{
public:
    // trashFolder: the user's trash (<data home>/Trash).
    explicit ProtectedFolders(const QString& trashFolder) : m_trashFolder(trashFolder) {}

    // True when the folder lies in a protected folder: the system folders (/bin, /boot,
    // /dev, /etc, /lib*, /proc, /run but not /run/media, /sbin, /sys, /usr, /var), a trash
    // folder (the user's, or a medium's .Trash / .Trash-<uid>), lost+found, and on disks
    // that came from Windows their "Windows", "Program Files" and "System Volume
    // Information" folders and any path holding "RECYCLER" or "$RECYCLE.BIN". Both the
    // path as given and the one its symbolic links lead to are tested.
    bool isProtected(const QString& folder) const;

    // True for the root folder "/" and for the home folder itself (not the folders in
    // it), as given or as its symbolic links lead: neither is ever an album.
    static bool isRootOrHome(const QString& folder);
    // isProtected or isRootOrHome: folders in which no album information is ever written.
    bool isProtectedForAlbum(const QString& folder) const { return isProtected(folder) || isRootOrHome(folder); }

    // isProtectedForAlbum, and when it holds, the notice titled "フォルダ書き込み/削除の制限"
    // (the album then opens without keeping information).
    bool CheckProtectedFolder(const QString& Folder) const;
    // isProtectedForAlbum, and when it holds, the notice that no new album is made there.
    bool RefuseNewAlbum(const QString& Folder) const;

    // Gives ".avi" to the folder's AVI movies that have no extension. A rename never
    // replaces an existing file; failures are passed over.
    static void RenameBareAviFiles(const QString& Folder);

    // True when the file begins with the RIFF header of an AVI movie ("RIFF", four bytes,
    // "AVI "); false for shorter files and any failure.
    static bool IsAviFile(const QString& Path);

    static QString protectedNotice();
    static QString newAlbumRefusedNotice();

private:
    bool isProtectedPath(const QString& path) const;

    QString m_trashFolder;
};

} // namespace zv
