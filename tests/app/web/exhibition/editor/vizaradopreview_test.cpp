// The editor's test previews with the real site builder: the framed test picture in its
// viewer from the picture table, and the test display page from the comment table, written
// into the test site that closing the editor removes.
#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/pageopener.h"
#include "app/web/exhibition/builder/editorsitebuilder.h"
#include "app/web/exhibition/editor/frmPDSTestPicture.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "app/web/exhibition/editor/previewrules.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/web/exhibition/editor/vizaradofixture.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTabWidget>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>

using namespace zv;

namespace {

using test::vizarado::RecordingOpener;

// An album of 3000 x 2000 pictures on an 800 x 600 screen (class L), with the program
// folder of the source tree.
struct Previews
{
    ToolRecords records;
    ToolShared shared;
    VIZaradoSession session;
    RecordingOpener opener;
    exhibition::EditorSiteBuilder builder;
    VIZaradoInput input;

    explicit Previews(int pictures)
    {
        const QString base = test::tempDir();
        input.OpenAlbFolder = base + QStringLiteral("/album");
        input.AlbumInfoFolder = base + QStringLiteral("/album/info");
        input.AlbSFolder = base + QStringLiteral("/album/sFolder");
        input.WorkFolderPath = base + QStringLiteral("/work");
        input.PdsBaseFolder = base + QStringLiteral("/docs");
        for (const QString& folder :
             {input.AlbSFolder, input.AlbumInfoFolder, input.WorkFolderPath, input.PdsBaseFolder})
            QDir().mkpath(folder);
        records.AlbumRecord.PicN = int16_t(pictures);
        const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(90, 90, 90)};
        for (int i = 0; i < pictures; ++i) {
            QImage image(3000, 2000, QImage::Format_RGB32);
            image.fill(colours[i % 4]);
            auto& pic = records.AlbumPics[size_t(i)];
            pic.FileName = QStringLiteral("p%1.jpg").arg(i + 1);
            pic.FileType = QStringLiteral("jpg");
            pic.PicWidth = 3000;
            pic.PicHeight = 2000;
            pic.Title = QStringLiteral("絵%1").arg(i + 1);
            image.save(input.OpenAlbFolder + QLatin1Char('/') + pic.FileName, "JPEG", 80);
        }
        input.records = &records;
        input.shared = &shared;
        input.session = &session;
        input.AlbumOpenMode = QStringLiteral("Writable");
        input.ProgramFolder = QStringLiteral(ZV_SOURCE_DIR "/data");
        input.opener = &opener;
        input.ScreenWidthPx = 800;
        input.ScreenHeightPx = 600;
    }
};

void pressCell(FlexGrid* g, int row, int col)
{
    g->pressAt(g->colPos(col) + g->colWidth(col) / 2, g->rowPos(row) + g->rowHeight(row) / 2);
    g->releaseAt(g->colPos(col) + g->colWidth(col) / 2, g->rowPos(row) + g->rowHeight(row) / 2);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(VIZaradoPreviews, AThumbnailOnTheCommentTabWritesAndOpensTheTestPageAndClosingRemovesIt)
{
    Previews p(4);
    const QString root = p.input.WorkFolderPath + QStringLiteral("/TestRootFolder");
    {
        frmVIZarado w(p.input, p.builder);
        EXPECT_EQ(w.testRootFolder(), root);
        w.resize(1000, 700);
        w.show();
        w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
        auto* g = w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3"));
        pressCell(g, 3, 1);

        EXPECT_EQ(filesIn(root), (QStringList{QStringLiteral("pic-3E.html"), QStringLiteral("pic-3F.html"),
                                              QStringLiteral("pic-3L.html")}));
        EXPECT_EQ(QImageReader(root + QStringLiteral("/imageF/pic-3F.jpg")).size(), QSize(716, 546));
        EXPECT_EQ(QImageReader(root + QStringLiteral("/imageE/pic-3E.jpg")).size(), QSize(556, 424));
        EXPECT_EQ(QImageReader(root + QStringLiteral("/imageL/pic-3L.jpg")).size(), QSize(416, 317));
        EXPECT_EQ(filesIn(root + QStringLiteral("/css")),
                  (QStringList{QStringLiteral("pds_Ecss.css"), QStringLiteral("pds_Fcss.css"),
                               QStringLiteral("pds_Lcss.css")}));
        EXPECT_EQ(filesIn(root + QStringLiteral("/image")),
                  (QStringList{QStringLiteral("dlogo.gif"), QStringLiteral("pds_Ebutton.gif"),
                               QStringLiteral("pds_Fbutton.gif"), QStringLiteral("pds_Lbutton.gif")}));
        EXPECT_TRUE(filesIn(root + QStringLiteral("/imageTH")).isEmpty());
        ASSERT_EQ(p.opener.pages.size(), 1);
        EXPECT_EQ(p.opener.pages[0], root + QStringLiteral("/pic-3L.html"));
        // The class sizes are kept for the next build; the table is still on the pressed cell.
        EXPECT_EQ(w.records().PdsPictures[2].FramedW[2], 416);
        EXPECT_EQ(g->row(), 3);
        EXPECT_EQ(g->col(), 1);

        // A second picture's page joins the first.
        pressCell(g, 1, 1);
        EXPECT_EQ(filesIn(root).size(), 6);
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pic-1L.html")));
        w.close();
    }
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(p.input.WorkFolderPath));
}

TEST(VIZaradoPreviews, TheFramedTestPictureTakesAColourPickedWithTheRightButton)
{
    Previews p(3);
    frmVIZarado w(p.input, p.builder);
    w.resize(1000, 700);
    w.show();
    w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    auto* g = w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));

    // Right press on the frame: shown again on the frame's colour, then closed by a left press.
    QStringList captions;
    QList<QSize> sizes;
    QRgb frameColour = 0;
    w.setTestPictureHook([&](frmPDSTestPicture& viewer) {
        captions << viewer.windowTitle();
        auto* picture = viewer.findChild<QLabel*>(QStringLiteral("Picture1"));
        sizes << picture->pixmap().size();
        if (captions.size() == 1) {
            frameColour = picture->pixmap().toImage().pixel(32, 32);
            viewer.pressOnPicture(QPoint(32, 32), Qt::RightButton);
        } else {
            viewer.pressOnPicture(QPoint(32, 32), Qt::LeftButton);
        }
    });
    pressCell(g, 2, 1);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], QStringLiteral("2 : 絵2"));
    // 716 x 546 at class F is 416 x 317 at class L, with 30 pixels around it.
    EXPECT_EQ(sizes[0], QSize(476, 377));
    EXPECT_EQ(w.records().PdsPictures[1].BgColor, RgbToPdsColour(frameColour));
    EXPECT_NE(frameColour, PdsColourToRgb(pdsRgb(238, 238, 238)));
    EXPECT_EQ(w.records().PdsPictures[0].BgColor, pdsRgb(238, 238, 238));
    EXPECT_FALSE(QFileInfo::exists(w.testRootFolder())); // the viewer writes no file

    // With a background picture a pick changes nothing and the viewer is shown once.
    w.records().PdsPictures[0].BgPicNo = 3;
    captions.clear();
    w.setTestPictureHook([&](frmPDSTestPicture& viewer) {
        captions << viewer.windowTitle();
        EXPECT_TRUE(viewer.findChild<QLabel*>(QStringLiteral("Picture1"))->toolTip().isEmpty());
        viewer.pressOnPicture(QPoint(5, 5), Qt::RightButton);
    });
    pressCell(g, 1, 1);
    EXPECT_EQ(captions.size(), 1);
    EXPECT_EQ(w.records().PdsPictures[0].BgColor, pdsRgb(238, 238, 238));
}

TEST(VIZaradoPreviews, APrefixWithAFolderSeparatorWritesNothingOutsideTheTestSite)
{
    Previews p(2);
    frmVIZarado w(p.input, p.builder);
    w.resize(1000, 700);
    w.show();
    w.records().PdsInfo.FilePrefix = QStringLiteral("../out-");
    w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
    pressCell(w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3")), 1, 1);
    EXPECT_TRUE(p.opener.pages.isEmpty());
    EXPECT_TRUE(filesIn(p.input.WorkFolderPath).isEmpty());
    EXPECT_TRUE(QDir(p.input.WorkFolderPath + QStringLiteral("/TestRootFolder")).entryList(QDir::Files).isEmpty());
}

// The test site's folder holds only what its record names: files found there without a
// record are asked about (Cancel writes nothing), and a file put among recorded test pages
// is kept when the editor closes, named, with everything around it.
TEST(VIZaradoPreviews, TheTestSiteDeletesOnlyWhatItsRecordNames)
{
    Previews p(2);
    const QString root = p.input.WorkFolderPath + QStringLiteral("/TestRootFolder");
    test::writeFile(root + QStringLiteral("/pic-1F.html"), "<html>mine</html>");
    const auto before = test::treeDigest(root);
    {
        frmVIZarado w(p.input, p.builder);
        w.resize(1000, 700);
        w.show();
        w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
        auto* g = w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3"));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        pressCell(g, 1, 1);
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(root + QStringLiteral("\r\n\r\n")));
        EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("ファイル 1 個とフォルダ 0 個")));
        EXPECT_TRUE(p.opener.pages.isEmpty());
        EXPECT_EQ(test::treeDigest(root), before);

        // OK: the file goes to the trash and the test page is made and recorded.
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        pressCell(g, 1, 1);
        ASSERT_EQ(p.opener.pages.size(), 1);
        EXPECT_EQ(test::readFile(test::desktopTrashFiles() + QStringLiteral("/pic-1F.html")), "<html>mine</html>");
        test::writeFile(root + QStringLiteral("/imageF/mine.jpg"), "mine");
        test::prompt().clear();
        w.close();
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(root + QStringLiteral("/imageF/mine.jpg")))
            << test::prompt().shown()[0].text.toStdString();
    }
    EXPECT_EQ(test::readFile(root + QStringLiteral("/imageF/mine.jpg")), "mine");
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pic-1F.html")));
}

// The real builder, with a file of the user's put into the test site while a test page is
// made.
struct DroppingBuilder : exhibition::EditorSiteBuilder
{
    QString drop;
    bool MakeTestDisplayPage(PdsBuildContext& context, const QString& testRoot, int i, MadeNotes& made) override
    {
        const bool ok = EditorSiteBuilder::MakeTestDisplayPage(context, testRoot, i, made);
        test::writeFile(drop, "mine");
        return ok;
    }
};

// A file the user puts into the test site while a test page is made is not recorded with it:
// closing the editor keeps it, named, instead of deleting it with the test pages.
TEST(VIZaradoPreviews, AFileTheUserPutsIntoTheTestSiteIsNotRecorded)
{
    Previews p(2);
    const QString root = p.input.WorkFolderPath + QStringLiteral("/TestRootFolder");
    DroppingBuilder builder;
    builder.drop = root + QStringLiteral("/image/mine.gif");
    {
        frmVIZarado w(p.input, builder);
        w.resize(1000, 700);
        w.show();
        w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
        pressCell(w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3")), 1, 1);
        ASSERT_EQ(p.opener.pages.size(), 1);
        test::prompt().clear();
        w.close();
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(builder.drop + QStringLiteral("\r\n")))
            << test::prompt().shown()[0].text.toStdString();
    }
    EXPECT_EQ(test::readFile(builder.drop), "mine");
}

// A test site whose permissions the user changed since (a chmod -R of the work folder changes
// the change time of every file the test pages made): the next test page asks once, listing
// what it refuses by why. Cancel changes nothing and opens no page; OK moves those files to the
// desktop trash, each with its bytes, and the page is made whole (its resources too) and opened.
TEST(VIZaradoPreviews, AChangedTestSiteIsRefusedInOneQuestionThatOffersTheDesktopTrash)
{
    Previews p(2);
    const QString root = p.input.WorkFolderPath + QStringLiteral("/TestRootFolder");
    frmVIZarado w(p.input, p.builder);
    w.resize(1000, 700);
    w.show();
    w.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
    auto* g = w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3"));
    pressCell(g, 1, 1);
    ASSERT_EQ(p.opener.pages.size(), 1);
    // chmod -R u+rw: the same bits, a new change time (the clock moves on first).
    QThread::msleep(20);
    QStringList made;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), info.isDir() ? 0755 : 0644), 0);
        if (info.isFile() && info.fileName() != QLatin1String(kMadeRecordName))
            made << path;
    }
    const auto before = test::treeDigest(root);

    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    pressCell(g, 2, 1);
    ASSERT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join('|').toStdString();
    const ScriptedPrompt::Shown asked = test::prompt().shown()[0];
    EXPECT_EQ(asked.title, QStringLiteral("確認ページ"));
    EXPECT_EQ(asked.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("削除できない項目が %1 個あります").arg(made.size())))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(
        QStringLiteral("作成した後で変更されているため、削除できません。（%1 個）").arg(made.size())))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("デスクトップのゴミ箱に移動"))) << asked.text.toStdString();
    EXPECT_EQ(test::treeDigest(root), before);
    EXPECT_EQ(p.opener.pages.size(), 1) << "no page made";

    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    pressCell(g, 2, 1);
    EXPECT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join('|').toStdString();
    ASSERT_EQ(p.opener.pages.size(), 2);
    EXPECT_EQ(p.opener.pages[1], root + QStringLiteral("/pic-2L.html"));
    EXPECT_EQ(filesIn(root), (QStringList{QStringLiteral("pic-2E.html"), QStringLiteral("pic-2F.html"),
                                          QStringLiteral("pic-2L.html")}));
    EXPECT_EQ(QImageReader(root + QStringLiteral("/imageL/pic-2L.jpg")).size(), QSize(416, 317));
    EXPECT_EQ(filesIn(root + QStringLiteral("/css")).size(), 3) << "the resources are written again";
    // The changed files wait in the trash, each with its bytes.
    QList<QByteArray> trashed = test::treeDigest(test::desktopTrashFiles()).values();
    QList<QByteArray> refused;
    for (const QString& path : std::as_const(made))
        refused << before.value(path.mid(root.size() + 1));
    std::sort(trashed.begin(), trashed.end());
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(trashed, refused);

    // The new test page is the site's own again: closing the editor removes it, asking nothing.
    test::prompt().clear();
    w.close();
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(root));
}
