#pragma once
// frmMainShellCommands: the main window's small commands and settings commands. It
// connects the Help menu (usage overview, program description, home page, about box),
// the View menu's tool bar, status bar and display settings items, the File menu's system
// settings, test print and printer margins, the tool launchers of the File and Tools
// menus, the daily version check (Timer9), and fits the window into the desktop work area
// after a display change. frmMain creates it once its parts exist. UI thread.

#include "app/dialogs/frmBrowser.h"
#include "app/foundation/toolwindowfactory.h"
#include "app/mainwindow/shell/systemsettingexchange.h"
#include "app/mainwindow/shell/toollaunchers.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace zv {

class frmMain;

class frmMainShellCommands : public QObject, public ToolLaunchHost
{
    Q_OBJECT
public:
    explicit frmMainShellCommands(frmMain& window);
    ~frmMainShellCommands() override;

    ToolLaunchers& launchers() { return *m_launchers; }

    void mnuHelpGaiyo_Click();
    void mnuHelpHawtoUse_Click();
    void mnuViewWebBrowser_Click();
    void mnuHelpAbout_Click();
    void mnuViewStatusBar_Click();
    void mnuViewToolbar_Click();
    void mnuViewDisplay_Click();
    void mnuFileSystem_Click();
    void mnuFilePrintArea_Click();
    void mnuFileTestPrint_Click();
    void Timer9_Timer();
    // Fits the window into the desktop work area (after a display change).
    void FitIntoWorkArea();

    // The version-information and home-page addresses (registry values; empty: none).
    static QString versionInfoAddress();
    static QString homePageAddress();

    // ToolLaunchHost
    bool fullFrameShown() const override;
    void openHelpPage(const QString& path) override;
    void albumTextsChanged() override;
    void reopenAlbum() override;
    void updateAlbumMenuState() override;
    QWidget* parentWindow() override;

private:
    void connectMenus();
    void refreshViews(bool covered);
    void applySystemSettings(const SystemSettingExchange& x, int expertBefore);
    void applyExpertMode();
    void resetWindowPlace();
    void applyViewSwitches(const SystemSettingExchange& x);
    void applyStockSize(double stockSize);
    void applySlideTimers();
    void showInOwnBrowser(const QString& address);

    frmMain& m_window;
    std::unique_ptr<ToolLaunchers> m_launchers;
    QPointer<frmBrowser> m_browser;
};

} // namespace zv
