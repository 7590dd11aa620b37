/*
 * Tests for AlbumOpening::OpenAlbum, using the NavigationTest fixture's fake host, album state,
 * lists, settings, prompt recorder and drive service. Each test builds picture folders on disk
 * with makePictures and calls OpenAlbum with a path and three flags. It then checks the returned
 * code (kOpened, kNothingOpened or kControlRefused) against what the fake host recorded:
 * explanations, progress shows, status panels, recent entries and a log of calls. Album state is
 * read back through orvi() and the album struct, so a test that opens twice depends on the state
 * the first open left. The static texts notFoundMessage, explanationText and closeMessage are
 * checked directly.
 */
#include "navigationfixture.h"

using namespace zv;
using namespace zv::test;

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class AlbumOpeningTest : public NavigationTest
{
};

// The texts built by the code under test separate lines with "\r\n", so a split on "\n" alone
// would leave a trailing '\r' on each line.
QStringList lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

// A fresh folder of three pictures without album information shows the explanation once. It then
// gets its information files written inside the folder in Writable mode and shows "1/3". The
// folder is recorded in lists 1 and 2 but not in list 0.
TEST_F(AlbumOpeningTest, AFolderOfPicturesIsExplainedOpenedRecordedAndShown)
{
    const QString folder = makePictures(QStringLiteral("Trip"), 3);
    EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);

    ASSERT_EQ(host.explained.size(), 1);
    // The fake host stores each explanation as caption and body joined by '|'. Section 0 is the
    // caption, and section 1 with no end bound is everything after the first '|'.
    const QString caption = host.explained.at(0).section(QLatin1Char('|'), 0, 0);
    const QStringList text = lines(host.explained.at(0).section(QLatin1Char('|'), 1));
    EXPECT_EQ(caption, QStringLiteral("アルバムオープン"));
    // Eleven lines, including blank separator lines. Index 2 names where the information is
    // written, and it differs from the stock variant checked in NotFoundTextsFollowTheDriveType.
    ASSERT_EQ(text.size(), 11);
    EXPECT_EQ(text.at(0), QStringLiteral("このフォルダにはアルバム情報がありません。"));
    EXPECT_EQ(text.at(2), QStringLiteral("アルバム情報とサムネール画像が、が同一フォルダ"));
    EXPECT_EQ(text.at(10), QStringLiteral("この確認は次回からされなくなります。"));

    EXPECT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, folder);
    EXPECT_EQ(album.AlbumOpenMode, QStringLiteral("Writable"));
    EXPECT_EQ(album.AlbumInfoFolder, folder);
    // Every path is derived from the opened folder: the binary information sits in its sFolder and
    // the text information beside the pictures.
    EXPECT_EQ(album.AlbSFolder, folder + QStringLiteral("/sFolder"));
    EXPECT_EQ(album.AlbPicInfoFile, folder + QStringLiteral("/sFolder/PicInfo3.afi"));
    EXPECT_EQ(album.AlbTextInfoFile, folder + QStringLiteral("/TextPicInfo3.txt"));
    // FocusPicNo is zero-based, while the panel counts from one, so picture 0 of 3 appears as
    // "1/3".
    EXPECT_EQ(album.FocusPicNo, 0);
    EXPECT_EQ(album.LastTrimFile, folder);
    EXPECT_TRUE(exists(folder + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(folder + QStringLiteral("/TextPicInfo3.txt")));

    // Status bar: the progress during the open, then the focus picture and the comment.
    EXPECT_EQ(host.progressShows, 1);
    // progressShows counts appearances and progressShown tells whether progress is still up, so
    // one show with the flag cleared means it was removed after the open.
    EXPECT_FALSE(host.progressShown);
    EXPECT_TRUE(host.panelLog.contains(QStringLiteral("1:ﾌｧｲﾙｵｰﾌﾟﾝ中")));
    EXPECT_EQ(host.panels.value(1), QStringLiteral("1/3"));
    EXPECT_FALSE(host.busyNow);

    // Recorded in the recent and newest lists, not in the favourites, with thumbnail copies.
    EXPECT_EQ(host.recent, QStringList{folder});
    // ListN(0) is 0 while lists 1 and 2 hold the folder at entry 0 with PicN 3. Matching this,
    // m_ListFocusNo is -1 for list 0 and 0 for the two lists that hold the album.
    EXPECT_EQ(lists.ListN(0), 0);
    EXPECT_EQ(lists.AlbFolder(1, 0), folder);
    EXPECT_EQ(lists.AlbFolder(2, 0), folder);
    EXPECT_EQ(lists.PicN(1, 0), 3);
    EXPECT_TRUE(exists(lists.listThumbPath(1, 0) + QStringLiteral(".jpg")));
    EXPECT_TRUE(exists(lists.listThumbPath(2, 0) + QStringLiteral(".jpg")));
    EXPECT_EQ(album.m_ListFocusNo, (std::array<int, 3>{-1, 0, 0}));
    // The host logs calls as formatted strings, so the exact argument text of each entry is what
    // the test compares.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("NodeImage %1 -1 1").arg(folder)));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
}

// With the explanation declined, nothing is written: no sFolder and no progress. When the tick is
// given, NewAlbumMakeDescription becomes 0. The count of two explanations is one from the declined
// attempt plus one from the ticked open, and none for Second.
TEST_F(AlbumOpeningTest, TheExplanationCanBeCancelledOrSwitchedOff)
{
    const QString first = makePictures(QStringLiteral("First"), 1);
    host.explainProceeds = false;
    EXPECT_EQ(opening.OpenAlbum(first, false, false, false), AlbumOpening::kNothingOpened);
    EXPECT_FALSE(orvi().AlbOpened());
    EXPECT_FALSE(exists(first + QStringLiteral("/sFolder")));
    EXPECT_EQ(host.progressShows, 0);

    host.explainProceeds = true;
    host.explainTicks = true;
    EXPECT_EQ(opening.OpenAlbum(first, false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(settings.NewAlbumMakeDescription, 0);
    const QString second = makePictures(QStringLiteral("Second"), 1);
    EXPECT_EQ(opening.OpenAlbum(second, false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(host.explained.size(), 2);
}

TEST_F(AlbumOpeningTest, NoExplanationWhileTheOldStockFolderExists)
{
    // A TmpOpenStockFolder3 folder under the data folder is enough to suppress the explanation for
    // a folder that has no information.
    QDir().mkpath(dataFolder + QStringLiteral("/TmpOpenStockFolder3"));
    EXPECT_EQ(opening.OpenAlbum(makePictures(QStringLiteral("Trip"), 1), false, false, false), AlbumOpening::kOpened);
    EXPECT_TRUE(host.explained.isEmpty());
}

// Each refused case must leave the earlier album open with busy cleared, and show exactly the
// listed text or nothing. The open album given again with a trailing slash is still recognised and
// refused silently.
TEST_F(AlbumOpeningTest, RefusalsLeaveTheOpenAlbumAlone)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    const QString empty = base + QStringLiteral("/Empty");
    QDir().mkpath(empty);
    prompt().clear();

    struct Case
    {
        QString what;
        QString folder;
        QString message; // "" for none
    };
    // Common head of every not-found text; only the tail depends on the case.
    const QString notFound = QStringLiteral("アルバムが見つかりません。\r\n\r\n");
    const Case cases[] = {
        {"empty path", QString(), QString()},
        {"the open album again", trip + QStringLiteral("/"), QString()},
        {"a missing folder", base + QStringLiteral("/Gone"),
         notFound + QStringLiteral("リムーバブルドライブの場合には取り外された可能性があります。\r\n"
                                   "ネットワークの場合は、切断された可能性があります。")},
        {"a missing network path", QStringLiteral("//server/share/Gone"),
         notFound + QStringLiteral("ネットワーク ドライブが切断された可能性があります。")},
        {"a folder without pictures or information", empty,
         notFound + QStringLiteral("移動されたか、削除された可能性があります。")},
    };
    for (const Case& c : cases) {
        prompt().clear();
        // qPrintable(c.what) names the failing case in the gtest output.
        EXPECT_EQ(opening.OpenAlbum(c.folder, false, false, false), AlbumOpening::kNothingOpened) << qPrintable(c.what);
        EXPECT_EQ(prompt().shownTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << qPrintable(c.what);
        EXPECT_EQ(album.OpenAlbFolder, trip) << qPrintable(c.what);
        EXPECT_TRUE(orvi().AlbOpened()) << qPrintable(c.what);
        EXPECT_FALSE(host.busyNow) << qPrintable(c.what);
    }
    // As a new album the empty folder opens.
    EXPECT_EQ(opening.OpenAlbum(empty, true, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(album.OpenAlbFolder, empty);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("NodeImage %1 0 -1").arg(trip)));
}

// A file named .avi opens the folder even with the movie setting off. A bare file with an AVI
// header opens it only when its name sorts before the text file, and text alone never does.
TEST_F(AlbumOpeningTest, WhatCountsAsPictures)
{
    struct Case
    {
        const char* what;
        QStringList files; // name=bytes
        bool opens;
    };
    // Sixteen bytes: the RIFF tag, a size, the "AVI " form and LIST, the same header IsAviFile
    // accepts in the ProtectedFolders tests.
    const QByteArray avi("RIFF\x10\0\0\0AVI LIST", 16);
    const Case cases[] = {
        {"movies with extension, movies off", {"clip.avi"}, true},
        {"bare movie listed first", {"aclip", "b.txt"}, true},
        {"bare movie not listed first", {"a.txt", "clip"}, false},
        {"only text", {"notes.txt"}, false},
    };
    // Each case gets its own folder (case0, case1, ...) so files from earlier cases do not mix.
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = base + QStringLiteral("/case%1").arg(n++);
        for (const QString& f : c.files)
            writeFile(folder + QLatin1Char('/') + f, f.endsWith(QLatin1String(".txt")) ? QByteArray("text") : avi);
        const int result = opening.OpenAlbum(folder, false, false, false);
        // Only refusal is checked, so kControlRefused would count as opening here.
        EXPECT_EQ(result != AlbumOpening::kNothingOpened, c.opens) << c.what;
    }
}

TEST_F(AlbumOpeningTest, APictureFileOpensItsAlbumAndAnInformationFileCountsAsAlbum)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    // A path to a picture file opens the folder that contains it.
    ASSERT_EQ(opening.OpenAlbum(trip + QStringLiteral("/IMG_0002.jpg"), false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(album.OpenAlbFolder, trip);
    commands.mnuFileClose_Click();
    host.explained.clear();
    // Now it has information: no explanation.
    EXPECT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // The information written by the first open makes the folder an album, so the second open
    // skips the explanation.
    EXPECT_TRUE(host.explained.isEmpty());
}

TEST_F(AlbumOpeningTest, ADriveThatIsNotReadyIsRefused)
{
    const QString card = base + QStringLiteral("/card");
    const QString folder = makePictures(QStringLiteral("card/DCIM"), 1);
    drives.fake.addDrive(card, DriveType::Removable, 0x1234, QStringLiteral("CARD"));
    // The folder exists on disk, yet a removable drive that the fake service reports as not ready
    // refuses the open with the not-ready text.
    drives.fake.setReady(card, false);
    EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kNothingOpened);
    EXPECT_EQ(prompt().shownTexts(), QStringList{QStringLiteral("ドライブが準備されていません。")});
    EXPECT_FALSE(orvi().AlbOpened());
}

TEST_F(AlbumOpeningTest, WithoutStatusBarNoProgressIsShown)
{
    // With no status bar there is neither a progress show nor the opening text in the panel log.
    host.statusBar = false;
    ASSERT_EQ(opening.OpenAlbum(makePictures(QStringLiteral("Trip"), 1), false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(host.progressShows, 0);
    EXPECT_FALSE(host.panelLog.contains(QStringLiteral("1:ﾌｧｲﾙｵｰﾌﾟﾝ中")));
}

TEST_F(AlbumOpeningTest, ARefusedCloseKeepsThePreviousAlbum)
{
    // An album in the trash opens without keeping information; its close asks first.
    const QString trashed = makePictures(QStringLiteral("Trash/files/Old"), 1);
    // A folder under Trash/files is protected: it opens with the restriction message, as
    // NonStockOpen, and no sFolder is created.
    ASSERT_EQ(opening.OpenAlbum(trashed, false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(prompt().shown().last().title, QStringLiteral("フォルダ書き込み/削除の制限"));
    EXPECT_TRUE(orvi().NonStockOpen());
    EXPECT_FALSE(exists(trashed + QStringLiteral("/sFolder")));

    prompt().clear();
    prompt().queueAnswer(MsgResult::Cancel);
    const QString other = makePictures(QStringLiteral("Other"), 1);
    // Opening another album first asks to close the trashed one. The queued Cancel stops the open,
    // so the trashed album stays open and the progress and panel 1 stay clear.
    EXPECT_EQ(opening.OpenAlbum(other, false, false, false), AlbumOpening::kNothingOpened);
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_EQ(prompt().shown().at(0).title, QStringLiteral("アルバムを閉じる"));
    EXPECT_EQ(album.OpenAlbFolder, trashed);
    EXPECT_TRUE(orvi().AlbOpened());
    EXPECT_FALSE(host.progressShown);
    EXPECT_EQ(host.panels.value(1), QString());
}

TEST_F(AlbumOpeningTest, WhenTheControlDoesNotOpenNoAlbumIsOpen)
{
    ASSERT_EQ(opening.OpenAlbum(makePictures(QStringLiteral("Trip"), 1), false, false, false), AlbumOpening::kOpened);
    // With the control refusing, the previous album has already been closed. The result is
    // kControlRefused, no album is left open, the caption falls back to the bare title with its
    // trailing space, and the thumbnail canvas is cleared.
    settings.ABMode[int(DriveType::Fixed)] = 7; // a mode the control cannot work in
    host.calls.clear();
    EXPECT_EQ(opening.OpenAlbum(makePictures(QStringLiteral("Other"), 1), false, false, false),
              AlbumOpening::kControlRefused);
    EXPECT_FALSE(orvi().AlbOpened());
    EXPECT_TRUE(album.OpenAlbFolder.isEmpty());
    EXPECT_EQ(host.caption, QStringLiteral("Zendravolist "));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("clearThumbCanvas")));
    EXPECT_FALSE(host.progressShown);
}

TEST_F(AlbumOpeningTest, DisplayCopiesKeepOnePerPictureUnlessReadOnly)
{
    // Display copies in pFolder are named after the picture with its dot removed and carry a _p_
    // or _ph_ suffix with two numbers. GONEjpg belongs to no picture in the folder.
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    commands.mnuFileClose_Click();
    const QString p = trip + QStringLiteral("/pFolder/");
    const QStringList copies{"IMG_0001jpg_p_640_480.jpg", "IMG_0001jpg_p_800_600.jpg", "IMG_0002jpg_ph_10_10.jpg",
                             "GONEjpg_p_1_1.jpg"};
    for (const QString& c : copies)
        writeFile(p + c, "copy");

    // A ReadOnly open deletes none of the copies.
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, true), AlbumOpening::kOpened);
    EXPECT_EQ(album.AlbumOpenMode, QStringLiteral("ReadOnly"));
    for (const QString& c : copies)
        EXPECT_TRUE(exists(p + c)) << qPrintable(c);

    ASSERT_EQ(opening.OpenAlbum(trip, true, true, false), AlbumOpening::kOpened); // ReadOnly -> Temporary
    // After the Temporary open, the 640_480 copy of IMG_0001 stays and the 800_600 one goes. The
    // _ph_ copy of IMG_0002 stays, and the copy for the missing picture goes.
    EXPECT_TRUE(exists(p + copies[0]));
    EXPECT_FALSE(exists(p + copies[1]));
    EXPECT_TRUE(exists(p + copies[2]));
    EXPECT_FALSE(exists(p + copies[3]));
}

TEST_F(AlbumOpeningTest, NotFoundTextsFollowTheDriveType)
{
    const QString head = QStringLiteral("アルバムが見つかりません。\r\n\r\n");
    // Drive types 1 and 4 share one tail and type 5 has its own.
    EXPECT_EQ(AlbumOpening::notFoundMessage(1), head + QStringLiteral("ディスクが抜かれた可能性があります。"));
    EXPECT_EQ(AlbumOpening::notFoundMessage(4), head + QStringLiteral("ディスクが抜かれた可能性があります。"));
    EXPECT_EQ(AlbumOpening::notFoundMessage(5),
              head + QStringLiteral("RAMディスクがディスク変更された可能性があります。"));
    // explanationText(1) is the stock variant, whose index 2 names the system folder and whose
    // index 4 carries the end of the sentence.
    const QStringList stock = lines(AlbumOpening::explanationText(1));
    ASSERT_EQ(stock.size(), 11);
    EXPECT_EQ(stock.at(2), QStringLiteral("アルバム情報とサムネール画像が、システムのフォルダに"));
    EXPECT_EQ(stock.at(4), QStringLiteral("ます。"));
    // The close warning names the documents folder as this desktop names it.
    const QStringList close = lines(AlbumOpening::closeMessage());
    ASSERT_EQ(close.size(), 4);
    EXPECT_EQ(close.at(2), QStringLiteral("編集情報を保存したい場合には、閉じる前に Documents などに"));
}

namespace {

// A control that opens albums but cannot tell where their information lies.
class NoInfoFolderControl : public orvi::ORVI
{
public:
    // An empty information folder leaves the window nothing to show, so the opened album has to be
    // closed again.
    QString AlbInfoFolder() override { return QString(); }
};

} // namespace

TEST_F(AlbumOpeningTest, AnAlbumTheWindowCannotShowIsClosedAgain)
{
    NoInfoFolderControl other;
    orvi::IORVI& c = other;
    // The control must have its user folder, stock limit and stock information set up before it
    // can open albums.
    c.SetCurrentUserFolder(dataFolder);
    c.setStockNMax(3000);
    c.ReOpenStockInfo();
    // Switches the explanation off so only the control decides the outcome.
    settings.NewAlbumMakeDescription = 0;
    AlbumRecords otherRecords(other, album, lists, shelves, host);
    // Shares the fixture's album, settings, lists and host, so the checks below read the same
    // state the main fixture uses.
    AlbumOpening otherOpening(other, album, settings, types, dataFolder, lists, otherRecords, protectedFolders, host);

    EXPECT_EQ(otherOpening.OpenAlbum(makePictures(QStringLiteral("Trip"), 1), false, false, false),
              AlbumOpening::kControlRefused);
    // After kControlRefused the control is closed again and the album is not recorded in list 1.
    EXPECT_FALSE(c.AlbOpened());
    EXPECT_TRUE(album.OpenAlbFolder.isEmpty());
    EXPECT_EQ(lists.ListN(1), 0);
    EXPECT_EQ(host.caption, QStringLiteral("Zendravolist "));
}
