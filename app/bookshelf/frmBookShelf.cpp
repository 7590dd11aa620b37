// frmBookShelf, the window itself: its controls, its placement, the shelf shown with its
// tabs and status bar, and the control buttons. Drawing, the books' commands, the shelf
// settings and the searches are in frmBookShelfDrawing.cpp, frmBookShelfBooks.cpp,
// frmBookShelfSettings.cpp and frmBookShelfSearch.cpp.

#include "app/bookshelf/frmBookShelf.h"

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/foundation/folderlisting.h"
#include "control/base/pathhelpers.h"
#include "platform/controls/tabstrip.h"
#include "platform/picturebox/picturebox.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace zv {

using namespace shelfwindow;

namespace {

// Pixel sizes for the top row of buttons and the gaps between controls.
constexpr int kButtonH = 22;
constexpr int kMargin = 4;
// Room for the title bar and borders the window manager adds.
constexpr int kFrameH = 30;

void showShelfHelp()
{
    const QStringList help = {
        QStringLiteral("最初に「設定」をクリックして、本棚のルートフォルダを設定してください。"),
        QStringLiteral("ルートフォルダの下のアルバムフォルダ名が本棚の形で表示されます。"),
        QString(),
        QStringLiteral("アルバム名を左クリックするとそのアルバムが開きます。"),
        QString(),
        QStringLiteral("アルバム名を右クリックすると、アルバム内の写真のサムネールが表示されます。"),
        QString(),
        QStringLiteral("「ｱﾙﾊﾞﾑ検索」をクリックすると、アルバム名の中の指定の文字を検索できます。"),
        QStringLiteral("Enterキー、Escキーも対応しています。"),
        QStringLiteral("見つけられたアルバム名は背景色が黄色になります。ボタンが「次検索」に変わり"),
        QStringLiteral("ますので、クリックすると次のアルバムが検索されます。最後まで行くとボタンが"),
        QStringLiteral("元に戻ります。"),
        QStringLiteral("検索を中止したい時はボタンを右クリックしてください。"),
        QString(),
        QStringLiteral("「ﾌｧｲﾙ検索」をクリックすると写真ファイルを検索できます。検索対象はファイル名、"),
        QStringLiteral("撮影日時、タイトル、コメント、加工の条件などが使用できます。"),
        QStringLiteral("検索された表のファイル名部分をクリックするとそのアルバムを開くことができます。"),
        QString(),
        QStringLiteral("本棚情報がファイルマネージャなどによるファイル操作などでおかしくなってしまった場合に、"),
        QStringLiteral("「更新」をクリックすると、ルートフォルダの下のアルバムをサーチしなおす"),
        QStringLiteral("ことができます。")};
    // The help lines are joined with CRLF into one message; the empty strings become blank lines
    // between topics.
    msgBox(help.join(kCrLf), MsgButtons::OK, QStringLiteral("本棚(アルバムフォルダー名の一覧)"));
}

} // namespace

frmBookShelf::frmBookShelf(BookShelfWindowState& state, BookShelfWindowMemory& memory, QWidget* parent)
    : QDialog(parent), m_state(state), m_memory(memory)
{
    setObjectName(QStringLiteral("frmBookShelf"));
    setWindowTitle(QStringLiteral("本棚"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Shelf buttons sit 48 pixels apart but are 49 wide, so each one overlaps its neighbour by one
    // pixel.
    const int shelfX[5] = {0, 48, 96, 144, 192};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QStringLiteral("本棚") + QChar(0xFF11 + i), this);
        b->setObjectName(QStringLiteral("cmdShelfNo(%1)").arg(i));
        b->setGeometry(shelfX[i], 0, 49, kButtonH);
        // Each lambda captures its own position i, so every button reports the shelf position it
        // stands for.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdShelfNo_Click(i); });
        cmdShelfNo[size_t(i)] = b;
    }
    struct ControlButton
    {
        const char* caption;
        const char* tip;
        int x, w;
    };
    // The table order matches the indexes in cmdShelfControl_MouseDown. "<< 前" (index 6) shares x
    // = 440 with "ｱﾙﾊﾞﾑ検索" and stays hidden until an album-name search is running.
    const ControlButton controls[7] = {{"更新", "本棚更新", 248, 65},
                                       {"設定", "新規設定", 312, 65},
                                       {"ﾌｧｲﾙ検索", "ファイル検索", 376, 65},
                                       {"ｱﾙﾊﾞﾑ検索", "アルバム検索", 440, 81},
                                       {"ヘルプ", "", 520, 49},
                                       {"閉じる", "", 568, 57},
                                       {"<< 前", "前のアルバム検索/右クリックで終了", 440, 41}};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(controls[i].caption), this);
        b->setObjectName(QStringLiteral("cmdShelfControl(%1)").arg(i));
        b->setToolTip(QString::fromUtf8(controls[i].tip));
        b->setGeometry(controls[i].x, 0, controls[i].w, kButtonH);
        b->setAutoDefault(false);
        // The buttons act when a mouse button goes down (any button: a right press ends
        // the album-name search); the keyboard's press counts as the left button.
        b->installEventFilter(this);
        // The event filter swallows mouse presses, so pressed fires only from the keyboard here;
        // this stops a mouse press from running the command twice.
        connect(b, &QPushButton::pressed, this, [this, i] { cmdShelfControl_MouseDown(i, 1); });
        cmdShelfControl[size_t(i)] = b;
    }
    setBack(cmdShelfControl[6], kStopColour);
    cmdShelfControl[6]->hide();

    TabStrip1 = new TabStrip(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    connect(TabStrip1, &TabStrip::click, this, &frmBookShelf::TabStrip1_Click);

    picShelf = new PictureBox(this, PictureCanvas::ScaleMode::Pixels);
    picShelf->setObjectName(QStringLiteral("picShelf"));
    // Mouse tracking sends moves with no button held to picShelf_MouseMove, so hovering over books
    // is followed.
    picShelf->setMouseTracking(true);
    connect(picShelf, &PictureBox::mouseDown, this,
            [this](int button, int shift, double x, double y) { picShelf_MouseDown(button, shift, x, y); });
    connect(picShelf, &PictureBox::mouseMove, this, [this](int, int, double x, double y) { picShelf_MouseMove(x, y); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // Only the second panel stretches, taking the width the other two leave.
        StatusBar1->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    // Called last, because Form_Load measures and places the widgets created above.
    Form_Load();
}

BookShelfOpener frmBookShelf::opener()
{
    // The memory is shared by every call of the returned function, so the page, searches and
    // results carry from one opening to the next. Each call builds a fresh window and runs it
    // modally.
    auto memory = std::make_shared<BookShelfWindowMemory>();
    return [memory](BookShelfWindowState& state, QWidget* parent) {
        frmBookShelf window(state, *memory, parent);
        window.exec();
    };
}

void frmBookShelf::Form_Load()
{
    m_colours = ShelfColors();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The row of tabs as high as one tab makes it (an empty strip has no height).
    TabStrip1->addTabText(QStringLiteral("2005"));
    const int tabH = TabStrip1->sizeHint().height();
    TabStrip1->clearTabs();
    const int statusH = StatusBar1->sizeHint().height();
    const int formExtraH = kButtonH + tabH + statusH + 28;
    // The grid is sized to the work area minus room for the window frame, with formExtraH reserved
    // for the button row, tabs, status bar and 28 more pixels.
    const ShelfGridSize grid = ShelfGridFor(work.width(), work.height() - kFrameH, formExtraH);
    m_colN = grid.colN;
    m_rowN = grid.rowN;
    const int w = std::max(grid.width, 640);
    const int h = grid.height;
    setFixedSize(w, h);
    // Centres the window in the work area, allowing for the frame. For a 1920×1040 area at the
    // origin and an 1200×900 window, the corner is (360, 55).
    move(work.left() + (work.width() - w) / 2, work.top() + (work.height() - h - kFrameH) / 2);

    const int tabTop = kButtonH + kMargin;
    TabStrip1->setGeometry(kMargin, tabTop, w - 2 * kMargin, tabH);
    // The shelf picture takes the height left between the tabs and the status bar, less two
    // margins.
    const int picH = h - tabTop - tabH - statusH - 2 * kMargin;
    picShelf->setGeometry(kMargin, tabTop + tabH, w - 2 * kMargin, picH);
    StatusBar1->setGeometry(0, h - statusH, w, statusH);
    // The progress bar overlays the status bar, inset 3 pixels top and bottom. For w = 800 it
    // starts at x = 260 and is 340 wide.
    ProgressBar1->setGeometry(w / 4 + 60, h - statusH + 3, w / 2 - 60, statusH - 6);

    // No command running, no album chosen and no book under the mouse when the window opens.
    m_shelfCommand = -1;
    m_albumChosen = false;
    m_hoverBookNo = -1;
    // The first display, once the window is on the screen; the hits of an album-name
    // search stay shown.
    QTimer::singleShot(20, this, [this] {
        // Restores a search left running at the last opening, buttons included, instead of
        // reselecting the shelf, because that would end the search.
        if (m_memory.AlbumSearch.AlbumSearchActive) {
            SetAlbumSearchButtons(true);
            ShowShelf();
        } else {
            cmdShelfNo_Click(m_state.BookShelfNo);
        }
    });
}

clsBookShelf* frmBookShelf::shownShelf() const
{
    const int no = m_state.BookShelfNo;
    // Null when the position is outside 0..4, is not in use, has no shelf in its slot, or its
    // shelf is not open.
    if (no < 0 || no > 4 || no >= m_state.BookShelfN)
        return nullptr;
    clsBookShelf* shelf = shelfInSlot(m_state, m_state.ShelfInstanceNos[size_t(no)]);
    return shelf && shelf->BookShelfOpened() ? shelf : nullptr;
}

QList<ShelfBookFacts> frmBookShelf::shownBooks() const
{
    QList<ShelfBookFacts> books;
    const clsBookShelf* shelf = shownShelf();
    if (!shelf)
        return books;
    // Copies each book's facts into a list indexed the same way as the shelf's books; with no
    // shown shelf the list stays empty.
    for (int b = 0; b < shelf->BookN(); ++b)
        books << ShelfBookFacts{shelf->AlbFolder(b), shelf->AlbTitle(b),  shelf->AlbDate(b),
                                shelf->PicN(b),      shelf->TotalSize(b), shelf->PicInfoNo(b)};
    return books;
}

void frmBookShelf::cmdShelfNo_Click(int index)
{
    // Ignored while the shelf is busy or a control command is running.
    if (m_shelfBusy || m_shelfCommand != -1)
        return;
    m_state.BookShelfNo = index;
    // Changing shelves ends an album-name search, since its hits belong to the shelf that was
    // shown.
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    ShowShelf();
}

void frmBookShelf::ShowShelfButtons(int position)
{
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = cmdShelfNo[size_t(i)];
        // Only positions below BookShelfN are enabled, and only the shown one gets the highlight
        // colour; the rest have their colour cleared.
        const bool inUse = m_state.BookShelfN > 0 && i < m_state.BookShelfN;
        b->setEnabled(inUse);
        setBack(b, inUse && i == position ? QStringLiteral("#c0c0ff") : QString());
    }
}

void frmBookShelf::BuildShelfPages()
{
    m_books = shownBooks();
    // With no shelf the page table is emptied, so no tabs or pages are left over from before.
    if (m_state.BookShelfN == 0 || !shownShelf()) {
        m_pages = ShelfPageTable();
        return;
    }
    // Each page holds colN × rowN books, in the shelf's book order.
    m_pages = zv::BuildShelfPages(shownShelf()->BookOrder(), m_books, m_colN * m_rowN);
}

void frmBookShelf::FillShelfTabs()
{
    TabStrip1->clearTabs();
    for (const QString& name : m_pages.PageName)
        TabStrip1->addTabText(name);
}

void frmBookShelf::ShowShelf()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowShelfButtons(m_state.BookShelfNo);
    BuildShelfPages();
    // The remembered page is clamped to the new page count. With 3 pages, page 7 becomes 2; with
    // no pages it becomes -1, and ShowPage then only draws.
    int& page = m_memory.CurPageNo;
    if (page < 0)
        page = 0;
    else if (page >= m_pages.PageN())
        page = m_pages.PageN() - 1;
    FillShelfTabs();
    ShowPage(page);

    const clsBookShelf* shelf = shownShelf();
    if (m_state.BookShelfN > 0 && shelf) {
        const QString root = shelf->BookShelfRootFolder();
        const DriveFacts drive = GetDriveInfo(root);
        const QString driveText =
            ShelfDriveText(drive.typeText, drive.ready, drive.ready && orvi::IsFolderWritable(root));
        // The root folder is shown in panel 1 only when drive text was produced.
        setPanel(1, driveText.isEmpty() ? QString() : ShelfRootPanelText(root, m_state.MyDocumentsPath));
        setWindowTitle(ShelfCaption(m_state.BookShelfNo, shelf->BookShelfName(), driveText, shelf->BookN(),
                                    shelf->BookShelfTotalPicN(), shelf->BookOrder()));
        setPanel(0, QStringLiteral("本棚 ") + QString::number(m_state.BookShelfNo + 1));
        setPanel(2, QStringLiteral("ｱﾙﾊﾞﾑ総数 : ") + QString::number(shelf->BookN()));
    } else {
        for (int i = 0; i < 3; ++i)
            setPanel(i, QString());
        setWindowTitle(kNoShelfCaption);
    }
    QApplication::restoreOverrideCursor();
}

void frmBookShelf::setPanel(int panel, const QString& text)
{
    m_panels[size_t(panel)]->setText(text);
}

void frmBookShelf::TabStrip1_Click()
{
    // Tab changes are refused while busy or while a command runs, except command 2 (the file
    // search).
    if (m_shelfBusy || (m_shelfCommand != -1 && m_shelfCommand != 2))
        return;
    if (m_pages.PageN() > 0)
        m_memory.CurPageNo = TabStrip1->selectedIndex() - 1;
    DrawShelf();
}

void frmBookShelf::ShowPage(int page)
{
    // Selecting the tab draws the page; a tab already selected is clicked again.
    m_shelfDrawn = false;
    if (page >= 0 && page < m_pages.PageN()) {
        if (TabStrip1->selectedIndex() == page + 1)
            TabStrip1_Click();
        else
            TabStrip1->setSelectedIndex(page + 1);
    }
    if (!m_shelfDrawn)
        DrawShelf();
}

void frmBookShelf::ReshowPages()
{
    // Rebuilds the pages and tabs, then draws from the tab that is selected.
    BuildShelfPages();
    FillShelfTabs();
    TabStrip1_Click();
}

void frmBookShelf::finishWithAlbum(const QString& folder)
{
    m_albumChosen = true;
    // The request stays in the shared state for the caller once exec returns; m_albumChosen keeps
    // reject from clearing it.
    m_state.OpenAlbumRequest = folder;
    accept();
}

void frmBookShelf::dropAlbumChoice()
{
    m_albumChosen = false;
    m_state.OpenAlbumRequest.clear();
}

void frmBookShelf::cmdShelfControl_MouseDown(int index, int button)
{
    switch (index) {
    case 0:
        RenewShelf();
        break;
    case 1:
        EditShelfSettings();
        break;
    case 2:
        SearchFiles();
        break;
    case 3:
    // Both the search button and the "<< 前" button go to the album-name search, which also
    // receives the mouse button pressed.
    case 6:
        albumSearchButton(index, button);
        break;
    case 4:
        // Help and Close do nothing while the shelf is busy.
        if (!m_shelfBusy)
            showShelfHelp();
        break;
    case 5:
        if (!m_shelfBusy) {
            dropAlbumChoice();
            close();
        }
        break;
    default:
        break;
    }
}

bool frmBookShelf::eventFilter(QObject* watched, QEvent* event)
{
    // Presses and double-clicks on a control button are taken over, and returning true means the
    // button never handles them itself.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < int(cmdShelfControl.size()); ++i) {
            if (watched != cmdShelfControl[size_t(i)])
                continue;
            // The Qt button is converted to the 1/2/4 numbering the commands use.
            const int button = PictureBox::windowsButton(static_cast<QMouseEvent*>(event)->button());
            // Run after the press has been handled, so that a modal window the command
            // opens does not start inside the button's mouse handling.
            QTimer::singleShot(0, this, [this, i, button] { cmdShelfControl_MouseDown(i, button); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBookShelf::reject()
{
    // However the window closes: refused while a command runs.
    if (m_shelfCommand != -1 || m_shelfBusy)
        return;
    // Without a chosen album, the request is cleared, so closing never opens one.
    if (!m_albumChosen)
        m_state.OpenAlbumRequest.clear();
    QDialog::reject();
}

void frmBookShelf::closeEvent(QCloseEvent* event)
{
    // A close request from the close box is ignored while a command runs or the shelf is busy, the
    // same rule as in reject.
    if (m_shelfCommand != -1 || m_shelfBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace zv
