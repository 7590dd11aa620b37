/*
 * The page maker's dialog keeps three pieces of state: the page list m_list, the session's texts
 * and page condition, and the page geometry m_geo, which computeGeometry rebuilds from the list,
 * the condition, the host's tables and the paper. The constructor builds the widgets and the
 * autosave, then runs Form_Load, which reads the saved files and, once the window is drawn, adds
 * the pictures handed over. A button click commits the open editors and switches views; the list
 * and titles views recompute geometry when ListChanged or LayoutChanged is set, and the list,
 * titles and layout views write through listWrite. Close, done and the destructor commit and write
 * the files before Form_Unload stops the autosave and stores the window's place.
 */
#include "app/printing/pagemaker/frmPageMaker.h"

// The page maker's window: building it, loading and saving its state, arranging the views
// and switching between them from the button bar.

#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/firstdraw.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/textdrawing.h"
#include "app/printing/pagemaker/pagelist.h"
#include "platform/controls/tabstrip.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <memory>

namespace zv {

namespace {

// The names the save report gives to the list's writes and the condition's writes.
const QString kListWhat = QStringLiteral("ページ写真一覧");
const QString kConditionWhat = QStringLiteral("ページの設定");

// Commits the text-area editor on the second of two Enter presses within 0.3 s, and on a
// double click; the presses themselves type their line breaks.
class Text3Filter : public QObject
{
public:
    Text3Filter(QObject* parent, std::function<void()> enter, std::function<void()> commit)
        : QObject(parent), m_enter(std::move(enter)), m_commit(std::move(commit))
    {
    }

protected:
    // The line break is inserted here and the key swallowed, so the editor types exactly one and
    // m_enter sees every press; a swallowed double click selects no word.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto* edit = static_cast<QPlainTextEdit*>(watched);
                edit->insertPlainText(QStringLiteral("\n"));
                m_enter();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_commit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_commit;
};

} // namespace

// Gives ComputePageGeometry the window's text measuring, printer and preview tabs, keeping only a
// reference to the window.
class frmPageMaker::GeometryHost : public PageGeometryHost
{
public:
    explicit GeometryHost(frmPageMaker& w) : m_w(w) {}
    double lineHeight(const QString& text, int points, bool bold) override
    {
        return CaptionLineHeight(text, points, bold);
    }
    void setPrinterOrientation(int orientation) override
    {
        // With no printer control the orientation is simply not passed on.
        if (m_w.m_host.VSPrinter1)
            m_w.m_host.VSPrinter1->setOrientation(orientation);
    }
    void showPageTabs(int sheetN) override
    {
        TabStrip* tabs = m_w.tbsPreview;
        // The blocker keeps these tab changes from firing the strip's signals. Tabs are numbered
        // from 1, and at least one always stays: sheetN 0 leaves tab "1".
        const QSignalBlocker block(tabs);
        while (tabs->tabCount() < sheetN)
            tabs->addTabText(QString::number(tabs->tabCount() + 1));
        while (tabs->tabCount() > std::max(1, sheetN))
            tabs->removeTab(tabs->tabCount() - 1);
    }

private:
    frmPageMaker& m_w;
};

frmPageMaker::frmPageMaker(PageMakerHost& host, PageMakerSession& session, QWidget* parent)
    : QDialog(parent), m_host(host), m_session(session), m_geoHost(std::make_unique<GeometryHost>(*this))
{
    setObjectName(QStringLiteral("frmPageMaker"));
    m_enterClock.start();
    // The default shows the menu at the mouse pointer and waits for a choice.
    popupMenu = [](QMenu& menu) { menu.exec(QCursor::pos()); };
    buildWindow();
    m_autosave = new MakerAutoSave(
        QStringLiteral("ページメーカー"),
        [this]() -> std::vector<MakerFileWrite> {
            // Nothing is offered before the load has finished or after unload, so a tick never
            // writes a list that is not yet read or is being torn down.
            if (!m_loaded || m_unloaded)
                return {};
            if (Text1->isHidden() && Text2->isHidden() && Text3->isHidden())
                return PageMakerFileWrites(m_paths, m_list, m_session.texts, m_session.PageCond);
            // With an editor open, its text goes into copies, so the autosave writes what is typed
            // without committing it into the window's list.
            auto list = std::make_unique<PageList>(m_list);
            auto texts = std::make_unique<PageTexts>(m_session.texts);
            takeOpenEditors(*list, *texts);
            return PageMakerFileWrites(m_paths, *list, *texts, m_session.PageCond);
        },
        this);
    // Form_Load runs last because its deferred picture load starts m_autosave, which must exist by
    // then.
    Form_Load();
}

frmPageMaker::~frmPageMaker()
{
    // The editors still open are committed while the window is whole: the focus they would lose
    // as it goes would reach their commits after the list is gone.
    leaveText1();
    leaveText2();
    commitText3();
    // Skipped when closeEvent or done has already saved and unloaded; otherwise the files are
    // written with no reason collected for a failure.
    if (!m_unloaded)
        writeFiles(nullptr);
    Form_Unload();
}

void frmPageMaker::buildWindow()
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fraButton = new QWidget(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    const QStringList captions{QStringLiteral("印刷写真一覧"),   QStringLiteral("頁ﾀｲﾄﾙ"),
                               QStringLiteral("レイアウト選択"), QStringLiteral("プレビュー"),
                               QStringLiteral("印刷実行"),       QStringLiteral("閉じる"),
                               QStringLiteral("ヘルプ")};
    // The buttons stand 1320 twips apart, leaving 30 twips between each pair.
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(captions[i], fraButton);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAutoDefault(false);
        // 30 twips wider than drawn, so that "レイアウト選択" fits in the project's font.
        b->setGeometry(twipsToPixels(60 + i * 1320), twipsToPixels(30), twipsToPixels(1290), twipsToPixels(330));
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1[size_t(i)] = b;
    }
    fraButton->setFixedHeight(twipsToPixels(390));
    // The list view is shown first, so its button starts lit.
    Command1[0]->setStyleSheet(PressedButtonStyle());

    buildGrids();
    buildLayoutPanel();

    tbsPreview = new TabStrip(this);
    tbsPreview->setObjectName(QStringLiteral("tbsPreview"));
    tbsPreview->addTabText(QStringLiteral("1"));
    connect(tbsPreview, &QTabBar::tabBarClicked, this, [this](int index) {
        // The strip's selected index counts from 1, the bar's from 0.
        tbsPreview->setSelectedIndex(index + 1);
        tbsPreview_Click();
    });
    picPreview = new PictureBox(this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->canvas().setAutoRedraw(true);
    picPreview->canvas().setBackColor(0xFFFFFF);
    connect(picPreview, &PictureBox::mouseDown, this, &frmPageMaker::picPreview_MouseDown);
    connect(picPreview, &PictureBox::mouseMove, this, &frmPageMaker::picPreview_MouseMove);
    connect(picPreview, &PictureBox::mouseUp, this, &frmPageMaker::picPreview_MouseUp);
    Text3 = new TypedPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setToolTip(QStringLiteral("入力の後リターンを続けて押すか、ダブルクリックして確定してください"));
    Text3->hide();
    RefuseUnstorableAsTyped(
        Text3, [] { return QStringLiteral("テキストエリア"); }, TypedKind::FreeText, QStringLiteral("ページメーカー"));
    // Installed on the editor and on its viewport, where its mouse events, the double click among
    // them, arrive.
    Text3->installEventFilter(new Text3Filter(
        Text3, [this] { Text3_Enter(); }, [this] { commitText3(); }));
    Text3->viewport()->installEventFilter(new Text3Filter(
        Text3, [this] { Text3_Enter(); }, [this] { commitText3(); }));
    // Every view but the photo list starts hidden.
    tbsPreview->hide();
    picPreview->hide();
    fraLayoutSet->hide();
    msfPageTitle->hide();
    buildMenus();

    buildTimers();
}

void frmPageMaker::buildTimers()
{
    // Each timer is single-shot at 20 ms, so its work runs once, after the event that started it
    // has finished.
    for (QTimer** t : {&Timer1, &Timer2, &Timer12}) {
        *t = new QTimer(this);
        (*t)->setSingleShot(true);
        (*t)->setInterval(20);
    }
    connect(Timer1, &QTimer::timeout, this, &frmPageMaker::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmPageMaker::Timer2_Timer);
    connect(Timer12, &QTimer::timeout, this, &frmPageMaker::Timer12_Timer);
}

// After a list click that opens no editor: the cursor goes back to the row a drag started
// from, and the drag ends.
void frmPageMaker::Timer1_Timer()
{
    if (!msfTable->isHidden() && DragEntry >= 0 && DragEntry < m_list.PageN) {
        // Row 0 is the title row, so entry n sits in row n + 1.
        msfTable->setRow(DragEntry + 1);
        msfTable->setCol(1);
    }
    DragEntry = -1;
}

// Shows the list and the preview again after entries were moved or deleted.
void frmPageMaker::Timer2_Timer()
{
    if (!msfTable->isHidden())
        FillPageListGrid();
    if (!picPreview->isHidden()) {
        // DrawnSheet is set to -1, a value no sheet has, before the preview is redrawn.
        DrawnSheet = -1;
        redrawPreview();
    }
    DragEntry = -1;
}

void frmPageMaker::Timer12_Timer()
{
    if (!msfPageTitle->isHidden())
        FillPageTitleGrid();
}

void frmPageMaker::buildMenus()
{
    // Each item gets an object name it can be found by, and its slot is connected to triggered.
    auto item = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuEdit = new QMenu(QStringLiteral("編集"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuAllDelete", QStringLiteral("全情報削除"), &frmPageMaker::mnuAllDelete_Click);
    QAction* ins =
        item(mnuEdit, "mnuInsertNullPic", QStringLiteral("テキストエリア挿入"), &frmPageMaker::mnuInsertNullPic_Click);
    QAction* rem =
        item(mnuEdit, "mnuRemoveNullPic", QStringLiteral("写真/ﾃｷｽﾄｴﾘｱ削除"), &frmPageMaker::mnuRemoveNullPic_Click);
    QAction* sep1 = separator(mnuEdit, "mnuSep1");
    item(mnuEdit, "mnuPageTitle", QStringLiteral("ページタイトル編集"), &frmPageMaker::mnuPageTitle_Click);
    item(mnuEdit, "mnuPageComment", QStringLiteral("ページコメント編集"), &frmPageMaker::mnuPageComment_Click);
    QAction* sep2 = separator(mnuEdit, "mnuSep2");
    QAction* date =
        item(mnuEdit, "mnuTakedateEdit", QStringLiteral("撮影日時編集"), &frmPageMaker::mnuTakedateEdit_Click);
    QAction* title = item(mnuEdit, "mnuTitleEdit", QStringLiteral("タイトル編集"), &frmPageMaker::mnuTitleEdit_Click);
    QAction* comment =
        item(mnuEdit, "mnuCommentEdit", QStringLiteral("コメント編集"), &frmPageMaker::mnuCommentEdit_Click);
    m_entryOnlyItems = {ins, rem, sep1, sep2, date, title, comment};
    // The bands' menu: the whole-list deletion, a separator, then the page's title and comment.
    mnuEdit->insertSeparator(ins);

    mnuTextArea = new QMenu(QStringLiteral("テキストエリア"), this);
    mnuTextArea->setObjectName(QStringLiteral("mnuTextArea"));
    item(mnuTextArea, "mnuAddTextArea", QStringLiteral("テキストエリア挿入"), &frmPageMaker::mnuAddTextArea_Click);
    item(mnuTextArea, "mnuDelTextArea", QStringLiteral("テキストエリア削除"), &frmPageMaker::mnuDelTextArea_Click);
    separator(mnuTextArea, "mnuTextAreaSep0");
    item(mnuTextArea, "mnuTextInput", QStringLiteral("テキスト入力"), &frmPageMaker::mnuTextInput_Click);
    separator(mnuTextArea, "mnuTextAreaSep1");
    item(mnuTextArea, "mnuFontSelect", QStringLiteral("フォント選択"), &frmPageMaker::mnuFontSelect_Click);
    item(mnuTextArea, "mnuBackColor", QStringLiteral("背景色"), &frmPageMaker::mnuBackColor_Click);
    separator(mnuTextArea, "mnuTextAreaSep2");
    item(mnuTextArea, "mnuSpace", QStringLiteral("行間スペース"), &frmPageMaker::mnuSpace_Click);
    item(mnuTextArea, "mnuAround", QStringLiteral("周りの隙間"), &frmPageMaker::mnuAround_Click);
    separator(mnuTextArea, "mnuTextAreaSep3");
    mnuUpeer = item(mnuTextArea, "mnuUpeer", QStringLiteral("上揃え"), [this] { mnuAlign_Click(0); });
    mnuCenter = item(mnuTextArea, "mnuCenter", QStringLiteral("中央揃え"), [this] { mnuAlign_Click(1); });
    mnuBottom = item(mnuTextArea, "mnuBottom", QStringLiteral("下揃え"), [this] { mnuAlign_Click(2); });
    // Only the three alignment items take a check mark; Form_Load marks the one matching the
    // pointed text area's VertAlign.
    for (QAction* a : {mnuUpeer, mnuCenter, mnuBottom})
        a->setCheckable(true);
}

PrinterPaper frmPageMaker::paper() const
{
    PrinterPaper p;
    // The sheet size and margins come from the host; NonEdgePrint is 0 here whatever the host
    // holds.
    p.PaperSizecx = m_host.PaperSizecx;
    p.PaperSizecy = m_host.PaperSizecy;
    p.PaperMarginLeft = m_host.PaperMarginLeft;
    p.PaperMarginTop = m_host.PaperMarginTop;
    p.PaperMarginRight = m_host.PaperMarginRight;
    p.PaperMarginBottom = m_host.PaperMarginBottom;
    p.NonEdgePrint = 0;
    return p;
}

int frmPageMaker::computeGeometry()
{
    return ComputePageGeometry(m_geo, m_list.PageN, m_session.PageCond, *m_host.tables, paper(), *m_geoHost);
}

int frmPageMaker::perPage() const
{
    const int no = m_session.PageCond.LayoutNo;
    // A layout number outside the table counts as one picture a page; otherwise it is columns
    // times rows, so 2 by 3 gives 6, and never under 1.
    if (no < 0 || no >= int(m_host.tables->PageLayouts.size()))
        return 1;
    const PageLayoutEntry& row = m_host.tables->PageLayouts[size_t(no)];
    return std::max(1, row.XN * row.YN);
}

int frmPageMaker::layoutOrientation() const
{
    const int no = m_session.PageCond.LayoutNo;
    // Out of range gives 0, which ArrangePageMakerControls takes as an upright 210 by 297 sheet.
    if (no < 0 || no >= int(m_host.tables->PageLayouts.size()))
        return 0;
    return m_host.tables->PageLayouts[size_t(no)].Orientation;
}

PageDrawContext frmPageMaker::drawContext() const
{
    return PageDrawContext{m_geo,
                           m_list,
                           m_session.texts,
                           m_session.PageCond,
                           layoutOrientation(),
                           m_paths.PageFolder,
                           m_host.TwipsPerPixelX};
}

void frmPageMaker::updateCaption()
{
    setWindowTitle(QStringLiteral("ページメーカー  写真数 : ") + QString::number(m_list.PageN));
}

void frmPageMaker::Form_Load()
{
    BusyCursor busy;
    // The busy cursor shows while the files are read and is cleared before the pictures are
    // loaded.
    busy.set(true);
    FormReady = false;
    m_paths = PageMakerPaths::forDataFolder(m_host.DataFolder);
    // When the folder cannot be prepared and no reason came back, its path stands as the reason,
    // so the load tells the user instead of copying pictures.
    if (!m_paths.prepare(&m_folderWhy) && m_folderWhy.isEmpty())
        m_folderWhy = m_paths.PageFolder;
    ColorNames = MakerColorNames();
    ColorValues = MakerColorValues();
    NewTextArea = NewPageTextArea();

    resize(twipsToPixels(9600), twipsToPixels(7200));
    const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->geometry().size() : QSize(1024, 768);
    const double sw = screenPx.width() * tpp, sh = screenPx.height() * tpp;
    // Centred by default: a 1024 by 768 screen at 15 twips a pixel gives left 2880 and top 2160;
    // stored values replace these.
    double left = (sw - 9600) / 2, top = (sh - 7200) / 2;
    if (m_host.store) {
        left = m_host.store->GetSettingValue(QStringLiteral("PageMakerFormLeft"), left).toDouble();
        top = m_host.store->GetSettingValue(QStringLiteral("PageMakerFormTop"), top).toDouble();
    }
    move(twipsToPixels(left), twipsToPixels(top));
    if (m_host.VSPrinter1)
        m_host.VSPrinter1->setDeviceName(m_host.PrinterDevice);
    m_host.NonEdgePrint = 0;
    // ReadPageCondition takes the tables, so the layout table is filled first.
    m_host.tables->InitPageLayoutTable();
    ReadPageCondition(m_paths, m_session.PageCond, *m_host.tables);
    ArrangePageMakerControls();
    FillLayoutPanel(0);
    ReadPageInfo(m_paths, m_list, m_session.texts);
    EditEntry = 0;
    // The geometry follows the list and condition just read and is ready before the grid is
    // filled.
    computeGeometry();
    FillPageListGrid();
    updateCaption();
    DragEntry = -1;
    // An alignment outside 0 to 2 leaves the check marks as they are.
    if (PointedEntry >= 0 && PointedEntry < kMaxMakerEntries) {
        const int align = m_session.texts.PageTextAreas[size_t(PointedEntry)].VertAlign;
        if (align >= 0 && align <= 2) {
            mnuUpeer->setChecked(align == 0);
            mnuCenter->setChecked(align == 1);
            mnuBottom->setChecked(align == 2);
        }
    }
    DrawnSheet = -1;
    m_geo.CurSheet = 0;
    // With both flags set, the first view switch recomputes the geometry and writes the list and
    // the condition.
    ListChanged = true;
    LayoutChanged = true;
    busy.set(false);
    // The pictures handed over load once the window is on the screen with its list, so that
    // the user sees it at once and what is loading.
    callWhenDrawn(this, [this] { loadChosenPictures(); });
}

void frmPageMaker::loadChosenPictures()
{
    if (m_loadStarted)
        return;
    // The count before adding tells the autosave whether new pictures must be written at once.
    const int listed = m_list.PageN;
    LoadChosenPicturesOnce(m_loadStarted, m_loaded, m_host, QStringLiteral("ページメーカー"), m_folderWhy,
                           [this](const PicturesToAdd& add) {
                               const int before = m_list.PageN;
                               AddSelectedPicturesToPageList(m_list, m_session.texts, add, m_paths, m_host.DataFolder);
                               // The views are refreshed only when the count changed; if no
                               // picture was added, nothing is redrawn.
                               if (m_list.PageN != before) {
                                   computeGeometry();
                                   FillPageListGrid();
                                   updateCaption();
                                   DrawnSheet = -1;
                                   m_geo.CurSheet = 0;
                                   ListChanged = true;
                                   LayoutChanged = true;
                               }
                           });
    // From here each change reaches the disk within seconds; pictures just added at once.
    m_autosave->start(m_list.PageN != listed);
}

void frmPageMaker::Form_Unload()
{
    // Runs once, whichever of done, closeEvent or the destructor comes first.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_autosave->stop();
    // The place is stored in twips, and only for a normal window, so a minimised or maximised
    // position is never kept.
    if (m_host.store && !isMinimized() && !isMaximized()) {
        const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
        m_host.store->SetSettingValue(QStringLiteral("PageMakerFormLeft"), int(std::lround(x() * tpp)));
        m_host.store->SetSettingValue(QStringLiteral("PageMakerFormTop"), int(std::lround(y() * tpp)));
        saveSettingsNow(*m_host.store);
    }
}

bool frmPageMaker::writeFiles(QString* why)
{
    // A write of the same files beside the window lands first, never over these.
    const MakerAutoSave::Hold hold(m_autosave);
    // Through &&, the condition is written only after the page information was written.
    return WritePageInfo(m_paths, m_list, m_session.texts, why) && WritePageCondition(m_paths, m_session.PageCond, why);
}

bool frmPageMaker::saveBeforeClose()
{
    if (m_unloaded)
        return true;
    // The open editors are committed first so that what is typed is in the list that is written.
    leaveText1();
    leaveText2();
    commitText3();
    QString why;
    if (writeFiles(&why))
        return true;
    // The list stays in the window; the user may close without it or try again.
    return AskCloseWithoutSaving(QStringLiteral("ページメーカー"), m_paths.PageInfoFolder, why);
}

void frmPageMaker::closeEvent(QCloseEvent* event)
{
    // A refused close leaves the window open with its list.
    if (!saveBeforeClose()) {
        event->ignore();
        return;
    }
    Form_Unload();
    // QDialog's close handling calls reject and so done, where saveBeforeClose and Form_Unload
    // return at once because m_unloaded is already set.
    QDialog::closeEvent(event);
}

void frmPageMaker::done(int result)
{
    // Guarded as well, since accept, reject and Escape end the dialog through done without
    // closeEvent.
    if (!saveBeforeClose())
        return;
    Form_Unload();
    QDialog::done(result);
}

void frmPageMaker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resize events that arrive before buildGrids has made the grids do nothing.
    if (!msfTable)
        return;
    ArrangePageMakerControls();
    if (!msfTable->isHidden()) {
        // The grid's editor is left, committing it, before the grid is refilled at the new size.
        leaveText1();
        FillPageListGrid();
    } else if (!msfPageTitle->isHidden()) {
        leaveText2();
        FillPageTitleGrid();
    } else if (!picPreview->isHidden()) {
        // The text-area editor is hidden, not committed, and the current sheet is drawn again.
        Text3->hide();
        DrawLayoutPage(m_geo.CurSheet, 0);
    }
    DrawnSheet = -1;
}

void frmPageMaker::ArrangePageMakerControls()
{
    // The layout is at least 9510 by 6720 twips; with a 390-twip button bar that leaves h at least
    // 6330.
    const double w = std::max(9510.0, pixelsToTwips(width()));
    const double b = pixelsToTwips(fraButton->height());
    const double h = std::max(6720.0 - b, pixelsToTwips(height()) - b);
    fraButton->setGeometry(0, 0, twipsToPixels(w), fraButton->height());
    const QRect grid(twipsToPixels(60), twipsToPixels(b + 60), twipsToPixels(w - 120), twipsToPixels(h - 120));
    msfTable->setGeometry(grid);
    msfPageTitle->setGeometry(grid);
    // The layout panel keeps its 9375 by 6255 size, centred across the width.
    fraLayoutSet->setGeometry(twipsToPixels((w - 9375) / 2), twipsToPixels(b + 60), twipsToPixels(9375),
                              twipsToPixels(6255));
    tbsPreview->setGeometry(twipsToPixels(30), twipsToPixels(b + 60), twipsToPixels(w - 60), twipsToPixels(330));
    const double r = layoutOrientation() == 0 ? 210.0 / 297.0 : 297.0 / 210.0;
    const QRectF p = FitPreviewTwips(r, w, h, b);
    picPreview->setGeometry(twipsToPixels(p.left()), twipsToPixels(p.top()), twipsToPixels(p.width()),
                            twipsToPixels(p.height()));
    // A hidden box gets its resize event only when shown; the drawing needs the size now.
    picPreview->canvas().resize(picPreview->size());
}

PageMakerView frmPageMaker::viewOnShow() const
{
    // Checked in this order; when none of the three is visible, the preview is taken to be on
    // show.
    if (!msfTable->isHidden())
        return PageMakerView::List;
    if (!msfPageTitle->isHidden())
        return PageMakerView::Titles;
    if (!fraLayoutSet->isHidden())
        return PageMakerView::Layout;
    return PageMakerView::Preview;
}

void frmPageMaker::geometryRefresh()
{
    // Nothing is done when neither the list nor the layout changed; only a layout change writes
    // the condition, and listWrite writes the list.
    if (!ListChanged && !LayoutChanged)
        return;
    computeGeometry();
    ArrangePageMakerControls();
    DrawnSheet = -1;
    if (LayoutChanged) {
        saveCondition();
        LayoutChanged = false;
    }
}

// Told with the list by listWrite, which follows every save of the settings.
void frmPageMaker::saveCondition()
{
    const MakerAutoSave::Hold hold(m_autosave);
    // ConditionUnsaved is set when note reports the write failed, so the next listWrite tries
    // again.
    ConditionUnsaved = !m_saves.note(WritePageCondition(m_paths, m_session.PageCond), kConditionWhat);
}

void frmPageMaker::listWrite()
{
    const MakerAutoSave::Hold hold(m_autosave);
    // A condition that failed to save earlier is retried first; the list is written when it
    // changed or its last write failed, and tell then reports what note collected.
    if (ConditionUnsaved)
        saveCondition();
    if (ListChanged || ListUnsaved) {
        ListUnsaved = !m_saves.note(WritePageInfo(m_paths, m_list, m_session.texts), kListWhat);
        ListChanged = false;
    }
    m_saves.tell();
}

void frmPageMaker::Command1_Click(int index)
{
    // Open editors are committed and any drag is dropped before a button acts.
    leaveText1();
    leaveText2();
    Dragging = false;
    // Printing lights the preview button; close and help (5 and 6) leave the lit button alone, as
    // lightViewButton ignores them.
    lightViewButton(index == 4 ? 3 : index);
    switch (index) {
    case 0:
        showPageList();
        break;
    case 1:
        showPageTitles();
        break;
    case 2:
        showLayoutSettings();
        break;
    case 3:
        showPreview();
        break;
    case 4:
        printFromPreview();
        break;
    case 5:
        close();
        break;
    case 6:
        // The help's text and title follow the view on show.
        msgBox(PageMakerHelpText(viewOnShow()), MsgButtons::OK, PageMakerHelpTitle(viewOnShow()));
        break;
    default:
        break;
    }
}

void frmPageMaker::lightViewButton(int lit)
{
    if (lit < 0 || lit > 3)
        return;
    for (int i = 0; i < 4; ++i)
        Command1[size_t(i)]->setStyleSheet(i == lit ? PressedButtonStyle() : QString());
}

void frmPageMaker::showPageList()
{
    msfPageTitle->hide();
    fraLayoutSet->hide();
    tbsPreview->hide();
    picPreview->hide();
    Text3->hide();
    // The grid is filled only when the list was hidden, not again while it is on show.
    if (msfTable->isHidden())
        FillPageListGrid();
    geometryRefresh();
    listWrite();
}

void frmPageMaker::showPageTitles()
{
    // With neither the page title nor the page comment displayed (neither is 1), the switch does
    // nothing and the current view stays.
    if (m_session.PageCond.PageTitleDisp != 1 && m_session.PageCond.PageCommentDisp != 1)
        return;
    msfTable->hide();
    fraLayoutSet->hide();
    tbsPreview->hide();
    picPreview->hide();
    Text3->hide();
    geometryRefresh();
    listWrite();
    if (msfPageTitle->isHidden())
        FillPageTitleGrid();
}

void frmPageMaker::showLayoutSettings()
{
    msfTable->hide();
    msfPageTitle->hide();
    fraLayoutSet->show();
    tbsPreview->hide();
    picPreview->hide();
    Text3->hide();
    // FormReady, cleared in Form_Load, is set here when the layout panel is shown.
    FormReady = true;
    listWrite();
}

void frmPageMaker::showPreviewWidgets()
{
    msfTable->hide();
    msfPageTitle->hide();
    fraLayoutSet->hide();
    tbsPreview->show();
    picPreview->show();
}

void frmPageMaker::showPreview()
{
    showPreviewWidgets();
    previewStep(false);
}

void frmPageMaker::Command2_Click(int index)
{
    // Index 0 resets the settings and 1 opens the printer help; other indices do nothing.
    if (index == 0)
        resetSettings();
    else if (index == 1)
        showPrinterHelp();
}

void frmPageMaker::resetSettings()
{
    // Any answer but OK leaves the settings unchanged.
    if (msgBox(QStringLiteral("設定値をこのプログラムの初期値に戻します。\r\n\r\nよろしいですか？"),
               MsgButtons::OKCancel, QString(), MsgIcon::None, 2) != MsgResult::OK)
        return;
    SetPageMakerDefaults(m_session.PageCond, *m_host.tables);
    FillLayoutPanel(0);
    // Setting LayoutChanged makes the next geometryRefresh recompute the geometry and write the
    // reset condition.
    LayoutChanged = true;
}

void frmPageMaker::showPrinterHelp()
{
    ShowPrinterSettingHelp(m_host, QStringLiteral("PagemakerPrinterSetting.htm"), this, runModal);
}

void frmPageMaker::setPointed(int entry, int cell)
{
    PointedEntry = entry;
    PointedCell = cell;
}

} // namespace zv
