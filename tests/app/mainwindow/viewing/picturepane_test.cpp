#include "app/foundation/formatting.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/mainwindow/viewing/SlideShow.h"
#include "app/mainwindow/viewing/frmFullscreen.h"
#include "app/mainwindow/viewing/viewinghost.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"
#include "tests/support/textchecks.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace zv {
namespace {

class RecordingHost : public ViewingHost
{
public:
    void setPanelText(int panel, const QString& text) override { panels[panel] = text; }
    QString panelText(int panel) const override { return panels.value(panel); }
    void setMenuEnabled(const QString& name, bool enabled) override { enabledItems[name] = enabled; }
    void setToolButtonEnabled(const QString& key, bool enabled) override { enabledItems[key] = enabled; }
    void setToolButtonTip(const QString& key, const QString& tip) override { tips[key] = tip; }
    void MoveFocusFrame(int oldPicNo, int newPicNo) override { moves.append({oldPicNo, newPicNo}); }
    void SetFocusFrame(int picNo) override { focusFrames.append(picNo); }
    void redrawThumbnails() override { ++redraws; }
    void showListItemFrame(bool shown) override { listItemShown = shown; }
    bool runCommand(const QString& name) override
    {
        commands.append(name);
        return true;
    }
    void updateAlbumRecords() override {}
    void showCameraInfoOrProperty(int picNo) override { cameraAsked.append(picNo); }

    QMap<int, QString> panels;
    QMap<QString, bool> enabledItems;
    QMap<QString, QString> tips;
    QList<QPair<int, int>> moves;
    QList<int> focusFrames;
    QStringList commands;
    QList<int> cameraAsked;
    int redraws = 0;
    bool listItemShown = true;
};

class ViewingTest : public test::ThumbAlbum
{
protected:
    void SetUp() override
    {
        ThumbAlbum::SetUp();
        area.resize(960, 720);
        ctx.reset(
            new ViewingContext{orvi(), settings, shell, albumState, records, view, slide, host, preparer, dataFolder});
        pane = std::make_unique<PicturePane>(*ctx, &area, nullptr);
        slides = std::make_unique<SlideShow>(*ctx, timer1, timer2);
        pane->setSlideShow(slides.get());
        slides->setPane(pane.get());
    }
    void TearDown() override
    {
        slides.reset();
        pane.reset();
        preparer.clear();
        ThumbAlbum::TearDown();
    }
    void open(int pictures, int addedBefore = 0)
    {
        openAlbum(pictures, addedBefore);
        albumState.OpenAlbFolder = album;
        albumState.AlbumOpenMode = QStringLiteral("Writable");
        albumState.AlbumInfoFolder = album;
        albumState.AlbPFolder = album + QStringLiteral("/pFolder");
        albumState.FocusPicNo = 0;
    }

    // A page of several pictures with the comment, file name and date under each.
    void captionsUnder(int displayType, const QString& comment)
    {
        settings.DisplayType = displayType;
        settings.MultiTextDisplayOuter = 1;
        settings.MultiCommentDisplay = 1;
        settings.MultiCommentFileNameAdd = 1;
        settings.MultiTakeDateDisplay = 1;
        records.SelPicN = orvi().PicN();
        ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
        for (int i = 0; i < records.SelPicN; ++i) {
            records.SelPics[size_t(i)].Comment = comment;
            records.SelPics[size_t(i)].OpPicInfo0 = 1;
            records.SelPics[size_t(i)].OpPicInfo1 = 1;
            records.SelPics[size_t(i)].TakeDate = 45000.5;
        }
    }

    QWidget area;
    MainSettings settings;
    ShellState shell;
    OpenAlbumState albumState;
    ToolRecords records;
    PictureViewState view;
    SlideState slide;
    RecordingHost host;
    ViewPreparer preparer;
    QTimer timer1, timer2;
    std::unique_ptr<ViewingContext> ctx;
    std::unique_ptr<PicturePane> pane;
    std::unique_ptr<SlideShow> slides;
};

TEST_F(ViewingTest, FittedViewShowsTheEnlargementAndClosesByClick)
{
    open(5);
    settings.DisplayType = 5;
    shell.m_CutPicNo = 3;
    pane->ShowFocusPicture();
    EXPECT_TRUE(view.FullFrameShown);
    EXPECT_TRUE(pane->frameVisible());
    EXPECT_EQ(view.m_FrameMagnification, 3); // 64 x 48 in a 960 x 720 pane
    EXPECT_EQ(host.panels[1], QStringLiteral("1/5(×3)"));
    EXPECT_EQ(host.panels[2], QStringLiteral("FileName : IMG_0001.jpg"));
    EXPECT_EQ(shell.m_CutPicNo, -1);
    EXPECT_FALSE(host.enabledItems.value(QStringLiteral("mnuAlbum"), true));
    EXPECT_EQ(host.tips[QStringLiteral("次スライド")], QStringLiteral("次スライド"));
    // The picture is drawn centred at three times its size.
    const QImage shown = pane->picFullFrame()->canvas().image();
    EXPECT_NE(shown.pixel(480, 360), shown.pixel(10, 10));
    EXPECT_EQ(shown.pixel(480 - 96 - 2, 360), shown.pixel(10, 10));

    // A right click in the central band offers the wallpaper; on the title band it edits it.
    const CaptionBoxes& b = view.m_Frame;
    pane->picFullFrame_MouseDown(2, 0, (b.wallLeft + b.wallRight) / 2.0, (b.wallTop + b.wallBottom) / 2.0);
    pane->picFullFrame_MouseDown(2, 0, (b.titleLeft + b.titleRight) / 2.0, b.titleTop + 1.0);
    EXPECT_EQ(host.commands, (QStringList{QStringLiteral("mnuEditWall"), QStringLiteral("mnuEditTitle")}));

    pane->picFullFrame_MouseDown(1, 0, 10, 10);
    EXPECT_FALSE(view.FullFrameShown);
    EXPECT_FALSE(pane->frameVisible());
    EXPECT_EQ(host.panels[1], QStringLiteral("1/5"));
    EXPECT_TRUE(host.enabledItems.value(QStringLiteral("mnuAlbum")));
}

TEST_F(ViewingTest, CtrlClickAsksAboutTheCameraInBothViewsButNotDuringASlideShow)
{
    open(3);
    albumState.FocusPicNo = 1;
    for (int type : {5, 6}) {
        settings.DisplayType = type;
        host.cameraAsked.clear();
        pane->ShowFocusPicture();
        const double cx = pane->picFullFrame()->width() / 2.0, cy = pane->picFullFrame()->height() / 2.0;
        pane->picFullFrame_MouseDown(1, 2, cx, cy);
        pane->picFullFrame_MouseDown(1, 2 | 1, 10, 10); // other keys with Ctrl, at the edge
        EXPECT_EQ(host.cameraAsked, (QList<int>{1, 1})) << type;
        ASSERT_TRUE(pane->frameVisible()) << type;
        pane->picFullFrame_MouseDown(1, 0, 10, 10);
        EXPECT_FALSE(pane->frameVisible()) << type;
        EXPECT_EQ(host.cameraAsked.size(), 2) << type;
    }
    // A right click with Ctrl is still a right click: it closes the magnified view.
    pane->ShowFocusPicture();
    pane->picFullFrame_MouseDown(2, 2, 10, 10);
    EXPECT_FALSE(pane->frameVisible());
    EXPECT_EQ(host.cameraAsked.size(), 2);

    settings.DisplayType = 5;
    host.cameraAsked.clear();
    slides->mnuViewStart_Click();
    ASSERT_EQ(shell.SlideState, 1);
    pane->picFullFrame_MouseDown(1, 2, 10, 10);
    EXPECT_TRUE(host.cameraAsked.isEmpty());
    EXPECT_FALSE(pane->frameVisible());
    EXPECT_EQ(shell.SlideState, 0);
}

TEST_F(ViewingTest, MissingPictureOrMovieIsNotShown)
{
    open(2);
    settings.DisplayType = 5;
    shell.m_CutPicNo = 1;
    QFile::remove(album + QStringLiteral("/IMG_0001.jpg"));
    pane->ShowFocusPicture();
    EXPECT_FALSE(view.FullFrameShown);
    EXPECT_EQ(shell.m_CutPicNo, 1);
    view.FullScreenShown = true; // a call while the full-screen window is open does nothing
    albumState.FocusPicNo = 1;
    pane->ShowFocusPicture();
    EXPECT_FALSE(view.FullFrameShown);
}

TEST_F(ViewingTest, SlideShowStepsAndPausesAtTheEnd)
{
    open(5);
    settings.DisplayType = 5;
    slides->mnuViewStart_Click();
    EXPECT_EQ(shell.SlideState, 1);
    EXPECT_EQ(albumState.FocusPicNo, 0);
    EXPECT_TRUE(timer1.isActive() && timer2.isActive());
    EXPECT_EQ(timer1.interval(), 3000);
    EXPECT_EQ(timer2.interval(), 300);
    EXPECT_FALSE(pane->ProgressBar1()->isHidden());
    EXPECT_TRUE(host.enabledItems.value(QStringLiteral("mnuViewPause")));
    EXPECT_FALSE(host.enabledItems.value(QStringLiteral("mnuViewStart"), true));

    for (int i = 0; i < 4; ++i)
        slides->Timer2_Timer();
    EXPECT_EQ(pane->ProgressBar1()->value(), 40);
    for (int expected = 1; expected <= 3; ++expected) {
        slides->Timer1_Timer();
        EXPECT_EQ(albumState.FocusPicNo, expected);
        EXPECT_EQ(shell.SlideState, 1);
    }
    EXPECT_EQ(host.panels[1], QStringLiteral("4/5(×3)"));
    slides->Timer1_Timer(); // the last picture: the show pauses on it
    EXPECT_EQ(albumState.FocusPicNo, 4);
    EXPECT_EQ(shell.SlideState, 11);
    EXPECT_FALSE(timer1.isActive() || timer2.isActive());
    EXPECT_TRUE(pane->ProgressBar1()->isHidden());
    slides->SlideShowCommand(1); // no further slide: nothing
    EXPECT_EQ(shell.SlideState, 11);

    // Left while paused goes back; leaving the pane ends the show.
    slides->FullFrameKeyDispatch(37, 0);
    EXPECT_EQ(albumState.FocusPicNo, 3);
    slides->FullFrameKeyDispatch(38, 0); // Up resumes
    EXPECT_EQ(shell.SlideState, 1);
    EXPECT_TRUE(timer1.isActive());
    slides->FullFrameKeyDispatch(40, 0); // Down pauses
    EXPECT_EQ(shell.SlideState, 11);
    slides->FullFrameKeyDispatch(38, 1); // Shift+Up without a selected picture: nothing
    EXPECT_EQ(shell.SlideState, 11);
    slides->FullFrameKeyDispatch(38, 0);
    EXPECT_EQ(shell.SlideState, 1);
    slides->FullFrameKeyDispatch(27, 0);
    EXPECT_FALSE(pane->frameVisible());
    EXPECT_EQ(shell.SlideState, 0);
    EXPECT_FALSE(timer1.isActive() || timer2.isActive());
}

TEST_F(ViewingTest, SelectedShowWithOnePictureShowsItWithoutTimers)
{
    open(5);
    settings.DisplayType = 6;
    orvi().setSelected(2, true);
    slides->mnuViewSelected_Click();
    EXPECT_EQ(albumState.FocusPicNo, 2);
    EXPECT_EQ(shell.SlideState, 2);
    EXPECT_FALSE(timer1.isActive());
    EXPECT_TRUE(pane->frameVisible());
    EXPECT_EQ(shell.wheel.WheelTarget, 3);
    slides->mnuViewQuit_Click();
    EXPECT_EQ(shell.SlideState, 0);
    // Next and previous do nothing while the thumbnails are shown.
    pane->CloseFullFrame();
    slides->mnuViewNext_Click();
    EXPECT_EQ(albumState.FocusPicNo, 2);
}

TEST_F(ViewingTest, ActualSizeBelowFullSizeDecodesOnlyWhatIsDrawn)
{
    addPicture(QStringLiteral("IMG_0000.jpg"), 1600, 1200, 0x4080c0u);
    open(0, 1);
    QComboBox combo;
    combo.setEditable(true);
    slides.reset();
    pane = std::make_unique<PicturePane>(*ctx, &area, &combo);
    settings.DisplayType = 6;
    combo.setCurrentIndex(1); // 25 %
    pane->ShowFocusPicture();
    EXPECT_EQ(pane->CurPicture().pixelSize, QSize(1600, 1200));
    EXPECT_EQ(pane->CurPicture().image.size(), QSize(400, 300));
    // A larger magnification decodes as much as it draws: the whole picture at 100 %.
    combo.setCurrentIndex(4);
    Q_EMIT combo.activated(4); // as the user's choice
    EXPECT_EQ(pane->CurPicture().image.size(), QSize(1600, 1200));
    EXPECT_EQ(pane->CurPicture().pixelSize, QSize(1600, 1200));
    const QRgb centre = pane->CurPicture().image.pixel(800, 600);
    EXPECT_NEAR(qRed(centre), 0x40, 3);
    EXPECT_NEAR(qGreen(centre), 0x80, 3);
    EXPECT_NEAR(qBlue(centre), 0xc0, 3);
}

TEST_F(ViewingTest, TitleEditedInFullScreenIsInTheAlbumAfterEsc)
{
    open(3);
    settings.DisplayType = 0;
    settings.FullScreenTaskBar = true;
    albumState.FocusPicNo = 1;
    bool sawWindow = false;
    // Polled: the window loads its picture beside itself, taking events before it runs modal.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmFullscreen*>(QApplication::activeModalWidget());
        if (sawWindow || !window)
            return;
        poll.stop();
        sawWindow = true;
        const CaptionBoxes& b = window->boxes();
        window->Picture1_MouseDown(2, 0, (b.titleLeft + b.titleRight) / 2.0, (b.titleTop + b.titleHitBottom) / 2.0);
        QPlainTextEdit* edit = window->Text1();
        ASSERT_FALSE(edit->isHidden());
        edit->setPlainText(QStringLiteral("Sunset"));
        edit->moveCursor(QTextCursor::End);
        for (int i = 0; i < 2; ++i) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(edit, &enter);
        }
        EXPECT_TRUE(edit->isHidden());
        window->Picture1_KeyDown(27, 0);
    });
    poll.start();
    pane->ShowFocusPicture();
    poll.stop();
    EXPECT_TRUE(sawWindow);
    EXPECT_FALSE(view.FullScreenShown);
    EXPECT_EQ(orvi().Title(1), QStringLiteral("Sunset"));
    EXPECT_TRUE(albumState.AlbEdited);
    EXPECT_EQ(shell.SlideState, 0);
    ASSERT_EQ(host.moves.size(), 1);
    EXPECT_EQ(host.moves[0], qMakePair(1, 1));
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(ViewingTest, FullScreenSlideShowPagesAndCloses)
{
    open(5);
    settings.DisplayType = 3;
    shell.SlideState = 1;
    records.SelPicN = orvi().PicN();
    ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1280, 1024));
    EXPECT_EQ(window.timer(3)->isActive(), true); // the page follows 10 ms later
    window.Timer3_Timer();
    EXPECT_TRUE(window.timer(1)->isActive());
    EXPECT_EQ(window.Command1(1)->text(), QStringLiteral("1-4"));
    window.Timer1_Timer(); // to the page of picture 5: the end, so the show pauses
    EXPECT_EQ(albumState.FocusPicNo, 4);
    EXPECT_EQ(shell.SlideState, 11);
    EXPECT_FALSE(window.timer(1)->isActive());
    window.HandleViewerKey(37, 0);
    EXPECT_EQ(albumState.FocusPicNo, 0);
    // A close by the window manager ends the show and its timers as well.
    window.HandleViewerKey(38, 0);
    EXPECT_EQ(shell.SlideState, 1);
    EXPECT_TRUE(window.timer(1)->isActive());
    window.close();
    EXPECT_EQ(shell.SlideState, 0);
    EXPECT_FALSE(window.timer(1)->isActive() || window.timer(2)->isActive());
}

TEST_F(ViewingTest, BurstShotsPlayAtTheShortIntervalUnlessStartedByRightClick)
{
    open(4);
    settings.DisplayType = 0;
    shell.SlideState = 1;
    records.SelPicN = orvi().PicN();
    ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
    const double base = 45000.5;
    const double second = 1.0 / 86400;
    records.SelPics[0].TakeDate = base;
    records.SelPics[1].TakeDate = base + second;      // 1 s later: a burst
    records.SelPics[2].TakeDate = base + 60 * second; // a minute later
    records.SelPics[3].TakeDate = base + 61 * second;
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1280, 1024));
    EXPECT_TRUE(window.timer(1)->isActive());
    window.Timer1_Timer();
    EXPECT_EQ(albumState.FocusPicNo, 1);
    EXPECT_EQ(window.timer(1)->interval(), 200);
    EXPECT_EQ(window.timer(2)->interval(), 20);
    window.Timer1_Timer();
    EXPECT_EQ(albumState.FocusPicNo, 2);
    EXPECT_EQ(window.timer(1)->interval(), 3000);
    slide.SlideNoContShot = true; // a show started by a right click
    window.Timer1_Timer();
    EXPECT_EQ(albumState.FocusPicNo, 3);
    EXPECT_EQ(window.timer(1)->interval(), 3000);
    EXPECT_EQ(shell.SlideState, 11); // the last picture: paused
}

TEST_F(ViewingTest, ReadOnlyAlbumOffersNoCaptionEditButTheWallpaper)
{
    open(1);
    settings.DisplayType = 5;
    albumState.AlbumOpenMode = QStringLiteral("ReadOnly");
    control->AlbumClose(QString(), QString(), true);
    orvi().AlbumOpen(album, true, false, false, false, /*ReadOnlyMode=*/true);
    ASSERT_TRUE(orvi().AlbOpened());
    ASSERT_EQ(orvi().AlbOpenMode().compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive), 0);
    pane->ShowFocusPicture();
    const CaptionBoxes& b = view.m_Frame;
    pane->picFullFrame_MouseDown(2, 0, (b.titleLeft + b.titleRight) / 2.0, b.titleTop + 1.0);
    EXPECT_TRUE(host.commands.isEmpty());
    pane->picFullFrame_MouseDown(2, 0, (b.wallLeft + b.wallRight) / 2.0, (b.wallTop + b.wallBottom) / 2.0);
    EXPECT_EQ(host.commands, QStringList{QStringLiteral("mnuEditWall")});
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/pFolder")));
}

// The captions under the pictures of a multi-picture page keep their descenders: the next
// row's pictures, tall enough to fill their cells, must not cover any of a caption's ink.
TEST_F(ViewingTest, CaptionsUnderThePicturesOfAPageAreNotCoveredByTheNextRow)
{
    // Portrait pictures fill their cells' height; their colours are never grey, unlike a
    // black caption's ink on the white page.
    for (int i = 1; i <= 4; ++i)
        addPicture(QStringLiteral("IMG_00%1_RainDrops.jpg").arg(i), 300, 900, 0x2060c0u + unsigned(i) * 0x100000u);
    open(0, 4);
    for (const auto& [display, rows] : {std::pair{2, 1}, std::pair{3, 2}}) {
        SCOPED_TRACE(display);
        settings.DispBackColor = 0xFFFFFF;
        settings.MultiTitleDisplay = 0;
        settings.HSpace = 0; // the rows of pictures close together, as a user may set them
        captionsUnder(display, QStringLiteral("短いコメント"));
        frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1280, 1024));
        window.ShowFullscreenScreen(0);
        auto* box = window.findChild<PictureBox*>();
        ASSERT_NE(box, nullptr);
        const QImage page = box->canvas().image();
        const QList<test::PaintedText> texts = test::paintedTexts(box->canvas());
        QSet<QString> captions;
        for (const test::PaintedText& t : texts) {
            if (!t.text.contains(QStringLiteral(".jpg")))
                continue;
            captions.insert(t.text);
            EXPECT_TRUE(QRectF(page.rect()).contains(t.ink)) << t.text.toStdString();
            // The top row of the ink box may touch the caption's own picture.
            const QRect ink = t.ink.toAlignedRect().adjusted(0, 1, 0, 0).intersected(page.rect());
            int covered = 0;
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    covered += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
                }
            EXPECT_EQ(covered, 0) << t.text.toStdString() << " at " << ink.y() << "+" << ink.height()
                                  << ": a picture lies over its ink";
        }
        EXPECT_EQ(captions.size(), 2 * rows);
    }
}

// A comment too long for its cell is cut with "…" so that it, the file name after it and
// the date beside it stay in the cell, clear of each other.
TEST_F(ViewingTest, ALongCommentUnderAPictureStaysInItsCellBesideTheDate)
{
    for (int i = 1; i <= 4; ++i)
        addPicture(QStringLiteral("IMG_00%1_Arashiyama.jpg").arg(i), 800, 600, 0x2060c0u + unsigned(i) * 0x100000u);
    open(0, 4);
    captionsUnder(3, QStringLiteral("早朝六時に到着。観光客が少なく、竹林の奥まで光が差し込む瞬間を待って撮影。"
                                    "露出はマイナス0.7補正、ISO感度は200、絞りF8で手持ち撮影しました。"));
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1280, 800));
    window.ShowFullscreenScreen(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QSize page = box->canvas().pixelSize();
    const QList<test::PaintedText> texts = test::paintedTexts(box->canvas());
    QList<test::PaintedItem> cells;
    for (int c = 0; c < 4; ++c)
        cells.append({QRect(c % 2 * page.width() / 2, c / 2 * page.height() / 2, page.width() / 2, page.height() / 2),
                      QString()});
    const QStringList faults = test::paintedItemFaults(texts, cells) + test::paintedOverlapFaults(texts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    int comments = 0;
    for (const test::PaintedText& comment : texts)
        if (comment.text.contains(QStringLiteral(".jpg"))) {
            ++comments;
            EXPECT_TRUE(comment.text.contains(QChar(0x2026))) << comment.text.toStdString();
        }
    EXPECT_GE(comments, 4);
}

// Long captions with line breaks on a page of pictures, one of them 8 x 8, on the default
// grey: each keeps to its cell and clear of the others, and one written on a picture keeps to
// the picture (white letters do not stand on the grey).
class PageCaptions : public ViewingTest, public testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(PageCaptions, KeepToTheirCellsAndOffTheGrey)
{
    const auto [display, outer] = GetParam();
    addPicture(QStringLiteral("IMG_0001.jpg"), 8, 8, 0x2060c0u);
    for (int i = 2; i <= 4; ++i)
        addPicture(QStringLiteral("IMG_000%1.jpg").arg(i), 800, 600, 0x2060c0u + unsigned(i) * 0x100000u);
    open(0, 4);
    settings.DispBackColor = 0xDDDDDD;
    settings.FreeDispXN = 3;
    settings.FreeDispYN = 3;
    settings.MultiTitleDisplay = 1;
    captionsUnder(display, QStringLiteral("一行目のコメントです。\r\n二行目は改行のあとに続きます。\r\n三行目：") +
                               QStringLiteral("長い").repeated(40));
    settings.MultiTextDisplayOuter = outer;
    settings.MultiCommentFileNameAdd = 0;
    for (int i = 0; i < records.SelPicN; ++i)
        records.SelPics[size_t(i)].Title = QStringLiteral("東京スカイツリー634mの展望デッキ350mから見下ろす隅田川\r\n"
                                                          "と浅草寺雷門仲見世通り夕暮れ時の街並み");
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1366, 768));
    window.ShowFullscreenScreen(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QImage page = box->canvas().image();
    const QList<test::PaintedText> texts = test::paintedTexts(box->canvas());
    const QSize grid = display == 2 ? QSize(2, 1) : display == 3 ? QSize(2, 2) : QSize(3, 3);
    QList<test::PaintedItem> cells;
    for (int c = 0; c < grid.width() * grid.height(); ++c)
        cells.append(
            {QRect(c % grid.width() * page.width() / grid.width(), c / grid.width() * page.height() / grid.height(),
                   page.width() / grid.width(), page.height() / grid.height()),
             QString()});
    ASSERT_GE(texts.size(), 4);
    const QStringList faults = test::paintedItemFaults(texts, cells) + test::paintedOverlapFaults(texts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (const test::PaintedText& t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_TRUE(QRectF(page.rect()).contains(t.ink));
        EXPECT_FALSE(t.text.contains(QLatin1Char('\n')) || t.text.contains(QLatin1Char('\r')));
        if (outer)
            continue;
        // Along the line's middle row (less the glyphs' anti-aliased fringe, a pixel or two): a
        // line that runs past its picture's side stands on the grey. Only the number of a
        // picture narrower than itself may, whole, in a colour that reads on the grey.
        int grey = 0;
        const int y = int(t.ink.center().y());
        for (int x = std::max(0, int(t.ink.left()) + 2); x < std::min(page.width(), int(t.ink.right()) - 2); ++x)
            grey += page.pixelColor(x, y) == QColor(0xDD, 0xDD, 0xDD);
        if (t.text == QStringLiteral("1(×3)"))
            EXPECT_GE(test::contrastRatio(t.colour, QColor(0xDD, 0xDD, 0xDD)), 4.5);
        else
            EXPECT_LE(grey, 2) << "a caption written on its picture stands on the grey";
    }
}

INSTANTIATE_TEST_SUITE_P(TwoFourAndFree, PageCaptions,
                         testing::Combine(testing::Values(2, 3, 4), testing::Values(0, 1)));

// The first picture's number, title and comment on a page of pictures, written on the
// pictures: a title too long for its picture is cut with "…" after the number, not dropped,
// and keeps its colour, its outline standing out from its letters (black letters had a black
// outline on a dark picture); the number of a picture narrower than itself is never cut, and
// reads on the background it then stands on; a comment that must share its line with a long
// file name keeps its first characters (it shrank to a lone "…").
struct CellCaptionCase
{
    const char* what;
    int display;
    int width, height;
    unsigned rgb;
    int32_t titleColour;
};

class CellCaptions : public ViewingTest, public testing::WithParamInterface<CellCaptionCase>
{
};

TEST_P(CellCaptions, KeepTheNumberWholeAndTheTitleAndCommentReadable)
{
    const CellCaptionCase c = GetParam();
    const QString fileName = QStringLiteral("IMG_0001_34_Nikon_D70_Kyoto_Arashiyama_Bamboo_Forest.jpg");
    addPicture(fileName, c.width, c.height, c.rgb);
    for (int i = 2; i <= 4; ++i)
        addPicture(QStringLiteral("IMG_000%1.jpg").arg(i), 800, 600, 0x2060c0u + unsigned(i) * 0x100000u);
    open(0, 4);
    settings.DispBackColor = 0xDDDDDD;
    settings.FreeDispXN = 3;
    settings.FreeDispYN = 3;
    settings.MultiTitleDisplay = 1;
    const QString comment =
        QStringLiteral("早朝六時に到着。観光客が少なく、竹林の奥まで光が差し込む瞬間を待って撮影。");
    captionsUnder(c.display, comment);
    settings.MultiTextDisplayOuter = 0;
    settings.TitleFontColor = c.titleColour;
    const QString title = QStringLiteral("京都・嵐山の竹林で朝の光を浴びながら撮影した一枚、ISO感度は200、絞りF8");
    for (int i = 0; i < records.SelPicN; ++i)
        records.SelPics[size_t(i)].Title = title;
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1366, 768));
    window.ShowFullscreenScreen(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QImage page = box->canvas().image();
    const QList<test::PaintedText> texts = test::paintedTexts(box->canvas());
    const test::PaintedText* number = nullptr;
    const test::PaintedText* commentLine = nullptr;
    for (const test::PaintedText& t : texts) {
        if (t.text == QLatin1String("1") || t.text.startsWith(QLatin1String("1(")) ||
            t.text.startsWith(QLatin1String("1 ")))
            number = &t;
        if (t.text.contains(QStringLiteral("(IMG_0001")))
            commentLine = &t;
    }
    QStringList all;
    for (const test::PaintedText& t : texts)
        all << t.text;
    ASSERT_NE(number, nullptr) << all.join(QLatin1Char('|')).toStdString();
    const QString label = number->text.section(QStringLiteral("  "), 0, 0);
    EXPECT_FALSE(label.contains(QChar(0x2026))) << "the number is cut: " << number->text.toStdString();
    EXPECT_TRUE(QRectF(page.rect()).contains(number->ink));
    if (c.width >= 100) {
        EXPECT_TRUE(number->text.startsWith(label + QStringLiteral("  ") + title.left(1)) &&
                    number->text.endsWith(QChar(0x2026)))
            << "the title is not cut after the number: " << number->text.toStdString();
        // The outline around the letters: pixels far lighter or darker than the letters.
        const QRect ink = number->ink.toAlignedRect().intersected(page.rect());
        int outline = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                outline += test::contrastRatio(page.pixelColor(x, y), number->colour) >= 4.5;
        EXPECT_GE(outline, 20) << "no outline stands out from the letters of " << number->text.toStdString();
        ASSERT_NE(commentLine, nullptr) << all.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(commentLine->text.startsWith(comment.left(2))) << commentLine->text.toStdString();
    } else {
        // Mostly on the grey beside its small picture: the colour that reads there.
        EXPECT_GE(test::contrastRatio(number->colour, QColor(0xDD, 0xDD, 0xDD)), 4.5) << number->text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    FourAndFree, CellCaptions,
    testing::Values(CellCaptionCase{"black title on a dark picture", 3, 800, 600, 0x101010u, 0x000000},
                    CellCaptionCase{"white title on a dark picture", 4, 800, 600, 0x101010u, 0xFFFFFF},
                    CellCaptionCase{"a tiny light picture", 4, 8, 8, 0xF0F0F0u, 0xFFFFFF}));

// A panorama in full screen: its thin band leaves the captions the room of a third of the
// screen, so the title shows its first lines, the comment its start, the date its date line.
TEST_F(ViewingTest, APanoramasCaptionsHaveRoomForTheirLinesInFullScreen)
{
    addPicture(QStringLiteral("PANORAMA.jpg"), 1600, 100, 0x2060c0u);
    open(0, 1);
    settings.DisplayType = 0;
    settings.DispBackColor = 0x202020;
    settings.TitleDisplay = settings.CommentDisplay = 1;
    settings.TakeDateDisplay = settings.TakeTimeDisplay = 1;
    records.SelPicN = orvi().PicN();
    ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
    orvi::PictureInfo& rec = records.SelPics[0];
    rec.Title = QStringLiteral("とても長いタイトルABCDEFGHIJ0123456789ｶﾀｶﾅﾊﾝｶｸ").repeated(5);
    rec.Comment = QStringLiteral("コメントの行がとても長い場合の表示確認用テキスト").repeated(3);
    rec.OpPicInfo1 = 1;
    rec.TakeDate = 45000.5;
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1366, 768));
    window.ShowFullscreenPicture(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QImage page = box->canvas().image();
    QStringList painted;
    for (const test::PaintedText& t : test::paintedTexts(box->canvas())) {
        painted << t.text;
        EXPECT_TRUE(QRectF(page.rect()).contains(t.ink)) << t.text.toStdString();
    }
    int titleLines = 0;
    for (const QString& t : std::as_const(painted))
        titleLines += rec.Title.contains(QString(t).remove(QChar(0x2026))) && !t.isEmpty();
    EXPECT_GE(titleLines, 2) << painted.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(painted.contains(
        FormatPictureDate(rec.TakeDate, 1, 0, settings.TakeDateNengo == 1 ? 1 : 0, settings.TakeDateWeek)))
        << painted.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [&](const QString& t) {
        return !t.isEmpty() && rec.Comment.startsWith(QString(t).remove(QChar(0x2026)));
    })) << painted.join(QLatin1Char('|')).toStdString();
}

// A tiny picture in full screen: its captions take the room of most of the screen, so that a
// long title and comment show whole (a third of the screen cut them after four and six lines
// while the rest stayed empty).
TEST_F(ViewingTest, ATinyPicturesCaptionsUseTheScreenInFullScreen)
{
    addPicture(QStringLiteral("IMG_0001.jpg"), 8, 8, 0xF0F0F0u);
    open(0, 1);
    settings.DisplayType = 0;
    settings.DispBackColor = 0xDDDDDD;
    settings.TitleDisplay = settings.CommentDisplay = 1;
    records.SelPicN = orvi().PicN();
    ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
    orvi::PictureInfo& rec = records.SelPics[0];
    rec.Title = QStringLiteral("Canon EOS-1D Mark IIIで撮影した2026年5月3日の京都嵐山Arashiyama bamboo forest"
                               "竹林の小径 f/2.8 1/4000秒 ISO6400 早朝の光が差し込む瞬間を待って撮った一枚");
    rec.Comment = QStringLiteral("Photo taken with 70-200mm F2.8L IS II USM at 200mm, 1/250s, f/5.6, ISO 400. "
                                 "晴れ時々曇り、気温18°C、湿度45%。Location: 35.0116N 135.6761E. "
                                 "竹林の小径は早朝六時でも観光客が多く、人の途切れる瞬間を待って撮影しました。");
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1366, 768));
    window.ShowFullscreenPicture(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QImage page = box->canvas().image();
    QString shown;
    for (const test::PaintedText& t : test::paintedTexts(box->canvas())) {
        EXPECT_TRUE(QRectF(page.rect()).contains(t.ink)) << t.text.toStdString();
        EXPECT_FALSE(t.text.endsWith(QChar(0x2026))) << "cut: " << t.text.toStdString();
        shown += t.text;
    }
    EXPECT_TRUE(shown.contains(rec.Title.right(10))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(rec.Comment.right(10))) << shown.toStdString();
}

// The single picture in full screen: captions over the picture keep the colour set for them;
// a small picture's captions, whose room reaches past it onto the background, take the
// colour that reads there, line by line (white letters on the default grey were all but
// invisible).
struct CaptionColourCase
{
    int width, height;
    int32_t back;
    QColor expected; // invalid: the set colour
};

class SingleCaptionColours : public ViewingTest, public testing::WithParamInterface<CaptionColourCase>
{
};

TEST_P(SingleCaptionColours, ReadOnWhatTheyStandOn)
{
    const CaptionColourCase c = GetParam();
    addPicture(QStringLiteral("IMG_0001.jpg"), c.width, c.height, 0x102040u);
    open(0, 1);
    settings.DisplayType = 0;
    settings.DispBackColor = c.back;
    settings.TitleDisplay = settings.CommentDisplay = 1;
    settings.TitleFontColor = settings.CommentFontColor = 0xFFFFFF;
    records.SelPicN = orvi().PicN();
    ToolRecordProcedures(orvi()).GetAllPictureRecords(records.SelPics);
    records.SelPics[0].Title = QStringLiteral("京都・嵐山の竹林で朝の光を浴びながら撮影した一枚");
    records.SelPics[0].Comment = QStringLiteral("早朝六時に到着。観光客が少なく、竹林の奥まで光が差し込む。");
    frmFullscreen window(*ctx, nullptr, QRect(0, 0, 1366, 768));
    window.ShowFullscreenPicture(0);
    auto* box = window.findChild<PictureBox*>();
    ASSERT_NE(box, nullptr);
    const QList<test::PaintedText> texts = test::paintedTexts(box->canvas());
    ASSERT_GE(texts.size(), 2);
    // Where the picture lies: the pixels of its colour.
    const QImage page = box->canvas().image();
    QRect picture;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (std::abs(qRed(page.pixel(x, y)) - 0x10) <= 8 && std::abs(qGreen(page.pixel(x, y)) - 0x20) <= 8 &&
                std::abs(qBlue(page.pixel(x, y)) - 0x40) <= 8)
                picture |= QRect(x, y, 1, 1);
    ASSERT_FALSE(picture.isEmpty());
    int offPicture = 0;
    for (const test::PaintedText& t : texts) {
        const QRectF on = QRectF(picture).intersected(t.ink);
        const bool over = on.width() * on.height() >= t.ink.width() * t.ink.height() / 2;
        offPicture += !over;
        const QColor expected = over || !c.expected.isValid() ? QColor(Qt::white) : c.expected;
        EXPECT_EQ(t.colour.rgb(), expected.rgb()) << t.text.toStdString() << (over ? " over the picture" : "");
    }
    if (c.expected.isValid())
        EXPECT_GT(offPicture, 0) << "the small picture's captions reach past it";
}

INSTANTIATE_TEST_SUITE_P(
    PictureAndBackground, SingleCaptionColours,
    testing::Values(CaptionColourCase{64, 48, 0xDDDDDD, QColor(Qt::black)}, // small, on the light grey
                    CaptionColourCase{64, 48, 0x202020, QColor(Qt::white)}, // small, on a dark background
                    CaptionColourCase{1600, 1200, 0xDDDDDD, QColor()}));    // filling: over the picture

} // namespace
} // namespace zv
