#pragma once
// FolderMoveRepair: puts a folder tree whose move or copy failed half-way into a
// consistent state, folder by folder, together with the information sub-folders
// (sFolder, rFolder, pFolder) of each folder (MoveingAlbumRepair):
// - after a failed move, each folder that stands on both sides is finished towards the
//   target when the target already holds more bytes, else taken back to the source;
// - after a failed copy, every incomplete copy is removed (complete ones stay).
// Also the test of the system files the folder transfer never moves (IsMovableFileName).
// Deletes are for good. Nothing is shown but the progress; UI thread only.

#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

class FolderMoveRepair
{
public:
    // ProgressDisp of the main window: caption, value, maximum, 1 start / 2 update / 0 end.
    using Progress = std::function<void(const QString& msg, int value, int max, int startStop)>;

    explicit FolderMoveRepair(Progress progress = {}) : m_progress(std::move(progress)) {}

    // Mode 2 (move) or 3 (copy); sources[k] was to become targets[k]. The lists hold the
    // transferred folder before its sub-folders (information sub-folders may be listed:
    // they are skipped by name and handled with their parent); the pairs are repaired
    // from the last to the first, so sub-folders come before the folders holding them.
    // True when the repair failed (a copy whose incomplete target could not be deleted),
    // false when it finished; any other mode does nothing and gives false.
    bool MoveingAlbumRepair(int Mode, const QStringList& SrcFolders, const QStringList& TgtFolders) const;

    // False for a name of excludeFileNames (ignoring case): an entry "*.EXT" matches the
    // last four characters, any other entry the whole name.
    static bool IsMovableFileName(const QString& FileName, const QStringList& excludeFileNames);

    // The bytes a repair compares for one side: the folder's own files (hidden ones too)
    // plus the whole trees of its sFolder, rFolder and pFolder.
    static qint64 sideSize(const QString& folder);

private:
    void repairMove(const QString& src, const QString& tgt) const;
    bool repairCopy(const QString& src, const QString& tgt) const;
    // Moves every file of from and of its information sub-folders to the same place under
    // to; deleteFirst removes a plain file standing in the way at the destination first.
    void moveFilesAcross(const QString& from, const QString& to, bool deleteFirst, int extraSteps) const;

    Progress m_progress;
};

} // namespace zv
