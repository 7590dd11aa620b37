#pragma once
// AlbumEditLock: the edit lock of an album ("編集不可"), kept as ReadOnlyAlb in its
// album information: the test the folder, picture and resize commands refuse a locked
// album with (IsEditLockedAlbum), the Album menu's two commands that set and clear the
// lock on the open album, and the command that deletes the open album's information,
// turning the album back into a plain folder of pictures (its information files go to
// the desktop's trash). UI thread only.

#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumFolderHost;
struct OpenAlbumState;
enum class MsgResult;

class AlbumEditLock
{
public:
    // documentsName: the documents folder's own name, after which a long path is broken
    // in the messages. All references are kept (owned by the main window).
    AlbumEditLock(orvi::IORVI& control, OpenAlbumState& album, AlbumFolderHost& host, const QString& documentsName)
        : m_control(control), m_album(album), m_host(host), m_documentsName(documentsName)
    {
    }

    // True when the folder's own album information, or else its stock-kept information,
    // carries the lock. A folder whose information cannot be read is not locked.
    bool IsEditLockedAlbum(const QString& Folder) const;

    void mnuAlbumEditDisable_Click();
    void mnuAlbumEditEnable_Click();
    void mnuAlbumDelete_Click();

private:
    void changeLock(bool lock);
    QString head(const QString& first) const;
    MsgResult askAlbumDelete(const QString& mode, const QString& folder, int bMode, bool& alsoOwnInfo);
    void deleteAlbumInfo(const QString& mode, const QString& folder, int bMode, bool alsoOwnInfo);

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    AlbumFolderHost& m_host;
    const QString& m_documentsName;
};

} // namespace zv
