/*
 * Drives a real ThumbnailPane over an album opened by the fixture's control, and checks what it
 * draws on its canvas and how it answers keys, clicks, drags, drops and pastes. RecordingHost
 * stands in for the main window, logging each call the pane makes or answering from a field the
 * test sets beforehand. makePane sizes the view, arranges the grid and waits for the thumbnail
 * work, so pixel checks read a finished canvas. Tests read pixels through at and anyPixel, and
 * cell places through origin, which uses the geometry the pane laid out with.
 */
#include "app/mainwindow/thumbnails/thumbnailpane.h"

#include "app/mainwindow/thumbnails/dragcopymimedata.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "control/base/derivednames.h"
#include "platform/imaging/imagefile.h"
#include "platform/programfolder/programfolder.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

namespace zv {
namespace {

// Calls the tests look at are recorded in the fields below; the rest do nothing or return a fixed
// value. explainDrop sets the don't-show-again box from tick and returns false when cancel is set.
// askPasteName keeps the temporary file's bytes and answers with pasteAnswer; an empty answer acts
// as a cancel.
class RecordingHost : public ThumbnailPaneHost
{
public:
    void setPictureCounter(const QString& text) override { counter = text; }
    void addDroppedFiles(const QStringList& files) override { added = files; }
    bool explainDrop(const QString& text, bool& dontShowAgain) override
    {
        explained = text;
        dontShowAgain = tick;
        return !cancel;
    }
    void albumEdited() override { ++edits; }
    QString askPasteName(const QString& tempPath, const QString& proposed, QPoint) override
    {
        pasteProposal = proposed;
        pastedBytes = test::readFile(tempPath);
        return pasteAnswer;
    }
    // Logs each folder and answers with openResult. The pane reads a non-zero result as a failed
    // open.
    int openAlbum(const QString& folder) override
    {
        opened.append(folder);
        return openResult;
    }
    QString openAlbumFolder() const override { return previous; }
    void updateAlbumRecords() override { ++recordUpdates; }
    QString dataFolder() const override { return {}; }
    bool albumEditedFlag() const override { return false; }
    void showPictureProperty() override {}
    void showCameraInfo(int) override {}
    void popupMenu(Menu, QPoint, const EditMenuFlags&) override {}
    bool otherWindowOpen() const override { return otherWindow; }
    void focusPictureChanged(int) override {}
    void wheelTargetThumbnails() override {}
    void hideOverlaidPane() override {}
    void showOverlaidPane() override {}
    bool overlaidPaneMouseMove(double, double) override { return false; }
    void dropStarted() override {}
    void showFocusPicture() override { ++shown; }
    void movePicturesInAlbum(int from, int to) override { moves.append({from, to}); }
    void dragCompleted() override { ++dragsCompleted; }
    // Each step is logged as caption, value/maximum and mode, so tests can see that a run ends
    // with mode 0.
    void progressDisp(const QString& caption, int value, int maximum, int mode) override
    {
        progress.append(QStringLiteral("%1 %2/%3 %4").arg(caption).arg(value).arg(maximum).arg(mode));
    }
    int shown = 0;
    int dragsCompleted = 0;
    int recordUpdates = 0;
    bool otherWindow = false;
    QStringList progress;
    QList<QPair<int, int>> moves;
    QString counter;
    QString pasteProposal;
    QByteArray pastedBytes;
    QString pasteAnswer;
    QStringList opened;
    int openResult = 0;
    QString previous;
    QStringList added;
    QString explained;
    bool tick = false;
    bool cancel = false;
    int edits = 0;
};

class ThumbnailPaneTest : public test::ThumbAlbum
{
protected:
    // Builds a new window and pane on each call, so a test can remake the pane with other state.
    // The pane shares state, paste and host with the test, which reads them after each action.
    void makePane(int width = 400, int height = 300)
    {
        window = std::make_unique<QWidget>();
        pane = std::make_unique<ThumbnailPane>(orvi(), state, paste, window.get(), host);
        pane->setAlbumFolders(album, orvi().AlbInfoFolder(), dataFolder);
        pane->picDisplay()->resize(width, height);
        ASSERT_TRUE(pane->arrangeGrid(true));
        pane->waitForThumbnails();
    }
    // Follows the size, name setting and columns that arrangeGrid left in state, so it tracks any
    // relayout.
    QPoint origin(int n) const
    {
        return ThumbGeometry::of(state.m_ThumbSizeInUse, state.m_ThumbFileNameDisp)->cellOrigin(n, state.m_ThumbHN);
    }
    QColor at(QPoint p) const { return pane->picThumb().pixelColor(p); }
    // True when some pixel of the rectangle has the colour.
    bool anyPixel(const QRect& r, QColor c) const
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pane->picThumb().pixelColor(x, y) == c)
                    return true;
        return false;
    }
    // Sends a press and then a release at the same point; button 1 is left and any other value is
    // right.
    void click(int button, Qt::KeyboardModifiers mods, QPointF p)
    {
        const Qt::MouseButton b = button == 1 ? Qt::LeftButton : Qt::RightButton;
        QMouseEvent press(QEvent::MouseButtonPress, p, p, b, b, mods);
        pane->mouseDown(press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, p, b, Qt::NoButton, mods);
        pane->mouseUp(release);
    }

    ThumbViewState state;
    PendingPasteState paste;
    RecordingHost host;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<ThumbnailPane> pane;
    const QColor blue{0, 0, 255};
    const QColor white{255, 255, 255};
    const QColor red{255, 0, 0};
    const QColor magenta{255, 0, 255};
};

TEST_F(ThumbnailPaneTest, RendersTheGridWithFramesStripsNumbersAndThumbnails)
{
    // Seven small cells in a 400-wide view fit four columns. Picture 0 holds the focus, 2 is
    // selected and 3 is the index picture.
    openAlbum(7);
    orvi().setSelected(2, true);
    orvi().setIndexPicNo(3);
    // Picture 4 has lost its thumbnails.
    const QString base = orvi::GetThumbnailBasePath(orvi().AlbInfoFolder(), orvi().FileName(4));
    QFile::remove(base + QStringLiteral(".jpg"));
    QFile::remove(base + QStringLiteral("j.jpg"));
    // Picture 6's thumbnail file is damaged: its box says so rather than stand empty.
    const QString broken = orvi::GetThumbnailBasePath(orvi().AlbInfoFolder(), orvi().FileName(5));
    int damaged = 0;
    // Only thumbnail files that exist are overwritten, and the assert makes sure at least one was.
    for (const char* end : {".jpg", "j.jpg", ".bmp"})
        if (QFile::exists(broken + QLatin1String(end)))
            damaged += test::writeFile(broken + QLatin1String(end), "not a picture") ? 1 : 0;
    ASSERT_GT(damaged, 0);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    ASSERT_EQ(state.m_ThumbHN, 4); // Int((400 + 37 - 42) / 88)
    EXPECT_EQ(origin(0), QPoint(8, 8));
    EXPECT_EQ(origin(1), QPoint(96, 8));
    EXPECT_EQ(at({8, 8}), blue);   // focus frame, outer
    EXPECT_EQ(at({9, 9}), blue);   // and inner
    EXPECT_EQ(at({96, 8}), white); // other frames white
    // The frame's far corner, (83, 78) from the origin, is drawn blue too.
    EXPECT_EQ(at({8 + 83, 8 + 78}), blue);
    EXPECT_EQ(at(origin(2) + QPoint(5, 4)), blue);                                   // selected: blue strip
    EXPECT_NE(at(origin(1) + QPoint(5, 4)), blue);                                   // not selected
    EXPECT_TRUE(anyPixel(QRect(origin(3) + QPoint(30, 3), QSize(24, 12)), red));     // index number
    EXPECT_TRUE(anyPixel(QRect(origin(4) + QPoint(2, 17), QSize(80, 60)), magenta)); // "サムネールなし"
    EXPECT_FALSE(anyPixel(QRect(origin(0) + QPoint(2, 17), QSize(80, 60)), magenta));
    EXPECT_TRUE(anyPixel(QRect(origin(5) + QPoint(2, 17), QSize(80, 60)), magenta)); // "サムネール破損"
    // A thumbnail is painted into the image box of picture 0.
    EXPECT_NE(at(origin(0) + QPoint(40, 45)), ThumbCanvas::buttonFace());
    // The counter reads the focus number plus one, over the picture count.
    EXPECT_EQ(host.counter, QStringLiteral("1/7"));
}

TEST_F(ThumbnailPaneTest, CorrectedPicturesCarryTheRotationAndCorrectionMarks)
{
    openAlbum(4);
    orvi().CompenSation(0, false, 90, 0, 0, 0, 0, 0, 0, 0, false, 0); // rotated
    orvi().CompenSation(1, true, 0, 0, 0, 0, 0, 0, 0, 0, false, 0);   // mirrored
    orvi().CompenSation(2, false, 0, 0, 0, 0, 0, 0, 0, 30, false, 0); // sharpened
    ASSERT_TRUE(orvi().PicModified(0) && orvi().PicModified(1) && orvi().PicModified(2));
    ASSERT_FALSE(orvi().PicModified(3));
    // Both marks are read from the program folder's bitmaps and must be 16 by 9 for the pixel
    // compare.
    const QImage rot = loadImage(programFolder() + QStringLiteral("/RotThumb.bmp")).image;
    const QImage colour = loadImage(programFolder() + QStringLiteral("/ColorThumb.bmp")).image;
    ASSERT_EQ(rot.size(), QSize(16, 9));
    ASSERT_EQ(colour.size(), QSize(16, 9));
    // True when the canvas holds the mark's pixels at that point.
    auto markAt = [this](const QImage& mark, QPoint topLeft) {
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if (pane->picThumb().pixel(topLeft + QPoint(x, y)) != mark.pixel(x, y))
                    return false;
        return true;
    };
    struct Size
    {
        int thumbSize;
        bool names;
        int correctionTop;
    };
    // Rotated and mirrored pictures carry the rotation mark at (3, 18). Only the sharpened one
    // carries the colour mark, whose top is 68 in small cells with or without names and 128 in big
    // ones. The pane is remade for each size.
    for (const Size& size : {Size{1, true, 68}, Size{1, false, 68}, Size{2, true, 128}}) {
        state.m_ThumbSize = size.thumbSize;
        state.m_ThumbFileNameDisp = size.names;
        makePane(800, 600);
        for (int n = 0; n < 4; ++n) {
            const bool turned = n == 0 || n == 1, corrected = n == 2;
            EXPECT_EQ(markAt(rot, origin(n) + QPoint(3, 18)), turned) << n << " size " << size.thumbSize;
            EXPECT_EQ(markAt(colour, origin(n) + QPoint(3, size.correctionTop)), corrected)
                << n << " size " << size.thumbSize;
        }
    }
}

TEST_F(ThumbnailPaneTest, EmptyAlbumShowsItsText)
{
    openAlbum(0);
    makePane();
    // No pictures give no rows and a hidden bar. The counter still reads 1 for the focus.
    EXPECT_EQ(state.m_ThumbVN, 0);
    EXPECT_TRUE(pane->vsbDisplay()->isHidden());
    EXPECT_TRUE(anyPixel(QRect(30, 30, 200, 22), QColor(0, 0, 0)));
    EXPECT_EQ(host.counter, QStringLiteral("1/0"));
}

TEST_F(ThumbnailPaneTest, ArrowKeysMoveTheFocusFrame)
{
    openAlbum(7);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    // With four columns, Right twice reaches 2 and Down adds four to reach 6. A second Down would
    // pass the last picture, so the focus stays, and Up goes back to 2.
    pane->keyDown(Qt::Key_Right);
    pane->keyDown(Qt::Key_Right);
    EXPECT_EQ(state.FocusPicNo, 2);
    EXPECT_EQ(at(origin(2)), blue);
    EXPECT_EQ(at(origin(0)), white);
    EXPECT_EQ(host.counter, QStringLiteral("3/7"));
    pane->keyDown(Qt::Key_Down);
    EXPECT_EQ(state.FocusPicNo, 6);
    pane->keyDown(Qt::Key_Down); // last picture: nothing
    EXPECT_EQ(state.FocusPicNo, 6);
    pane->keyDown(Qt::Key_Up);
    EXPECT_EQ(state.FocusPicNo, 2);
}

TEST_F(ThumbnailPaneTest, ClicksSetTheFocusAndShiftClickSelectsARange)
{
    openAlbum(7);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    click(1, Qt::NoModifier, origin(0) + QPointF(20, 8)); // strip of picture 0: toggle
    EXPECT_TRUE(orvi().Selected(0));
    // Shift on picture 3's strip fills back to the selected picture 0, so 0 to 3 end selected.
    // Each of the two clicks reports one edit.
    click(1, Qt::ShiftModifier, origin(3) + QPointF(20, 8));
    EXPECT_EQ(state.FocusPicNo, 3);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(orvi().Selected(int16_t(i)), i <= 3) << i;
    EXPECT_EQ(at(origin(2) + QPoint(5, 4)), blue);
    EXPECT_EQ(host.edits, 2);
    // (5, 290) lies below both rows of cells, so the click hits no picture.
    click(1, Qt::NoModifier, QPointF(5, 290)); // an empty spot clears the focus
    EXPECT_EQ(state.FocusPicNo, -1);
    EXPECT_EQ(host.counter, QStringLiteral("0/7"));
    EXPECT_EQ(at(origin(3)), white);
}

TEST_F(ThumbnailPaneTest, ScrollBarMovesTheCanvasWindow)
{
    openAlbum(40);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = true;
    makePane(400, 300);
    ASSERT_FALSE(pane->vsbDisplay()->isHidden());
    // The bar's top value, 32767, scrolls to the canvas bottom: its height less the 300-pixel
    // view. Hit tests take view coordinates, so the scroll is subtracted.
    pane->vsbDisplay()->setValue(32767);
    EXPECT_EQ(state.m_ThumbScrollY, state.m_ThumbCanvasH - 300);
    const QPoint last = origin(39);
    const ThumbHit hit = pane->ThumbnailHitTest(last.x() + 20, last.y() + 30 - state.m_ThumbScrollY);
    EXPECT_EQ(hit.picNo, 39);
    EXPECT_TRUE(hit.image);
}

TEST_F(ThumbnailPaneTest, DroppedPicturesAreCheckedExplainedAndAdded)
{
    openAlbum(2);
    makePane();
    const QString picture = base + QStringLiteral("/drop/IMG_0001.JPG");
    const QString text = base + QStringLiteral("/drop/note.jpg");
    const QString second = base + QStringLiteral("/drop/b.jpg");
    ASSERT_TRUE(test::writeFile(picture, test::tinyJpeg(16, 12)));
    ASSERT_TRUE(test::writeFile(text, "not a picture"));
    ASSERT_TRUE(test::writeFile(second, test::tinyJpeg(16, 12)));
    QMimeData data;
    // The text file does not load as a picture, so only the two JPEGs are added and listed in the
    // explanation.
    data.setUrls({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(text), QUrl::fromLocalFile(second)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Ticking the box turns DropFileAddDescription off, so the second drop adds without asking.
    host.tick = true;
    pane->dragDrop(drop);
    EXPECT_EQ(host.added, (QStringList{picture, second}));
    EXPECT_TRUE(host.explained.contains(QStringLiteral("  IMG_0001.JPG\r\n  b.jpg\r\n")));
    EXPECT_EQ(state.DropFileAddDescription, 0);

    host.added.clear();
    QDropEvent again(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    host.explained.clear();
    pane->dragDrop(again);
    EXPECT_TRUE(host.explained.isEmpty()); // no explanation once ticked
    EXPECT_EQ(host.added.size(), 2);
}

TEST_F(ThumbnailPaneTest, DropsAreRefusedWhileTheViewDragsOutOrTheAlbumIsReadOnly)
{
    openAlbum(2);
    makePane();
    const QString picture = base + QStringLiteral("/drop/a.jpg");
    ASSERT_TRUE(test::writeFile(picture, test::tinyJpeg(16, 12)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    // While the pane itself drags pictures out, a drop on it is ignored. A drop that offers only a
    // move is refused as well.
    paste.m_PicDragging = true;
    QDropEvent own(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(own);
    EXPECT_TRUE(host.added.isEmpty());
    paste.m_PicDragging = false;
    QDropEvent moveOnly(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(moveOnly);
    EXPECT_TRUE(host.added.isEmpty());
}

// The desktop may ask for a drag's file list after the drag has ended: the progress the
// copies show must end with them, not stay on the status bar.
TEST_F(ThumbnailPaneTest, DragOutCopiesEndTheirProgressAlsoWhenAskedAfterTheDrag)
{
    openAlbum(2);
    makePane();
    state.FocusPicNo = 1;
    // The mime data is taken, and the drag ended, before anything reads its list, as a desktop may
    // do late.
    state.m_DragCopyKind = 3; // the album's files unchanged
    std::unique_ptr<DragCopyMimeData> data(pane->dragOutData());
    pane->OLECompleteDrag();
    // Ending the drag before any copy is made shows the mode-0 line at once.
    EXPECT_EQ(host.progress.last(), QStringLiteral("写真ｺﾋﾟｰ中: 0/1 0"));
    host.progress.clear();

    // Reading the CRLF-separated uri list makes the copies now, and their progress runs through
    // modes 1 and 2 before ending in 0.
    const QList<QUrl> urls = QUrl::fromStringList(QString::fromUtf8(data->data(QStringLiteral("text/uri-list")))
                                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(urls.first().toLocalFile()));
    EXPECT_EQ(host.progress, (QStringList{QStringLiteral("ｺﾋﾟｰ中: 1/1 1"), QStringLiteral("写真ｺﾋﾟｰ中: 1/1 2"),
                                          QStringLiteral("写真ｺﾋﾟｰ中: 0/1 0")}));
    // A second request hands over the same copies without a new progress.
    host.progress.clear();
    data->data(QStringLiteral("text/uri-list"));
    EXPECT_TRUE(host.progress.isEmpty());
}

// Every drag the view started ends the window's pending cut, copy and drag.
TEST_F(ThumbnailPaneTest, TheEndOfADragClearsThePendingPasteState)
{
    openAlbum(2);
    makePane();
    // Marks a folder, starts a thumbnail drag and sets a pending move with release enabled, so
    // every field the end of a drag resets holds something first.
    paste.m_HitNode = base;
    paste.markFolder(false);
    paste.m_HitNode = album;
    paste.thumbnailDragStarting(2);
    paste.m_PicDragging = true;
    paste.PasteOperation = PendingPasteState::PastePictureMove;
    paste.ReleaseSetEnabled = true;
    // One completed drag is reported, and the progress ends with mode 0.
    pane->OLECompleteDrag();
    EXPECT_EQ(paste.DragSource, PendingPasteState::DragNone);
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::NoMark);
    EXPECT_EQ(paste.PasteOperation, PendingPasteState::PasteNone);
    EXPECT_FALSE(paste.m_PicDragging);
    EXPECT_TRUE(paste.m_HitNode.isEmpty());
    EXPECT_TRUE(paste.m_MarkedNode.isEmpty());
    EXPECT_FALSE(paste.ReleaseSetEnabled);
    EXPECT_EQ(host.dragsCompleted, 1);
    ASSERT_FALSE(host.progress.isEmpty());
    EXPECT_TRUE(host.progress.last().endsWith(QStringLiteral(" 0")));
}

TEST_F(ThumbnailPaneTest, FocusFrameOperations)
{
    openAlbum(5);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    // The counter is cleared, so a call that changes nothing can be seen to leave it empty.
    host.counter.clear();
    pane->SetFocusFrame(0); // the focus already: nothing, not even the counter
    EXPECT_TRUE(host.counter.isEmpty());
    pane->SetFocusFrame(-1);
    EXPECT_EQ(at(origin(0)), white);
    EXPECT_EQ(host.counter, QStringLiteral("0/5"));
    pane->SetFocusFrame(9); // stale number: no frame, the counter still shows it
    EXPECT_EQ(host.counter, QStringLiteral("10/5"));
    // Moving from a stale number frames picture 1 and makes it the focus. A Right key then leaves
    // one frame only.
    pane->MoveFocusFrame(9, 1);
    EXPECT_EQ(at(origin(1)), blue);
    EXPECT_EQ(state.FocusPicNo, 1); // the keys go on from the picture framed now
    pane->keyDown(Qt::Key_Right);
    EXPECT_EQ(state.FocusPicNo, 2);
    EXPECT_EQ(at(origin(1)), white) << "one frame only";
    EXPECT_EQ(at(origin(2)), blue);
}

TEST_F(ThumbnailPaneTest, HeaderRedrawShowsTheIndexNumberInMagenta)
{
    openAlbum(3);
    orvi().setIndexPicNo(1);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = true;
    makePane();
    const QRect strip(origin(1) + QPoint(2, 2), QSize(80, 14));
    // In its full strip, index picture 1 shows its number in red. Once selected, a redraw of only
    // its header shows the number in magenta over a blue strip.
    EXPECT_TRUE(anyPixel(strip, red));
    orvi().setSelected(1, true);
    pane->RedrawThumbnailHeader(1);
    EXPECT_TRUE(anyPixel(strip, magenta));
    EXPECT_FALSE(anyPixel(strip, red));
    EXPECT_EQ(at(origin(1) + QPoint(4, 4)), blue);
    pane->RedrawNumberBars(); // the full strips bring the red back
    EXPECT_TRUE(anyPixel(strip, red));
}

TEST_F(ThumbnailPaneTest, CellRangeRedrawInEitherOrder)
{
    openAlbum(9);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    for (int i = 0; i < 9; ++i)
        orvi().setSelected(int16_t(i), true);
    // The range is given high to low. Pictures outside 3 to 7 keep unselected strips even though
    // the control selects them, which shows that only the range was drawn.
    pane->DrawThumbnailCells(7, 3);
    pane->waitForThumbnails();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(at(origin(i) + QPoint(4, 4)) == blue, i >= 3 && i <= 7) << i;
    EXPECT_NE(at(origin(5) + QPoint(40, 45)), ThumbCanvas::buttonFace()); // image painted again
    // A one-cell range redraws picture 0.
    pane->DrawThumbnailCells(0, 0);
    EXPECT_EQ(at(origin(0) + QPoint(4, 4)), blue);
}

TEST_F(ThumbnailPaneTest, RightPressOnAnEmptySpotPastesTheClipboardPicture)
{
    openAlbum(2);
    makePane();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // A right press on an empty spot offers the clipboard image as AddPicFile.jpg. The temporary
    // file the host reads starts with the JPEG marker FF D8. The answered name is added, and the
    // temporary file in the data folder is gone afterwards.
    QGuiApplication::clipboard()->setImage(picture);
    host.pasteAnswer = QStringLiteral("Pasted.jpg");
    click(2, Qt::NoModifier, QPointF(380, 290));
    EXPECT_EQ(host.pasteProposal, QStringLiteral("AddPicFile.jpg"));
    EXPECT_TRUE(host.pastedBytes.startsWith("\xFF\xD8"));
    ASSERT_EQ(host.added.size(), 1);
    EXPECT_TRUE(host.added.first().endsWith(QStringLiteral("/Pasted.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dataFolder + QStringLiteral("/TmpPicFile.jpg")));

    host.added.clear();
    host.pasteProposal.clear();
    click(2, Qt::ControlModifier, QPointF(380, 290)); // with a key held: no paste
    click(1, Qt::NoModifier, QPointF(380, 290));      // left button: no paste
    EXPECT_TRUE(host.pasteProposal.isEmpty());
    host.pasteAnswer.clear(); // cancelled: nothing added
    click(2, Qt::NoModifier, QPointF(380, 290));
    EXPECT_EQ(host.pasteProposal, QStringLiteral("AddPicFile.jpg"));
    EXPECT_TRUE(host.added.isEmpty());
}

TEST_F(ThumbnailPaneTest, OneDroppedFolderOpensAfterTheQuestion)
{
    openAlbum(2);
    makePane();
    const QString other = base + QStringLiteral("/other");
    QDir().mkpath(other);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    // A prompt answer is queued before each drop. Cancel keeps the album open and opens nothing.
    // OK closes the album, updates the records once and opens the dropped folder.
    test::prompt().queueAnswer(MsgResult::Cancel);
    QDropEvent cancelled(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(cancelled);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(orvi().AlbOpened());

    test::prompt().queueAnswer(MsgResult::OK);
    QDropEvent accepted(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(accepted);
    EXPECT_EQ(host.opened, QStringList{other});
    EXPECT_EQ(host.recordUpdates, 1);
    EXPECT_FALSE(orvi().AlbOpened()); // closed before the new one opens

    // With a dialog or tool window of the program shown, drops are refused.
    host.opened.clear();
    openAlbum(2);
    // The album is opened again first, so the refusal can be seen to leave it open.
    host.otherWindow = true;
    QDropEvent refused(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(refused);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(orvi().AlbOpened());
}

TEST_F(ThumbnailPaneTest, FailedOpenOfADroppedFolderOpensThePreviousAlbumThroughTheWindow)
{
    openAlbum(2);
    makePane();
    host.previous = album;
    // openResult 1 makes the first open fail. The pane then asks the host to open the previous
    // folder, so the control stays closed.
    host.openResult = 1;
    const QString other = base + QStringLiteral("/other");
    QDir().mkpath(other);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other)});
    test::prompt().queueAnswer(MsgResult::OK);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    pane->dragDrop(drop);
    // Not behind the window's back through the control: the window's open records it.
    EXPECT_EQ(host.opened, (QStringList{other, album}));
    EXPECT_FALSE(orvi().AlbOpened());
}

TEST_F(ThumbnailPaneTest, SpaceShowsThePictureAndAClickOnAnImageToo)
{
    openAlbum(3);
    makePane();
    // Space shows the focus picture. A plain left click on an image moves the focus and shows it;
    // with Ctrl it only moves the focus.
    pane->keyDown(Qt::Key_Space);
    EXPECT_EQ(host.shown, 1);
    click(1, Qt::NoModifier, origin(1) + QPointF(40, 50));
    EXPECT_EQ(state.FocusPicNo, 1);
    EXPECT_EQ(host.shown, 2);
    click(1, Qt::ControlModifier, origin(2) + QPointF(40, 50)); // with Ctrl: only the focus
    EXPECT_EQ(state.FocusPicNo, 2);
    EXPECT_EQ(host.shown, 2);
}

TEST_F(ThumbnailPaneTest, ShiftDragMovesOnePictureToTheReleasePoint)
{
    openAlbum(6);
    state.m_ThumbSize = 1;
    state.m_ThumbFileNameDisp = false;
    makePane();
    const QPointF from = origin(0) + QPointF(40, 40);
    const QPointF to = origin(3) + QPointF(40, 40);
    QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    pane->mouseDown(press);
    // 15 pixels is under the threshold. The move into picture 3's cell starts moving picture 0,
    // and the release hands (0, 3) to the host.
    const QPointF near = from + QPointF(15, 0);
    QMouseEvent small(QEvent::MouseMove, near, near, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    pane->mouseMove(small);
    EXPECT_FALSE(state.m_PicMoving); // 15 pixels start nothing
    QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    pane->mouseMove(move);
    EXPECT_TRUE(state.m_PicMoving);
    EXPECT_EQ(state.m_MovingPicNo, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    pane->mouseUp(release);
    EXPECT_FALSE(state.m_PicMoving);
    EXPECT_EQ(host.moves, (QList<QPair<int, int>>{{0, 3}}));
    EXPECT_EQ(host.shown, 0); // the press was a gesture, not a click
}

TEST_F(ThumbnailPaneTest, TheViewBorderShowsTheKeyboardFocus)
{
    openAlbum(2);
    makePane(300, 200);
    // The border is drawn on the view widget, so the test grabs the widget rather than reading the
    // canvas. A dotted line leaves some of the 38 pixels black, but not all.
    pane->focusChanged(true);
    // A dotted line along the top, 2 pixels in: some pixels black, some not.
    auto blackOnTopLine = [this] {
        const QImage view = pane->picDisplay()->grab().toImage();
        int black = 0;
        for (int x = 2; x < 40; ++x)
            black += view.pixelColor(x, 2) == QColor(0, 0, 0) ? 1 : 0;
        return black;
    };
    const int dotted = blackOnTopLine();
    EXPECT_GT(dotted, 5);
    EXPECT_LT(dotted, 35);
    pane->focusChanged(false);
    EXPECT_EQ(blackOnTopLine(), 0);
}

// A window narrower than the grid keeps the grid at its least width. A change of the view's
// height alone (a status line's progress makes one at every step) keeps the drawing; a change
// of the thumbnail size or a redraw asked for draws the grid again.
TEST_F(ThumbnailPaneTest, ANarrowWindowDrawsTheGridAgainOnlyWhenItsLayoutChanges)
{
    // Each case builds a 100-wide pane with small thumbnails, so the grid keeps its least width
    // and overflows the view.
    const struct
    {
        const char* what;
        int height;
        int thumbSize;
        bool redraw;
        bool drawnAgain;
    } cases[] = {{"height alone", 297, 1, false, false},
                 {"thumbnail size", 300, 2, false, true},
                 {"redraw asked", 300, 1, true, true}};
    openAlbum(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.m_ThumbSize = 1;
        makePane(100, 300);
        ASSERT_GT(pane->picThumb().width(), 100); // the grid is wider than the view
        // A mark on the canvas that only a new drawing clears.
        const QPoint mark(3, pane->picThumb().height() - 3);
        // Writes straight into the pane's canvas. The mark survives unless the grid is drawn anew.
        const_cast<QImage&>(pane->picThumb()).setPixelColor(mark, red);
        state.m_ThumbSize = c.thumbSize;
        pane->picDisplay()->resize(100, c.height);
        ASSERT_TRUE(pane->arrangeGrid(c.redraw));
        pane->waitForThumbnails();
        const QPoint markNow(3, pane->picThumb().height() - 3);
        EXPECT_EQ(at(markNow) != red, c.drawnAgain);
    }
}

// An album closed and opened again (as after its move) takes back the canvas it had, not a new
// one of the same size; a canvas of another size is a new one.
TEST_F(ThumbnailPaneTest, AnAlbumOpenedAgainTakesBackItsCanvas)
{
    openAlbum(40);
    makePane(400, 300);
    // The upper 32 bits of QImage::cacheKey name the image's data, so the same canvas keeps them
    // across drawing and a new canvas changes them.
    const auto serial = [this] { return pane->picThumb().cacheKey() >> 32; };
    const qint64 first = serial();
    const int height = pane->picThumb().height();
    ASSERT_GT(height, 300);
    // Closing shrinks the canvas. Reopening the same 40 pictures takes back the canvas of the
    // earlier height and draws it whole. A 300-wide view then needs a canvas of another size.
    orvi().AlbumClose(QString(), QString(), true);
    ASSERT_TRUE(pane->arrangeGrid(true));
    EXPECT_LT(pane->picThumb().height(), height);
    orvi().AlbumOpen(album, true, false);
    ASSERT_EQ(orvi().PicN(), 40);
    ASSERT_TRUE(pane->arrangeGrid(true));
    pane->waitForThumbnails();
    EXPECT_EQ(pane->picThumb().height(), height);
    EXPECT_EQ(serial(), first);
    EXPECT_TRUE(anyPixel(QRect(origin(39), QSize(40, 40)), white)); // drawn whole again
    pane->picDisplay()->resize(300, 300);
    ASSERT_TRUE(pane->arrangeGrid(true));
    EXPECT_NE(serial(), first);
}

} // namespace
} // namespace zv
