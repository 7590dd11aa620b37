#pragma once
// AlbumFileAdder: the File menu's "アルバムに写真追加" (and its tool-bar button): picture
// files chosen in the file dialog are checked, put in shooting-date order and copied into
// the open album one by one, each registered with the control as it arrives; a name the
// album folder already holds is replaced only after a question, and copying stops at 300
// pictures. A replaced picture leaves the album only once its new file is in the folder.
// Owned by PictureCommands; UI thread only.

#include <QString>
#include <QStringList>

namespace orvi {
class IORVI;
}

namespace zv {

class PictureCommandsHost;
struct MainSettings;
struct OpenAlbumState;
struct ShellState;

class AlbumFileAdder
{
public:
    AlbumFileAdder(orvi::IORVI& orvi, OpenAlbumState& album, ShellState& shell, MainSettings& settings,
                   const QStringList& picExt, PictureCommandsHost& host)
        : m_orvi(orvi), m_album(album), m_shell(shell), m_settings(settings), m_picExt(picExt), m_host(host)
    {
    }

    void mnuFileAddPicture_Click();

    // True when two folder paths name the same folder (the same text, or the same folder
    // once symbolic links are resolved); letter case counts, as on the file system.
    static bool sameFolder(const QString& a, const QString& b);
    // Puts names in date order, earliest first, by exchanges that never swap equal dates
    // (to the second); dates moves with them.
    static void sortByDate(QStringList& names, QList<double>& dates);

private:
    enum class CopyEnd { Done, Stopped, Failed };

    QStringList checkedFiles(const QString& folder, const QStringList& chosen);
    CopyEnd copyFiles(const QString& folder, const QStringList& names);
    // Asks before a file of the name is replaced; existing is the file in the album.
    int askOverwrite(const QString& name, const QString& existing, const QString& source);
    bool replacePicture(int picNo, const QString& source, const QString& target);
    void quietEnd();

    orvi::IORVI& m_orvi;
    OpenAlbumState& m_album;
    ShellState& m_shell;
    MainSettings& m_settings;
    const QStringList& m_picExt;
    PictureCommandsHost& m_host;
    QString m_title;
    QString m_copyFailure; // the system's reason of the failed copy, for the message
};

} // namespace zv
