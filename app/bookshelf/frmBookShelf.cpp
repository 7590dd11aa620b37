#include "app/bookshelf/frmBookShelf.h"

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBook.h"
#include "app/bookshelf/frmBookShelfDialog.h"
#include "app/bookshelf/frmFileSearch.h"
#include "app/foundation/albumfiles.h"
#include "app/foundation/folderlisting.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/textdrawing.h"
#include "control/base/albuminfofiles.h"
#include "control/base/olevariant.h"
#include "control/base/pathhelpers.h"
#include "platform/controls/tabstrip.h"
#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/screentwips.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/jislookalike.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace zv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kHatch = 0xFF9696; // RGB(150, 150, 255)
constexpr int kButtonH = 22;
constexpr int kMargin = 4;
// Room for the title bar and borders the window manager adds.
constexpr int kFrameH = 30;

void setBack(QPushButton* button, const QString& colour)
{
    button->setStyleSheet(colour.isEmpty() ? QString() : QStringLiteral("background-color: %1").arg(colour));
}

// An &HBBGGRR colour as a style sheet colour; -1 the button face.
QString styleColour(int32_t colour)
{
    if (colour < 0)
        return QString();
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).name();
}

// The label's lines, each broken before the character that would make it wider than the
// width; empty when more than ten lines would be needed.
QStringList wrapLines(PictureCanvas& canvas, const QString& text, double width)
{
    QStringList lines;
    for (const QString& part : text.split(kCrLf)) {
        QString line;
        for (const QChar ch : part) {
            if (!line.isEmpty() && canvas.textWidth(line + ch) > width) {
                lines << line;
                line.clear();
            }
            line += ch;
        }
        lines << line;
    }
    return lines.size() > 10 ? QStringList() : lines;
}

// Prints the lines centred on x; anchor 7 puts their top at y, 8 their middle.
void printLines(PictureCanvas& canvas, const QString& text, int x, int y, int anchor)
{
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    const QStringList lines = wrapLines(canvas, text, ShelfLayout::BookW - ShelfLayout::ThumbAreaW - 15);
    if (lines.isEmpty())
        return;
    const double lineH = canvas.textHeight(QStringLiteral("X")) + 1;
    double top = anchor == 8 ? y - lineH * lines.size() / 2.0 : y;
    for (const QString& line : lines) {
        PrintAlignedText(canvas, line, x, int32_t(top), 7, 9, 0, 0);
        top += lineH;
    }
}

} // namespace

frmBookShelf::frmBookShelf(BookShelfWindowState& state, BookShelfWindowMemory& memory, QWidget* parent)
    : QDialog(parent), m_state(state), m_memory(memory)
{
    setObjectName(QStringLiteral("frmBookShelf"));
    setWindowTitle(QStringLiteral("本棚"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const int shelfX[5] = {0, 48, 96, 144, 192};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QStringLiteral("本棚") + QChar(0xFF11 + i), this);
        b->setObjectName(QStringLiteral("cmdShelfNo(%1)").arg(i));
        b->setGeometry(shelfX[i], 0, 49, kButtonH);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdShelfNo_Click(i); });
        cmdShelfNo[size_t(i)] = b;
    }
    struct ControlButton
    {
        const char* caption;
        const char* tip;
        int x, w;
    };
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
        connect(b, &QPushButton::pressed, this, [this, i] { cmdShelfControl_MouseDown(i, 1); });
        cmdShelfControl[size_t(i)] = b;
    }
    setBack(cmdShelfControl[6], QStringLiteral("#ff00ff"));
    cmdShelfControl[6]->hide();

    TabStrip1 = new TabStrip(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    connect(TabStrip1, &TabStrip::click, this, &frmBookShelf::TabStrip1_Click);

    picShelf = new PictureBox(this, PictureCanvas::ScaleMode::Pixels);
    picShelf->setObjectName(QStringLiteral("picShelf"));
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
        StatusBar1->addWidget(m_panels[i], i == 1 ? 1 : 0);
    }
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    Form_Load();
}

BookShelfOpener frmBookShelf::opener()
{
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
    const ShelfGridSize grid = ShelfGridFor(work.width(), work.height() - kFrameH, formExtraH);
    m_colN = grid.colN;
    m_rowN = grid.rowN;
    const int w = std::max(grid.width, 640);
    const int h = grid.height;
    setFixedSize(w, h);
    move(work.left() + (work.width() - w) / 2, work.top() + (work.height() - h - kFrameH) / 2);

    const int tabTop = kButtonH + kMargin;
    TabStrip1->setGeometry(kMargin, tabTop, w - 2 * kMargin, tabH);
    const int picH = h - tabTop - tabH - statusH - 2 * kMargin;
    picShelf->setGeometry(kMargin, tabTop + tabH, w - 2 * kMargin, picH);
    StatusBar1->setGeometry(0, h - statusH, w, statusH);
    ProgressBar1->setGeometry(w / 4 + 60, h - statusH + 3, w / 2 - 60, statusH - 6);

    m_shelfCommand = -1;
    m_albumChosen = false;
    m_hoverBookNo = -1;
    // The first display, once the window is on the screen; the hits of an album-name
    // search stay shown.
    QTimer::singleShot(20, this, [this] {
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
    if (no < 0 || no > 4 || no >= m_state.BookShelfN)
        return nullptr;
    const int slot = m_state.ShelfInstanceNos[size_t(no)];
    if (slot < 0 || slot > 4)
        return nullptr;
    auto* shelf = dynamic_cast<clsBookShelf*>(m_state.BookShelfObj[size_t(slot)]);
    return shelf && shelf->BookShelfOpened() ? shelf : nullptr;
}

QList<ShelfBookFacts> frmBookShelf::shownBooks() const
{
    QList<ShelfBookFacts> books;
    const clsBookShelf* shelf = shownShelf();
    if (!shelf)
        return books;
    for (int b = 0; b < shelf->BookN(); ++b)
        books << ShelfBookFacts{shelf->AlbFolder(b), shelf->AlbTitle(b),  shelf->AlbDate(b),
                                shelf->PicN(b),      shelf->TotalSize(b), shelf->PicInfoNo(b)};
    return books;
}

void frmBookShelf::cmdShelfNo_Click(int index)
{
    if (m_shelfBusy || m_shelfCommand != -1)
        return;
    m_state.BookShelfNo = index;
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    ShowShelf();
}

void frmBookShelf::ShowShelfButtons(int position)
{
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = cmdShelfNo[size_t(i)];
        const bool inUse = m_state.BookShelfN > 0 && i < m_state.BookShelfN;
        b->setEnabled(inUse);
        setBack(b, inUse && i == position ? QStringLiteral("#c0c0ff") : QString());
    }
}

void frmBookShelf::BuildShelfPages()
{
    m_books = shownBooks();
    if (m_state.BookShelfN == 0 || !shownShelf()) {
        m_pages = ShelfPageTable();
        return;
    }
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
    int& page = m_memory.CurPageNo;
    if (page < 0)
        page = 0;
    else if (page >= m_pages.PageN())
        page = m_pages.PageN() - 1;
    FillShelfTabs();
    m_shelfDrawn = false;
    if (m_pages.PageN() > 0) {
        if (TabStrip1->selectedIndex() == page + 1)
            TabStrip1_Click();
        else
            TabStrip1->setSelectedIndex(page + 1);
    }
    if (!m_shelfDrawn)
        DrawShelf();

    const clsBookShelf* shelf = shownShelf();
    if (m_state.BookShelfN > 0 && shelf) {
        const QString root = shelf->BookShelfRootFolder();
        const DriveFacts drive = GetDriveInfo(root);
        const QString driveText =
            ShelfDriveText(drive.typeText, drive.ready, drive.ready && orvi::IsFolderWritable(root));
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
    if (m_shelfBusy || (m_shelfCommand != -1 && m_shelfCommand != 2))
        return;
    if (m_pages.PageN() > 0)
        m_memory.CurPageNo = TabStrip1->selectedIndex() - 1;
    DrawShelf();
}

void frmBookShelf::DrawShelf()
{
    if (m_shelfBusy)
        return;
    using L = ShelfLayout;
    const int page = m_memory.CurPageNo;
    for (int p = 0; p < m_pages.PageN(); ++p)
        TabStrip1->setTabHighlighted(p + 1, p == page);
    PictureCanvas& canvas = picShelf->canvas();
    canvas.setAutoRedraw(true);
    canvas.setBackColor(int32_t(0x8000000F)); // button face
    canvas.cls();
    const clsBookShelf* shelf = shownShelf();
    if (shelf && page >= 0 && page < m_pages.PageN()) {
        const int first = m_pages.PageFirstBookNo[page];
        const int n = m_pages.PageBookN[page];
        const QString order = shelf->BookOrder();
        const QList<int> colours = ShelfLabelColourIndexes(order, m_books, first, n);
        const bool known = !ShelfOrderName(order).isEmpty();
        for (int k = 0; known && k < n && k < m_colN * m_rowN; ++k) {
            const int b = first + k;
            const int x = L::BookPitchX * (k / m_rowN) + 7;
            const int y = L::BookPitchY * (k % m_rowN) + 7;
            const int right = x + L::BookW;
            const int bottom = y + L::BookH;
            const ShelfBookFacts& book = m_books[b];
            if (book.PicN == 0) {
                PrintAlignedText(canvas, QStringLiteral("写真なし"), x + 40, y + 30, 8, 9, 0, 0);
            } else {
                QString file = shelf->GetBookShelfThumbPath(b) + QStringLiteral(".jpg");
                if (!QFileInfo(file).isFile())
                    file = shelf->GetBookShelfThumbPath(b) + QStringLiteral(".bmp");
                QImage thumb;
                if (QFileInfo(file).isFile() && thumb.load(file))
                    canvas.paintPicture(thumb, x + shelf->ThumbL(b), y + shelf->ThumbT(b), shelf->ThumbW(b),
                                        shelf->ThumbH(b));
            }
            const bool hit = b == m_memory.AlbumSearch.currentBook();
            const bool open = !m_state.OpenAlbFolder.isEmpty() && book.AlbFolder == m_state.OpenAlbFolder;
            if (hit) {
                canvas.box(x + L::ThumbAreaW, y, right, y + 15, kMagenta, true);
                canvas.box(x + L::ThumbAreaW, y + 15, right, bottom, kYellow, true);
                canvas.box(x + L::ThumbAreaW, y, right, bottom, kMagenta);
                canvas.box(x + L::ThumbAreaW + 1, y + 1, right - 1, bottom - 1, kMagenta);
            } else {
                canvas.box(x + L::ThumbAreaW, y, right, bottom, open ? kMagenta : m_colours[size_t(colours[k])], true);
            }
            if (book.PicInfoNo == -3) {
                canvas.setDrawWidth(1);
                for (int i = 1; i <= (right - x - 1) / 32; ++i)
                    canvas.line(x + 32 * i, y, x + 32 * i, bottom, kHatch);
            }
            canvas.box(x - L::BookBorder, y - L::BookBorder, right + L::BookBorder, bottom + L::BookBorder, kBlue);
            const QString label = BookLabelText(book, order, shelf->BookShelfTitleDisp());
            if (hit) {
                printLines(canvas, AlbumSearchHitPrefix(m_memory.AlbumSearch.AlbumSearchIndex).chopped(2), x + 119,
                           y + 2, 7);
                printLines(canvas, label, x + 119, y + 17, 7);
            } else {
                printLines(canvas, label, x + 119, y + 30, 8);
            }
        }
    }
    canvas.setAutoRedraw(false);
    picShelf->update();
    m_shelfDrawn = true;
}

void frmBookShelf::picShelf_MouseMove(double x, double y)
{
    const clsBookShelf* shelf = shownShelf();
    if (m_shelfBusy || !shelf)
        return;
    const int page = m_memory.CurPageNo;
    if (page < 0 || page >= m_pages.PageN())
        return;
    int left = 0, top = 0;
    const int b = HitTestBook(x, y, m_colN, m_rowN, m_pages.PageFirstBookNo[page], m_pages.PageBookN[page], left, top);
    if (b == m_hoverBookNo)
        return;
    m_hoverBookNo = b;
    PictureCanvas& canvas = picShelf->canvas();
    canvas.cls();
    if (b >= 0) {
        const QString text = BookHoverText(m_books[b], shelf->BookOrder(), shelf->BookShelfTitleDisp());
        if (!text.isEmpty()) {
            canvas.box(left + ShelfLayout::ThumbAreaW, top, left + ShelfLayout::BookW, top + ShelfLayout::BookH, kGreen,
                       true);
            printLines(canvas, text, left + 119, top + 30, 8);
        }
    }
    picShelf->update();
}

void frmBookShelf::picShelf_MouseDown(int button, int shift, double x, double y)
{
    clsBookShelf* shelf = shownShelf();
    if (m_shelfBusy || m_settingBusy || !shelf)
        return;
    shelf->RootFolderDetect();
    if (!shelf->RootFolderDetected()) {
        msgBox(QStringLiteral("ディスクが抜かれたか、フォルダが移動されていて、") + kCrLf +
                   QStringLiteral("アルバムが見つかりません。"),
               MsgButtons::OK, QStringLiteral("本棚からアルバムを開く"));
        return;
    }
    const int page = m_memory.CurPageNo;
    int left = 0, top = 0;
    const int b = page >= 0 && page < m_pages.PageN() ? HitTestBook(x, y, m_colN, m_rowN, m_pages.PageFirstBookNo[page],
                                                                    m_pages.PageBookN[page], left, top)
                                                      : -1;
    if (button == 1) {
        if (b >= 0) {
            finishWithAlbum(shelf->AlbFolder(b));
        } else {
            m_albumChosen = false;
            m_state.OpenAlbumRequest.clear();
        }
        return;
    }
    if (button != 2)
        return;
    if (shift & 1) {
        if (b >= 0)
            RemoveBook(b);
    } else if (shift & 2) {
        if (b >= 0)
            RetitleBook(b);
    } else {
        if (b >= 0) {
            PreviewBook(b, x, y);
        } else {
            m_albumChosen = false;
            m_state.OpenAlbumRequest.clear();
        }
    }
}

void frmBookShelf::finishWithAlbum(const QString& folder)
{
    m_albumChosen = true;
    m_state.OpenAlbumRequest = folder;
    accept();
}

void frmBookShelf::RemoveBook(int bookNo)
{
    clsBookShelf* shelf = shownShelf();
    const ShelfBookFacts& book = m_books[bookNo];
    const QString text = QStringLiteral("アルバムフォルダ名 : ") + book.AlbFolder + kCrLf +
                         QStringLiteral("アルバム日付 : ") + dateValueText(book.AlbDate) + kCrLf +
                         QStringLiteral("写真枚数 : ") + QString::number(book.PicN) + kCrLf + kCrLf +
                         QStringLiteral("このアルバムを本棚から削除しますか？");
    if (msgBox(text, MsgButtons::YesNo, QStringLiteral("アルバムを本棚から削除"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    shelf->BookDelete(bookNo);
    BuildShelfPages();
    FillShelfTabs();
    TabStrip1_Click();
}

void frmBookShelf::RetitleBook(int bookNo)
{
    clsBookShelf* shelf = shownShelf();
    const QString current = shelf->AlbTitle(bookNo);
    const QString editTitle = QStringLiteral("アルバムタイトル編集");
    QString answer = inputBox(QStringLiteral("現在のアルバムタイトル : ") + current + kCrLf + kCrLf +
                                  QStringLiteral("新しいアルバムタイトルを入力してください"),
                              QStringLiteral("アルバムタイトル変更"), current);
    if (answer.isEmpty())
        return;
    // A single blank of either width removes the title.
    if (answer == QStringLiteral(" ") || answer == QStringLiteral("\u3000"))
        answer.clear();
    if (answer.compare(current, Qt::CaseInsensitive) == 0)
        return;
    answer = toWindowsLookAlikes(answer);
    if (!orvi::isStorableText(answer)) {
        msgBox(QStringLiteral("このタイトルには保存できない文字が含まれているか、長すぎますので、") + kCrLf + kCrLf +
                   QStringLiteral("タイトルを変更できません。"),
               MsgButtons::OK, editTitle);
        return;
    }
    const QString folder = shelf->AlbFolder(bookNo);
    if (!QFileInfo(folder).isDir()) {
        msgBox(QStringLiteral("アルバムがありません。"), MsgButtons::OK, QStringLiteral("アルバムタイトル変更"));
        return;
    }
    if (folder == m_state.OpenAlbFolder) {
        if (m_state.AlbumOpenMode == QStringLiteral("ReadOnly")) {
            msgBox(QStringLiteral("このアルバムはリードオンリーまたは") + kCrLf +
                       QStringLiteral("テンポラリーモードで開かれていますので、") + kCrLf + kCrLf +
                       QStringLiteral("タイトルを変更できません。"),
                   MsgButtons::OK, editTitle);
            return;
        }
        // The main window gives the open album its title after this window has closed.
        m_state.ShelfAlbTitleChanged = true;
        m_state.ShelfNewAlbTitle = answer;
    } else {
        orvi::AlbumInfo album;
        auto pictures = std::make_unique<orvi::PictureTable>();
        bool oldAlbum = false;
        if (orvi::OpenAlbumInfo(folder, album, *pictures, oldAlbum) <= 0) {
            msgBox(QStringLiteral("このフォルダにはアルバム情報が無いので、") + kCrLf + kCrLf +
                       QStringLiteral("タイトルを変更できません。"),
                   MsgButtons::OK, editTitle);
            return;
        }
        if (!orvi::IsFolderWritable(folder)) {
            msgBox(QStringLiteral("このアルバムのドライブは書き込みできませんので、") + kCrLf + kCrLf +
                       QStringLiteral("変更できません。"),
                   MsgButtons::OK, editTitle);
            return;
        }
        if (album.ReadOnlyAlb) {
            msgBox(QStringLiteral("このアルバムは編集不可に設定されていますので、") + kCrLf + kCrLf +
                       QStringLiteral("タイトルを変更できません。"),
                   MsgButtons::OK, editTitle);
            return;
        }
        album.AlbTitle = answer;
        if (!SaveAlbumInfo(folder, album, *pictures)) {
            msgBox(QStringLiteral("アルバム情報編集でエラーを起こしました。"), MsgButtons::OK, editTitle);
            return;
        }
    }
    shelf->setAlbTitle(bookNo, answer);
    BuildShelfPages();
    FillShelfTabs();
    TabStrip1_Click();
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
    case 6:
        albumSearchButton(index, button);
        break;
    case 4:
        if (!m_shelfBusy) {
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
                QStringLiteral(
                    "本棚情報がファイルマネージャなどによるファイル操作などでおかしくなってしまった場合に、"),
                QStringLiteral("「更新」をクリックすると、ルートフォルダの下のアルバムをサーチしなおす"),
                QStringLiteral("ことができます。")};
            msgBox(help.join(kCrLf), MsgButtons::OK, QStringLiteral("本棚(アルバムフォルダー名の一覧)"));
        }
        break;
    case 5:
        if (!m_shelfBusy) {
            m_albumChosen = false;
            m_state.OpenAlbumRequest.clear();
            close();
        }
        break;
    default:
        break;
    }
}

void frmBookShelf::RenewShelf()
{
    if (m_state.BookShelfN == 0 || (m_shelfCommand != -1 && m_shelfCommand != 0))
        return;
    clsBookShelf* shelf = shownShelf();
    if (m_shelfBusy) {
        if (shelf)
            shelf->setProcessCancel(true);
        return;
    }
    if (!shelf)
        return;
    m_shelfCommand = 0;
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    m_shelfBusy = true;
    shelf->RootFolderDetect();
    const QString root = shelf->BookShelfRootFolder();
    if (IsFolderReady(root) && shelf->RootFolderDetected()) {
        const QString text =
            QString::number(m_state.BookShelfNo + 1) + QStringLiteral(" 番の本棚情報を再検索して更新します。") + kCrLf +
            kCrLf + QStringLiteral("アルバム数が多い場合にはある程度時間がかかります。") + kCrLf +
            QStringLiteral("途中で中止したい場合にはこのボタンをもう一度クリック") + kCrLf +
            QStringLiteral("してください。") + kCrLf +
            QStringLiteral("中止した場合にはそれまでに検索されたアルバムのみしか") + kCrLf +
            QStringLiteral("表示されません。") + kCrLf + kCrLf + QStringLiteral("本棚更新を実行してよろしいですか？");
        if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("本棚情報更新"), MsgIcon::None, 2) == MsgResult::OK) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            setPanel(0, QStringLiteral("本棚情報更新中"));
            cmdShelfControl[0]->setText(QStringLiteral("更新中断"));
            setBack(cmdShelfControl[0], QStringLiteral("#ff00ff"));
            ProgressBar1->setValue(5);
            ProgressBar1->show();
            QTimer progress;
            progress.setInterval(300);
            connect(&progress, &QTimer::timeout, this, [this, shelf, &progress] {
                if (shelf->SearchDoing() && shelf->PercentDone() < 0.996)
                    ProgressBar1->setValue(int(100 * shelf->PercentDone()));
                else
                    progress.stop();
            });
            progress.start();
            shelf->setProcessCancel(false);
            shelf->RenewalBookShelfInfo(shelf->BookOrder());
            progress.stop();
            m_shelfBusy = false;
            m_shelfCommand = -1;
            cmdShelfNo_Click(m_state.BookShelfNo);
            cmdShelfControl[0]->setText(QStringLiteral("更新"));
            setBack(cmdShelfControl[0], QString());
            ProgressBar1->hide();
            QApplication::restoreOverrideCursor();
        }
    } else {
        msgBox(GetDriveName(root) + QStringLiteral(" ドライブが準備されていません。"), MsgButtons::OK,
               QStringLiteral("本棚情報更新"));
    }
    m_shelfBusy = false;
    m_shelfCommand = -1;
}

void frmBookShelf::EditShelfSettings()
{
    if (m_shelfBusy || (m_shelfCommand != -1 && m_shelfCommand != 1))
        return;
    if (m_settingBusy) {
        // A second press stops the search of the shelf being opened.
        if (m_watchSlot >= 0 && m_watchSlot < 5)
            if (auto* shelf = dynamic_cast<clsBookShelf*>(m_state.BookShelfObj[size_t(m_watchSlot)]))
                shelf->setProcessCancel(true);
        return;
    }
    m_shelfCommand = 1;
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    const int before = m_state.BookShelfN;
    m_settingBusy = true;
    struct Snapshot
    {
        QString root, order, name;
        int titleDisp = 1;
        bool cancelled = false;
    };
    std::array<Snapshot, 5> snapshot;
    for (int p = 0; p < 5; ++p) {
        const int slot = m_state.ShelfInstanceNos[size_t(p)];
        auto* shelf = p < m_state.BookShelfN && slot >= 0 && slot < 5
                          ? dynamic_cast<clsBookShelf*>(m_state.BookShelfObj[size_t(slot)])
                          : nullptr;
        if (shelf && !shelf->BookShelfOpened())
            shelf->BookShelfOpen(slot, QString(), QString(), QString(), true, -1);
        if (shelf && shelf->BookShelfOpened()) {
            snapshot[size_t(p)] = {shelf->BookShelfRootFolder(), shelf->BookOrder(), shelf->BookShelfName(),
                                   shelf->BookShelfTitleDisp(), shelf->ProcessCanceled()};
            m_state.ShelfRootFolders[size_t(p)] = shelf->BookShelfRootFolder();
        } else {
            m_state.ShelfRootFolders[size_t(p)].clear();
        }
    }
    frmBookShelfDialog dialog(m_state, m_memory.LastShelfBrowseFolder, this);
    dialog.exec();
    if (!dialog.ShelfDialogCancelled()) {
        const ShelfSettingsResult& result = dialog.result();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setPanel(0, QStringLiteral("ｱﾙﾊﾞﾑ作成"));
        cmdShelfControl[1]->setText(QStringLiteral("作成中止"));
        setBack(cmdShelfControl[1], QStringLiteral("#ff00ff"));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        OpenShelves(result);
        ProgressBar1->hide();
        bool changed = m_state.BookShelfN == 0;
        for (int p = 0; p < 5 && !changed; ++p) {
            const int slot = m_state.ShelfInstanceNos[size_t(p)];
            const Snapshot& before = snapshot[size_t(p)];
            if (p < m_state.BookShelfN && slot >= 0 && slot < 5) {
                auto* shelf = dynamic_cast<clsBookShelf*>(m_state.BookShelfObj[size_t(slot)]);
                changed = !shelf || before.cancelled || shelf->BookShelfName() != before.name ||
                          shelf->BookOrder() != before.order || shelf->BookShelfRootFolder() != before.root ||
                          shelf->BookShelfTitleDisp() != before.titleDisp;
            } else {
                changed = !before.root.isEmpty();
            }
        }
        if (changed) {
            if (m_state.BookShelfN == 0) {
                m_state.BookShelfNo = 0;
                m_pages = ShelfPageTable();
                m_memory.CurPageNo = 0;
            }
            if (m_state.BookShelfNo >= m_state.BookShelfN || m_state.BookShelfNo < 0)
                m_state.BookShelfNo = 0;
            m_shelfCommand = -1;
            cmdShelfNo_Click(m_state.BookShelfNo);
        }
        cmdShelfControl[1]->setText(QStringLiteral("設定"));
        setBack(cmdShelfControl[1], QString());
        QApplication::restoreOverrideCursor();
    }
    m_settingBusy = false;
    m_shelfCommand = -1;
    if (before == 0 && m_state.BookShelfN > 0)
        cmdShelfNo_Click(0);
}

void frmBookShelf::OpenShelves(const ShelfSettingsResult& result)
{
    m_state.BookShelfN = result.BookShelfN;
    m_state.ShelfInstanceNos = result.ShelfInstanceNos;
    m_state.ShelfRootFolders = result.ShelfRootFolders;
    auto shelfOf = [this](int slot) {
        return slot >= 0 && slot < 5 ? dynamic_cast<clsBookShelf*>(m_state.BookShelfObj[size_t(slot)]) : nullptr;
    };
    // Shelves that no position keeps, by slot or by name and root, lose their files.
    for (int slot = 0; slot < 5; ++slot) {
        clsBookShelf* shelf = shelfOf(slot);
        if (!shelf || !shelf->BookShelfOpened())
            continue;
        bool kept = false, same = false;
        for (int p = 0; p < result.BookShelfN; ++p) {
            kept = kept || result.ShelfInstanceNos[size_t(p)] == slot;
            same = same || (result.ShelfRootFolders[size_t(p)] == shelf->BookShelfRootFolder() &&
                            result.ShelfNames[size_t(p)] == shelf->BookShelfName());
        }
        if (!kept || !same) {
            shelf->DeleteBookShelf();
            shelf->BookShelfClose();
        }
    }
    QTimer progress;
    progress.setInterval(300);
    connect(&progress, &QTimer::timeout, this, [this, &progress, &shelfOf] {
        clsBookShelf* shelf = shelfOf(m_watchSlot);
        if (shelf && shelf->SearchDoing() && shelf->PercentDone() < 0.996)
            ProgressBar1->setValue(int(100 * shelf->PercentDone()));
        else
            progress.stop();
    });
    progress.start();
    for (int p = 0; p < result.BookShelfN; ++p) {
        const int slot = result.ShelfInstanceNos[size_t(p)];
        clsBookShelf* shelf = shelfOf(slot);
        if (!shelf)
            continue;
        ProgressBar1->setValue(1);
        m_watchSlot = slot;
        const QString& root = result.ShelfRootFolders[size_t(p)];
        const QString& name = result.ShelfNames[size_t(p)];
        if (shelf->BookShelfOpened() && !shelf->ProcessCanceled()) {
            if (shelf->BookShelfRootFolder() == root && shelf->BookShelfName() == name &&
                shelf->BookOrder().compare(result.ShelfOrders[size_t(p)], Qt::CaseInsensitive) != 0)
                shelf->BookReOrder(result.ShelfOrders[size_t(p)]);
            if (shelf->BookShelfTitleDisp() != result.ShelfTitleDisps[size_t(p)])
                shelf->setBookShelfTitleDisp(result.ShelfTitleDisps[size_t(p)]);
        }
        if (!root.isEmpty() && (!shelf->BookShelfOpened() || shelf->ProcessCanceled())) {
            setPanel(0, QStringLiteral("本棚－") + QString::number(p + 1) + QStringLiteral(" ｵｰﾌﾟﾝ"));
            if (shelf->BookShelfOpened())
                shelf->BookShelfClose();
            shelf->setProcessCancel(false);
            shelf->BookShelfOpen(slot, name, root, result.ShelfOrders[size_t(p)], true,
                                 result.ShelfTitleDisps[size_t(p)]);
            if (!shelf->BookShelfOpened())
                msgBox(QStringLiteral("本棚オープンでエラーを起こしました。"), MsgButtons::OK,
                       QStringLiteral("本棚オープン"));
        }
    }
    progress.stop();
}

void frmBookShelf::PreviewBook(int bookNo, double x, double y)
{
    clsBookShelf* shelf = shownShelf();
    const QString folder = shelf->AlbFolder(bookNo);
    BookPreviewInput input;
    input.OpenAlbumRequest = folder;
    input.BookPreviewPicInfoNo = shelf->PicInfoNo(bookNo);
    // The preview's corner goes to the mouse point on the screen.
    const QPoint global = picShelf->mapToGlobal(QPointF(x, y)).toPoint();
    const double tpp = screenTwipsPerPixel();
    input.BookPreviewX = int32_t(std::lround(global.x() * tpp));
    input.BookPreviewY = int32_t(std::lround(global.y() * tpp));
    input.StockRootFolder = m_state.StockRootFolder;
    input.OpenAlbFolder = m_state.OpenAlbFolder;
    input.AlbumInfoFolder = m_state.AlbumInfoFolder;
    m_state.OpenAlbumRequest = folder;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the preview resets it once loaded
    frmBook preview(input, this);
    preview.exec();
    if (preview.BookPreviewOpen()) {
        finishWithAlbum(folder);
    } else {
        m_albumChosen = false;
        m_state.OpenAlbumRequest.clear();
    }
}

void frmBookShelf::SearchFiles()
{
    if (m_shelfBusy || m_state.BookShelfN == 0 || m_shelfCommand != -1 || !m_state.Tables)
        return;
    m_shelfCommand = 2;
    FileSearchInput input;
    input.bookShelfN = m_state.BookShelfN;
    clsBookShelf* shelf = shownShelf();
    if (shelf) {
        input.shelfName = shelf->BookShelfName();
        input.books.shelfFolder = shelf->ShelfFolder();
        for (int b = 0; b < shelf->BookN(); ++b) {
            input.books.albFolders << shelf->AlbFolder(b);
            input.books.thumbFileNos << shelf->ThumbFileNo(b);
        }
    }
    const QString name = shelf ? shelf->BookShelfName() : QString();
    const QString root = shelf ? shelf->BookShelfRootFolder() : QString();
    // Results found on another shelf are dropped.
    if (root != m_memory.FileSearchRootFolder || name != m_memory.FileSearchShelfName ||
        m_state.BookShelfNo != m_memory.FileSearchShelfNo)
        m_memory.PictureResults.SearchResultN = 0;
    frmFileSearch search(*m_state.Tables, m_memory.PictureResults, input, this);
    search.exec();
    m_memory.FileSearchShelfNo = m_state.BookShelfNo;
    m_memory.FileSearchShelfName = name;
    m_memory.FileSearchRootFolder = root;
    const FileSearchOutcome& outcome = search.outcome();
    m_state.OpenAlbumRequestPicNo = outcome.OpenAlbumRequestPicNo;
    if (shelf)
        shelf->RootFolderDetect();
    if (shelf && shelf->RootFolderDetected() && outcome.BookPreviewOpen) {
        m_shelfCommand = -1;
        finishWithAlbum(outcome.SearchOpenFolder);
        return;
    }
    // A pick whose shelf disk is absent is dropped.
    m_albumChosen = false;
    m_state.OpenAlbumRequest.clear();
    m_state.OpenAlbumRequestPicNo = -1;
    m_shelfCommand = -1;
}

void frmBookShelf::albumSearchButton(int index, int button)
{
    if (m_shelfBusy || m_state.BookShelfN == 0 || m_shelfCommand != -1)
        return;
    if (index == 6 && !m_memory.AlbumSearch.AlbumSearchActive)
        return;
    if (button == 1) {
        m_shelfCommand = index;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SearchAlbumName(index == 6);
        QApplication::restoreOverrideCursor();
        m_shelfCommand = -1;
    } else if (button == 2) {
        endAlbumSearch();
        m_shelfCommand = -1;
        TabStrip1_Click();
    }
}

void frmBookShelf::SearchAlbumName(bool previous)
{
    AlbumSearchState& search = m_memory.AlbumSearch;
    if (search.AlbumSearchActive) {
        search.AlbumSearchIndex = StepAlbumSearchIndex(search.AlbumSearchIndex, search.AlbumSearchN(), previous);
    } else {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        const QString answer = inputBox(QStringLiteral("検索キーワードを入力してください。") + kCrLf +
                                            QStringLiteral("アルバム名(フォルダ名)の中に") + kCrLf +
                                            QStringLiteral("最初に見つかった検索キーワードのあるアルバムが") + kCrLf +
                                            QStringLiteral("黄色のバックカラーで表示されます。"),
                                        QStringLiteral("現在表示されている本棚内の検索"), search.AlbumSearchKey);
        QGuiApplication::restoreOverrideCursor();
        if (answer.isEmpty())
            return;
        search.AlbumSearchKey = answer.toLower();
        QStringList folders;
        for (const ShelfBookFacts& book : m_books)
            folders << book.AlbFolder;
        FindAlbumNameHits(search, search.AlbumSearchKey, folders, m_pages);
        if (search.AlbumSearchN() == 0) {
            search.AlbumSearchActive = false;
            msgBox(QStringLiteral("\"") + search.AlbumSearchKey +
                       QStringLiteral("\" を含むファイルは見つかりませんでした。"),
                   MsgButtons::OK, QStringLiteral("アルバム検索"));
            return;
        }
        search.AlbumSearchIndex = 0;
        search.AlbumSearchActive = true;
        SetAlbumSearchButtons(true);
    }
    // Show the page of the current hit; a hit whose page is gone ends here.
    const int page = search.AlbumSearchPages.value(search.AlbumSearchIndex, -1);
    if (page < 0 || page >= m_pages.PageN())
        return;
    m_memory.CurPageNo = page;
    m_shelfCommand = -1;
    m_shelfDrawn = false;
    if (TabStrip1->selectedIndex() == page + 1)
        TabStrip1_Click();
    else
        TabStrip1->setSelectedIndex(page + 1);
    if (!m_shelfDrawn)
        DrawShelf();
}

void frmBookShelf::SetAlbumSearchButtons(bool searching)
{
    const SearchButtonsLook look =
        AlbumSearchButtonsLook(searching, m_memory.AlbumSearch.AlbumSearchN(), cmdShelfControl[2]->x());
    const std::pair<QPushButton*, const SearchButtonLook*> buttons[2] = {{cmdShelfControl[3], &look.search},
                                                                         {cmdShelfControl[6], &look.previous}};
    for (const auto& [button, l] : buttons) {
        button->setGeometry(l->x, button->y(), l->width, button->height());
        button->setText(l->caption);
        setBack(button, styleColour(l->backColour));
        button->setToolTip(l->toolTip);
        button->setVisible(l->visible);
    }
}

void frmBookShelf::endAlbumSearch()
{
    m_memory.AlbumSearch.AlbumSearchActive = false;
    SetAlbumSearchButtons(false);
}

bool frmBookShelf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < int(cmdShelfControl.size()); ++i) {
            if (watched != cmdShelfControl[size_t(i)])
                continue;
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
    if (!m_albumChosen)
        m_state.OpenAlbumRequest.clear();
    QDialog::reject();
}

void frmBookShelf::closeEvent(QCloseEvent* event)
{
    if (m_shelfCommand != -1 || m_shelfBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace zv
