#pragma once
// The fixed keys of the folder tree's top nodes. Beside the state because the pending
// paste state refuses them as drag sources; the tree (navigation/foldertreenodes) names
// its nodes by them.

#include <QString>

namespace zv {

namespace TreeKey {
inline const QString DeskTop = QStringLiteral("\\\\DeskTop");
inline const QString MyComputer = QStringLiteral("MyComputer");
inline const QString TrashBox = QStringLiteral("TrashBox");
inline const QString AlbTrashBox = QStringLiteral("AlbTrashBox");
} // namespace TreeKey

} // namespace zv
