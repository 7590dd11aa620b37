#pragma once
// The control's folder and file operations through the platform's shell operation
// (platform/fs/fileops.h), and the carrying of an album's information between two
// information folders. Modes: 1 delete, 2 move, 3 copy. Deletes are for good.
// Questions and error notices go through the prompt service.

#include "control/base/orviexport.h"
#include <QString>

namespace orvi {

constexpr int kModeDelete = 1;
constexpr int kModeMove = 2;
constexpr int kModeCopy = 3;

// Deletes, moves or copies a folder tree. Target is the new full path of the folder
// (empty for delete); an existing target folder is replaced (deleted for good) on move
// and copy. A copy into a sibling passes through a fresh work folder "FDWC..." under
// stockRootFolder. True when done; any other mode does nothing and gives true.
ORVI_EXPORT bool FolderOperation(int mode, const QString& Folder, const QString& Target,
                                 const QString& stockRootFolder);

// Deletes, moves or copies one file; an existing target file is replaced. A missing
// source or target folder does nothing and gives true; false only when an operation failed.
ORVI_EXPORT bool FileOperation(int mode, const QString& Source, const QString& Target);

// Carries an album's information (sFolder, rFolder, pFolder and the first text
// information file) from one information folder to another; mode 2 move, 3 copy.
// Failures show "エラーを起こしました。" titled "MoveBAlbInfo" and give false.
bool MoveAlbumInfoFolders(int mode, const QString& FromFolder, const QString& ToFolder);

// Carries the plain files of one folder (no hidden files, no sub-folders) into another,
// created hidden when missing; mode 2 move, 3 copy. Failures show "エラーを起こしました。"
// titled "srpFolderMove" and give false.
bool MoveFolderFiles(int mode, const QString& FromFolder, const QString& ToFolder);

} // namespace orvi
