#pragma once
// The kind of a folder as the folder dialog shows it: an album folder (it has album
// information), a picture folder (it has picture files) or a plain folder.

#include <QString>

namespace zv {

struct PictureTypes;

// 1 album folder, 2 picture folder, 0 plain. count: a starting value to which the
// number of (not hidden) picture files is added, or -1 to ask for the kind alone.
int GetFolderKind(const QString& folder, int& count, const PictureTypes& types);

// "ｱﾙﾊﾞﾑﾌｫﾙﾀﾞ　画像数 : 12", "画像ﾌｫﾙﾀﾞ　画像数 : 12" or "フォルダ".
QString folderKindText(int kind, int count);

} // namespace zv
