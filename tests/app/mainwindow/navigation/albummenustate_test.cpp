// UpdateAlbumMenuState: the final Enabled values per open mode, batch and no album, and
// the items each situation leaves alone.

#include "app/mainwindow/navigation/albummenustate.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace zv;

namespace {

// Applies the list over a starting state, as frmMain does (a later value wins).
QMap<QString, bool> applied(const AlbumMenuInput& in, bool start)
{
    // Every item name the result may carry. A name returned by `UpdateAlbumMenuState` outside this
    // list fails the check in the loop below.
    static const QStringList all{"mnuFile",
                                 "mnuFileAddPicture",
                                 "mnuFileScanner",
                                 "mnuFilePrintMaker",
                                 "mnuAlbumMove",
                                 "mnuAlbum",
                                 "mnuAlbumFolderRename",
                                 "mnuChangeAlbDate",
                                 "mnuChangeAlbTitle",
                                 "mnuChangeAlbComment",
                                 "mnuMatchToIndexDate",
                                 "mnuEditOrder",
                                 "mnuEditAllName",
                                 "mnuEditAllNameBack",
                                 "mnuEditDateAll",
                                 "mnuAlbumResize",
                                 "mnuAlbumEdit",
                                 "mnuAlbumEditDisable",
                                 "mnuAlbumEditEnable",
                                 "mnuAlbumDelete",
                                 "mnuEdit",
                                 "mnuEditAllSelect",
                                 "mnuEditAllRelese",
                                 "mnuEditFavorits",
                                 "mnuEditIndex",
                                 "mnuEditDate",
                                 "mnuEditTitle",
                                 "mnuEditComment",
                                 "mnuEditFileName",
                                 "mnuChangeFileName",
                                 "mnuBackFileName",
                                 "mnuEditMoveSetMove",
                                 "mnuEditMoveMove",
                                 "mnuEditMove",
                                 "mnuEditRotation",
                                 "mnuEditCompen",
                                 "mnuEditOverScan",
                                 "mnuEditDispFileName",
                                 "mnuViewDate",
                                 "mnuEditDelete",
                                 "mnuView",
                                 "mnuViewDisplay",
                                 "mnuToolS",
                                 kToolAddPicture,
                                 kToolScanner};
    // Each item starts at the given value, so an item the function does not return keeps it.
    QMap<QString, bool> state;
    for (const QString& n : all)
        state[n] = start;
    // Pairs are applied in order, so for a repeated name the last value stands.
    for (const auto& p : UpdateAlbumMenuState(in)) {
        EXPECT_TRUE(state.contains(p.first)) << p.first.toStdString();
        state[p.first] = p.second;
    }
    return state;
}

// The items whose value is the same from both starting states, as "name=0/1", and the
// ones left alone as "name=-".
QString column(const AlbumMenuInput& in, const QStringList& names)
{
    // Running from an all-true and an all-false start tells set items from untouched ones. In the
    // "writable" case, `mnuBackFileName` ends true from the true start and false from the false
    // start, so it shows as "mnuBackFileName=-". `mnuAlbumMove` ends true from both starts and
    // shows "=1".
    const auto on = applied(in, true), off = applied(in, false);
    QStringList out;
    for (const QString& n : names)
        out.append(n + QLatin1Char('=') +
                   (on[n] != off[n] ? QStringLiteral("-")
                    : on[n]         ? QStringLiteral("1")
                                    : QStringLiteral("0")));
    return out.join(QLatin1Char(' '));
}

// An open album in the given mode, on a writable disk and with a renamable folder. Cases then
// change single fields from here.
AlbumMenuInput open(const char* mode)
{
    AlbumMenuInput in;
    in.AlbOpened = true;
    in.AlbOpenMode = QLatin1String(mode);
    in.WritableDisk = true;
    in.RenameAbleFolder = true;
    return in;
}

// The items each case compares, in the order its expected string lists them.
const QStringList kNames{"mnuFileAddPicture",  "mnuAlbumMove",       "mnuAlbumFolderRename", "mnuChangeAlbTitle",
                         "mnuEditAllName",     "mnuEditAllNameBack", "mnuAlbumEdit",         "mnuAlbumEditDisable",
                         "mnuAlbumEditEnable", "mnuEditFavorits",    "mnuBackFileName",      "mnuEditMoveMove",
                         "mnuEditRotation",    "mnuEditDelete",      "mnuEditAllSelect",     "mnuView",
                         kToolScanner};

} // namespace

TEST(AlbumMenuState, ColumnsOfTheTable)
{
    struct Case
    {
        const char* what;
        AlbumMenuInput in;
        const char* expected;
    };
    // A batch run over an otherwise writable album.
    AlbumMenuInput batch = open("Writable");
    batch.BatchRunning = true;
    // A default input stands for no open album.
    AlbumMenuInput none;
    AlbumMenuInput writableSite = open("Writable");
    writableSite.exhibitionSite = true;
    writableSite.renamedPicture = true;
    AlbumMenuInput tempRo = open("Temporary");
    tempRo.WritableDisk = false;
    AlbumMenuInput tempNonStock = open("temporary");
    tempNonStock.NonStockOpen = true;
    AlbumMenuInput readOnlyLocked = open("ReadOnly");
    readOnlyLocked.ReadOnlyAlb = true;
    AlbumMenuInput odd = open("Other");
    // Compared with "writable", the site case's `exhibitionSite` and `renamedPicture` turn
    // `mnuEditAllName` from 1 to 0 and `mnuEditAllNameBack` from 0 to 1, and set `mnuBackFileName`
    // to 0 instead of leaving it. The "Other" mode sets only a few items, among them folder
    // rename, `mnuAlbumEdit`, delete and view, and leaves the rest alone.
    const Case cases[] = {
        {"batch", batch,
         "mnuFileAddPicture=- mnuAlbumMove=- mnuAlbumFolderRename=0 mnuChangeAlbTitle=- mnuEditAllName=0 "
         "mnuEditAllNameBack=- mnuAlbumEdit=0 mnuAlbumEditDisable=- mnuAlbumEditEnable=- mnuEditFavorits=- "
         "mnuBackFileName=- mnuEditMoveMove=- mnuEditRotation=- mnuEditDelete=1 mnuEditAllSelect=- mnuView=0 "
         "スキャナー使用写真追加=-"},
        {"no album", none,
         "mnuFileAddPicture=- mnuAlbumMove=- mnuAlbumFolderRename=0 mnuChangeAlbTitle=- mnuEditAllName=1 "
         "mnuEditAllNameBack=- mnuAlbumEdit=1 mnuAlbumEditDisable=- mnuAlbumEditEnable=- mnuEditFavorits=- "
         "mnuBackFileName=- mnuEditMoveMove=- mnuEditRotation=- mnuEditDelete=1 mnuEditAllSelect=- mnuView=1 "
         "スキャナー使用写真追加=-"},
        {"writable", open("Writable"),
         "mnuFileAddPicture=1 mnuAlbumMove=1 mnuAlbumFolderRename=1 mnuChangeAlbTitle=1 mnuEditAllName=1 "
         "mnuEditAllNameBack=0 mnuAlbumEdit=1 mnuAlbumEditDisable=1 mnuAlbumEditEnable=0 mnuEditFavorits=1 "
         "mnuBackFileName=- mnuEditMoveMove=1 mnuEditRotation=1 mnuEditDelete=1 mnuEditAllSelect=1 mnuView=1 "
         "スキャナー使用写真追加=1"},
        {"writable with site", writableSite,
         "mnuFileAddPicture=1 mnuAlbumMove=1 mnuAlbumFolderRename=1 mnuChangeAlbTitle=1 mnuEditAllName=0 "
         "mnuEditAllNameBack=1 mnuAlbumEdit=1 mnuAlbumEditDisable=1 mnuAlbumEditEnable=0 mnuEditFavorits=1 "
         "mnuBackFileName=0 mnuEditMoveMove=1 mnuEditRotation=1 mnuEditDelete=1 mnuEditAllSelect=1 mnuView=1 "
         "スキャナー使用写真追加=1"},
        {"temporary, read-only disk", tempRo,
         "mnuFileAddPicture=0 mnuAlbumMove=0 mnuAlbumFolderRename=0 mnuChangeAlbTitle=1 mnuEditAllName=0 "
         "mnuEditAllNameBack=- mnuAlbumEdit=1 mnuAlbumEditDisable=1 mnuAlbumEditEnable=0 mnuEditFavorits=1 "
         "mnuBackFileName=- mnuEditMoveMove=0 mnuEditRotation=1 mnuEditDelete=0 mnuEditAllSelect=1 mnuView=1 "
         "スキャナー使用写真追加=0"},
        {"temporary without stock", tempNonStock,
         "mnuFileAddPicture=1 mnuAlbumMove=0 mnuAlbumFolderRename=1 mnuChangeAlbTitle=1 mnuEditAllName=1 "
         "mnuEditAllNameBack=0 mnuAlbumEdit=1 mnuAlbumEditDisable=1 mnuAlbumEditEnable=0 mnuEditFavorits=1 "
         "mnuBackFileName=- mnuEditMoveMove=0 mnuEditRotation=1 mnuEditDelete=1 mnuEditAllSelect=1 mnuView=1 "
         "スキャナー使用写真追加=1"},
        {"read-only with edit lock", readOnlyLocked,
         "mnuFileAddPicture=0 mnuAlbumMove=0 mnuAlbumFolderRename=0 mnuChangeAlbTitle=0 mnuEditAllName=0 "
         "mnuEditAllNameBack=- mnuAlbumEdit=1 mnuAlbumEditDisable=0 mnuAlbumEditEnable=1 mnuEditFavorits=- "
         "mnuBackFileName=0 mnuEditMoveMove=0 mnuEditRotation=0 mnuEditDelete=0 mnuEditAllSelect=1 mnuView=1 "
         "スキャナー使用写真追加=0"},
        {"unknown mode", odd,
         "mnuFileAddPicture=- mnuAlbumMove=- mnuAlbumFolderRename=1 mnuChangeAlbTitle=- mnuEditAllName=1 "
         "mnuEditAllNameBack=- mnuAlbumEdit=1 mnuAlbumEditDisable=- mnuAlbumEditEnable=- mnuEditFavorits=- "
         "mnuBackFileName=- mnuEditMoveMove=- mnuEditRotation=- mnuEditDelete=1 mnuEditAllSelect=- mnuView=1 "
         "スキャナー使用写真追加=-"},
    };
    // The case's name is printed with a failing column so the row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(column(c.in, kNames).toStdString(), std::string(c.expected)) << c.what;

    // A read-only album without `ReadOnlyAlb`, from an all-true start: the edit settings end off
    // while the album menu and resize stay on.
    AlbumMenuInput readOnly = open("READONLY");
    const auto state = applied(readOnly, true);
    EXPECT_FALSE(state["mnuAlbumEdit"]) << "without its own lock the edit settings are off";
    EXPECT_FALSE(state["mnuAlbumEditEnable"]);
    EXPECT_TRUE(state["mnuAlbumResize"]);
    EXPECT_TRUE(state["mnuAlbum"]);
}

TEST(AlbumMenuState, RenamedPictureIgnoresLetterCase)
{
    // Names that differ only in letter case are not a rename. In the second call one differing
    // pair is enough, even beside an unchanged pair.
    EXPECT_FALSE(AnyPictureRenamed({{QStringLiteral("IMG_1.JPG"), QStringLiteral("img_1.jpg")}}));
    EXPECT_TRUE(AnyPictureRenamed({{QStringLiteral("a.jpg"), QStringLiteral("a.jpg")},
                                   {QStringLiteral("Trip 2.jpg"), QStringLiteral("IMG_2.jpg")}}));
}
