#pragma once
// The New-folder button of the folder and file dialogs: asks for a name, refuses the
// names of the album information folders and names already in use, and makes the
// folder under the current one.

#include <QString>

#include <optional>

namespace zv {

struct NewFolderCommand
{
    // The path of the folder made, or nothing (not writable, cancelled). refusedTitle
    // is the title of the message that refuses sFolder, rFolder and pFolder.
    static std::optional<QString> run(const QString& current, const QString& refusedTitle);
};

} // namespace zv
