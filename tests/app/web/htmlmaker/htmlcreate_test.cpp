// Making a page from the window: the files of the page folder, the copy for re-editing,
// and the questions that guard files the user already has.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "control/base/derivednames.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

#include <memory>

using namespace zv;

namespace {

struct MadePage
{
    QString album, out, data;
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    HtmlMakerSession session;
    HtmlMakerHost host;

    MadePage()
    {
        album = test::tempDir() + QStringLiteral("/X");
        out = test::tempDir() + QStringLiteral("/OUT");
        data = test::tempDir() + QStringLiteral("/data");
        QDir().mkpath(out);
        QDir().mkpath(data);
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? QStringLiteral("A.JPG") : QStringLiteral("B.JPG");
            test::writeFile(album + QLatin1Char('/') + name, test::tinyJpeg(1600, 1200, i ? 0x808000 : 0x206080));
            test::writeFile(orvi::GetThumbnailBasePath(album, name) + QStringLiteral("j.jpg"),
                            test::tinyJpeg(160, 120));
            (*pics)[size_t(i)].FileName = name;
            (*pics)[size_t(i)].PicWidth = 1600;
            (*pics)[size_t(i)].PicHeight = 1200;
        }
        host.DataFolder = data;
        host.ProgramFolder = test::tempDir() + QStringLiteral("/program");
        host.SelPicN = 2;
        host.SelPics = pics.get();
        host.source.OpenAlbFolder = album;
        host.source.AlbumInfoFolder = album;
    }
};

void setPage(frmHtmlPageMaker& maker, const QString& folder, const QString& name)
{
    maker.findChild<QLineEdit*>(QStringLiteral("txtPageFolder"))->setText(folder);
    maker.findChild<QLineEdit*>(QStringLiteral("txtPageName"))->setText(name);
}

int lineCount(const QString& path)
{
    return int(test::readFile(path).count("\r\n"));
}

QSize imageSize(const QString& path)
{
    return QImage(path).size();
}

} // namespace

TEST(HtmlPageCreation, TwoPicturesWithTheDefaults)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage());
    EXPECT_FALSE(maker.pageEdited());
    EXPECT_TRUE(test::prompt().shown().isEmpty())
        << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();

    const QString page = f.out + QStringLiteral("/album");
    EXPECT_EQ(lineCount(f.out + QStringLiteral("/album.htm")), 47);
    EXPECT_EQ(lineCount(page + QStringLiteral("/AJPG.htm")), 48);
    EXPECT_EQ(imageSize(page + QStringLiteral("/image/AJPG.jpg")), QSize(632, 474));
    EXPECT_EQ(imageSize(page + QStringLiteral("/imgthumb/S_AJPG.jpg")), QSize(160, 120));
    for (const char* bitmap : {"LeftArrow.bmp", "RightArrow.bmp", "HomeButton.bmp", "UpArrow.bmp"})
        EXPECT_FALSE(QImage(page + QLatin1Char('/') + QLatin1String(bitmap)).isNull()) << bitmap;
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/AJPG.JPG")));
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/sFolder/AJPGJPGsj.jpg")));
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/sFolder/HtmlInfo.afi")));
    EXPECT_TRUE(fileAttributes(page + QStringLiteral("/originalbum/sFolder")) & Attr::Hidden);

    // Made again: the page's own file is there, so the user is asked; Cancel keeps it.
    maker.cond().PageTitle = QStringLiteral("changed");
    const QByteArray before = test::readFile(f.out + QStringLiteral("/album.htm"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("このHTMLページは既に存在します。")));
    EXPECT_EQ(test::readFile(f.out + QStringLiteral("/album.htm")), before);
    maker.reject();
}

TEST(HtmlPageCreation, FoldersTheUserHasAreGuarded)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();

    // An album folder beside the page, named as the page: asked first, Cancel keeps it all.
    const QString albumFolder = f.out + QStringLiteral("/holiday");
    test::writeFile(albumFolder + QStringLiteral("/IMG_0001.JPG"), test::tinyJpeg(8, 8));
    setPage(maker, f.out, QStringLiteral("holiday"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(albumFolder + QStringLiteral("/IMG_0001.JPG")));
    EXPECT_FALSE(QFileInfo::exists(f.out + QStringLiteral("/holiday.htm")));

    // The maker's own folder never takes a page.
    setPage(maker, f.data + QStringLiteral("/HtmlMaker3"), QStringLiteral("originalbum"));
    test::prompt().clear();
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_TRUE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/AJPG.JPG")));

    // A root folder whose parent is missing, and a name with a folder in it.
    const struct
    {
        QString folder, name, message;
    } refusals[] = {
        {f.out + QStringLiteral("/no/such"), QStringLiteral("p"),
         QStringLiteral("保存するルートフォルダーが見つかりません。")},
        {f.out, QStringLiteral("../p"), QStringLiteral("不適当です。")},
        {f.out, QString(), QStringLiteral("ファイル名を設定してください。")},
    };
    for (const auto& r : refusals) {
        setPage(maker, r.folder, r.name);
        test::prompt().clear();
        EXPECT_FALSE(maker.CreateHtmlPage()) << r.name.toStdString();
        EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(r.message)) << r.message.toStdString();
    }
    // A new root folder made by the checks goes again when a later check fails.
    setPage(maker, f.out + QStringLiteral("/fresh"), QString());
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_FALSE(QFileInfo::exists(f.out + QStringLiteral("/fresh")));
    maker.reject();
}

TEST(HtmlPageCreation, APictureGoneFromTheWorkFolderIsNamedByItsAlbumName)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    ASSERT_TRUE(QFile::remove(maker.paths().WorkAlbumFolder + QStringLiteral("/BJPG.JPG")));
    setPage(maker, f.out, QStringLiteral("album"));
    test::prompt().clear();
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_EQ(test::prompt().shownTexts(),
              QStringList{QStringLiteral("HTMLページ作成でエラーを起こしました。\r\n\r\n写真 : B.JPG\r\nアルバム : ") +
                          f.album +
                          QStringLiteral("\r\n\r\nこの写真がHTMLページメーカーの作業フォルダーにありません。\r\n"
                                         "写真一覧から削除して、もう一度追加してください。")});
    EXPECT_TRUE(maker.pageEdited());
    maker.reject();
}

TEST(HtmlPageCreation, WorkFilesThatCannotBeSavedAreToldAndTriedAgainAtTheClose)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    // The work area's information folder went while the window was open.
    const QString sFolder = maker.paths().WorkSFolder;
    ASSERT_TRUE(QDir(sFolder).removeRecursively());
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage());
    const QString told = QStringLiteral("次の情報を保存できませんでした。\r\n\r\n  HTMLページの写真一覧\r\n"
                                        "  HTMLページの設定\r\n\r\n作業フォルダーが見つかりません。\r\n") +
                         sFolder;
    EXPECT_EQ(test::prompt().shownTexts(),
              QStringList{told + QStringLiteral("\r\n\r\n変更した内容は、次の保存と終了の時に改めて保存します。")});
    EXPECT_FALSE(maker.pageEdited());
    // The page was made; the work files are written again at the close, and told again.
    test::prompt().clear();
    maker.reject();
    EXPECT_EQ(test::prompt().shownTexts(), QStringList{told});
}

TEST(HtmlPageReedit, AMadePageComesBackForEditing)
{
    MadePage f;
    {
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        setPage(maker, f.out, QStringLiteral("album"));
        ASSERT_TRUE(maker.CreateHtmlPage());
        // A new page empties the work area.
        test::prompt().queueAnswer(MsgResult::Yes);
        maker.Command1_Click(4);
        ASSERT_EQ(maker.entries().EntryN, 0);
        maker.reject();
    }
    f.host.SelPicN = 0;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    const QString page = f.out + QStringLiteral("/album.htm");

    const struct
    {
        QString path, message;
    } refusals[] = {
        {f.out + QStringLiteral("/x.html"), QStringLiteral("拡張子が\"htm\"ではありません。")},
        {f.out + QStringLiteral("/none/x.htm"), QStringLiteral("指定のHTMLファイルが見つかりません。")},
        {f.out + QStringLiteral("/other.htm"), QStringLiteral("指定のHTMLページは異常があるため再編集できません。")},
    };
    for (const auto& r : refusals) {
        test::prompt().clear();
        EXPECT_FALSE(maker.ReeditHtmlPageShown(r.path));
        EXPECT_EQ(test::prompt().shownTexts(), QStringList{r.message});
        EXPECT_EQ(maker.entries().EntryN, 0);
    }

    // A copy that cannot be made whole (here: its folder cannot be made) keeps the work area.
    const QString blocker = maker.paths().WorkAlbumFolder + QStringLiteral(".zvnew");
    test::writeFile(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt"), "k");
    test::writeFile(blocker, "not a folder");
    test::prompt().clear();
    EXPECT_FALSE(maker.ReeditHtmlPageShown(page));
    EXPECT_EQ(test::prompt().shownTexts(),
              QStringList{QStringLiteral("指定のHTMLページは異常があるため再編集できません。")});
    EXPECT_TRUE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt")));
    EXPECT_EQ(maker.entries().EntryN, 0);
    QFile::remove(blocker);

    test::prompt().clear();
    ASSERT_TRUE(maker.ReeditHtmlPageShown(page));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(maker.windowTitle(), QStringLiteral("HTMLページメーカー　写真枚数 : 2　HTMLページ : album"));
    EXPECT_FALSE(maker.pageEdited());
    EXPECT_TRUE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/AJPG.JPG")));
    EXPECT_FALSE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt")));
    EXPECT_TRUE(fileAttributes(maker.paths().WorkSFolder) & Attr::Hidden);

    // A source picture gone from its album is asked about; No changes nothing.
    QFile::remove(f.album + QStringLiteral("/B.JPG"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::No);
    EXPECT_FALSE(maker.ReeditHtmlPageShown(page));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("元画像のチェック"));
    test::prompt().queueAnswer(MsgResult::Yes);
    ASSERT_TRUE(maker.ReeditHtmlPageShown(page));
    EXPECT_EQ(maker.entries().EntrySourceFiles[1], QString());
    EXPECT_EQ(maker.entries().EntrySourceFiles[0], QStringLiteral("A.JPG"));
    maker.reject();
}
