#pragma once
// frmMainBatchAlbums: the main window's batch creation of albums under a root folder. It
// adds nothing visible: its two Album-menu items stay hidden. It answers the command's
// setup with frmMain's folder dialog (started at the album opened last), thumbnail state
// (BatchRunning, BatchQuit), a notice over the thumbnail area, the folder kinds and the
// folder tree. UI thread.

#include "app/mainwindow/commands/BatchAlbumCommand.h"

#include <QObject>

class QLabel;

namespace zv {

class frmMain;

class frmMainBatchAlbums : public QObject
{
    Q_OBJECT
public:
    frmMainBatchAlbums(frmMain& window, PictureEditContext& context);

    BatchAlbumCommand& command() { return m_command; }
    // The notice drawn over the thumbnail area (hidden when none is shown).
    QLabel* notice() const { return m_notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BatchAlbumCommand::Setup setup();
    void drawText(const QString& text);

    frmMain& m_window;
    BatchAlbumCommand m_command;
    QLabel* m_notice = nullptr;
    bool m_running = false;
};

} // namespace zv
