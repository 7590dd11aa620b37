// The real main window along the paths a user takes through each part's callbacks: a
// folder and pictures dropped on the thumbnails, clicks on the documents and drive nodes,
// the popup's Open and the desktop trash, the Space key on an album card, the grid after
// full screen, a caption edited in the fitted view, a new album in a closed branch of the
// tree, and every item of the six menus.

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbgeometry.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/app/mainwindow/menuwalk.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

using namespace zv;

namespace {

// Records the pages the desktop is asked to open.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openPage(const QUrl& url) { opened.append(url); }
};

struct Window : test::MainWindowUnderTest
{
    frmMainNavigation* nav = nullptr;
    frmMainLeftPane* left = nullptr;
    frmMainThumbnails* thumbs = nullptr;
    frmMainViewing* viewing = nullptr;

    explicit Window(BookShelfFactory shelves = {}) : MainWindowUnderTest(std::move(shelves)) {}
    ~Window()
    {
        if (window && window->ORVI1().AlbOpened())
            window->ORVI1().AlbumClose(QString(), QString(), true);
    }
    bool load()
    {
        if (!window->Form_Load())
            return false;
        nav = window->findChild<frmMainNavigation*>();
        left = window->findChild<frmMainLeftPane*>();
        thumbs = window->findChild<frmMainThumbnails*>();
        viewing = window->findChild<frmMainViewing*>();
        window->settings().NewAlbumMakeDescription = 0;
        window->resize(900, 640);
        window->show();
        QApplication::processEvents();
        return nav && left && thumbs && viewing;
    }
    bool open(const QString& folder) { return nav->opening().OpenAlbum(folder, false, false, false) == 0; }
    QWidget* picDisplay() const { return thumbs->pane().picDisplay(); }
    // The window's record of the open album agrees with what the control holds.
    void expectWindowHolds(const QString& folder) const
    {
        orvi::IORVI& c = window->ORVI1();
        ASSERT_TRUE(c.AlbOpened());
        EXPECT_EQ(window->openAlbum().OpenAlbFolder, folder);
        EXPECT_EQ(window->openAlbum().AlbumInfoFolder, c.AlbInfoFolder());
        EXPECT_EQ(window->openAlbum().AlbumOpenMode, c.AlbOpenMode());
    }
};

QString docs()
{
    return QDir::homePath() + QStringLiteral("/Documents");
}

QString makePictures(const QString& folder, int count)
{
    for (int i = 1; i <= count; ++i)
        test::writeFile(folder + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                        test::tinyJpeg(64, 48, 0x102030u * unsigned(i)));
    return folder;
}

// A real drop of local files on a widget, as the desktop delivers it.
void dropFiles(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void key(QWidget* w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(w, &press);
}

bool anyShown(const char* fragment)
{
    for (const QString& t : test::prompt().shownTexts())
        if (t.contains(QString::fromUtf8(fragment)))
            return true;
    return false;
}

TEST(MainWindowPaths, DroppedFolderOpensThroughTheWindowAfterTheQuestion)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString first = makePictures(test::tempDir() + QStringLiteral("/First"), 2);
    const QString trip = makePictures(test::tempDir() + QStringLiteral("/Trip"), 3);
    ASSERT_TRUE(w.open(first));

    test::prompt().queueAnswer(MsgResult::Cancel);
    dropFiles(w.picDisplay(), {trip});
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("ドラッグドロップによるアルバムオープン"));
    w.expectWindowHolds(first);

    test::prompt().queueAnswer(MsgResult::OK);
    dropFiles(w.picDisplay(), {trip});
    w.expectWindowHolds(trip);
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("アルバムフォルダ名:Trip")));
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:3")));
    EXPECT_EQ(w.window->panelText(1), QStringLiteral("1/3"));
    // The album that was closed for the drop went into the recent list first.
    EXPECT_EQ(w.window->ListObj()->AlbFolder(1, 0), trip);
    EXPECT_EQ(w.window->ListObj()->AlbFolder(1, 1), first);

    // A folder that cannot be opened leaves the album it replaced open again, and the
    // window knows it.
    const QString empty = test::tempDir() + QStringLiteral("/Empty");
    QDir().mkpath(empty);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    dropFiles(w.picDisplay(), {empty});
    EXPECT_TRUE(anyShown("アルバムが見つかりません。"));
    w.expectWindowHolds(trip);
}

TEST(MainWindowPaths, DroppedPicturesWithNoAlbumOpenTheirFolderUnlessAnotherWindowIsShown)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString f = makePictures(test::tempDir() + QStringLiteral("/F"), 4);

    // A dialog of the program is shown: the drop is refused.
    QDialog other(w.window.get());
    other.setObjectName(QStringLiteral("frmPicInfomation"));
    other.show();
    dropFiles(w.picDisplay(), {f + QStringLiteral("/IMG_0002.jpg"), f + QStringLiteral("/IMG_0003.jpg")});
    EXPECT_FALSE(w.window->ORVI1().AlbOpened());
    other.hide();

    dropFiles(w.picDisplay(), {f + QStringLiteral("/IMG_0002.jpg"), f + QStringLiteral("/IMG_0003.jpg")});
    w.expectWindowHolds(f);
    EXPECT_EQ(w.window->ORVI1().PicN(), 4) << "opened, nothing added";
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << "no question without an open album";
}

TEST(MainWindowPaths, DocumentsAndPlainDriveNodesCloseTheAlbumWithoutABox)
{
    QDir().mkpath(docs());
    Window w;
    ASSERT_TRUE(w.load());
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Album"), 2);
    FolderTreeView* tree = w.left->tree();
    QTreeWidgetItem* computer = tree->node(TreeKey::MyComputer);
    ASSERT_NE(computer, nullptr);
    ASSERT_GE(computer->childCount(), 1);
    for (QTreeWidgetItem* node : {tree->node(docs()), computer->child(0)}) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(w.open(album));
        test::prompt().clear();
        w.left->treePressed(node, Qt::LeftButton);
        w.left->treeReleased(node, Qt::LeftButton, {});
        EXPECT_FALSE(w.window->ORVI1().AlbOpened()) << FolderTreeView::keyOf(node).toStdString();
        EXPECT_TRUE(w.window->openAlbum().OpenAlbFolder.isEmpty());
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << FolderTreeView::keyOf(node).toStdString();
    }

    // The Space key on the selected documents node does the same.
    ASSERT_TRUE(w.open(album));
    tree->setCurrentItem(tree->node(docs()));
    key(tree, Qt::Key_Space);
    EXPECT_FALSE(w.window->ORVI1().AlbOpened());

    // The popup's Open asks for the documents folder as an album: it is not one, so the
    // open says so and the album stays.
    ASSERT_TRUE(w.open(album));
    test::prompt().clear();
    w.left->treePressed(tree->node(docs()), Qt::RightButton);
    w.left->mnuFTEOpen_Click();
    EXPECT_TRUE(anyShown("アルバムが見つかりません。"));
    w.expectWindowHolds(album);
    EXPECT_TRUE(w.window->pendingPaste().m_HitNode.isEmpty());
}

TEST(MainWindowPaths, DesktopTrashExplainsWithoutCancelAndOnlyTheClickReopensTheAlbum)
{
    Window w;
    ASSERT_TRUE(w.load());
    w.window->settings().ExpertMode = 1;
    w.window->settings().TrashBoxDescription = 1;
    PageRecorder pages;
    QDesktopServices::setUrlHandler(QStringLiteral("trash"), &pages, "openPage");
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Album"), 2);
    ASSERT_TRUE(w.open(album));
    FolderTreeView* tree = w.left->tree();
    QTreeWidgetItem* trash = tree->node(TreeKey::TrashBox);
    ASSERT_NE(trash, nullptr);

    // Each box is looked at and pressed away with Escape, which must not cancel anything.
    QStringList texts;
    bool cancelShown = true;
    std::function<void()> answerBox = [&] {
        QTimer::singleShot(10, [&] {
            auto* box = qobject_cast<frmExpMsgBox*>(QApplication::activeModalWidget());
            if (!box) {
                answerBox(); // not shown yet
                return;
            }
            texts.append(box->findChild<QLabel*>(QStringLiteral("Label1"))->text());
            cancelShown = !box->findChild<QWidget*>(QStringLiteral("CancelButton"))->isHidden();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
            if (box->isVisible())
                box->close();
        });
    };
    answerBox();
    w.left->treePressed(trash, Qt::RightButton);
    w.left->mnuFTEOpen_Click();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("ファイルを現在オープン中のアルバムに戻した場合には")));
    EXPECT_EQ(pages.opened, QList<QUrl>{QUrl(QStringLiteral("trash:///"))});

    // The popup's Open leaves the header's refresh alone: the album is not reopened.
    w.window->ORVI1().setAlbTitle(QStringLiteral("kept in memory"));
    QWidget* header = w.window->findChild<QWidget*>(QStringLiteral("lblListView"));
    ASSERT_NE(header, nullptr);
    w.window->settings().m_ListIndexNo = 0;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    EXPECT_EQ(w.window->ORVI1().AlbTitle(), QStringLiteral("kept in memory"));

    // The click on the node explains with its own text and marks the trash opened, so the
    // header's refresh opens the album again from its files. (The refresh rebuilt the tree.)
    trash = tree->node(TreeKey::TrashBox);
    ASSERT_NE(trash, nullptr);
    answerBox();
    w.left->treePressed(trash, Qt::LeftButton);
    w.left->treeReleased(trash, Qt::LeftButton, {});
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(texts.last().contains(QStringLiteral("開いているアルバムにファイルを戻した場合には、一度閉")));
    test::writeFile(album + QStringLiteral("/IMG_0009.jpg"), test::tinyJpeg(64, 48));
    QApplication::sendEvent(header, &press);
    w.expectWindowHolds(album);
    EXPECT_EQ(w.window->ORVI1().PicN(), 3);
    QDesktopServices::unsetUrlHandler(QStringLiteral("trash"));
}

TEST(MainWindowPaths, HeaderTipStartsWithTheListClearTextAndFollowsTheTab)
{
    Window w;
    ASSERT_TRUE(w.load());
    QWidget* header = w.window->findChild<QWidget*>(QStringLiteral("lblListView"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->toolTip(), QStringLiteral("ｱﾙﾊﾞﾑﾘｽﾄｸﾘｱｰ"));
    w.window->settings().m_ListIndexNo = 1;
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    EXPECT_EQ(header->toolTip(), QStringLiteral("ｸﾘｯｸすると順番変更ができます"));
}

TEST(MainWindowPaths, SpaceOnACardOpensOnlyWhatIsAlreadyAnAlbum)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString bare = test::tempDir() + QStringLiteral("/Bare");
    QDir().mkpath(bare);
    w.window->ListObj()->AddList(1, bare, QString(), 0, 0, QString(), 0, 0, 0, 0);
    w.window->settings().m_ListDisplay = true;
    w.left->cmdListItem_MouseDown(2, Qt::LeftButton);
    AlbumListView* cards = w.left->listView();
    w.window->openAlbum().m_ListFocusNo[1] = 0;
    test::prompt().clear();
    key(cards, Qt::Key_Space);
    EXPECT_TRUE(anyShown("アルバムが見つかりません。"));
    EXPECT_FALSE(w.window->ORVI1().AlbOpened());
    EXPECT_TRUE(QDir(bare).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "nothing written into the folder";
}

TEST(MainWindowPaths, AfterFullScreenTheGridGoesOnFromThePictureShownWithOneFrame)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Eight"), 8);
    ASSERT_TRUE(w.open(album));
    ThumbnailPane& pane = w.thumbs->pane();
    pane.waitForThumbnails();
    w.window->settings().DisplayType = 0;
    w.window->shellState().SlideState = 11; // a paused show left behind
    pane.SetFocusFrame(4);
    ASSERT_EQ(w.window->openAlbum().FocusPicNo, 4);

    // In full screen: Escape, once the window is up.
    std::function<void(int, int)> pressInScreen = [&](int k, int next) {
        QTimer::singleShot(300, [&, k, next] {
            QWidget* screen = QApplication::activeModalWidget();
            if (!screen) {
                pressInScreen(k, next);
                return;
            }
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(screen, &e);
            if (next)
                pressInScreen(next, 0);
        });
    };
    pressInScreen(Qt::Key_Escape, 0);
    key(w.picDisplay(), Qt::Key_Space);
    EXPECT_EQ(w.window->shellState().SlideState, 0);
    EXPECT_EQ(w.window->openAlbum().FocusPicNo, 4);
    EXPECT_EQ(w.window->panelText(1), QStringLiteral("5/8"));

    key(w.picDisplay(), Qt::Key_Right);
    EXPECT_EQ(w.window->openAlbum().FocusPicNo, 5);
    EXPECT_EQ(w.window->panelText(1), QStringLiteral("6/8"));
    const ThumbViewState& s = w.thumbs->state();
    const auto g = ThumbGeometry::of(s.m_ThumbSizeInUse, s.m_ThumbFileNameDisp);
    ASSERT_TRUE(g);
    auto frameColour = [&](int n) {
        return pane.picThumb().pixelColor(g->cellOrigin(n, s.m_ThumbHN) + g->outerFrame().topLeft());
    };
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(frameColour(n) == QColor(0, 0, 255), n == 5) << "picture " << n + 1;

    // The full-screen window closed on another picture (3): the grid goes on from there.
    w.viewing->MoveFocusFrame(5, 2);
    key(w.picDisplay(), Qt::Key_Right);
    EXPECT_EQ(w.window->openAlbum().FocusPicNo, 3);
    EXPECT_EQ(w.window->panelText(1), QStringLiteral("4/8"));
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(frameColour(n) == QColor(0, 0, 255), n == 3) << "picture " << n + 1;
}

TEST(MainWindowPaths, SlideStepsAreOnlyEnabledWhereTheyMoveThePicturePane)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Steps"), 3);
    ASSERT_TRUE(w.open(album));
    auto button = [&](const char* key) { return w.window->tbToolBar()->findChild<QAction*>(QString::fromUtf8(key)); };
    auto item = [&](const char* name) { return w.window->menus().item(QString::fromLatin1(name)); };
    // From the start, in the thumbnails: the steps and pause/stop wait; the show can start.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(button("前スライド")->isEnabled()) << round;
        EXPECT_FALSE(item("mnuViewBack")->isEnabled()) << round;
        EXPECT_FALSE(item("mnuViewNext")->isEnabled()) << round;
        EXPECT_FALSE(button("一時停止")->isEnabled()) << round;
        EXPECT_FALSE(item("mnuViewQuit")->isEnabled()) << round;
        EXPECT_TRUE(button("次スライド")->isEnabled()) << round;
        EXPECT_TRUE(item("mnuViewStart")->isEnabled()) << round;
        if (round == 1)
            break;
        // In the fitted view they step: back from picture 2 goes to picture 1.
        w.window->settings().DisplayType = 5;
        w.thumbs->pane().SetFocusFrame(1);
        w.window->ShowFocusPicture();
        ASSERT_TRUE(w.viewing->pane().frameVisible());
        ASSERT_TRUE(button("前スライド")->isEnabled());
        EXPECT_TRUE(item("mnuViewNext")->isEnabled());
        button("前スライド")->trigger();
        EXPECT_EQ(w.window->openAlbum().FocusPicNo, 0);
        w.viewing->pane().CloseFullFrame();
    }
}

TEST(MainWindowPaths, CaptionEditInTheFittedViewRecordsTheAlbum)
{
    Window w;
    ASSERT_TRUE(w.load());
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Fit"), 2);
    ASSERT_TRUE(w.open(album));
    MainSettings& s = w.window->settings();
    s.DisplayType = 5;
    s.CommentDisplay = 1;
    w.window->ShowFocusPicture();
    PicturePane& pane = w.viewing->pane();
    ASSERT_TRUE(pane.frameVisible());
    w.window->shellState().m_ListDrawn = {1, 1, 1};
    // The recent list's copy of the album's thumbnail is made again only when the record
    // says the thumbnails changed: nothing else of the entry differs after a comment.
    const QString listThumb = w.window->ListObj()->listThumbPath(1, 0) + QStringLiteral(".jpg");
    ASSERT_TRUE(QFile::exists(listThumb));
    ASSERT_TRUE(QFile::remove(listThumb));
    const CaptionBoxes& f = w.viewing->state().m_Frame;
    ASSERT_LT(f.commentLeft + 1, f.commentRight - 1);
    test::prompt().queueInput(QStringLiteral("湖のほとり"));
    pane.picFullFrame_MouseDown(2, 0, (f.commentLeft + f.commentRight) / 2.0,
                                (f.commentHitTop + f.commentBottom) / 2.0);
    EXPECT_EQ(w.window->ORVI1().Comment(0), QStringLiteral("湖のほとり"));
    // The album went into the lists again, which are drawn anew.
    EXPECT_EQ(w.window->shellState().m_ListDrawn[1], 0);
    EXPECT_EQ(w.window->shellState().m_ListDrawn[2], 0);
    EXPECT_TRUE(QFile::exists(listThumb));
}

TEST(MainWindowPaths, NewAlbumFillsAndOpensItsClosedParentNode)
{
    const QString parent = docs() + QStringLiteral("/Trips");
    QDir().mkpath(parent + QStringLiteral("/Old"));
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.left->tree();
    tree->node(docs())->setExpanded(true);
    QTreeWidgetItem* node = tree->node(parent);
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->isExpanded());

    const QString made = parent + QStringLiteral("/New");
    QDir().mkpath(made);
    // The folder dialog: the new folder chosen and opened.
    QTimer::singleShot(0, [made] {
        auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->findChild<FolderListBox*>(QStringLiteral("Dir1"))->setPath(made);
        box->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    });
    w.window->menus().item(QStringLiteral("mnuFileNew"))->trigger();
    w.expectWindowHolds(made);
    node = tree->node(parent);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isExpanded());
    EXPECT_NE(tree->node(made), nullptr);
}

// Pictures changed by another program while the album was closed, opened in the window: the
// edited one comes back at the end with its title and comment, the emptied one keeps its place
// and texts, and one box says so.
TEST(MainWindowPaths, AnOpenKeepsTheTextsOfPicturesChangedElsewhere)
{
    Window w;
    ASSERT_TRUE(w.load());
    orvi::IORVI& c = w.window->ORVI1();
    const QString album = makePictures(docs() + QStringLiteral("/Lake"), 3);
    ASSERT_TRUE(w.open(album));
    for (int16_t i = 0; i < 3; ++i) {
        c.setTitle(i, QStringLiteral("題%1").arg(i));
        c.setComment(i, QStringLiteral("説明%1").arg(i));
    }
    w.window->menus().item(QStringLiteral("mnuFileClose"))->trigger();
    ASSERT_FALSE(c.AlbOpened());
    // Brightened and saved a day later; emptied by a copy that died.
    const QString edited = album + QStringLiteral("/IMG_0001.jpg");
    ASSERT_TRUE(test::writeFile(edited, test::tinyJpeg(64, 48, 0xfafafau)));
    QFile file(edited);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_0002.jpg"), QByteArray()));
    test::prompt().clear();

    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(c.PicN(), 3);
    EXPECT_EQ(c.FileName(0), QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(c.Title(0), QStringLiteral("題1"));
    EXPECT_EQ(c.FileName(2), QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(c.Title(2), QStringLiteral("題0"));
    EXPECT_EQ(c.Comment(2), QStringLiteral("説明0"));
    ASSERT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    const QString box = test::prompt().shownTexts().first();
    EXPECT_TRUE(box.contains(QStringLiteral("IMG_0001.jpg")) && box.contains(QStringLiteral("IMG_0002.jpg")));
    EXPECT_FALSE(box.contains(QStringLiteral("IMG_0003.jpg")));
}

// Chooses `folder` in the folder dialog the next menu command opens.
void chooseInFolderDialog(const QString& folder)
{
    QTimer::singleShot(0, [folder] {
        auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->findChild<FolderListBox*>(QStringLiteral("Dir1"))->setPath(folder);
        box->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    });
}

TEST(MainWindowPaths, NewAlbumStartsWithoutTheTextsOfTheAlbumOpenBeforeIt)
{
    Window w;
    ASSERT_TRUE(w.load());
    orvi::IORVI& c = w.window->ORVI1();
    const QString summer = makePictures(docs() + QStringLiteral("/Summer"), 2);
    ASSERT_TRUE(w.open(summer));
    c.setAlbTitle(QStringLiteral("Summer 2024"));
    c.setAlbComment(QStringLiteral("Beach"));
    const double summerDate = 40000;
    c.setAlbDate(summerDate);

    // A chain of new albums: each starts empty, whatever the one before it held.
    const QString first = docs() + QStringLiteral("/Empty1");
    const QString second = docs() + QStringLiteral("/Empty2");
    for (const QString& made : {first, second}) {
        QDir().mkpath(made);
        chooseInFolderDialog(made);
        w.window->menus().item(QStringLiteral("mnuFileNew"))->trigger();
        w.expectWindowHolds(made);
        EXPECT_EQ(c.AlbTitle(), QString()) << made.toStdString();
        EXPECT_EQ(c.AlbComment(), QString()) << made.toStdString();
        EXPECT_NE(c.AlbDate(), summerDate) << made.toStdString();
        EXPECT_FALSE(w.window->windowTitle().contains(QStringLiteral("Summer 2024"))) << made.toStdString();
    }
    w.window->menus().item(QStringLiteral("mnuFileClose"))->trigger();
    ASSERT_FALSE(c.AlbOpened());

    // The recent list holds each album it names with that album's own title.
    const clsListView& lists = *w.window->ListObj();
    const auto recentTitle = [&lists](const QString& folder) {
        for (int k = 0; k < lists.ListN(1); ++k) {
            if (lists.AlbFolder(1, k) == folder)
                return lists.AlbTitle(1, k);
        }
        return QString();
    };
    EXPECT_EQ(recentTitle(first), QString());
    EXPECT_EQ(recentTitle(second), QString());
    // And so do their files: the new albums' information, where one was written, holds no
    // title or comment.
    for (const QString& made : {first, second}) {
        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        if (orvi::OpenAlbumInfo(made, info, *table, old) > 0) {
            EXPECT_EQ(info.AlbTitle, QString()) << made.toStdString();
            EXPECT_EQ(info.AlbComment, QString()) << made.toStdString();
        }
    }
    ASSERT_TRUE(w.open(summer));
    EXPECT_EQ(c.AlbTitle(), QStringLiteral("Summer 2024"));
    EXPECT_EQ(c.AlbComment(), QStringLiteral("Beach"));
}

// What a user can see of the window and the album: a menu command that changes none of
// it, shows no box, opens no dialog and no page did nothing.
QString snapshot(frmMain& window)
{
    orvi::IORVI& c = window.ORVI1();
    const OpenAlbumState& a = window.openAlbum();
    QStringList parts{window.windowTitle(),
                      a.OpenAlbFolder,
                      QString::number(c.AlbOpened()),
                      QString::number(c.PicN()),
                      window.panelText(1),
                      window.panelText(2),
                      QString::number(a.FocusPicNo),
                      QString::number(a.AlbEdited),
                      c.AlbTitle(),
                      c.AlbComment(),
                      QString::number(c.AlbDate()),
                      QString::number(c.IndexPicNo()),
                      QString::number(window.settings().DisplayType),
                      QString::number(window.shellState().SlideState),
                      QString::number(window.shellState().m_CutPicNo),
                      QString::number(window.pendingPaste().MoveSetMode),
                      QString::number(window.tbToolBar()->isVisible()),
                      QString::number(window.sbStatusBar()->isVisible()),
                      QApplication::clipboard() ? QApplication::clipboard()->text() : QString()};
    for (int i = 0; i < c.PicN(); ++i)
        parts << c.FileName(int16_t(i)) << QString::number(c.Selected(int16_t(i))) << c.Title(int16_t(i))
              << c.Comment(int16_t(i)) << QString::number(c.TakeDate(int16_t(i)))
              << QString::number(c.InvDispFile(int16_t(i))) << c.OpPicInfo0(int16_t(i)).toString()
              << c.OpPicInfo1(int16_t(i)).toString() << c.OpPicInfo2(int16_t(i)).toString()
              << c.OpPicInfo3(int16_t(i)).toString();
    for (int list = 0; list < 3; ++list)
        parts << QString::number(window.ListObj()->ListN(list));
    for (const char* name : {"mnuViewToolbar", "mnuViewStatusBar", "mnuBigThumb", "mnuViewFileName",
                             "mnuFileListTitleDisp", "mnuViewListDisplay", "mnuEditReleseSet", "mnuEditPaste"})
        if (QAction* item = window.menus().item(QString::fromLatin1(name)))
            parts << QString::number(item->isChecked()) << QString::number(item->isEnabled());
    if (QWidget* frame = window.findChild<QWidget*>(QStringLiteral("fraFullFrame")))
        parts << QString::number(frame->isVisible());
    if (QWidget* pane = window.listPane())
        parts << QString::number(pane->isVisible());
    return parts.join(QLatin1Char('|'));
}

// The window as the program's start composes it: with its bookshelves, the bookshelf
// window and every tool window this build has.
struct ProgramWindow : Window
{
    ProgramWindow() : Window(clsBookShelf::factory([this](int slot) { return places(slot); }))
    {
        window->setBookShelfOpener(frmBookShelf::opener());
        registerToolWindows(*window);
    }
    BookShelfPlaces places(int slot) const
    {
        BookShelfPlaces p;
        if (!window || slot < 0 || slot > 4)
            return p;
        p.ShelfInfoFile = window->folders().ShelfInfoFiles[size_t(slot)];
        p.ShelfFolder = window->folders().ShelfFolders[size_t(slot)];
        p.StockRootFolder = window->folders().StockRootFolder;
        p.Types = {tables.PicExt, window->settings().AviExcuteEnable};
        return p;
    }
};

TEST(MainWindowMenus, EveryItemWithAnAlbumOpenDoesItsJob)
{
    ProgramWindow w;
    ASSERT_TRUE(w.load());
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Menus"), 3);
    ASSERT_TRUE(w.open(album));
    PageRecorder pages;
    for (const char* scheme : {"file", "http", "https", "trash"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &pages, "openPage");

    // Dialogs and windows that open are noted and closed again.
    QStringList dialogs;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        dialogs.append(QString::fromLatin1(modal->metaObject()->className()));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start();

    for (const char* name : {"mnuFile", "mnuAlbum", "mnuEdit", "mnuView", "mnuToolS", "mnuHelp"})
        ASSERT_NE(w.window->menus().menu(QString::fromLatin1(name)), nullptr) << name;
    QList<QAction*> items = test::menuCommands(*w.window);
    // The Edit submenu's caption as the user reads it (the missing "ム" included).
    ASSERT_NE(w.window->menus().menu(QStringLiteral("mnuEditMoveToAnotherFolder")), nullptr);
    EXPECT_EQ(w.window->menus().menu(QStringLiteral("mnuEditMoveToAnotherFolder"))->title(),
              QStringLiteral("他のアルバに移動/コピー設定(&M)"));
    int tried = 0;
    for (QAction* item : items) {
        const QString name = item->objectName();
        if (name == QStringLiteral("mnuFileExit"))
            continue; // last, below
        // Every command starts from the same album: open, picture 2 focused, nothing pending.
        if (!w.window->ORVI1().AlbOpened() || w.window->openAlbum().OpenAlbFolder != album) {
            w.window->openAlbum().OpenAlbFolder.clear();
            ASSERT_TRUE(w.open(album)) << name.toStdString();
        }
        if (w.viewing->pane().frameVisible())
            w.viewing->pane().CloseFullFrame();
        // Picture 2 has the focus (picture 3 for the paste of a cut one) and picture 3 is
        // selected, so that selecting and releasing all both change something.
        w.thumbs->pane().SetFocusFrame(name == QStringLiteral("mnuEditPaste") ? 2 : 1);
        w.window->ORVI1().setSelected(2, true);
        w.window->openAlbum().AlbEdited = true;
        QApplication::processEvents();
        // The album is open, so every menu is laid out as the user meets it.
        w.left->UpdateAlbumMenuState();
        if (!item->isVisible() || !item->isEnabled())
            continue;
        // The recent item of the album that is open opens nothing, as the open itself says.
        if (name.startsWith(QStringLiteral("mnuFileMRU")) && item->text() == album)
            continue;
        ++tried;
        test::prompt().clear();
        dialogs.clear();
        pages.opened.clear();
        // Every text asked for is refused, so that no command loops on a default answer.
        for (int i = 0; i < 3; ++i)
            test::prompt().queueInput(QString());
        const QString before = snapshot(*w.window);
        QSet<QWidget*> windowsBefore;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                windowsBefore.insert(top);
        item->trigger();
        QApplication::processEvents();
        // A window of its own (the program's browser) counts as the command's work.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !windowsBefore.contains(top) && top->isWindow() &&
                (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog)) {
                dialogs.append(QString::fromLatin1(top->metaObject()->className()));
                top->close();
            }
        const bool boxShown = !test::prompt().shown().isEmpty();
        const bool changed = snapshot(*w.window) != before;
        EXPECT_TRUE(boxShown || changed || !dialogs.isEmpty() || !pages.opened.isEmpty())
            << name.toStdString() << " " << item->text().toStdString() << " did nothing";
    }
    EXPECT_GT(tried, 60);

    closer.stop();
    for (const char* scheme : {"file", "http", "https", "trash"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // And the last item ends the program.
    w.window->menus().item(QStringLiteral("mnuFileExit"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w.window->isVisible());
}

} // namespace

#include "mainwindowpaths_test.moc"
