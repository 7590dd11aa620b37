#include "control/base/controlsetup.h"

#include "control/base/pathhelpers.h"

#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

namespace orvi {

namespace {

// Creates the stock root when a look-up (folders, hidden too) does not find it, and
// clears a hidden mark so that the user can see where the information is kept. False
// when the folder cannot be made.
bool prepareStockRoot(const QString& root)
{
    if (zv::dirFirst(root, zv::Attr::Directory | zv::Attr::Hidden).isEmpty() && !zv::makeFolder(root).ok())
        return false;
    const int attributes = zv::fileAttributes(root);
    if (attributes >= 0 && (attributes & zv::Attr::Hidden))
        zv::setFileAttributes(root, zv::Attr::Normal);
    return true;
}

} // namespace

bool setCurrentUserFolder(HostSetup& state, const QString& folder)
{
    state.CurrentUserFolder = folder;
    state.StockRootFolder = childPath(folder, kStockRootName);
    if (!prepareStockRoot(state.StockRootFolder))
        return false;
    state.MoveWorkFolderPath = childPath(folder, QStringLiteral("MoveWorkFolder"));
    state.UseAllUsersFolder = false;
    return true;
}

bool setAllUsersFolder(HostSetup& state, const QString& folder)
{
    state.AllUsersFolder = folder;
    state.StockRootFolder = childPath(folder, kStockRootName);
    if (!prepareStockRoot(state.StockRootFolder))
        return false;
    state.UseAllUsersFolder = true;
    return true;
}

QString stockRootFailure(const QString& root)
{
    return QStringLiteral("フォルダーを作成できません。\r\n") + root;
}

bool isPicExtension(const ControlState& state, const QString& fileName)
{
    return !GetFileType(fileName, state.PicExt, state.B_AviExcuteEnable).isEmpty();
}

InfoFileOptions infoFileOptions(const ControlState& state)
{
    InfoFileOptions options;
    options.nonStockOpen = state.NonStockOpen;
    options.fileType = [&state](const QString& name) {
        return GetFileType(name, state.PicExt, state.B_AviExcuteEnable);
    };
    return options;
}

} // namespace orvi
