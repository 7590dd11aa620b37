#pragma once
// ShellOperations: the main window's silent folder and file operations (delete for
// good, move, copy) and the disk size of the open album. The folder and file
// operations show nothing and ask nothing; they leave what was done when a later step
// fails (callers report the failure and may repair it with FolderMoveRepair).
// Modes: 1 delete, 2 move, 3 copy. UI thread only.
//
// Used by the folder transfer, the album move and copy, and the disk backup.

#include <QString>

#include <optional>

namespace orvi {
class IORVI;
}

namespace zv {

struct OpenAlbumState;

class ShellOperations
{
public:
    static constexpr int kDelete = 1;
    static constexpr int kMove = 2;
    static constexpr int kCopy = 3;

    // stockRootFolder holds the work folder of a copy beside its source; the references
    // are kept (all owned by the main window).
    ShellOperations(orvi::IORVI& control, const OpenAlbumState& album, const QString& stockRootFolder)
        : m_control(control), m_album(album), m_stockRootFolder(stockRootFolder)
    {
    }

    // Deletes (for good), moves or copies one folder tree. False, with nothing done, for a
    // missing source or (move, copy) a target whose parent folder does not exist. An
    // existing target folder is replaced: deleted for good first. The copy lands at the
    // target path; a copy beside the source passes through a work folder "FDWC..." under
    // the stock root. True when the last step succeeded.
    bool ShellFolderOperation(int Mode, const QString& SrcFolder, const QString& TgtFolder) const;

    // Moves (2) or copies (3) one file, replacing an existing target file (read-only ones
    // too). A missing source, or a target without an existing parent folder, does
    // nothing and gives true; false when the operation failed.
    bool ShellFileOperation(int Mode, const QString& SrcFile, const QString& TgtFile) const;

    // Bytes of the open album: its picture files, plus the whole trees of its sFolder,
    // rFolder and pFolder when its information is kept (open "Writable", or "ReadOnly"
    // but not from a temporary copy). 0 with no album open; nullopt when a picture file
    // of the album cannot be read (the caller reports it).
    std::optional<qint64> GetAlbumTotalSize() const;

private:
    orvi::IORVI& m_control;
    const OpenAlbumState& m_album;
    const QString& m_stockRootFolder;
};

} // namespace zv
