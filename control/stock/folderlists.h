#pragma once
// Folder listings and folder-tree sizes of the control. Lists are appended to (the
// caller's list keeps what it held); entries are full paths. Walks are iterative, never
// follow symbolic links and end on link loops.

#include "control/base/orviexport.h"
#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

namespace orvi {

// The folder and every folder below it, hidden ones included, in pre-order. A folder
// that cannot be read (or lies too deep) shows the "全フォルダリストアップ" message; the
// walk goes on with the next folder.
ORVI_EXPORT void ListAllFolders(const QString& folder, QStringList& list);

// The folder and every folder below it, except hidden folders and the information
// sub-folders sFolder, rFolder, pFolder (with what lies below them). A failure ends the
// walk and is returned; the list keeps what was appended.
zv::FsResult ListSubFolders(const QString& folder, QStringList& list);

// Every file (read-only and hidden ones included) of the folders ListSubFolders gives.
zv::FsResult ListFilesInTree(const QString& folder, QStringList& list);

// The sum of the lengths of the tree's files (hidden ones included). Limits: seconds and
// bytes, 0 = none; limitReached is only ever set to true. A failing enumeration is
// returned in result (when given) and the size so far is the answer.
ORVI_EXPORT double GetFolderTreeSizeLimited(const QString& folder, double timeLimit, double sizeLimit,
                                            bool& limitReached, zv::FsResult* result = nullptr);

} // namespace orvi
