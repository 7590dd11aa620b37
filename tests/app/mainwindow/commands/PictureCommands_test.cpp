// The picture commands on an album opened by the real control: adding dropped or pasted
// files (clash names, refusals, vanished sources, failed copies), moving pictures within
// the album, cut and paste, selection, index picture and reordering.

#include "tests/app/mainwindow/commands/commandsfixture.h"

#include <QFileInfo>

namespace zv {
namespace {

using test::CommandsAlbum;

// The empty subclass gives these tests their own suite name over the CommandsAlbum fixture.
class PictureCommandsTest : public CommandsAlbum
{
};

TEST_F(PictureCommandsTest, DroppedNameThatClashesInCaseIsAddedAsNumberedCopy)
{
    addPicture(QStringLiteral("img_0001.jpg"));
    open(0, 1);
    // The dropped name differs from the album's img_0001.jpg only in case, so it counts as a
    // clash.
    const QString source = outside(QStringLiteral("IMG_0001.JPG"));

    // Cancelling the clash question copies nothing, records nothing and calls nothing on the host.
    test::prompt().queueAnswer(MsgResult::Cancel);
    commands->AddDroppedFiles({source});
    EXPECT_EQ(orvi().PicN(), 1);
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/IMG_0001[1].JPG")));
    EXPECT_TRUE(host.calls.isEmpty());

    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    commands->AddDroppedFiles({source});
    ASSERT_EQ(test::prompt().shown().size(), 1);
    // On OK the message shows the rename to the next numbered name, IMG_0001[1].JPG. The copy
    // matches the source byte for byte.
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("IMG_0001.JPG  →  IMG_0001[1].JPG")));
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("img_0001.jpg"), QStringLiteral("IMG_0001[1].JPG")}));
    EXPECT_EQ(test::readFile(album + QStringLiteral("/IMG_0001[1].JPG")), test::readFile(source));
    EXPECT_TRUE(QFileInfo::exists(source)) << "the source stays";
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("UpdateAlbumRecords(1,0)"),
                                       QStringLiteral("ArrangeWindowLayout(1)"), QStringLiteral("UpdateMainCaption")}));
    // Progress text for one file moves through the stages 1 and 2 at 0/1, then reaches 1/1 with 0.
    EXPECT_EQ(host.progress, (QStringList{QStringLiteral("ｺﾋﾟｰ中: 0/1 1"), QStringLiteral("ｺﾋﾟｰ中: 0/1 2"),
                                          QStringLiteral("ｺﾋﾟｰ中: 1/1 0")}));
    EXPECT_FALSE(host.busy);
}

TEST_F(PictureCommandsTest, DroppedFilesRefusedForTheOwnFolderAndTooLittleSpace)
{
    open(2);
    // Dropping a file from the album that is open is refused with its own message.
    commands->AddDroppedFiles({album + QStringLiteral("/IMG_0001.jpg")});
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().text,
              QStringLiteral("現在オープン中のファイルが\r\nドロップされました。"));

    const QString a = outside(QStringLiteral("a.jpg"));
    const qint64 size = QFileInfo(a).size();
    // An add needs the file's size plus 300000 bytes free. One byte short is refused; for example,
    // size + 299999 fails.
    drives.fake.setFreeSpace(size + 300000 - 1);
    test::prompt().clear();
    commands->AddDroppedFiles({a});
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().text,
              QStringLiteral("ドライブの空き容量が不足しています。追加はできません。"));
    EXPECT_EQ(orvi().PicN(), 2);

    // Exactly size + 300000 bytes is enough, and the picture count grows from 2 to 3.
    drives.fake.setFreeSpace(size + 300000);
    commands->AddDroppedFiles({a});
    EXPECT_EQ(orvi().PicN(), 3);
}

TEST_F(PictureCommandsTest, DropsBeyondThreeHundredPicturesAreRefused)
{
    open(298);
    const QStringList three{outside(QStringLiteral("a.jpg")), outside(QStringLiteral("b.jpg")),
                            outside(QStringLiteral("c.jpg"))};
    // 298 + 3 = 301 exceeds the 300-picture limit, so the whole drop is refused and no file is
    // copied.
    commands->AddDroppedFiles(three);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(
        test::prompt().shown().first().text,
        QStringLiteral("現在このアルバムには写真が 298枚、\r\n追加定の写真が 3枚で、\r\n合計 301枚になります。\r\n"
                       "写真枚数がこのプログラムで扱える 300枚を\r\n超えますので追加できません。"));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/a.jpg")));
    // Two files bring the album to exactly 300, which is allowed.
    commands->AddDroppedFiles(three.mid(0, 2));
    EXPECT_EQ(orvi().PicN(), 300);
}

TEST_F(PictureCommandsTest, VanishedSourceLeavesTheOthersAddedAndAFailedCopyIsReported)
{
    open(1);
    QStringList errors;
    // ErrOccur is collected to check that a source gone from disk raises no error.
    QObject::connect(control.get(), &orvi::ORVI::ErrOccur, [&errors](const QString& msg) { errors << msg; });
    commands->AddDroppedFiles({outside(QStringLiteral("a.jpg")), base + QStringLiteral("/source/gone.jpg"),
                               outside(QStringLiteral("b.jpg"))});
    EXPECT_EQ(fileNames(),
              (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // A folder of the name stands in the way of the second copy.
    QDir().mkpath(album + QStringLiteral("/d.jpg"));
    host.calls.clear();
    commands->AddDroppedFiles(
        {outside(QStringLiteral("c.jpg")), outside(QStringLiteral("d.jpg")), outside(QStringLiteral("e.jpg"))});
    EXPECT_EQ(fileNames().mid(3), QStringList{QStringLiteral("c.jpg")});
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/e.jpg")));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    // The message names the cause on a line of its own.
    EXPECT_TRUE(test::prompt().shown().first().text.startsWith(QStringLiteral("コピー中にエラーが発生しました。\r\n")))
        << test::prompt().shown().first().text.toStdString();
    // The layout is still rearranged for what was added, and the busy state is cleared.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
    EXPECT_FALSE(host.busy);
}

TEST_F(PictureCommandsTest, ReadOnlyAlbumTakesNothingAndMovesNothing)
{
    openAlbum(3); // the album information exists before the read-only open
    // The album is closed and opened again with its last flag set, which gives read-only mode.
    orvi().AlbumClose(QString(), QString(), true);
    orvi().AlbumOpen(album, true, false, false, false, true);
    ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("ReadOnly"));
    state.OpenAlbFolder = album;
    commands->AddDroppedFiles({outside(QStringLiteral("a.jpg"))});
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/a.jpg")));
    state.FocusPicNo = 2;
    commands->mnuEditCut_Click();
    // Cut leaves no mark (-1). The move leaves its by-reference source at 2 and the order
    // untouched.
    EXPECT_EQ(shell.m_CutPicNo, -1);
    int source = 2;
    commands->MovePicturesInAlbum(source, 0);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0001.jpg"));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
}

// order lists the old positions in their new order. cells gives the first and last thumbnail cells
// redrawn after the move.
struct MoveCase
{
    const char* what;
    QList<int> selected;
    int source;
    int target;
    QList<int> order; // the old numbers in their new order; empty: nothing moves
    QPair<int, int> cells;
};

TEST_F(PictureCommandsTest, MovesOnePictureOrTheSelectedRunItStarts)
{
    open(10);
    // A source that starts a selected run moves the whole run to end at the target: 3-5 onto 9
    // gives 0,1,2,6,7,8,9,3,4,5. Source 4 lies inside the run, so it moves alone. Moving backward
    // places the picture or run at the target. A target on itself, inside its own run, at -1 or at
    // 10 (PicN) moves nothing.
    const MoveCase cases[] = {
        {"run forward", {3, 4, 5}, 3, 9, {0, 1, 2, 6, 7, 8, 9, 3, 4, 5}, {3, 9}},
        {"inside a run moves alone", {3, 4, 5}, 4, 9, {0, 1, 2, 3, 5, 6, 7, 8, 9, 4}, {4, 9}},
        {"backward", {}, 2, 0, {2, 0, 1, 3, 4, 5, 6, 7, 8, 9}, {0, 2}},
        {"run backward", {6, 7}, 6, 1, {0, 6, 7, 1, 2, 3, 4, 5, 8, 9}, {1, 7}},
        {"onto itself", {}, 3, 3, {}, {}},
        {"into its own run", {3, 4, 5}, 3, 5, {}, {}},
        {"outside the grid", {}, 3, -1, {}, {}},
        {"beyond the last", {}, 3, 10, {}, {}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the file-name order, so before[n] names the picture first at
        // position n.
        orvi().ChangeOrder(QStringLiteral("FileName"), false);
        for (int16_t i = 0; i < 10; ++i)
            orvi().setSelected(i, c.selected.contains(i));
        const QStringList before = fileNames();
        // The source is made the index picture to check that the index follows the moved file.
        orvi().setIndexPicNo(int16_t(c.source));
        host.calls.clear();
        state.AlbEdited = false;
        // A preset cut mark shows whether a move cancels it.
        shell.m_CutPicNo = 5;
        int source = c.source;
        commands->MovePicturesInAlbum(source, c.target);
        if (c.order.isEmpty()) {
            EXPECT_EQ(fileNames(), before);
            EXPECT_EQ(source, c.source);
            EXPECT_FALSE(state.AlbEdited);
            EXPECT_EQ(shell.m_CutPicNo, 5);
            continue;
        }
        QStringList expected;
        for (int n : c.order)
            expected << before[n];
        EXPECT_EQ(fileNames(), expected);
        // A completed move sets the by-reference source to -1. A refused move leaves it at its
        // value.
        EXPECT_EQ(source, -1);
        EXPECT_EQ(shell.m_CutPicNo, -1) << "a completed move ends the pending cut";
        EXPECT_TRUE(state.AlbEdited);
        EXPECT_EQ(orvi().FileName(orvi().IndexPicNo()), before[c.source]) << "the index picture moves along";
        EXPECT_EQ(host.calls,
                  (QStringList{QStringLiteral("UpdateAlbumRecords(1,0)"),
                               QStringLiteral("DrawThumbnailCells(%1,%2)").arg(c.cells.first).arg(c.cells.second)}));
    }
}

TEST_F(PictureCommandsTest, CutAndPasteMoveTheMarkedPictureToTheFocus)
{
    open(4);
    state.FocusPicNo = 2;
    // Cut marks the focus picture 2 and enables the paste menu item.
    commands->mnuEditCut_Click();
    EXPECT_EQ(shell.m_CutPicNo, 2);
    EXPECT_TRUE(host.menus.value(QStringLiteral("mnuEditPaste")));
    state.FocusPicNo = 2;
    // Pasting onto the marked picture itself keeps the mark.
    commands->mnuEditPaste_Click(); // onto itself: the mark stays
    EXPECT_EQ(shell.m_CutPicNo, 2);
    state.FocusPicNo = 0;
    // Pasting at focus 0 moves IMG_0003 to the front, clears the mark and disables paste.
    commands->mnuEditPaste_Click();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0003.jpg"), QStringLiteral("IMG_0001.jpg"),
                                        QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0004.jpg")}));
    EXPECT_EQ(shell.m_CutPicNo, -1);
    EXPECT_FALSE(host.menus.value(QStringLiteral("mnuEditPaste")));
    state.FocusPicNo = -1;
    commands->mnuEditCut_Click(); // no focus picture: no mark
    EXPECT_EQ(shell.m_CutPicNo, -1);
}

TEST_F(PictureCommandsTest, SelectionAndIndexPicture)
{
    open(3);
    // Selecting all marks the album edited and only redraws the number bars.
    commands->mnuEditAllSelect_Click();
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_TRUE(orvi().Selected(i));
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("RedrawNumberBars")});
    commands->mnuEditAllRelese_Click();
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_FALSE(orvi().Selected(i));

    host.calls.clear();
    state.FocusPicNo = 2;
    commands->mnuEditIndex_Click();
    EXPECT_EQ(orvi().IndexPicNo(), 2);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("UpdateAlbumRecords(0,0)"), QStringLiteral("ReloadAlbumLists"),
                                       QStringLiteral("RedrawNumberBars")}));
    // With no focus picture, the index picture stays 2.
    state.FocusPicNo = -1;
    commands->mnuEditIndex_Click();
    EXPECT_EQ(orvi().IndexPicNo(), 2);
}

TEST_F(PictureCommandsTest, OrderChosenInTheDialogSortsAndIsPreselectedNextTime)
{
    open(3);
    shell.m_CutPicNo = 1;
    // An empty orderKey acts as a cancelled dialog. The first preselection is " asc", and nothing
    // changes, not even the cut mark.
    commands->mnuEditOrder_Click(); // cancelled
    EXPECT_EQ(host.preselected, QStringLiteral(" asc"));
    EXPECT_EQ(shell.m_CutPicNo, 1);
    EXPECT_FALSE(state.AlbEdited);
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0001.jpg"));

    host.orderKey = QStringLiteral("FileName");
    host.orderDescend = true;
    // A chosen order sorts the pictures, clears the cut mark and rearranges the layout.
    commands->mnuEditOrder_Click();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0003.jpg"), QStringLiteral("IMG_0002.jpg"),
                                        QStringLiteral("IMG_0001.jpg")}));
    EXPECT_EQ(shell.m_CutPicNo, -1);
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
    host.orderKey.clear();
    commands->mnuEditOrder_Click();
    // The next dialog preselects the key and direction last chosen.
    EXPECT_EQ(host.preselected, QStringLiteral("FileName desc"));

    host.fullFrame = true;
    host.preselected.clear();
    // Over the full-frame view the dialog is not opened, so preselected stays empty.
    commands->mnuEditOrder_Click();
    EXPECT_TRUE(host.preselected.isEmpty()) << "no reordering over the full-frame view";
}

} // namespace
} // namespace zv
