#include "app/toolwindows.h"

#include "app/backup/frmDiskBackupMaker.h"
#include "app/foundation/pageopener.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "app/web/exhibition/builder/editorsitebuilder.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "platform/programfolder/programfolder.h"

#include <memory>

namespace zv {

namespace {

// What the print and page makers both take from the main window: the selected pictures,
// the open album, the print tables and the printer state.
void fillPrinterHost(MakerHost& host, frmMain& window, ToolRecords& records)
{
    const MainSettings& settings = window.settings();
    const ShellState& shell = window.shellState();
    host.DataFolder = window.folders().DataFolder;
    host.ProgramFolder = programFolder();
    host.SelPicN = records.SelPicN;
    host.SelPics = &records.SelPics;
    host.OpenAlbFolder = window.openAlbum().OpenAlbFolder;
    host.AlbumInfoFolder = window.openAlbum().AlbumInfoFolder;
    host.tables = &window.startTables().print;
    host.store = &window.settingStore();
    host.VSPrinter1 = &window.VSPrinter1();
    host.TwipsPerPixelX = shell.TwipsPerPixelX;
    host.PrinterDevice = settings.PrinterDevice;
    host.PaperSizecx = settings.PaperSizecx;
    host.PaperSizecy = settings.PaperSizecy;
    host.PaperMarginLeft = settings.PaperMarginLeft;
    host.PaperMarginTop = settings.PaperMarginTop;
    host.PaperMarginRight = settings.PaperMarginRight;
    host.PaperMarginBottom = settings.PaperMarginBottom;
    host.PaperIndex = shell.PaperIndex;
    host.PaperName = shell.PaperName;
}

// The printer both makers hand back when they close.
void takePrinterBack(const MakerHost& host, frmMain& window)
{
    MainSettings& settings = window.settings();
    ShellState& shell = window.shellState();
    settings.PrinterDevice = host.PrinterDevice;
    settings.PaperSizecx = host.PaperSizecx;
    settings.PaperSizecy = host.PaperSizecy;
    shell.PaperIndex = host.PaperIndex;
    shell.PaperName = host.PaperName;
}

// The print maker: opened on the selected pictures and the main window's printer state,
// which it hands back when it closes. Its settings record lives as long as the program.
void registerPrintMaker(frmMain& window)
{
    auto session = std::make_shared<PrintMakerSession>();
    window.toolWindows().registerWindow(ToolWindow::PrintMaker,
                                        [&window, session](ToolRecords& records, ToolShared&, QWidget* parent) {
                                            MainSettings& settings = window.settings();
                                            ShellState& shell = window.shellState();
                                            PrintMakerHost host;
                                            fillPrinterHost(host, window, records);
                                            host.PaperOrientation = settings.PaperOrientation;
                                            host.NonEdgeDescription = settings.NonEdgeDescription;
                                            host.NonEdgePrint = shell.NonEdgePrint;
                                            {
                                                frmPrintMaker maker(host, *session, parent);
                                                maker.exec();
                                            }
                                            takePrinterBack(host, window);
                                            settings.PaperOrientation = host.PaperOrientation;
                                            settings.NonEdgeDescription = host.NonEdgeDescription;
                                            shell.NonEdgePrint = host.NonEdgePrint;
                                        });
}

// The page maker: opened on the selected pictures and the main window's printer state; it
// hands back the printer chosen in its panel and always leaves borderless printing off.
// Its settings, titles, comments and text areas live as long as the program.
void registerPageMaker(frmMain& window)
{
    auto session = std::make_shared<PageMakerSession>();
    window.toolWindows().registerWindow(ToolWindow::PageMaker,
                                        [&window, session](ToolRecords& records, ToolShared&, QWidget* parent) {
                                            PageMakerHost host;
                                            fillPrinterHost(host, window, records);
                                            {
                                                frmPageMaker maker(host, *session, parent);
                                                maker.exec();
                                            }
                                            takePrinterBack(host, window);
                                            window.shellState().NonEdgePrint = 0;
                                        });
}

// The HTML page maker: opened on the selected pictures and the album they come from; its
// settings and entry list live as long as the program (and in its work files between runs).
void registerHtmlPageMaker(frmMain& window)
{
    auto session = std::make_shared<HtmlMakerSession>();
    window.toolWindows().registerWindow(ToolWindow::HtmlPageMaker,
                                        [&window, session](ToolRecords& records, ToolShared& shared, QWidget* parent) {
                                            const OpenAlbumState& album = window.openAlbum();
                                            HtmlMakerHost host;
                                            host.DataFolder = window.folders().DataFolder;
                                            host.ProgramFolder = programFolder();
                                            host.SelPicN = records.SelPicN;
                                            host.SelPics = &records.SelPics;
                                            host.source.OpenAlbFolder = album.OpenAlbFolder;
                                            host.source.AlbumInfoFolder = album.AlbumInfoFolder;
                                            host.source.AlbOldInfo = album.AlbOldInfo;
                                            host.source.Temporary = album.AlbumOpenMode == QStringLiteral("Temporary");
                                            host.store = &window.settingStore();
                                            host.HtmlPageNew = &shared.HtmlPageNew;
                                            frmHtmlPageMaker maker(host, *session, parent);
                                            maker.exec();
                                        });
}

// The exhibition site editor: opened on the album's copies the launcher made, it writes
// titles and comments back into them and reports a logo saved into the album. The last
// root folder and top page are kept while the program runs.
void registerVIZarado(frmMain& window)
{
    auto session = std::make_shared<VIZaradoSession>();
    auto opener = std::make_shared<DesktopPageOpener>();
    auto siteBuilder = std::make_shared<exhibition::EditorSiteBuilder>();
    window.toolWindows().registerWindow(
        ToolWindow::VIZarado,
        [&window, session, opener, siteBuilder](ToolRecords& records, ToolShared& shared, QWidget* parent) {
            const auto& album = window.openAlbum();
            VIZaradoInput input;
            input.records = &records;
            input.shared = &shared;
            input.session = session.get();
            input.OpenAlbFolder = album.OpenAlbFolder;
            input.AlbumInfoFolder = album.AlbumInfoFolder;
            input.AlbSFolder = album.AlbSFolder;
            input.AlbumOpenMode = album.AlbumOpenMode;
            input.WorkFolderPath = window.folders().WorkFolderPath;
            input.PdsBaseFolder = window.folders().PdsBaseFolder;
            input.MyDocumentsPath = window.folders().MyDocumentsPath;
            input.ProgramFolder = programFolder();
            input.store = &window.settingStore();
            input.types = PictureTypes{window.startTables().PicExt, window.settings().AviExcuteEnable};
            input.opener = opener.get();
            frmVIZarado editor(input, *siteBuilder, parent);
            editor.exec();
            shared.LogoSaved = editor.LogoSaved();
        });
}

} // namespace

void registerToolWindows(frmMain& window)
{
    // One registration block for each tool window; every kind is registered here.
    registerPrintMaker(window);
    registerPageMaker(window);
    registerHtmlPageMaker(window);
    registerVIZarado(window);

    ToolWindowFactory& factory = window.toolWindows();

    // Disk backup: takes the settings store, the stock root and the picture types; it
    // exchanges nothing with the album.
    factory.registerWindow(ToolWindow::DiskBackupMaker, [&window](ToolRecords&, ToolShared&, QWidget* parent) {
        DiskBackupInput input;
        input.store = &window.settingStore();
        input.StockRootFolder = window.folders().StockRootFolder;
        input.DataFolder = window.folders().DataFolder;
        input.types = PictureTypes{window.startTables().PicExt, window.settings().AviExcuteEnable};
        frmDiskBackupMaker dialog(input, parent);
        dialog.exec();
    });
}

} // namespace zv
