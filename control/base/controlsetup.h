#pragma once
// The control's set-up steps and its picture-extension test, on ControlState:
// the stock root given by the host (current-user or all-users folder), the test
// whether a name ends in a picture extension, and the joining of a folder and a name.
// UI thread only.

#include "control/base/controlstate.h"
#include "control/base/infofileoptions.h"

#include <QString>

namespace orvi {

// The stock root's fixed folder name under the folder the host gives.
inline const QString kStockRootName = QStringLiteral("TmpOpenStockFolder33");

// CurrentUserFolder = folder; StockRootFolder = folder + "/TmpOpenStockFolder33", made
// when missing (one level) and made visible when hidden; MoveWorkFolderPath = folder +
// "/MoveWorkFolder"; UseAllUsersFolder = false. False when the root cannot be made: the
// steps after it are then not taken, and the caller reports the failure.
bool setCurrentUserFolder(HostSetup& state, const QString& folder);

// AllUsersFolder = folder; the stock root under it as above; UseAllUsersFolder = true.
// MoveWorkFolderPath is left as it was. False as above.
bool setAllUsersFolder(HostSetup& state, const QString& folder);

// The failure text of the two folder properties for a stock root that cannot be made.
QString stockRootFailure(const QString& root);

// The name (a folder part is allowed) has a file type: GetFileType by PicExt and
// B_AviExcuteEnable finds one.
bool isPicExtension(const ControlState& state, const QString& fileName);

// What the information files' readers and writer take from the control: NonStockOpen and
// the file type by PicExt and B_AviExcuteEnable. The options refer to `state`.
InfoFileOptions infoFileOptions(const ControlState& state);

} // namespace orvi
