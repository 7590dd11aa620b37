#pragma once
// PictureCommands: the picture commands of the main window that add pictures to the open
// album and change its order, selection and index picture: the adding of dropped and
// pasted files (AddDroppedFiles), the File menu's adding of chosen files, the move of
// pictures within the album (the Edit menu's cut and paste, the thumbnail view's Shift
// drag), select all, release all, the index picture and the bulk reordering. The album is
// read and changed only through IORVI; the rest of the window through PictureCommandsHost.
// frmMain owns the state structs handed in; UI thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumFileAdder;
class PictureCommandsHost;
struct MainSettings;
struct OpenAlbumState;
struct ShellState;

class PictureCommands : public QObject
{
    Q_OBJECT

public:
    // picExt: the start table's picture extensions (they live as long as the window).
    PictureCommands(orvi::IORVI& orvi, OpenAlbumState& album, ShellState& shell, MainSettings& settings,
                    const QStringList& picExt, PictureCommandsHost& host, QObject* parent = nullptr);
    ~PictureCommands() override;

    // Copies the files (full paths) into the open album under their own names, made
    // unique with the user's consent, and registers them.
    void AddDroppedFiles(const QStringList& files);
    // The File menu's and the tool bar's adding of files chosen in the file dialog.
    void mnuFileAddPicture_Click();

    void mnuEditCut_Click();
    void mnuEditPaste_Click();
    // Moves picture source (with the selected run it starts) to target; source becomes -1
    // once the move is done.
    void MovePicturesInAlbum(int& source, int target);

    void mnuEditAllSelect_Click();
    void mnuEditAllRelese_Click();
    void mnuEditIndex_Click();
    void mnuEditOrder_Click();

    // The sort last applied, preselected in the order dialog for the rest of the run.
    QString LastOrderKey;
    bool LastOrderDescend = false;

private:
    bool writable() const;
    void selectAll(bool selected);
    // Copies the dropped files into the open album under the names the clash check chose
    // and registers those that arrived.
    void copyDroppedFiles(const QStringList& files, const QStringList& names);

    orvi::IORVI& m_orvi;
    OpenAlbumState& m_album;
    ShellState& m_shell;
    PictureCommandsHost& m_host;
    std::unique_ptr<AlbumFileAdder> m_fileAdder;
};

} // namespace zv
