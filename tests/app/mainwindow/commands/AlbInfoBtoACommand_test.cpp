// The conversion of stock-kept information back into the albums: the checks before the
// control is asked, the confirmation, and the status panel around the control's work.

#include "app/mainwindow/commands/AlbInfoBtoACommand.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

#include <QFileInfo>

namespace zv::test {
namespace {

class BtoATest : public PictureEditAlbum
{
protected:
    void run()
    {
        AlbInfoBtoACommand::Setup s = setup;
        s.chooseFolder = [this](const QString& caption) {
            captions << caption;
            return chosen;
        };
        s.showProgress = [this](bool shown) { progress << shown; };
        s.statusBarVisible = [this] { return statusBar; };
        s.setPanel1 = [this](const QString& text) { panel1 << text; };
        AlbInfoBtoACommand(*ctx, s).mnuAlbInfoBtoAconvert_Click();
    }
    AlbInfoBtoACommand::Setup setup;
    QString chosen;
    QStringList captions, panel1;
    QList<bool> progress;
    bool statusBar = true;
};

TEST(AlbInfoBtoARules, DocumentsFolderOfALimitedUser)
{
    const struct
    {
        const char* root;
        bool inside;
    } cases[] = {
        {"/home/u/Documents", true},  {"/home/u/Documents/旅行", true}, {"/home/u/Documents2", false},
        {"/home/u/documents", false}, {"/media/card", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlbInfoBtoACommand::insideDocuments(QString::fromUtf8(c.root), QStringLiteral("/home/u/Documents")),
                  c.inside)
            << c.root;
}

TEST_F(BtoATest, RefusalsAndTheConversion)
{
    // An open album first: the message, nothing asked.
    openAlbum(1);
    run();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.startsWith(QStringLiteral("オープン中のアルバムを閉じてから")));
    EXPECT_TRUE(prompt().shown()[0].text.endsWith(QStringLiteral("ください。\r\n")));
    EXPECT_TRUE(captions.isEmpty());
    orvi().AlbumClose(QString(), QString(), true);

    // A limited user outside the documents folder.
    prompt().clear();
    setup.LimitedRightsUser = true;
    setup.MyDocumentsPath = base + QStringLiteral("/docs");
    chosen = base;
    run();
    EXPECT_EQ(captions.last(), QStringLiteral("ルートディレクトリ指定(書き込み可能のドライブのみ)"));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("権限の制限確認"));
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("権限の制限されているユーザーは\r\n自身の\"docs\"以外は変換できません。"));

    // Cancel at the confirmation leaves panel 1 alone.
    prompt().clear();
    setup.LimitedRightsUser = false;
    chosen = base + QLatin1Char('/');
    prompt().queueAnswer(MsgResult::Cancel);
    run();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(
        prompt().shown()[0].text.startsWith(base + QStringLiteral("\r\n\r\n 以下のアルバムがB→A変換されます。")));
    EXPECT_TRUE(panel1.isEmpty());

    // OK: the progress over panel 2 while the control works, then the end.
    prompt().queueAnswer(MsgResult::OK);
    run();
    EXPECT_EQ(progress, (QList<bool>{true, false}));
    EXPECT_EQ(panel1, (QStringList{QStringLiteral("B→A変換"), QStringLiteral("B→A変換終了")}));
    EXPECT_FALSE(host.busy);

    // Without the status bar the end is still written.
    panel1.clear();
    statusBar = false;
    prompt().queueAnswer(MsgResult::OK);
    run();
    EXPECT_EQ(panel1, QStringList{QStringLiteral("B→A変換終了")});
}

TEST_F(BtoATest, AStockKeptAlbumGetsItsInformationBack)
{
    // An album under the root whose information the control keeps in a stock folder.
    album = base + QStringLiteral("/root/kept");
    addPicture(QStringLiteral("IMG_0001.jpg"));
    addPicture(QStringLiteral("IMG_0002.jpg"));
    orvi().setB_Mode(1);
    orvi().AlbumOpen(album, true);
    ASSERT_TRUE(orvi().AlbOpened());
    orvi().setTitle(0, QStringLiteral("港"));
    orvi().AlbumClose(QString(), QString(), true);
    orvi().setB_Mode(0);
    const QString stock = orvi().SearchStockFolder(album);
    ASSERT_FALSE(stock.isEmpty());
    ASSERT_FALSE(QFileInfo::exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));

    chosen = base + QStringLiteral("/root");
    prompt().queueAnswer(MsgResult::OK);
    run();
    EXPECT_TRUE(orvi().SearchStockFolder(album).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_EQ(panel1.last(), QStringLiteral("B→A変換終了"));
    orvi().AlbumOpen(album, true);
    ASSERT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(orvi().Title(0), QStringLiteral("港"));
}

} // namespace
} // namespace zv::test
