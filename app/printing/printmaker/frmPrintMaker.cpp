/*
 * A print maker dialog with three pages, switched by six buttons: the list of photos to print, a
 * settings panel, and a preview with one tab per sheet. The constructor builds the widgets and
 * then runs Form_Load, which reads the condition, the user sizes and the list, and lays out the
 * pages. Chosen pictures load once the window is drawn, and only then does the autosave start.
 * Edits set ListChanged or LayoutChanged. previewStep lays out again only when one is set, draws
 * only when CurSheet differs from DrawnSheet, and saves the list. A print run holds
 * PrinterBusyGuard and either writes the chosen sheets as files in parallel or sends them to the
 * printer one by one. Every way of closing goes through saveBeforeClose and Form_Unload, which
 * runs once.
 */
#include "app/printing/printmaker/frmPrintMaker.h"

#include "app/dialogs/frmActualSize.h"
#include "app/dialogs/twips.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/firstdraw.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/typedtext.h"
#include "app/printing/printerbusy.h"
#include "app/printing/printmaker/previewhit.h"
#include "platform/controls/tabstrip.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <memory>
#include <new>

namespace zv {

namespace {

// The caption of every message box shown during a print run; kListWhat names the list when its
// save is noted.
const QString kPrintTitle = QStringLiteral("印刷実行");
const QString kListWhat = QStringLiteral("印刷写真一覧");

// Each sheet is a document of its own: its job and file carry its number.
QString sheetTitle(int sheet, int sheets)
{
    // sheet is zero-based and shown one-based: sheet 0 of 3 becomes "1/3".
    return QStringLiteral("プリントメーカー 用紙 %1/%2").arg(sheet + 1).arg(sheets);
}

} // namespace

frmPrintMaker::frmPrintMaker(PrintMakerHost& host, PrintMakerSession& session, QWidget* parent)
    : QDialog(parent), m_host(host), m_session(session)
{
    setObjectName(QStringLiteral("frmPrintMaker"));
    buildWindow();
    // The list is whole between the window's commands only: a half-filled one is never written.
    m_autosave = new MakerAutoSave(
        QStringLiteral("プリントメーカー"),
        [this]() -> std::vector<MakerFileWrite> {
            // Nothing is written until the chosen pictures have loaded, while the window is not
            // ready (during loading or adding), or after unload.
            if (!m_loaded || !FormReady || m_unloaded)
                return {};
            // With no editor open the live list is written. Otherwise a copy goes through
            // takeOpenEditor, so whatever it takes from the editor reaches the file but m_list is
            // left as it is.
            if (Text1->isHidden())
                return PrintMakerFileWrites(m_paths, m_list, m_session.UserPrintSizes, m_session.PrintCond);
            auto list = std::make_unique<PrintList>(m_list);
            takeOpenEditor(*list);
            return PrintMakerFileWrites(m_paths, *list, m_session.UserPrintSizes, m_session.PrintCond);
        },
        this);
    // Runs last because its callWhenDrawn callback starts m_autosave, which must exist by then.
    Form_Load();
}

frmPrintMaker::~frmPrintMaker()
{
    // The editor still open is committed while the window is whole: the focus it would lose as
    // the window goes would reach its commit after the list is gone.
    if (Text1)
        leaveText1();
    // The window is going without a close (no saveBeforeClose), so the files are written without
    // asking for a reason. Form_Unload then returns at once when it has already run.
    if (!m_unloaded)
        writeFiles(nullptr);
    Form_Unload();
}

void frmPrintMaker::buildWindow()
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fraButton = new QWidget(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    const QStringList captions{QStringLiteral("印刷写真一覧"), QStringLiteral("写真ｻｲｽﾞ設定"),
                               QStringLiteral("プレビュー"),   QStringLiteral("印刷実行"),
                               QStringLiteral("閉じる"),       QStringLiteral("ヘルプ")};
    // The buttons stand 1500 twips apart and are 1440 wide: button i starts at 60 + 1500·i, so
    // button 5 starts at 7560.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(captions[i], fraButton);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAutoDefault(false);
        b->setGeometry(twipsToPixels(60 + i * 1500), twipsToPixels(30), twipsToPixels(1440), twipsToPixels(330));
        // Each button passes its index, so Command1_Click dispatches all six.
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[size_t(i)] = b;
    }
    fraButton->setFixedHeight(twipsToPixels(390));
    // The list page is the one shown first, so its button starts pressed.
    Command1[0]->setStyleSheet(PressedButtonStyle());

    buildGrid();
    buildSettingsPanel();

    tbsPreview = new TabStrip(this);
    tbsPreview->setObjectName(QStringLiteral("tbsPreview"));
    tbsPreview->addTabText(QStringLiteral("1"));
    // tabBarClicked gives a zero-based index, while the strip's selection is one-based
    // (tbsPreview_Click subtracts one), so the selection is set before the redraw.
    connect(tbsPreview, &QTabBar::tabBarClicked, this, [this](int index) {
        tbsPreview->setSelectedIndex(index + 1);
        tbsPreview_Click();
    });
    picPreview = new PictureBox(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->canvas().setAutoRedraw(true);
    picPreview->canvas().setBackColor(0xFFFFFF);
    connect(picPreview, &PictureBox::mouseDown, this, &frmPrintMaker::picPreview_MouseDown);
    // Only the list is visible at first; the buttons show the other pages.
    tbsPreview->hide();
    picPreview->hide();
    fraSizeSet->hide();

    mnuEdit = new QMenu(QStringLiteral("編集"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // Adds a named menu action connected to a member slot; the actions act on the entry the last
    // preview click pointed at.
    auto item = [this](const char* name, const QString& text, void (frmPrintMaker::*slot)()) {
        QAction* a = mnuEdit->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    item("mnuAllDelete", QStringLiteral("全写真削除"), &frmPrintMaker::mnuAllDelete_Click);
    item("mnuPicDelete", QStringLiteral("この写真削除"), &frmPrintMaker::mnuPicDelete_Click);
    mnuEdit->addSeparator();
    item("mnuMultiCopyN", QStringLiteral("印刷部数変更"), &frmPrintMaker::mnuMultiCopyN_Click);
    mnuEdit->addSeparator();
    item("mnuTakedateEdit", QStringLiteral("撮影日時編集"), &frmPrintMaker::mnuTakedateEdit_Click);
    item("mnuTitleEdit", QStringLiteral("タイトル編集"), &frmPrintMaker::mnuTitleEdit_Click);
    item("mnuCommentEdit", QStringLiteral("コメント編集"), &frmPrintMaker::mnuCommentEdit_Click);

    // Both timers are single-shot with a 20 ms delay.
    for (QTimer** t : {&Timer1, &Timer2}) {
        *t = new QTimer(this);
        (*t)->setSingleShot(true);
        (*t)->setInterval(20);
    }
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer1, &QTimer::timeout, this, &frmPrintMaker::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmPrintMaker::Timer2_Timer);
}

PrinterPaper frmPrintMaker::paper() const
{
    // Copies the host's paper fields into the value that the area, layout and size functions take.
    PrinterPaper p;
    p.PaperSizecx = m_host.PaperSizecx;
    p.PaperSizecy = m_host.PaperSizecy;
    p.PaperOrientation = m_host.PaperOrientation;
    p.PaperMarginLeft = m_host.PaperMarginLeft;
    p.PaperMarginTop = m_host.PaperMarginTop;
    p.PaperMarginRight = m_host.PaperMarginRight;
    p.PaperMarginBottom = m_host.PaperMarginBottom;
    p.NonEdgePrint = m_host.NonEdgePrint;
    return p;
}

bool frmPrintMaker::computeArea()
{
    // Also sets m_layout.AreaOK, which the preview and print buttons check.
    return ComputePrintableArea(m_layout, paper(), *m_host.tables, m_session.PrintCond);
}

bool frmPrintMaker::layoutPages()
{
    const bool ok = LayoutPrintPages(m_layout, paper(), *m_host.tables, m_session.PrintCond, m_list);
    // The tabs follow every layout, so their count always matches SheetN.
    syncTabs();
    return ok;
}

void frmPrintMaker::syncTabs()
{
    // Signals are blocked so that adding or removing tabs draws nothing. At least one tab stays:
    // with SheetN 0 the strip keeps "1", and going from five sheets to three removes two tabs.
    const QSignalBlocker block(tbsPreview);
    while (tbsPreview->tabCount() < m_layout.SheetN)
        tbsPreview->addTabText(QString::number(tbsPreview->tabCount() + 1));
    while (tbsPreview->tabCount() > std::max(1, m_layout.SheetN))
        tbsPreview->removeTab(tbsPreview->tabCount() - 1);
}

PageContext frmPrintMaker::pageContext() const
{
    // Built on each call, so the drawing sees the layout and list as they are now.
    return PageContext{
        m_layout, m_list, m_session.PrintCond, m_host.NonEdgePrint == 1, m_paths.PrintFolder, m_host.TwipsPerPixelX};
}

void frmPrintMaker::updateCaption()
{
    setWindowTitle(QStringLiteral("プリントメーカー  写真数 : ") + QString::number(m_list.PrintN));
}

void frmPrintMaker::Form_Load()
{
    BusyCursor busy;
    busy.set(true);
    // Keeps resizeEvent and the autosave out while the state is only partly read.
    FormReady = false;
    m_paths = PrintMakerPaths::forDataFolder(m_host.DataFolder);
    // A failure with no reason given uses the folder itself as the reason; m_folderWhy is passed
    // on to the picture loading.
    if (!m_paths.prepare(&m_folderWhy) && m_folderWhy.isEmpty())
        m_folderWhy = m_paths.PrintFolder;
    // What a killed run of this window left in its folder and information folder.
    removeLeftoversBelow(m_paths.PrintFolder, 1);
    ColorNames = MakerColorNames();
    ColorValues = MakerColorValues();

    resize(twipsToPixels(9510), twipsToPixels(7095));
    // Twips per pixel falls back to 15 when the host has none.
    const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->geometry().size() : QSize(1024, 768);
    const double sw = screenPx.width() * tpp, sh = screenPx.height() * tpp;
    // A stored position is truncated and clamped to 0..80% of the screen extent. With a screen
    // 1920 px wide at 15 twips per pixel (28800 twips), a stored 30000 becomes 23040. With nothing
    // stored, a 9600-twip window is centred: (28800 − 9600) / 2 = 9600.
    auto place = [this](const char* key, double fallback, double extent) {
        double v = fallback;
        if (m_host.store)
            v = m_host.store->GetSettingValue(QString::fromLatin1(key), fallback).toDouble();
        v = std::trunc(v);
        if (v < 0)
            v = 0;
        if (v > 0.8 * extent)
            v = std::nearbyint(0.8 * extent);
        return v;
    };
    const double left = place("PrintMakerFormLeft", (sw - 9600) / 2, sw);
    const double top = place("PrintMakerFormTop", (sh - 7200) / 2, sh);
    move(twipsToPixels(left), twipsToPixels(top));

    // The printer is checked here before use; its orientation replaces the host's.
    if (m_host.VSPrinter1) {
        m_host.VSPrinter1->setDeviceName(m_host.PrinterDevice);
        m_host.PaperOrientation = m_host.VSPrinter1->orientation();
    }
    // The condition, sizes and list are read first, because the area and layout that follow depend
    // on all three.
    ReadPrintCondition(m_paths, m_session.PrintCond);
    ReadUserPrintSizes(m_paths, m_session.UserPrintSizes, *m_host.tables);
    ReadPrintInfo(m_paths, m_list);
    EditEntry = 0;
    // The session's AreaOK is the starting value; Form_Unload hands the result back.
    m_layout.AreaOK = m_session.AreaOK;
    computeArea();
    layoutPages();
    UpdatePrintSizeCaptions(-1);
    ArrangePrintMakerControls();
    FillPrintListGrid();
    updateCaption();
    m_layout.CurSheet = 0;
    DragEntry = -1;
    // Marked changed so that the first preview lays the pages out again and saves the list.
    ListChanged = true;
    m_layout.LayoutChanged = true;
    busy.set(false);
    {
        // Blocked so that restoring the check box's state fires none of its signals.
        const QSignalBlocker block(chkNonEdge);
        chkNonEdge->setChecked(m_host.NonEdgePrint == 1);
    }
    lblPrinterDevice->setText(m_host.PrinterDevice);
    paperLabel();
    FormReady = true;
    // The pictures handed over load once the window is on the screen with its list, so that
    // the user sees it at once and what is loading.
    callWhenDrawn(this, [this] { loadChosenPictures(); });
}

void frmPrintMaker::loadChosenPictures()
{
    // Loading starts once only, even if the window is drawn again.
    if (m_loadStarted)
        return;
    const int listed = m_list.PrintN;
    LoadChosenPicturesOnce(m_loadStarted, m_loaded, m_host, QStringLiteral("プリントメーカー"), m_folderWhy,
                           [this](const PicturesToAdd& add) {
                               // The window is not ready while entries are added. The layout,
                               // captions and grid are redone only when the count actually
                               // changed.
                               FormReady = false;
                               const int before = m_list.PrintN;
                               AddPicturesToMakerList(m_list, add, m_paths.PrintFolder, m_host.DataFolder);
                               if (m_list.PrintN != before) {
                                   m_layout.LayoutChanged = true;
                                   computeArea();
                                   layoutPages();
                                   UpdatePrintSizeCaptions(-1);
                                   FillPrintListGrid();
                                   updateCaption();
                                   m_layout.CurSheet = 0;
                                   ListChanged = true;
                               }
                               FormReady = true;
                           });
    // From here each change reaches the disk within seconds; pictures just added at once.
    m_autosave->start(m_list.PrintN != listed);
}

// Reads "name(cx×cy mm)", with a borderless prefix when NonEdgePrint is 1.
void frmPrintMaker::paperLabel()
{
    QString text = m_host.PaperName + QLatin1Char('(') + QString::number(m_host.PaperSizecx) + QChar(0x00D7) +
                   QString::number(m_host.PaperSizecy) + QStringLiteral(" mm)");
    if (m_host.NonEdgePrint == 1)
        text = QStringLiteral("ﾌﾁﾅｼ印刷:") + text;
    lblPaperSize->setText(text);
}

void frmPrintMaker::Form_Unload()
{
    // Runs once, whether reached from a close, from done() or from the destructor.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The autosave stops first, so no write of its own runs beside the final state.
    m_autosave->stop();
    if (Text1 && Text1->isVisible())
        commitText1();
    // The position is stored only for a normal window, since a minimised or maximised geometry is
    // not the place to reopen. Pixels are turned into twips: x 640 at 15 gives 9600.
    if (m_host.store && !isMinimized() && !isMaximized()) {
        const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
        m_host.store->SetSettingValue(QStringLiteral("PrintMakerFormLeft"), int(std::lround(x() * tpp)));
        m_host.store->SetSettingValue(QStringLiteral("PrintMakerFormTop"), int(std::lround(y() * tpp)));
        saveSettingsNow(*m_host.store);
    }
    m_session.AreaOK = m_layout.AreaOK;
}

bool frmPrintMaker::writeFiles(QString* why)
{
    // A write of the same files beside the window lands first, never over these.
    const MakerAutoSave::Hold hold(m_autosave);
    // The three files are written in this order. && stops at the first failure, whose reason goes
    // to why when one is given.
    return WritePrintInfo(m_paths, m_list, why) && WriteUserPrintSizes(m_paths, m_session.UserPrintSizes, why) &&
           WritePrintCondition(m_paths, m_session.PrintCond, why);
}

bool frmPrintMaker::saveBeforeClose()
{
    // Once unloaded there is nothing left to write, so closing is allowed.
    if (m_unloaded)
        return true;
    if (Text1 && Text1->isVisible())
        commitText1();
    QString why;
    // Returns the user's choice to close anyway when the write fails.
    if (writeFiles(&why))
        return true;
    // The list stays in the window; the user may close without it or try again.
    return AskCloseWithoutSaving(QStringLiteral("プリントメーカー"), m_paths.PrintInfoFolder, why);
}

void frmPrintMaker::closeEvent(QCloseEvent* event)
{
    // A refused save keeps the window open.
    if (!saveBeforeClose()) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmPrintMaker::done(int result)
{
    // done() (accept, reject, Escape) goes through the same save as the close event, so neither
    // way skips it.
    if (!saveBeforeClose())
        return;
    Form_Unload();
    QDialog::done(result);
}

void frmPrintMaker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes during loading or adding are ignored; Form_Load arranges the controls itself.
    if (!FormReady)
        return;
    ArrangePrintMakerControls();
    if (picPreview->isVisible())
        DrawPrintPage(m_layout.CurSheet, 0);
    else
        DrawnSheet = -1;
}

void frmPrintMaker::ArrangePrintMakerControls()
{
    // The layout never shrinks below 9510 twips wide. h is the height left under the button bar,
    // at least 6720 − b.
    const double w = std::max(9510.0, pixelsToTwips(width()));
    const double b = pixelsToTwips(fraButton->height());
    const double h = std::max(6720.0 - b, pixelsToTwips(height()) - b);
    fraButton->setGeometry(0, 0, twipsToPixels(w), fraButton->height());
    // The grid is inset 60 twips on every side.
    msfTable->setGeometry(twipsToPixels(60), twipsToPixels(b + 60), twipsToPixels(w - 120), twipsToPixels(h - 120));
    if (msfTable->isVisible())
        FillPrintListGrid();
    // The settings panel keeps a fixed size of 9375 x 5775 twips and is centred horizontally.
    fraSizeSet->setGeometry(twipsToPixels((w - 9375) / 2), twipsToPixels(b + 60), twipsToPixels(9375),
                            twipsToPixels(5775));
    tbsPreview->setGeometry(twipsToPixels(30), twipsToPixels(b + 60), twipsToPixels(w - 60), twipsToPixels(330));
    // The preview takes the sheet's aspect, or 1 before a sheet exists: a 2100 x 2970 sheet gives
    // r ≈ 0.707.
    const double r = m_layout.SheetH > 0 ? m_layout.SheetW / m_layout.SheetH : 1;
    const QRectF p = FitPreviewTwips(r, w, h, b);
    picPreview->setGeometry(twipsToPixels(p.left()), twipsToPixels(p.top()), twipsToPixels(p.width()),
                            twipsToPixels(p.height()));
    // A hidden box gets its resize event only when shown; the drawing needs the size now.
    picPreview->canvas().resize(picPreview->size());
}

PrintMakerPage frmPrintMaker::pageOnShow() const
{
    // The order matters only if more than one page is visible; when neither the list nor the
    // settings is showing, the preview is assumed.
    if (!msfTable->isHidden())
        return PrintMakerPage::List;
    if (!fraSizeSet->isHidden())
        return PrintMakerPage::Settings;
    return PrintMakerPage::Preview;
}

void frmPrintMaker::Command1_Click(int index)
{
    // Print (3) lights the preview button because it shows the preview first. Close and help (4,
    // 5) leave the lit button as it is.
    const int lit = index == 3 ? 2 : index;
    if (lit >= 0 && lit <= 2) {
        for (int i = 0; i < 3; ++i)
            Command1[size_t(i)]->setStyleSheet(i == lit ? PressedButtonStyle() : QString());
    }
    // An open editor is committed before any page switch, so its text reaches the list first.
    if (!Text1->isHidden())
        commitText1();
    try {
        switch (index) {
        case 0:
            if (msfTable->isHidden()) {
                msfTable->show();
                FillPrintListGrid();
            }
            fraSizeSet->hide();
            tbsPreview->hide();
            picPreview->hide();
            break;
        case 1:
            msfTable->hide();
            fraSizeSet->show();
            tbsPreview->hide();
            picPreview->hide();
            // Sets FormReady before the list is saved if it is unsaved or changed.
            FormReady = true;
            if (ListChanged || ListUnsaved)
                saveList();
            break;
        case 2:
            if (m_layout.AreaOK)
                previewStep();
            break;
        case 3:
            if (!m_layout.AreaOK) {
                msgBox(QStringLiteral("書き込み可能な範囲が不足しています。\r\n\r\n"
                                      "印刷用紙のサイズとプリンターの印刷可能範囲の\r\n"
                                      "設定が不適当と思われます。"),
                       MsgButtons::OK, kPrintTitle);
                break;
            }
            // Printing follows only a preview that laid out and drew, and only when there is
            // something listed.
            if (previewStep() && m_list.PrintN > 0)
                printRun();
            break;
        case 4:
            close();
            break;
        case 5:
            showHelp();
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // A failure inside the handler ends it without a message, as every run-time fault did.
    }
}

bool frmPrintMaker::previewStep()
{
    msfTable->hide();
    fraSizeSet->hide();
    tbsPreview->show();
    picPreview->show();
    // The area and pages are recomputed only after a change. A failing area leaves the preview
    // page shown but not redrawn, and the print is not started.
    if (ListChanged || m_layout.LayoutChanged) {
        if (!computeArea())
            return false;
        layoutPages();
        ArrangePrintMakerControls();
        m_layout.LayoutChanged = false;
        DrawnSheet = -1;
        m_layout.CurSheet = 0;
        const QSignalBlocker block(tbsPreview);
        // Tab indices are one-based: the first sheet (CurSheet 0) is tab 1.
        tbsPreview->setSelectedIndex(1);
    }
    if (m_layout.CurSheet != DrawnSheet) {
        BusyCursor busy;
        busy.set(true);
        DrawPrintPage(m_layout.CurSheet, 0);
        DrawnSheet = m_layout.CurSheet;
    }
    // ListChanged is cleared even when the write fails, but saveList leaves ListUnsaved set, so
    // the next preview tries again.
    if (ListChanged || ListUnsaved) {
        saveList();
        ListChanged = false;
    }
    return true;
}

void frmPrintMaker::saveList()
{
    // The autosave waits while this write runs.
    const MakerAutoSave::Hold hold(m_autosave);
    // ListUnsaved is set when m_saves.note reports the write as failed.
    ListUnsaved = !m_saves.note(WritePrintInfo(m_paths, m_list), kListWhat);
    m_saves.tell();
}

void frmPrintMaker::DrawPrintPage(int page, int mode)
{
    // Only mode 0 draws; any other mode returns at once.
    if (mode != 0)
        return;
    // The warnings that the drawing reports are kept in m_previewWarnings.
    m_previewWarnings = DrawPreviewPage(*picPreview, LEAD1, pageContext(), page);
}

void frmPrintMaker::printRun()
{
    // The fifth argument (2) is passed to msgBox with the OK/Cancel buttons.
    if (msgBox(PrintConfirmText(), MsgButtons::OKCancel, kPrintTitle, MsgIcon::None, 2) != MsgResult::OK)
        return;
    const int sheets = m_layout.SheetN;
    std::vector<bool> flags(size_t(sheets), false);
    // A single sheet is printed without asking which.
    if (sheets == 1) {
        flags[0] = true;
    } else {
        for (;;) {
            const QString answer =
                inputBox(PageInputPrompt(sheets), kPrintTitle, QStringLiteral("1 - ") + QString::number(sheets));
            // An empty answer cancels the run. A parse error shows its message and asks again. Yes
            // prints, No asks again, and any other answer ends the run.
            if (answer.isEmpty())
                return;
            const QString error = ParsePageInput(answer, sheets, flags);
            if (!error.isEmpty()) {
                msgBox(error, MsgButtons::OK, kPrintTitle);
                continue;
            }
            const MsgResult r = msgBox(PageConfirmText(flags), MsgButtons::YesNoCancel, kPrintTitle, MsgIcon::None, 3);
            if (r == MsgResult::Yes)
                break;
            if (r != MsgResult::No)
                return;
        }
    }
    // Checked after the questions, just before the busy flag is taken.
    if (RefusedWhilePrinterBusy(kPrintTitle))
        return;
    m_printedSheets.clear();
    m_failedSheets.clear();
    QString reason;
    QStringList pdfFiles;
    {
        // Printer busy until the block ends, including the early return below.
        const PrinterBusyGuard busy;
        // No cell fits on the sheet, so the run ends with a notice in the preview.
        if (m_layout.CellXN * m_layout.CellYN == 0) {
            DrawNoFitNotice(*picPreview);
            return;
        }
        // Sheets that become files are written on all cores; a printer takes its jobs one by one.
        std::vector<int> chosen;
        for (int p = 0; p < sheets; ++p) {
            if (flags[size_t(p)])
                chosen.push_back(p);
        }
        const std::vector<DocumentFile> files =
            DocumentFilesFor(*m_host.VSPrinter1, chosen, sheets, [&](int p) { return sheetTitle(p, sheets); });
        PrintRunProgress progress(*tbsPreview, int(chosen.size()));
        // A non-empty list means the sheets become files. Their results match files index for
        // index, and the first failure's reason is the one reported.
        if (!files.empty()) {
            const std::vector<SheetPrintResult> results = PrintSheetsToFiles(
                pageContext(), QSizeF(m_host.VSPrinter1->paperWidth(), m_host.VSPrinter1->paperHeight()), files,
                m_list.PrintedCopies, [&](int done, double drawn) { progress.done(done, drawn); });
            for (size_t k = 0; k < files.size(); ++k) {
                const SheetPrintResult& result = results[k];
                if (!result.file.isEmpty())
                    pdfFiles << result.file;
                if (result.ok) {
                    m_printedSheets.push_back(files[k].page);
                } else {
                    m_failedSheets.push_back(files[k].page);
                    if (reason.isEmpty())
                        reason = result.reason;
                }
            }
        }
        // The printer path runs only when no files were planned, and stops between sheets once the
        // program is ending.
        for (int p = 0; p < sheets && files.empty() && !windowJobsEnding(); ++p) {
            if (!flags[size_t(p)])
                continue;
            SheetPrintResult result;
            // Names the job and file for this sheet while it prints.
            const DocumentNaming naming(*m_host.VSPrinter1, sheetTitle(p, sheets), pageNamePart(p, sheets));
            try {
                result = PrintSheet(*m_host.VSPrinter1, pageContext(), p, m_list.PrintedCopies);
            } catch (const std::bad_alloc&) {
                result.ok = false;
                result.reason = OutOfMemoryReason();
                if (m_host.VSPrinter1->isDocOpen())
                    m_host.VSPrinter1->endDoc();
            }
            const QString file = m_host.VSPrinter1->lastOutputFile();
            // Each output file is listed once, however many sheets share it.
            if (!file.isEmpty() && !pdfFiles.contains(file))
                pdfFiles << file;
            // Counts the sheets finished including this one: after two, the third reports 3.
            progress.done(int(m_printedSheets.size() + m_failedSheets.size()) + 1);
            if (result.ok) {
                m_printedSheets.push_back(p);
            } else {
                m_failedSheets.push_back(p);
                if (reason.isEmpty())
                    reason = result.reason;
            }
        }
    }
    // The program ends: the run was stopped, and nothing is asked or told.
    if (windowJobsEnding())
        return;
    // Without a printer the sheets became files: the user is told where they are.
    const QString report = PrintRunReport(m_failedSheets, reason, pdfFiles);
    if (!report.isEmpty())
        msgBox(report, MsgButtons::OK, kPrintTitle);
}

void frmPrintMaker::showHelp()
{
    const PrintMakerPage page = pageOnShow();
    msgBox(HelpText(page), MsgButtons::OK, HelpTitle(page));
}

void frmPrintMaker::Command3_Click(int index)
{
    // Index 0 restores the defaults and index 1 opens the printer help; any other index does
    // nothing.
    if (index == 0)
        resetSettings();
    else if (index == 1)
        showPrinterHelp();
}

void frmPrintMaker::resetSettings()
{
    if (msgBox(QStringLiteral("印刷時の写真内表示を初期値に戻しますか？"), MsgButtons::OKCancel,
               QStringLiteral("印刷時の写真内表示")) != MsgResult::OK)
        return;
    // The condition goes back to its defaults and the layout is marked changed. The captions are
    // updated only if the area still computes.
    m_session.PrintCond = PrintCondition{};
    m_layout.LayoutChanged = true;
    if (computeArea())
        UpdatePrintSizeCaptions(0);
}

void frmPrintMaker::showPrinterHelp()
{
    ShowPrinterSettingHelp(m_host, QStringLiteral("PrintmakerPrinterSetting.htm"), this, runModal);
}

void frmPrintMaker::setPointed(int entry, int cell, int print)
{
    PointedEntry = entry;
    PointedCell = cell;
    PointedPrint = print;
}

void frmPrintMaker::picPreview_MouseDown(int button, int, double x, double y)
{
    if (m_list.PrintN <= 0 || m_layout.SheetW <= 0 || m_layout.CellXN * m_layout.CellYN == 0)
        return;
    // The scale turns sheet twips into canvas units, so the hit test works in the canvas's
    // coordinates.
    const double scale = picPreview->canvas().scaleWidth() / m_layout.SheetW;
    const PreviewHit hit = PreviewCellFromPoint(m_layout, x, y, scale);
    PointedPrint = hit.print;
    // An entry is looked up only for a hit inside the rows and columns; otherwise it is -1.
    PointedEntry = hit.row >= 0 && hit.col >= 0 ? m_layout.SheetCell(m_layout.CurSheet, hit.row, hit.col) : -1;
    // Cells are numbered row by row: with CellXN 3, row 1 and column 2 give cell 5.
    PointedCell = m_layout.CellXN * hit.row + hit.col;
    const int perPage = m_host.tables->PrintSizes[size_t(EffectiveSizeNo(m_session.PrintCond, paper()))].PerPage;
    // Cells past the chosen size's PerPage hold no photo.
    if (PointedCell < 0 || PointedCell >= perPage)
        return;
    // Button 2 opens the edit menu at the cursor. Button 1 on a cell with a file opens the
    // actual-size view.
    if (button == 2) {
        mnuEdit->popup(QCursor::pos());
        return;
    }
    if (button != 1 || m_list.PrintPics[size_t(PointedEntry)].FileName.isEmpty())
        return;
    const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The work area and the window positions are turned into twips, the units PlaceActualSize
    // works in.
    const ScreenWorkArea work{area.left() * tpp, area.top() * tpp, area.width() * tpp, area.height() * tpp};
    // The frame's width is the window's outer width less its client width.
    const double frame = (frameGeometry().width() - width()) * tpp;
    const ActualSizePlacement place =
        PlaceActualSize(m_layout, hit, scale, work, picPreview->x() * tpp, picPreview->y() * tpp, geometry().x() * tpp,
                        geometry().y() * tpp, frame);
    ActualSizePicture picture;
    {
        BusyCursor busy;
        busy.set(true);
        picture = ActualSizeCellPicture(LEAD1, pageContext(), PointedEntry, place.qx, place.qy);
    }
    frmActualSize view(this);
    const double himetric = 0.5666667;
    // Twips divided by about 0.567 give hundredths of a millimetre: 1440 twips (one inch) gives
    // about 2541.
    view.setCurPicture(picture.image, QSizeF(picture.widthTwips / himetric, picture.heightTwips / himetric));
    view.setActualSizeLeft(place.left);
    view.setActualSizeTop(place.top);
    view.setActualSizeCaption(place.caption);
    runModal(view);
}

void frmPrintMaker::tbsPreview_Click()
{
    // The one-based tab becomes the zero-based sheet. A sheet already drawn is not drawn again.
    m_layout.CurSheet = tbsPreview->selectedIndex() - 1;
    if (m_layout.CurSheet == DrawnSheet)
        return;
    BusyCursor busy;
    busy.set(true);
    DrawPrintPage(m_layout.CurSheet, 0);
    DrawnSheet = m_layout.CurSheet;
}

void frmPrintMaker::redrawAfterEdit()
{
    // The list is marked changed. The sheet is redrawn now only while the preview is showing;
    // otherwise DrawnSheet −1 forces the redraw when it is shown.
    ListChanged = true;
    DrawnSheet = -1;
    if (!picPreview->isHidden()) {
        DrawPrintPage(m_layout.CurSheet, 0);
        DrawnSheet = m_layout.CurSheet;
    }
}

void frmPrintMaker::editText(const QString& what, bool title)
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PrintN)
        return;
    orvi::PictureInfo& rec = m_list.PrintPics[size_t(PointedEntry)];
    // Entry and cell are shown one-based.
    const QString prompt = QString::number(PointedEntry + 1) + QLatin1Char('(') + QString::number(PointedCell + 1) +
                           QStringLiteral(")番の写真の") + what + QStringLiteral("を入力してください。");
    // A text the list's file cannot hold comes back as typed, its characters named.
    QString answer =
        AskStorableText(InputBoxRequest{what + QStringLiteral("編集"), prompt, title ? rec.Title : rec.Comment}, what,
                        TypedKind::FreeText, what + QStringLiteral("編集"));
    // An empty answer is a cancel and leaves the text as it was.
    if (answer.isEmpty())
        return;
    // A single half-width or full-width space is how the text is cleared, since an empty answer
    // means cancel.
    if (answer == QStringLiteral(" ") || answer == QString(QChar(0x3000)))
        answer.clear();
    // The text is checked again before it is stored; a refusal leaves the record unchanged.
    const auto stored = StorableTypedText(what, answer, TypedKind::FreeText, what + QStringLiteral("編集"));
    if (!stored)
        return;
    (title ? rec.Title : rec.Comment) = *stored;
    redrawAfterEdit();
}

void frmPrintMaker::mnuCommentEdit_Click()
{
    editText(QStringLiteral("コメント"), false);
}

void frmPrintMaker::mnuTitleEdit_Click()
{
    editText(QStringLiteral("タイトル"), true);
}

void frmPrintMaker::mnuTakedateEdit_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PrintN)
        return;
    if (EditTakeDate(m_list.PrintPics[size_t(PointedEntry)], PointedEntry, this, runModal))
        redrawAfterEdit();
}

void frmPrintMaker::mnuMultiCopyN_Click()
{
    if (PointedEntry < 0 || PointedEntry >= m_list.PrintN)
        return;
    const QString title = QStringLiteral("印刷部数変更");
    const QString prompt = QString::number(PointedEntry + 1) + QLatin1Char('(') + QString::number(PointedCell + 1) +
                           QStringLiteral(")番の写真の印刷部数を入力してください。");
    // Asks until a valid count is given or the dialog is cancelled. Counts outside
    // 1..kMaxMakerEntries are asked again.
    for (;;) {
        const QString answer = inputBox(prompt, title, QString::number(m_list.PrintCopies[size_t(PointedEntry)]));
        int copies = 0;
        switch (ParseCopies(answer, copies)) {
        case CopiesInput::Empty:
            return;
        case CopiesInput::NotNumeric:
            msgBox(QStringLiteral("数値を半角で入力してください。"), MsgButtons::OK, title);
            continue;
        case CopiesInput::OutOfRange:
            msgBox(QStringLiteral("範囲を超えています。\r\n範囲:(1～") + QString::number(kMaxMakerEntries) +
                       QLatin1Char(')'),
                   MsgButtons::OK, title);
            continue;
        case CopiesInput::Valid:
            break;
        }
        // An unchanged count changes nothing.
        if (copies == m_list.PrintCopies[size_t(PointedEntry)])
            return;
        m_list.PrintCopies[size_t(PointedEntry)] = copies;
        ListChanged = true;
        // The count of copies changes the number of cells used, so the pages are laid out again.
        layoutPages();
        redrawAfterEdit();
        return;
    }
}

void frmPrintMaker::mnuPicDelete_Click()
{
    if (m_list.PrintN <= 0 || PointedEntry < 0 || PointedEntry >= m_list.PrintN)
        return;
    const int copies = m_list.PrintCopies[size_t(PointedEntry)];
    // The prompt names the copy clicked (PointedPrint), yet every copy of the entry goes.
    const QString head = QString::number(PointedEntry + 1) + QLatin1Char('(') + QString::number(PointedPrint + 1);
    QString text;
    if (copies <= 1) {
        text = head + QStringLiteral(")番の写真を削除します。\r\n\r\nよろしいですか？");
    } else {
        const QString c = QString::number(copies);
        text = head + QStringLiteral(")番、(") + c + QStringLiteral("部)の写真を削除します。\r\n\r\n") +
               QStringLiteral("写真部数( ") + c + QStringLiteral(" 部 )の全部を削除します。\r\n") +
               QStringLiteral("部数を減らしたい場合には、部数変更で行ってください。\r\n\r\n実行してよろしいですか？");
    }
    if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("印刷写真削除"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    // Removes the range from PointedEntry to PointedEntry, so one entry goes with all of its
    // copies.
    RemoveMakerEntries(m_list, PointedEntry, PointedEntry, m_paths.PrintFolder);
    layoutPages();
    DrawnSheet = -1;
    ListChanged = true;
    updateCaption();
    // Timer2 fires once, 20 ms later.
    Timer2->start();
}

void frmPrintMaker::deleteAllEntries()
{
    // The autosave waits while the entries and the listed files are removed, so it cannot write
    // the list back halfway.
    const MakerAutoSave::Hold hold(m_autosave);
    if (const QString failed =
            RemoveAllMakerEntries(m_list, m_paths.PrintFolder,
                                  {m_paths.PrintInfoPath, m_paths.UserPrintSizePath, m_paths.PrintConditionPath});
        !failed.isEmpty())
        msgBox(failed, MsgButtons::OK, QStringLiteral("印刷写真削除"), MsgIcon::Exclamation);
    // Editing and sheet counters go back to their start before the empty layout.
    EditEntry = 0;
    m_layout.SheetN = 0;
    m_layout.CurSheet = 0;
    layoutPages();
    DrawnSheet = -1;
    ListChanged = true;
    updateCaption();
    Timer2->start();
}

void frmPrintMaker::mnuAllDelete_Click()
{
    // With an empty list there is nothing to delete and nothing is asked.
    if (m_list.PrintN <= 0)
        return;
    if (msgBox(QStringLiteral("すべての写真を削除します。\r\n\r\nよろしいですか？"), MsgButtons::OKCancel,
               QStringLiteral("印刷写真削除"), MsgIcon::None, 2) != MsgResult::OK)
        return;
    deleteAllEntries();
}

} // namespace zv
