#pragma once
// The folders a pending operation's journal may let the recovery change. A journal names
// its folders itself, and one that was crafted or damaged must not reach the user's other
// files through them: the recovery acts only on album folders, and never on the home
// folder, the data folder, the root, a mount point or a folder that is a symbolic link.
// Widget-free.

#include <QString>

namespace zv {

// Why no operation of the program changes this folder as a whole (moves its files, removes
// its temporaries or its empty sub-folders); empty when one may. The root, the home folder,
// the data folder, a folder that holds any of them, and a folder reached through a symbolic
// link are refused; a mount point too unless allowed (an album on a card of its own).
QString unsafeOperationFolder(const QString& folder, const QString& dataFolder, bool mountPointAllowed = false);

// An album folder: it holds the program's information files, or the stock table in
// stockRoot names it.
bool isAlbumOrStockedFolder(const QString& folder, const QString& stockRoot);

} // namespace zv
