// The HTML page maker window: its frame, start-up, layout, the eight commands and closing.
// The panels, the settings, the page making and the photo table are in the
// frmHtmlPageMaker*.cpp files beside this one.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/browserprocess.h"
#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/enterkey.h"
#include "app/foundation/firstdraw.h"
#include "app/foundation/makergrid.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/settingsstore.h"
#include "app/web/htmlmaker/htmlmakerwidgets.h"
#include "platform/fs/pathjoin.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace zv {

using namespace htmlmakerui;

namespace {

// The view button of the view shown stands out in the view colour.
QString viewButtonStyle()
{
    // Builds the style sheet that marks the button of the view now shown. Only the three view
    // buttons, 0 to 2, ever receive it.
    return QStringLiteral("background-color: %1").arg(styleColour(kViewColour));
}

} // namespace

// The order matters here. buildWindow must run before the autosave is made, because its file
// callback reads Text3. The autosave must exist before Form_Load, because the start-up tick that
// Form_Load schedules ends by starting it.
frmHtmlPageMaker::frmHtmlPageMaker(HtmlMakerHost& host, HtmlMakerSession& session, QWidget* parent)
    : QDialog(parent), m_host(host), m_session(session)
{
    setObjectName(QStringLiteral("frmHtmlPageMaker"));
    // The flags give a title bar, a system menu, a close box and a maximize box, but no minimize
    // box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The Enter times kept in LastEnterTime are measured on this clock, which starts with the
    // window.
    m_enterClock.start();
    buildWindow();
    // The autosave asks workFiles for what to write. workFiles returns nothing until the start-up
    // tick sets m_loaded, so nothing is written before the list is read.
    m_autosave = new MakerAutoSave(
        QStringLiteral("HTMLページメーカー"), [this] { return workFiles(); }, this);
    KeepEnterInTextBoxes(this);
    Form_Load();
}

frmHtmlPageMaker::~frmHtmlPageMaker() = default;

void frmHtmlPageMaker::buildWindow()
{
    setWindowTitle(QStringLiteral("HTMLページメーカー"));
    buildCommandButtons();

    // Scrolling closes the editor first, storing its text. Otherwise the single editor widget
    // would be left over a cell that has moved away.
    msfTable = new FlexGrid(this);
    msfTable->setObjectName(QStringLiteral("msfTable"));
    connect(msfTable, &FlexGrid::click, this, &frmHtmlPageMaker::msfTable_Click);
    connect(msfTable, &FlexGrid::mouseDown, this, &frmHtmlPageMaker::msfTable_MouseDown);
    connect(msfTable, &FlexGrid::mouseMove, this, &frmHtmlPageMaker::msfTable_MouseMove);
    connect(msfTable, &FlexGrid::mouseUp, this, &frmHtmlPageMaker::msfTable_MouseUp);
    connect(msfTable, &FlexGrid::scroll, this, [this] { hideEditor(); });

    // Text3 is the one in-place editor for every text cell. It stays hidden until openCellEditor
    // places it over a cell.
    Text3 = new TypedPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->hide();
    // Enter or going elsewhere (a click, Tab) stores the cell; only Escape drops what was typed.
    const TextCells cells{msfTable, [this](int row, int col) { return takesText(row, col); }};
    // The filter routes Enter to Text3_Enter(false), leaving the editor to Text3_Enter(true), and
    // a double-click to Text3_DoubleClick. The takesText test decides which cells Tab moves
    // between.
    Text3->installEventFilter(new CellEditorFilter(
        Text3, [this] { return Text3_Enter(false); }, [this] { Text3_Enter(true); }, [this] { Text3_DoubleClick(); },
        cells));
    CancelEditOnEscape(Text3, msfTable);
    TabBetweenTextCells(cells);
    // Typing on the chosen cell opens it as a click does.
    StartEditingOnTyping(msfTable, [this]() -> QPlainTextEdit* {
        // Typing only opens a cell when the editor is closed, exactly one cell is selected, and
        // that cell takes text. Otherwise the keystroke goes to the table.
        const int row = msfTable->row(), col = msfTable->col();
        if (!Text3->isHidden() || row != msfTable->rowSel() || col != msfTable->colSel() || !takesText(row, col))
            return nullptr;
        // Grid row 0 is the header, so grid row n holds entry n - 1. For example, typing on grid
        // row 3 edits entry 2.
        openCellEditor(row - 1, col);
        // A date typed replaces the date; a name or a text goes on after the cell's own.
        if (col == 4)
            Text3->selectAll();
        else
            Text3->moveCursor(QTextCursor::End);
        return Text3;
    });
    // Titles, comments and text areas go into the work area's information file: a character
    // it cannot hold is taken out as it is typed, so that the edit is never lost at its end.
    RefuseUnstorableAsTyped(
        Text3, [this] { return editedTextField(); }, TypedKind::FreeText, kMakerCaption);

    // The two settings panels start hidden, because the photo table is the first view shown.
    fraLayoutSet = new QWidget(this);
    fraLayoutSet->setObjectName(QStringLiteral("fraLayoutSet"));
    fraLayoutSet->hide();
    fraFullFrame = new QWidget(this);
    fraFullFrame->setObjectName(QStringLiteral("fraFullFrame"));
    fraFullFrame->hide();
    buildThumbnailPanel();
    buildDisplayPanel();
    buildProgressFrame();
    buildTimers();
}

// Each button passes its index, 0 to 7, to Command1_Click. The gap after index 2 separates the
// three view buttons from the five actions.
void frmHtmlPageMaker::buildCommandButtons()
{
    fraButton = new QWidget(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    auto* buttons = new QHBoxLayout(fraButton);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(3);
    const QStringList captions{QStringLiteral("写真一覧"),        QStringLiteral("ｻﾑﾈｰﾙ頁"), QStringLiteral("ﾌﾙﾌﾚｰﾑ頁"),
                               QStringLiteral("HTMLﾍﾟｰｼﾞ(作成)"), QStringLiteral("新規"),    QStringLiteral("再編集"),
                               QStringLiteral("閉じる"),          QStringLiteral("ヘルプ")};
    for (int i = 0; i < 8; ++i) {
        Command1[size_t(i)] = new QPushButton(captions[i], fraButton);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // With autoDefault off, Enter pressed in a text box does not press any of these buttons.
        Command1[size_t(i)]->setAutoDefault(false);
        // The minimum width is each caption's own text width plus 14 pixels, so no caption is cut
        // off.
        Command1[size_t(i)]->setMinimumWidth(Command1[size_t(i)]->fontMetrics().horizontalAdvance(captions[i]) + 14);
        buttons->addWidget(Command1[size_t(i)]);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        if (i == 2)
            buttons->addSpacing(10);
    }
    buttons->addStretch(1);
    // Button 0 starts highlighted, matching the photo table that is visible at start.
    Command1[0]->setStyleSheet(viewButtonStyle());
}

// Label5 names the current view. During long work it shows the task instead, and the caller puts
// the view's name back afterwards. The bar stays hidden until percentages are reported.
void frmHtmlPageMaker::buildProgressFrame()
{
    fraProgress = new QFrame(this);
    fraProgress->setObjectName(QStringLiteral("fraProgress"));
    auto* progress = new QHBoxLayout(fraProgress);
    progress->setContentsMargins(2, 0, 2, 0);
    Label5 = new QLabel(QStringLiteral("写真一覧"), fraProgress);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(160);
    ProgressBar1 = new QProgressBar(fraProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    progress->addWidget(Label5);
    progress->addWidget(ProgressBar1, 1);
}

// Both timers are single-shot with a 10 ms interval. Timer2 runs the start-up sequence once the
// window has been drawn.
void frmHtmlPageMaker::buildTimers()
{
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmHtmlPageMaker::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &frmHtmlPageMaker::Timer2_Timer);
}

void frmHtmlPageMaker::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paths are rebuilt from the host's data folder each time the window opens.
    m_paths = HtmlMakerPaths::forDataFolder(m_host.DataFolder);
    // A data folder without write access leaves the work area empty; the window still opens.
    m_paths.prepare();
    // The position is worked out in twips at 15 per pixel. For example, a 1920-pixel-wide screen
    // gives (1920 × 15 − 9600) / 2 = 9600 twips from the left, which centres the 9600-twip window.
    const double tpp = 15;
    resize(twipsToPixels(9600), twipsToPixels(7560));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    double left = (avail.width() * tpp - 9600) * 0.5, top = (avail.height() * tpp - 7560) * 0.5;
    // A position stored by Form_Unload, in twips, takes the place of the centred one.
    if (m_host.store) {
        left = m_host.store->GetSettingValue(QStringLiteral("HtmlMakerFormLeft"), left).toDouble();
        top = m_host.store->GetSettingValue(QStringLiteral("HtmlMakerFormTop"), top).toDouble();
    }
    move(twipsToPixels(left), twipsToPixels(top));
    // The launcher's request for a new page is cleared here, so the next opening keeps the work
    // area. The copies are stopped before the reset touches the work album.
    if (m_host.HtmlPageNew && *m_host.HtmlPageNew) {
        *m_host.HtmlPageNew = false;
        stopWorkCopies();
        ResetHtmlWorkArea(m_paths, m_session.HtmlCond, *m_session.entries);
    }
    // The controls are laid out, and the first pictograms shown, before the settings are loaded
    // into them.
    ArrangeHtmlMakerControls();
    fillLists();
    LoadHtmlCondition(m_paths, m_session.HtmlCond);
    QApplication::restoreOverrideCursor();
    // The pictures load once the window is on the screen with its buttons and table, so that
    // the user sees what is loading.
    callWhenDrawn(this, [this] { Timer2->start(); });
}

void frmHtmlPageMaker::fillLists()
{
    // Only the first pictogram of each group starts visible: fraT[0] among the thumbnail ones and
    // fraD[0] among the display ones.
    fraT[0]->show();
    fraT[1]->hide();
    fraD[0]->show();
    for (int d = 1; d < 4; ++d)
        fraD[size_t(d)]->hide();
}

void frmHtmlPageMaker::Timer2_Timer()
{
    // The m_started guard makes the start-up run once, even when a test calls this method directly
    // and the timer also fires.
    Timer2->stop();
    if (m_started)
        return;
    m_started = true;
    // The copies are stopped before the list is read and pictures are added to the work album.
    stopWorkCopies();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EditEntryNo = 0;
    LoadHtmlInfo(m_paths, *m_session.entries);
    HtmlPicturesToAdd add;
    add.SelPicN = m_host.SelPicN;
    add.SelPics = m_host.SelPics;
    add.source = m_host.source;
    const QString caption = Label5->text();
    // The progress bar appears only when pictures were chosen and the list is below
    // kMaxHtmlEntries. Without both, no picture can be added and nothing is shown.
    if (add.SelPicN > 0 && entries().EntryN < kMaxHtmlEntries) {
        Label5->setText(QStringLiteral("HTMLページ写真追加"));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        Label5->repaint();
    }
    PicturesAdded = AddChosenPictures(*m_session.entries, add, m_paths, m_host.DataFolder,
                                      [this](int percent) { ProgressBar1->setValue(percent); });
    ProgressBar1->hide();
    Label5->setText(caption);
    ShowHtmlPageSettings();
    FillPhotoTable();
    // Adding pictures counts as an edit, so a page with new pictures is treated as not yet made.
    PageEdited = PicturesAdded;
    setCaption();
    QApplication::restoreOverrideCursor();
    // m_loaded is set only now, so workFiles writes nothing until the list and the new pictures
    // are in place.
    m_loaded = true;
    // From here each change reaches the disk within seconds; pictures just added at once, so
    // that their copies in the work album are named by the list however the program ends.
    m_autosave->start(PicturesAdded);
    // The work album's copies of the chosen pictures are made while the user edits.
    startWorkCopies();
}

void frmHtmlPageMaker::stopWorkCopies()
{
    // A failure from the copies is reported only when takeFailure returns text. The empty string
    // means no failure.
    m_session.workCopies->stop();
    if (const QString failure = m_session.workCopies->takeFailure(); !failure.isEmpty())
        msgBox(QStringLiteral("HTMLページメーカーの作業フォルダーに写真をコピーできませんでした。") + kCrLf + kCrLf +
                   failure + kCrLf + kCrLf +
                   QStringLiteral("次にHTMLページを作成するときは、選んだときのままのアルバムの写真から作ります。"),
               MsgButtons::OK, QStringLiteral("HTMLページ作成"), MsgIcon::Exclamation);
}

void frmHtmlPageMaker::startWorkCopies()
{
    // As the program ends nothing new starts: what is left is copied at the next start.
    if (windowJobsEnding())
        return;
    QStringList names;
    // Text areas have no picture file, so only picture entries are named for copying.
    for (int i = 0; i < entries().EntryN; ++i) {
        if (!entries().isTextArea(i))
            names << entries().EntryPics[size_t(i)].FileName;
    }
    m_session.workCopies->start(m_paths, names);
}

std::vector<MakerFileWrite> frmHtmlPageMaker::workFiles() const
{
    if (!m_loaded || m_unloaded)
        return {};
    // With the editor closed, the live list is written as it stands.
    if (Text3->isHidden())
        return {HtmlInfoWrite(m_paths, entries()), HtmlConditionWrite(m_paths, cond())};
    // With the editor open, a copy of the list takes the typed text. The periodic save then
    // includes it while the editor and the real list stay untouched.
    auto list = std::make_unique<HtmlEntryList>(entries());
    takeOpenEditor(*list);
    return {HtmlInfoWrite(m_paths, *list), HtmlConditionWrite(m_paths, cond())};
}

void frmHtmlPageMaker::setCaption()
{
    setWindowTitle(HtmlMakerCaption(entries().EntryN, cond().PageName));
}

void frmHtmlPageMaker::ArrangeHtmlMakerControls()
{
    // Sizes are worked in twips. Before the window has a size, the 9600 × 7560 default stands in.
    const double tw = pixelsToTwips(width() > 0 ? width() : twipsToPixels(9600));
    const double th = pixelsToTwips(height() > 0 ? height() : twipsToPixels(7560));
    const int buttonsHeight = std::max(twipsToPixels(375), fraButton->sizeHint().height());
    const double b = pixelsToTwips(buttonsHeight);
    // The width never drops below 9510 twips. The height left under the buttons never drops below
    // 6735 − b.
    const double w = std::max(9510.0, tw);
    // For example, with a 9600 × 7560 window and b = 375, h = max(6360, 6885) = 6885. The table
    // then sits at 435 twips and is 6765 high, and the progress strip sits at 7200.
    const double h = std::max(6735.0 - b, th - b - 300);
    fraButton->setGeometry(0, 0, twipsToPixels(w), buttonsHeight);
    msfTable->setGeometry(twipsToPixels(60), twipsToPixels(b + 60), twipsToPixels(w - 120), twipsToPixels(h - 120));
    const int panelW = std::max(twipsToPixels(9375), twipsToPixels(w - 120));
    const int panelH = std::max(twipsToPixels(6255), twipsToPixels(h - 120));
    // Both settings panels are at least 9375 × 6255 twips and are centred across the width just
    // under the buttons.
    for (QWidget* panel : {fraLayoutSet, fraFullFrame})
        panel->setGeometry(std::max(0, (twipsToPixels(w) - panelW) / 2), buttonsHeight, panelW, panelH);
    fraProgress->setGeometry(twipsToPixels(60), twipsToPixels(b + h - 60), twipsToPixels(w - 120), twipsToPixels(300));
}

void frmHtmlPageMaker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ArrangeHtmlMakerControls();
    // The table is refilled only after start-up, so the resizes done during Form_Load never fill
    // it before the list is loaded.
    if (m_started && !msfTable->isHidden())
        FillPhotoTable();
}

// --- Commands ---

void frmHtmlPageMaker::Command1_Click(int index)
{
    // Any command first closes the cell editor, storing what was typed, so no pending edit is lost
    // when the view changes.
    hideEditor();
    // Only the three view buttons move the highlight. The action buttons leave it on the current
    // view.
    if (index >= 0 && index <= 2) {
        for (int i = 0; i <= 2; ++i) {
            Command1[size_t(i)]->setStyleSheet(i == index ? viewButtonStyle() : QString());
        }
    }
    switch (index) {
    case 0:
        FillPhotoTable();
        msfTable->show();
        fraLayoutSet->hide();
        fraFullFrame->hide();
        Label5->setText(QStringLiteral("写真一覧"));
        break;
    case 1:
        msfTable->hide();
        fraLayoutSet->show();
        fraFullFrame->hide();
        Label5->setText(QStringLiteral("サムネールページ"));
        break;
    case 2:
        msfTable->hide();
        fraLayoutSet->hide();
        fraFullFrame->show();
        Label5->setText(QStringLiteral("フルフレームページ"));
        break;
    case 3:
        makeAndShow();
        break;
    case 4:
        newPage();
        break;
    case 5:
        reeditCommand();
        break;
    case 6:
        closeCommand();
        break;
    case 7:
        showHelp();
        break;
    default:
        break;
    }
}

void frmHtmlPageMaker::makeAndShow()
{
    // The page is remade only when it was edited. If making it fails, nothing is shown, and the
    // caption is restored either way.
    if (PageEdited) {
        const QString caption = Label5->text();
        const bool made = CreateHtmlPage();
        Label5->setText(caption);
        if (!made)
            return;
    }
    const HtmlPageCondition& c = cond();
    BrowserRequest request;
    request.BrowserToolsShown = true;
    // With FrameUse 1, the browser is reduced by the frame spaces in each direction.
    request.BrowserWidth = c.FrameUse == 1 ? c.DispWidth - c.FHSpace : c.DispWidth;
    request.BrowserHeight = c.FrameUse == 1 ? c.DispHeight - c.FVSpace : c.DispHeight;
    request.BrowserURL = HtmlPagePathsFor(c).ThumbnailPagePath;
    // Without a page folder, a page name or an existing page file, nothing opens.
    if (c.PageFolder.isEmpty() || c.PageName.isEmpty() || !QFileInfo(request.BrowserURL).isFile())
        return;
    // The page shows in a browser of its own process: the web engine's start there holds none
    // of this window's time. One page's browser at a time, on the page as it is now.
    if (!BrowserProcess::canStart())
        return;
    // An earlier page browser is closed first. The QPointer is null once that browser is gone.
    if (m_pageBrowser)
        m_pageBrowser->close();
    // The browser is parented to the application, not to this window, so it stays open after the
    // maker closes.
    m_pageBrowser = BrowserProcess::open(request, QCoreApplication::instance());
}

void frmHtmlPageMaker::newPage()
{
    const QString text = PageEdited ? QStringLiteral("現在編集中のHTMLページがまだ保存されていません。") + kCrLf +
                                          kCrLf + QStringLiteral("保存するには「いいえ」をクリックして一旦中止し、") +
                                          kCrLf + QStringLiteral("先に「HTMLページ(作成)」を行ってください。") + kCrLf +
                                          QStringLiteral("このまま進めた場合には現在編集中の内容は破棄されます。") +
                                          kCrLf + kCrLf + QStringLiteral("現在編集中の内容を破棄してよろしていですか？")
                                    : QStringLiteral("現在編集中の内容は破棄されます。") + kCrLf + kCrLf +
                                          QStringLiteral("現在編集中の内容を破棄してよろしていですか？");
    // The last argument is passed as 2, and only a Yes answer goes on to discard the work area.
    if (msgBox(text, MsgButtons::YesNo, QStringLiteral("新規作成"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    // The autosave is held while the work area is reset, so a periodic write cannot land in
    // between.
    const MakerAutoSave::Hold hold(m_autosave);
    stopWorkCopies();
    ResetHtmlWorkArea(m_paths, m_session.HtmlCond, *m_session.entries);
    ShowHtmlPageSettings();
    FillPhotoTable();
    // After the reset, nothing is left to make.
    PageEdited = false;
    setCaption();
}

void frmHtmlPageMaker::closeCommand()
{
    // Only an edited, unmade page asks first. accept goes through done, which saves the work
    // files.
    if (PageEdited &&
        msgBox(QStringLiteral("現在編集中のHTMLページがまだ作成されていません。") + kCrLf + kCrLf +
                   QStringLiteral("このまま閉じてもよろしていですか？") + kCrLf + kCrLf +
                   QStringLiteral("(このまま閉じても編集情報は保存されていますので") + kCrLf +
                   QStringLiteral("再び開いて作成することが出来ます。)"),
               MsgButtons::YesNo, QStringLiteral("HTMLページ作成の終了"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    accept();
}

void frmHtmlPageMaker::showHelp()
{
    BrowserRequest request;
    request.BrowserToolsShown = false;
    // Help is a page in the program folder, shown in a modal browser through runModal so tests can
    // replace it.
    request.BrowserURL = childPath(m_host.ProgramFolder, QStringLiteral("AlbumPageMakerHelp.htm"));
    request.BrowserWidth = 0;
    if (!frmBrowser::canStart())
        return;
    frmBrowser browser(request, this);
    runModal(browser);
}

void frmHtmlPageMaker::Form_Unload()
{
    // Both closeEvent and done call this method. The flag makes it run once, so the second call
    // finds it already done.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_autosave->stop();
    Timer1->stop();
    Timer2->stop();
    // The position is stored in twips only for a normal window. A maximized or minimized window's
    // position is not what the next opening should use.
    if (m_host.store && !isMaximized() && !isMinimized()) {
        m_host.store->SetSettingValue(QStringLiteral("HtmlMakerFormLeft"), float(pixelsToTwips(x())));
        m_host.store->SetSettingValue(QStringLiteral("HtmlMakerFormTop"), float(pixelsToTwips(y())));
        saveSettingsNow(*m_host.store);
    }
}

bool frmHtmlPageMaker::saveWorkArea(const QString& title, bool always, bool closing)
{
    // A write of the same files beside the window lands first, never over this one.
    const MakerAutoSave::Hold hold(m_autosave);
    // Nothing is written when the page was not edited, no write was forced, and the autosave has
    // nothing pending.
    if (!PageEdited && !always && m_autosave->settled())
        return true;
    QString why;
    if (SaveHtmlInfo(m_paths, entries(), &why) && SaveHtmlCondition(m_paths, cond(), &why)) {
        // After a good write, the autosave takes the written state as its new starting point.
        m_autosave->rebase();
        return true;
    }
    const QString text = QStringLiteral("HTMLページの編集内容を保存できませんでした。") + kCrLf + m_paths.WorkSFolder +
                         kCrLf + kCrLf + why;
    // Outside of closing, the failure is only reported, and false keeps the edits in the window.
    if (!closing) {
        msgBox(text, MsgButtons::OK, title, MsgIcon::Exclamation);
        return false;
    }
    // When closing, a Yes answer means the window closes without saving. Any other answer keeps it
    // open.
    return msgBox(text + kCrLf + kCrLf + QStringLiteral("編集内容を保存せずに閉じますか？"), MsgButtons::YesNo, title,
                  MsgIcon::Exclamation, 2) == MsgResult::Yes;
}

void frmHtmlPageMaker::closeEvent(QCloseEvent* event)
{
    // A close whose save failed keeps the window and its edits; the next close tries again.
    if (!m_unloaded && !saveWorkArea(QStringLiteral("HTMLページ作成の終了"), false, true)) {
        event->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmHtmlPageMaker::keyPressEvent(QKeyEvent* event)
{
    // The maker closes by its close button and its close box; Escape, which drops a cell's
    // typing, never closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmHtmlPageMaker::done(int result)
{
    // accept and reject both arrive here. A failed save that the user does not wave through keeps
    // the window open.
    if (!m_unloaded && !saveWorkArea(QStringLiteral("HTMLページ作成の終了"), false, true))
        return;
    // Form_Unload runs before the dialog finishes, so a closeEvent that follows finds m_unloaded
    // set and skips the save.
    Form_Unload();
    QDialog::done(result);
}

} // namespace zv
