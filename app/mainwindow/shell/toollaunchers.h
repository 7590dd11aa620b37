#pragma once
// The tool launchers of the main window's menus: each checks the window's state, prepares
// the records the tool reads (the selected pictures, or the whole album for the exhibition
// maker), opens the tool window through the factory and, for the exhibition maker, writes
// its edits back into the open album. What they need of the main window comes through
// ToolLaunchHost. UI thread.

#include "app/foundation/toolwindowfactory.h"

#include <QString>

class QWidget;

namespace orvi {
class IORVI;
}

namespace zv {

class ToolLaunchHost
{
public:
    virtual ~ToolLaunchHost() = default;
    // One picture is shown in the full-frame pane.
    virtual bool fullFrameShown() const = 0;
    // A help page of the program folder in the desktop's browser, else in frmBrowser.
    virtual void openHelpPage(const QString& path) = 0;
    // The album's title and comment changed: caption and status bar follow them.
    virtual void albumTextsChanged() = 0;
    // The File menu's re-open command.
    virtual void reopenAlbum() = 0;
    virtual void updateAlbumMenuState() = 0;
    virtual QWidget* parentWindow() = 0;
};

class ToolLaunchers
{
public:
    ToolLaunchers(orvi::IORVI& control, ToolRecords& records, ToolShared& shared, const ToolWindowFactory& factory,
                  ToolLaunchHost& host, const QString& dataFolder, const QString& programFolder);

    void mnuFilePrintMaker_Click();
    void mnuFilePagemaker_Click();
    void mnuToolsNewPhotopage_Click();
    void mnuToolsPhotopage_Click();
    void mnuVIZarado_Click();
    void mnuMakeDiskBackup_Click();

    // Collects the selected pictures into SelPicN and SelPicNos; false when the command
    // must end (one picture shown in the full-frame pane).
    bool collectSelection();

private:
    void openWithSelection(ToolWindow kind);

    orvi::IORVI& m_control;
    ToolRecords& m_records;
    ToolShared& m_shared;
    const ToolWindowFactory& m_factory;
    ToolLaunchHost& m_host;
    QString m_dataFolder;
    QString m_programFolder;
};

} // namespace zv
