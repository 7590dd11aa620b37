#pragma once
// DragCopyMaker: the copies that a drag out of the thumbnail view hands to the drop target,
// written into the data folder's CopyTempFolder: reduced, full-size or phone-size JPEG
// copies, or the album's files unchanged, JPEG copies with the picture's shooting date
// from the album. The album itself is never changed. Reads the album through IORVI; UI
// thread (the target waits for the list while the copies are made).

#include "app/mainwindow/thumbnails/dragcopyplan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvi {
class IORVI;
}

namespace zv {

class DragCopyMaker
{
public:
    struct Folders
    {
        QString work;  // CopyTempFolder
        QString album; // OpenAlbFolder
        QString info;  // AlbumInfoFolder (corrected copies)
    };

    DragCopyMaker(orvi::IORVI& orvi, const Folders& folders, const DragCopySettings& settings, bool takeDateCopy,
                  int aviExcuteEnable);

    // The pictures a drag carries: every selected picture when the focus picture is
    // selected, else the focus picture alone.
    static QList<int> dragList(orvi::IORVI& orvi, int focusPicNo);

    // Empties the work folder (files only) or makes it, then makes the copies in list order.
    // A failure ends the copying: the paths made before it are returned. progress(i, n) is
    // called before each picture.
    QStringList makeCopies(const QList<int>& picNos, int kind, const std::function<void(int, int)>& progress = {});

    // Writes the shooting date into a JPEG copy; a copy without a date field is saved
    // again with one. False only when that re-save fails. Also used by the copies of
    // selected pictures (File menu).
    static bool writeDate(const QString& path, double takeDate);

private:
    bool prepareWorkFolder();
    QString copyOne(int picNo, int kind);

    orvi::IORVI& m_orvi;
    Folders m_folders;
    DragCopySettings m_settings;
    bool m_takeDateCopy;
    int m_avi;
};

} // namespace zv
