// A photographer's album from its first open to later runs of the program: album and
// picture information, a rotation and a rename made through the control, the files they
// leave in the album folder, and what the next open reads back; the autosave timer.

#include "platform/fs/attributes.h"
#include "tests/control/scenarios/hostfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QTimer>

namespace {

using namespace orvi;
using namespace orvi::scenario;

bool hidden(const QString& path)
{
    const int a = zv::fileAttributes(path);
    return a >= 0 && (a & zv::Attr::Hidden);
}

QSize imageSize(const QString& path)
{
    return QImage(path).size();
}

TEST_F(HostScenario, FirstAlbumIsKeptInItsFolderAndReadBackWhole)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/2026_旅行"), 3);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(orvi().AlbInfoFolder(), album);
    EXPECT_EQ(orvi().StockNo(), -1);
    EXPECT_EQ(orvi().PicNoInFolder(), 3);
    ASSERT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                        QStringLiteral("IMG_0003.jpg")}));
    EXPECT_FALSE(orvi().Edited());
    EXPECT_EQ(orvi().IndexPicNo(), 0);
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(orvi().PicWidth(i), 8);
        EXPECT_EQ(orvi().PicHeight(i), 6);
        EXPECT_EQ(orvi().FileType(i), QStringLiteral("jpg"));
        EXPECT_FALSE(orvi().InvDispFile(i));
    }
    // The first open already wrote the information and made the thumbnails.
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(album + QStringLiteral("/TextPicInfo3.txt")));

    orvi().setAlbTitle(QStringLiteral("旅行"));
    orvi().setAlbComment(QStringLiteral("春の京都\r\n二日目"));
    orvi().setTitle(1, QStringLiteral("金閣寺"));
    orvi().setComment(1, QStringLiteral("雨のち晴れ"));
    orvi().setSelected(2, true);
    orvi().setIndexPicNo(2);
    EXPECT_TRUE(orvi().Edited());
    orvi().CompenSation(2, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, int32_t(0x8000000F));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(orvi().PicModified(2));
    EXPECT_EQ(orvi().RotAngle(2), 9000);
    // The picture file is never changed; the turned copy stands for it.
    EXPECT_EQ(imageSize(album + QStringLiteral("/IMG_0003.jpg")), QSize(8, 6));
    EXPECT_EQ(imageSize(album + QStringLiteral("/rFolder/IMG_0003jpgr.jpg")), QSize(6, 8));
    EXPECT_EQ(orvi().PicWidth(2), 6);
    EXPECT_EQ(orvi().PicHeight(2), 8);

    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_FALSE(orvi().AlbOpened());
    EXPECT_EQ(orvi().AlbTitle(), QString());

    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(album + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(hidden(album + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(album + QStringLiteral("/rFolder")));
    EXPECT_TRUE(hidden(album + QStringLiteral("/TextPicInfo3.txt")));
    for (const char* name : {"IMG_0001jpgs.jpg", "IMG_0001jpgsj.jpg", "IMG_0002jpgs.jpg", "IMG_0002jpgsj.jpg",
                             "IMG_0003jpgs.jpg", "IMG_0003jpgsj.jpg"})
        EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/") + QLatin1String(name))) << name;
    const QSize small = imageSize(album + QStringLiteral("/sFolder/IMG_0001jpgsj.jpg"));
    EXPECT_TRUE(small.width() <= 80 && small.height() <= 60 && !small.isEmpty());
    // The turned picture's thumbnails show it standing.
    const QSize turned = imageSize(album + QStringLiteral("/sFolder/IMG_0003jpgs.jpg"));
    EXPECT_LT(turned.width(), turned.height());
    // The picture folder itself holds nothing else of ours.
    EXPECT_EQ(QDir(album).entryList(QDir::Files | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                           QStringLiteral("IMG_0003.jpg"), QStringLiteral("TextPicInfo3.txt")}));

    // The next run of the program reads every value back.
    quitProgram();
    control = startProgram();
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_FALSE(orvi().Edited());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
    EXPECT_EQ(orvi().AlbComment(), QStringLiteral("春の京都\r\n二日目"));
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_EQ(orvi().IndexPicNo(), 2);
    EXPECT_EQ(orvi().Title(1), QStringLiteral("金閣寺"));
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("雨のち晴れ"));
    EXPECT_EQ(orvi().Title(0), QString());
    EXPECT_FALSE(orvi().Selected(1));
    EXPECT_TRUE(orvi().Selected(2));
    EXPECT_TRUE(orvi().PicModified(2));
    EXPECT_EQ(orvi().RotAngle(2), 9000);
    EXPECT_EQ(orvi().PicWidth(2), 6);
    EXPECT_EQ(orvi().PicHeight(2), 8);
    EXPECT_GT(orvi().ModFileSize(2), 0);
    EXPECT_EQ(orvi().TotalSize(), orvi().FileSize(0) + orvi().FileSize(1) + orvi().FileSize(2));
    EXPECT_EQ(orvi().FileSize(1), int32_t(QFileInfo(album + QStringLiteral("/IMG_0002.jpg")).size()));
    for (int16_t i = 0; i < 3; ++i)
        EXPECT_FALSE(orvi().InvDispFile(i)) << i;

    // Renaming a picture carries its information and derived files along.
    orvi().PicFileRename(1, QStringLiteral("金閣寺"));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orvi().FileName(1), QStringLiteral("金閣寺.jpg"));
    EXPECT_TRUE(exists(album + QStringLiteral("/金閣寺.jpg")));
    EXPECT_FALSE(exists(album + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/金閣寺jpgs.jpg")));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/金閣寺jpgsj.jpg")));
    ASSERT_TRUE(orvi().AlbumClose());

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("金閣寺.jpg"),
                                        QStringLiteral("IMG_0003.jpg")}));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("金閣寺"));
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("雨のち晴れ"));
    EXPECT_EQ(orvi().OriginFileName(1), QStringLiteral("IMG_0002.jpg"));
    EXPECT_FALSE(orvi().InvDispFile(1));
    EXPECT_FALSE(orvi().Edited());
    // The synchronisation found nothing stray: the renamed thumbnails are the ones kept.
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder/IMG_0002jpgs.jpg")));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/金閣寺jpgsj.jpg")));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// The autosave saves an edited album on the 9th tick after the open and then on every
// 10th; the ticks are driven by hand, as the timer would.
TEST_F(HostScenario, AutosaveSavesOnTheNinthTickThenEveryTenth)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/autosave"), 2);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    QTimer* timer1 = control->timer1();
    ASSERT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 65535);
    const auto tick = [timer1](int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(QMetaObject::invokeMethod(timer1, "timeout"));
    };

    orvi().setAlbTitle(QStringLiteral("自動保存"));
    orvi().setTitle(0, QStringLiteral("一枚目"));
    tick(8);
    EXPECT_TRUE(orvi().Edited());
    EXPECT_EQ(peek(album).title, QString());

    tick(1);
    EXPECT_FALSE(orvi().Edited());
    const Seen ninth = peek(album);
    EXPECT_EQ(ninth.title, QStringLiteral("自動保存"));
    EXPECT_EQ(ninth.titles.value(0), QStringLiteral("一枚目"));

    orvi().setAlbTitle(QStringLiteral("二回目"));
    tick(9);
    EXPECT_TRUE(orvi().Edited());
    EXPECT_EQ(peek(album).title, QStringLiteral("自動保存"));
    tick(1);
    EXPECT_FALSE(orvi().Edited());
    EXPECT_EQ(peek(album).title, QStringLiteral("二回目"));

    // A tick with nothing edited writes nothing, and the close stops the timer.
    const QDateTime saved = QFileInfo(album + QStringLiteral("/sFolder/PicInfo3.afi")).lastModified();
    tick(10);
    EXPECT_EQ(QFileInfo(album + QStringLiteral("/sFolder/PicInfo3.afi")).lastModified(), saved);
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_FALSE(timer1->isActive());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A user with limited rights keeps album information only inside the documents folder;
// elsewhere an album opens without saving, and the close says so.
TEST_F(HostScenario, LimitedUserSavesOnlyInsideTheDocumentsFolder)
{
    orvi().setLimitOfRightsUser(true);
    const QString inside = makeAlbum(documents + QStringLiteral("/アルバム"), 2);
    const QString outside = makeAlbum(base + QStringLiteral("/shared/photos"), 2);

    open(inside);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_FALSE(orvi().NonStockOpen());
    orvi().setAlbTitle(QStringLiteral("自分の"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(peek(inside).title, QStringLiteral("自分の"));

    open(outside);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(orvi().NonStockOpen());
    EXPECT_FALSE(orvi().WritableDisk());
    EXPECT_FALSE(orvi().MatchSpace());
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    orvi().setAlbTitle(QStringLiteral("共有"));
    // The notice's Cancel keeps the album open; OK closes it without saving.
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(orvi().AlbumClose(QStringLiteral("編集内容は失われます。"), QStringLiteral("アルバムを閉じる")));
    EXPECT_TRUE(orvi().AlbOpened());
    zv::test::prompt().queueAnswer(zv::MsgResult::OK);
    ASSERT_TRUE(orvi().AlbumClose(QStringLiteral("編集内容は失われます。"), QStringLiteral("アルバムを閉じる")));
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].title, QStringLiteral("アルバムを閉じる"));
    EXPECT_EQ(shown[1].buttons, zv::MsgButtons::OKCancel);
    EXPECT_EQ(shown[1].defaultButton, 2);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("現在このアルバムは\r\n")));
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("\r\n編集内容は失われます。\r\n")));
    EXPECT_EQ(orvi().StockN(), 0);
    EXPECT_FALSE(exists(outside + QStringLiteral("/sFolder")));
    EXPECT_FALSE(exists(outside + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(QDir(dataFolder + QStringLiteral("/TmpOpenStockFolder33"))
                  .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    orvi().setLimitOfRightsUser(false);
    open(outside);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbTitle(), QString());
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A folder with more pictures than an album holds opens with the first 300 and saves nothing.
TEST_F(HostScenario, FolderOfMoreThanThreeHundredPicturesOpensWithoutSaving)
{
    const QString album = base + QStringLiteral("/Pictures/big");
    QDir().mkpath(album);
    const QByteArray jpeg = zv::test::tinyJpeg(8, 6);
    for (int i = 1; i <= 305; ++i)
        writePicture(album + QStringLiteral("/P%1.jpg").arg(i, 4, 10, QLatin1Char('0')), jpeg,
                     shotAt.addSecs(-i)); // the later names are the older pictures

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().PicNoInFolder(), 305);
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(orvi().NonStockOpen());
    EXPECT_EQ(orvi().PicN(), 300);
    // The first 300 in listing order, then sorted by date: P0300 (the oldest of them) first.
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("P0300.jpg"));
    EXPECT_EQ(orvi().FileName(299), QStringLiteral("P0001.jpg"));
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("写真枚数オーバー"));
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("写真ファイル数 : 305")));
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder")));

    orvi().setAlbTitle(QStringLiteral("多すぎ"));
    ASSERT_TRUE(orvi().AlbumClose(QString(), QString(), true));
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder")));
    EXPECT_FALSE(exists(album + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// The stock's total counts what its folders hold: a folder of more than 300 pictures opened
// without saving keeps its information in a stock folder for the visit; a close that asks
// deletes it and takes off what it held, a silent close keeps it counted (the total once
// went below zero: the visit was never counted, its deletion was).
TEST_F(HostScenario, VisitOfAFolderOfMoreThanThreeHundredPicturesKeepsTheStockTotalTrue)
{
    const QString album = base + QStringLiteral("/Pictures/big");
    QDir().mkpath(album);
    const QByteArray jpeg = zv::test::tinyJpeg(8, 6);
    for (int i = 1; i <= 305; ++i)
        writePicture(album + QStringLiteral("/P%1.jpg").arg(i, 4, 10, QLatin1Char('0')), jpeg, shotAt.addSecs(-i));
    // What the stock folders hold, as a walk of the stock root finds it.
    auto stockFolders = [this] {
        qint64 total = 0;
        QDirIterator it(dataFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/StocFolder")))
                total += QFileInfo(path).size();
        }
        return double(total);
    };
    ASSERT_EQ(orvi().TotalStockSize().toDouble(), stockFolders());

    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "closed silently" : "closed with the question");
        zv::test::prompt().queueAnswer(zv::MsgResult::OK);
        open(album);
        ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        ASSERT_TRUE(orvi().NonStockOpen());
        EXPECT_EQ(orvi().TotalStockSize().toDouble(), stockFolders());
        zv::test::prompt().queueAnswer(zv::MsgResult::OK);
        ASSERT_TRUE(orvi().AlbumClose(QString(), QString(), silent));
        EXPECT_EQ(orvi().TotalStockSize().toDouble(), stockFolders());
    }
    quitProgram();
    control = startProgram();
    EXPECT_EQ(orvi().TotalStockSize().toDouble(), stockFolders());
}

} // namespace
