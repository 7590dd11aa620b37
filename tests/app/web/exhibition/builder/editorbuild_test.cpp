// The editor's build command with the real site builder: the button a user presses builds
// the site of the open album and opens its first thumbnail page.
#include "app/foundation/pageopener.h"
#include "app/web/exhibition/builder/editorsitebuilder.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "platform/programfolder/programfolder.h"
#include "tests/app/web/exhibition/editor/vizaradofixture.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"
#include "tests/support/windowgap.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace zv;
using zv::test::desktopTrashFiles;
using zv::test::treeDigest;

namespace {

using test::vizarado::RecordingOpener;

// The editor on an album of three pictures, with the real site builder.
struct EditorOnAlbum
{
    QString album = test::tempDir() + QStringLiteral("/album");
    ToolRecords records;
    ToolShared shared;
    VIZaradoSession session;
    RecordingOpener opener;
    exhibition::EditorSiteBuilder builder;
    VIZaradoInput input;

    // Three pictures of one colour each, with titles.
    EditorOnAlbum()
    {
        QDir().mkpath(album + QStringLiteral("/sFolder"));
        records.AlbumRecord.PicN = 3;
        const QRgb colours[] = {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            QImage image(1200, 800, QImage::Format_RGB32);
            image.fill(colours[i]);
            const QString name = QStringLiteral("p%1.jpg").arg(i + 1);
            image.save(album + QLatin1Char('/') + name, "JPEG");
            orvi::PictureInfo& pic = records.AlbumPics[size_t(i)];
            pic.FileName = name;
            pic.FileType = QStringLiteral("jpg");
            pic.PicWidth = 1200;
            pic.PicHeight = 800;
            pic.Title = QStringLiteral("絵 %1").arg(i + 1);
        }
        fillInput();
    }

    // `count` copies of one photo.
    EditorOnAlbum(int count, const QByteArray& photo, QSize size)
    {
        QDir().mkpath(album + QStringLiteral("/sFolder"));
        records.AlbumRecord.PicN = int16_t(count);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i + 1);
            test::writeFile(album + QLatin1Char('/') + name, photo);
            orvi::PictureInfo& pic = records.AlbumPics[size_t(i)];
            pic.FileName = name;
            pic.FileType = QStringLiteral("jpg");
            pic.PicWidth = int16_t(size.width());
            pic.PicHeight = int16_t(size.height());
        }
        fillInput();
    }

private:
    void fillInput()
    {
        input.records = &records;
        input.shared = &shared;
        input.session = &session;
        input.OpenAlbFolder = album;
        input.AlbumInfoFolder = album;
        input.AlbSFolder = album + QStringLiteral("/sFolder");
        input.AlbumOpenMode = QStringLiteral("Writable");
        input.PdsBaseFolder = test::tempDir();
        input.ProgramFolder = programFolder();
        input.opener = &opener;
        input.ScreenWidthPx = 1280;
        input.ScreenHeightPx = 1024;
    }
};

} // namespace

// A site of 300 camera-sized photos: the editor handles its events all through the build
// (its jobs leave Qt's pool to the window's painting), and its progress bar moves.
TEST(EditorBuild, ThreeHundredPhotosKeepTheWindowAnswering)
{
    EditorOnAlbum e(orvi::kMaxPictures, test::noisyJpeg(2400, 1800), QSize(2400, 1800));
    frmVIZarado w(e.input, e.builder);
    w.show();
    PdsSettings& s = w.records().PdsInfo;
    ASSERT_EQ(s.PicCount, orvi::kMaxPictures);
    s.RootFolder = test::tempDir() + QStringLiteral("/site");
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    test::WindowGapProbe probe([bar] { return bar->value(); });
    test::prompt().queueAnswer(MsgResult::OK);  // make the missing root folder
    test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
    probe.start();
    w.Command1_Click(1);
    probe.stop();
    ASSERT_EQ(e.opener.pages.size(), 1) << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(s.RootFolder + QStringLiteral("/imageTH")).entryList(QDir::Files).size(), orvi::kMaxPictures);
    EXPECT_TRUE(probe.answered());
    EXPECT_GE(probe.progressValuesSeen(), 10);
}

TEST(EditorBuild, TheBuildButtonMakesTheSite)
{
    EditorOnAlbum e;
    QString& album = e.album;
    RecordingOpener& opener = e.opener;
    frmVIZarado w(e.input, e.builder);
    PdsSettings& s = w.records().PdsInfo;
    s.RootFolder = test::tempDir() + QStringLiteral("/site");
    test::prompt().queueAnswer(MsgResult::OK);  // make the missing root folder
    test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
    w.Command1_Click(1);

    ASSERT_EQ(opener.pages, QStringList{s.RootFolder + QStringLiteral("/pic-th1.html")})
        << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(s.RootFolder).entryList(QDir::Files).size(), 19);
    qint64 onDisk = 0;
    for (QDirIterator it(s.RootFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        onDisk += QFileInfo(it.next()).size();
    EXPECT_GT(s.TotalSiteBytes, 0);
    EXPECT_LT(s.TotalSiteBytes, onDisk); // four style sheets are not counted
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("Text7"))->text(),
              QStringLiteral("全ページ容量 : %1 バイト").arg(QLocale(QLocale::English).toString(s.TotalSiteBytes)));
    EXPECT_EQ(w.records().PdsPictures[0].FramedW[0], 716);

    // A picture file gone since the album was opened stops the next build with one box.
    QFile::remove(album + QStringLiteral("/p2.jpg"));
    const int32_t total = s.TotalSiteBytes;
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes); // rebuild over the earlier site
    test::prompt().queueAnswer(MsgResult::Yes); // go on without a top page
    w.Command1_Click(1);
    EXPECT_EQ(s.TotalSiteBytes, total);
    EXPECT_EQ(opener.pages.size(), 1);
    ASSERT_EQ(test::prompt().shown().size(), 3);
    EXPECT_TRUE(test::prompt().shown()[2].text.contains(album + QStringLiteral("/p2.jpg")));
}

// A root folder holding files the builds never recorded (the user's own, with the names a
// build gives its files) is emptied only after a question that names it and says how much
// goes: Cancel keeps every byte, OK moves them to the desktop trash whole and builds.
TEST(EditorBuild, ARootWithoutARecordGoesToTheTrashOnlyWhenTheUserAgrees)
{
    EditorOnAlbum e;
    frmVIZarado w(e.input, e.builder);
    PdsSettings& s = w.records().PdsInfo;
    s.RootFolder = test::tempDir() + QStringLiteral("/site");
    test::writeFile(s.RootFolder + QStringLiteral("/pic-th1.html"), "<html>my own page</html>");
    test::writeFile(s.RootFolder + QStringLiteral("/imageF/pic-1F.jpg"), test::tinyJpeg(20, 10));
    test::writeFile(s.RootFolder + QStringLiteral("/notes.txt"), "keep");
    const auto before = treeDigest(s.RootFolder);

    // No question says that files made before are there: no build recorded them.
    test::prompt().queueAnswer(MsgResult::Yes);    // go on without a top page
    test::prompt().queueAnswer(MsgResult::Cancel); // keep the root's files
    w.Command1_Click(1);
    EXPECT_TRUE(e.opener.pages.isEmpty());
    ASSERT_EQ(test::prompt().shown().size(), 2);
    const QString asked = test::prompt().shownTexts().join(QLatin1Char('|'));
    EXPECT_FALSE(asked.contains(QStringLiteral("以前に作成されたファイルが存在します"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(s.RootFolder + QStringLiteral("\r\n\r\n"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("ファイル 3 個とフォルダ 1 個をごみ箱に移動"))) << asked.toStdString();
    EXPECT_EQ(treeDigest(s.RootFolder), before);

    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes);
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(1);
    ASSERT_EQ(e.opener.pages, QStringList{s.RootFolder + QStringLiteral("/pic-th1.html")})
        << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(test::readFile(desktopTrashFiles() + QStringLiteral("/pic-th1.html")), "<html>my own page</html>");
    EXPECT_EQ(test::readFile(desktopTrashFiles() + QStringLiteral("/notes.txt")), "keep");
    EXPECT_EQ(treeDigest(desktopTrashFiles() + QStringLiteral("/imageF")).value(QStringLiteral("pic-1F.jpg")),
              before.value(QStringLiteral("imageF/pic-1F.jpg")));
    EXPECT_FALSE(QFileInfo::exists(s.RootFolder + QStringLiteral("/notes.txt")));
}
