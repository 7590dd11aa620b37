#pragma once
// AlbumFolderRename: renames a folder on disk and carries the new name everywhere the
// program remembers it and the album and picture folders below it: the stock table,
// the folder tree, the bookshelves, the album lists and the open album
// (RenameAlbumFolder). Reached from the Album menu's rename of the open album's folder
// and from the end of a label edit in the folder tree. UI thread only.

#include "app/mainwindow/fileops/AlbumPathFixup.h"

#include <QList>
#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumFolderHost;
class FolderFacts;
struct MainSettings;
struct OpenAlbumState;
struct PendingPasteState;

// How RenameAlbumFolder ended. NameRefused: the new name itself was refused (one the program
// keeps for itself or the disk does not take, one already there, a path too short), so that
// another name may do; Refused: the folder cannot be renamed now (a read-only drive, no right,
// an album open without its information, a failed rename).
enum class FolderRenameResult { Renamed, NameRefused, Refused };

class AlbumFolderRename
{
public:
    // workFolderPath: where a new name is tried out as a folder. All references are kept
    // (owned by the main window).
    AlbumFolderRename(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings, const FolderFacts& facts,
                      AlbumPathFixup& fixup, PendingPasteState& pending, AlbumFolderHost& host,
                      const QString& workFolderPath)
        : m_control(control), m_album(album), m_settings(settings), m_facts(facts), m_fixup(fixup), m_pending(pending),
          m_host(host), m_workFolderPath(workFolderPath)
    {
    }

    // OldPath: the folder's full path; NewName: one path component. Renamed when the folder
    // was renamed and carried over; every refusal has shown its message.
    FolderRenameResult RenameAlbumFolder(const QString& OldPath, const QString& NewName);

    // The Album menu's "アルバム名(ﾌｫﾙﾀﾞ)変更(&A)...".
    void mnuAlbumFolderRename_Click();

    // The name typed into the menu's input box as the rename takes it: false when the
    // command ends (empty answer, or the current name again, letter case ignored). One
    // blank (half or full width) is the empty name; blanks around a name go, but a name
    // of blanks only is kept as typed.
    static bool TypedFolderName(const QString& answer, const QString& current, QString& name);

private:
    // The steps of RenameAlbumFolder; each refusal has been shown. The new name is one the
    // program and the disk take for the folder, on a drive that lets it be renamed.
    FolderRenameResult renameAllowed(const QString& oldPath, const QString& NewName) const;
    // The folder and its sub-folders that are albums or picture folders, with their new paths.
    QList<AffectedFolder> affectedFolders(const QString& oldPath, const QString& newPath) const;
    // On a disk without a volume label, no stocked album may get a path under 7 characters.
    bool shortPathsAllowed(const QString& oldPath, const QList<AffectedFolder>& kept) const;
    // The open album among them is closed (openIndex its place, openFolder its path);
    // false when it was opened without saving its information.
    bool closeOpenAlbum(const QList<AffectedFolder>& kept, qsizetype& openIndex, QString& openFolder);
    void refuse(const QString& title, const QString& text, bool informationIcon = false) const;

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    MainSettings& m_settings;
    const FolderFacts& m_facts;
    AlbumPathFixup& m_fixup;
    PendingPasteState& m_pending;
    AlbumFolderHost& m_host;
    const QString& m_workFolderPath;
};

} // namespace zv
