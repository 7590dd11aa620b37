#pragma once
// AlbumClose: closing the open album. Saves first where the mode keeps information, asks
// the user when a removable disk was exchanged, explains before it drops a non-saving
// album, removes the information of an album that has none, keeps the stock table in
// most-recently-closed order, and then resets the open state. UI thread; questions go
// through the prompt service, failures through AlbumServices::raiseErrOccur.

#include "control/album/albumservices.h"
#include "control/base/controlstate.h"

#include <QString>

namespace orvi {

class AlbumClose
{
public:
    // Closes the album. True when it was closed; false when none was open, the user
    // cancelled (the album stays open, Timer1 stays off), the drive of an album with
    // unsaved edits cannot be read (reported through ErrOccur unless silent; the album
    // stays open so the edits are not lost), or its information could not be saved (a
    // full disk: reported through ErrOccur with the system's reason, also when silent;
    // the album stays open with its edits and Timer1 runs again).
    static bool run(ControlState& state, AlbumServices& services, const QString& msg, const QString& title,
                    bool silent);

    // An album is open and has a title, a comment or pictures.
    static bool AlbumHasInfo(const OpenedAlbum& state);

    // Row StockNo becomes row 0 and the rows before it move down by one.
    static void moveRowToFront(StockState& state);

    // Texts of the disk question ("ディスク交換確認") and of the non-saving notice.
    static QString diskQuestionTitle();
    static QString diskQuestionText();
    static QString nonSavingNotice(const OpenedAlbum& state, const QString& msg);
    // ErrMsg of a close whose drive cannot be read while edits wait to be saved.
    static QString unreadableDriveMessage(const QString& folder);
};

} // namespace orvi
