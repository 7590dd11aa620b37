// Albums whose folder changed while the program did not look: files added, deleted and
// re-saved by other programs, a damaged information file, a broken picture file. The next
// open brings the records in line with the folder and keeps what it can.

#include "tests/control/scenarios/hostfixture.h"
#include "tests/support/fifoguard.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <vector>

namespace {

using namespace orvi;
using namespace orvi::scenario;

class ChangedFolder : public HostScenario
{
protected:
    // An album of three pictures with titles, saved and closed.
    QString makeTitledAlbum(const QString& name)
    {
        const QString album = makeAlbum(base + QStringLiteral("/Pictures/") + name, 3);
        open(album);
        EXPECT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        orvi().setAlbTitle(QStringLiteral("旅行"));
        orvi().setTitle(0, QStringLiteral("一"));
        orvi().setTitle(1, QStringLiteral("二"));
        orvi().setTitle(2, QStringLiteral("三"));
        orvi().setComment(2, QStringLiteral("三枚目の説明"));
        EXPECT_TRUE(orvi().AlbumClose());
        return album;
    }

    QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }
};

TEST_F(ChangedFolder, RecordsFollowFilesAddedDeletedAndResaved)
{
    const QString album = makeTitledAlbum(QStringLiteral("changed"));
    const QString second = album + QStringLiteral("/IMG_0002.jpg");
    const QString third = album + QStringLiteral("/IMG_0003.jpg");

    // Another program deletes the first picture, re-saves the third two seconds later with
    // other pixels, and a new picture (of another size, shot earlier) is copied in.
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("/IMG_0001.jpg")));
    writePicture(third, zv::test::tinyJpeg(8, 6, 0xcc3311u), modified(third).addSecs(2));
    writePicture(album + QStringLiteral("/DSC_0100.jpg"), zv::test::tinyJpeg(12, 9), shotAt.addSecs(-3600));
    const QDateTime secondTime = modified(second);

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty())
        << zv::test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg"),
                                        QStringLiteral("DSC_0100.jpg")}));
    EXPECT_EQ(orvi().PicNoInFolder(), 3);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
    EXPECT_EQ(orvi().Title(0), QStringLiteral("二"));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("三"));
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("三枚目の説明"));
    EXPECT_EQ(orvi().Title(2), QString());
    EXPECT_FALSE(orvi().InvDispFile(0));
    EXPECT_TRUE(orvi().InvDispFile(1));
    EXPECT_FALSE(orvi().InvDispFile(2));
    EXPECT_EQ(orvi().FileSize(1), int32_t(QFileInfo(third).size()));
    EXPECT_EQ(orvi().PicWidth(2), 12);
    EXPECT_EQ(orvi().PicHeight(2), 9);
    EXPECT_EQ(orvi().TotalSize(), orvi().FileSize(0) + orvi().FileSize(1) + orvi().FileSize(2));
    // Everything found was saved at the open; the deleted picture's thumbnails are gone.
    EXPECT_FALSE(orvi().Edited());
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder/IMG_0001jpgs.jpg")));
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder/IMG_0001jpgsj.jpg")));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/DSC_0100jpgsj.jpg")));
    EXPECT_EQ(modified(second), secondTime);
    ASSERT_TRUE(orvi().AlbumClose());

    // The next open finds the folder as the records say: nothing flagged, nothing asked.
    const Seen seen = peek(album);
    EXPECT_EQ(seen.files, (QStringList{QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg"),
                                       QStringLiteral("DSC_0100.jpg")}));
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    for (int16_t i = 0; i < orvi().PicN(); ++i)
        EXPECT_FALSE(orvi().InvDispFile(i)) << i;
    EXPECT_FALSE(orvi().Edited());
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A picture renamed by another program is found again after the user picks it.
TEST_F(ChangedFolder, RenamedPictureKeepsItsInformationWhenTheUserPicksIt)
{
    const QString album = makeTitledAlbum(QStringLiteral("renamed"));
    ASSERT_TRUE(QFile::rename(album + QStringLiteral("/IMG_0003.jpg"), album + QStringLiteral("/富士山.jpg")));
    zv::test::prompt().queueInput(QStringLiteral("1"));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("変更ファイル名選択"));
    EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(QStringLiteral("1 : 富士山.jpg")));
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                        QStringLiteral("富士山.jpg")}));
    EXPECT_EQ(orvi().Title(2), QStringLiteral("三"));
    EXPECT_TRUE(orvi().InvDispFile(2));
    EXPECT_FALSE(orvi().InvDispFile(0));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/富士山jpgsj.jpg")));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(peek(album).titles, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
}

// A binary information file cut in half: the text information file is read instead, and the
// next save writes both whole again. A broken picture file is never recorded.
TEST_F(ChangedFolder, TruncatedInformationFileFallsBackToTheTextFile)
{
    const QString album = makeTitledAlbum(QStringLiteral("damaged"));
    const QString afi = album + QStringLiteral("/sFolder/PicInfo3.afi");
    const QString txt = album + QStringLiteral("/TextPicInfo3.txt");
    QFile binary(afi);
    const qint64 whole = binary.size();
    ASSERT_GT(whole, 100);
    ASSERT_TRUE(binary.resize(whole / 2));
    const QByteArray garbage("this is not a picture at all, just some text with a picture's name");
    ASSERT_TRUE(zv::test::writeFile(album + QStringLiteral("/x.jpg"), garbage));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                        QStringLiteral("IMG_0003.jpg")}));
    EXPECT_EQ(orvi().Title(0), QStringLiteral("一"));
    EXPECT_EQ(orvi().Title(2), QStringLiteral("三"));
    EXPECT_EQ(orvi().Comment(2), QStringLiteral("三枚目の説明"));
    EXPECT_EQ(orvi().PicNoInFolder(), 3);
    EXPECT_EQ(zv::test::readFile(album + QStringLiteral("/x.jpg")), garbage);

    // An edit and a close write the binary file whole again: it alone now tells the album.
    orvi().setAlbComment(QStringLiteral("修復済み"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_GE(QFileInfo(afi).size(), whole);
    ASSERT_TRUE(QFile::remove(txt));
    const Seen seen = peek(album);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QStringLiteral("旅行"));
    EXPECT_EQ(seen.titles, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

// Both information files damaged: the album opens with what the folder holds, and the
// pictures are not lost.
TEST_F(ChangedFolder, BothInformationFilesDamagedStillOpenWithThePictures)
{
    const QString album = makeTitledAlbum(QStringLiteral("ruined"));
    QFile binary(album + QStringLiteral("/sFolder/PicInfo3.afi"));
    ASSERT_TRUE(binary.resize(binary.size() / 2));
    QFile text(album + QStringLiteral("/TextPicInfo3.txt"));
    ASSERT_TRUE(text.resize(40));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(orvi().PicN(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(exists(album + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
    ASSERT_TRUE(orvi().AlbumClose());
}

// One picture changed by another program in one of the ways the synchronisation tells apart.
struct Change
{
    const char* what;
    int width; // pixel size of the new file
    int height;
    double grow;  // the new file's length against the old one (trailing bytes added)
    int seconds;  // the new modification time against the old one
    bool kept;    // the record stays (else it comes back as a new picture, with its title)
    bool flagged; // InvDispFile
};

class ChangedPicture : public ChangedFolder, public ::testing::WithParamInterface<Change>
{
};

TEST_P(ChangedPicture, RecordKeepsOrLosesItsInformationAsTheChangeTells)
{
    const Change& c = GetParam();
    const QString album = makeTitledAlbum(QStringLiteral("changed"));
    const QString path = album + QStringLiteral("/IMG_0002.jpg");
    const qint64 oldLength = QFileInfo(path).size();
    QByteArray bytes = c.seconds == 3600 ? zv::test::readFile(path) : zv::test::tinyJpeg(c.width, c.height, 0xdd2211u);
    if (bytes.size() < oldLength * c.grow)
        bytes.append(QByteArray(int(oldLength * c.grow) - bytes.size(), '\0'));
    writePicture(path, bytes, modified(path).addSecs(c.seconds));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    // A picture read again as a new one is named in one box.
    EXPECT_EQ(zv::test::prompt().shown().size(), c.kept ? 0 : 1);
    const int16_t at = c.kept ? 1 : 2;
    EXPECT_EQ(fileNames(), c.kept ? (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                                 QStringLiteral("IMG_0003.jpg")})
                                  : (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0003.jpg"),
                                                 QStringLiteral("IMG_0002.jpg")}));
    // Either way the picture keeps the title its name held.
    EXPECT_EQ(orvi().Title(at), QStringLiteral("二"));
    EXPECT_EQ(orvi().InvDispFile(at), c.flagged);
    for (int16_t i = 0; i < 3; ++i) {
        if (i != at) {
            EXPECT_FALSE(orvi().InvDispFile(i)) << i;
        }
    }
    EXPECT_EQ(orvi().PicWidth(at), c.width);
    EXPECT_EQ(orvi().PicHeight(at), c.height);
    EXPECT_EQ(orvi().FileSize(at), int32_t(QFileInfo(path).size()));
    EXPECT_FALSE(orvi().Edited());
    // The thumbnail shows the picture as it is now.
    const QImage thumb(album + QStringLiteral("/sFolder/IMG_0002jpgsj.jpg"));
    ASSERT_FALSE(thumb.isNull());
    const QColor centre = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
    if (c.seconds == 3600)
        EXPECT_LT(centre.red(), 0x80);
    else
        EXPECT_GT(centre.red(), 0xb0);
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChangedPicture,
                         ::testing::Values(Change{"ResavedTwoSecondsLater", 8, 6, 1.05, 2, true, true},
                                           Change{"RotatedByAnotherProgram", 6, 8, 1.0, 2, true, true},
                                           Change{"ClockMovedByOneHour", 8, 6, 1.0, 3600, true, false},
                                           Change{"ResavedTenSecondsLater", 8, 6, 1.05, 10, false, false},
                                           Change{"GrownByAQuarter", 8, 6, 1.25, 2, false, false},
                                           Change{"OtherPixelSize", 10, 6, 1.0, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace

namespace {

// Named pipes under a picture's name and a movie's name: the control's open, reopen and
// add pass them over and never wait on them.
TEST_F(ChangedFolder, NamedPipesInTheFolderAreNeverOpened)
{
    const QString album = makeTitledAlbum(QStringLiteral("pipes"));
    const QStringList pipes{album + QStringLiteral("/pipe.jpg"), album + QStringLiteral("/clip.avi")};
    std::vector<std::unique_ptr<zv::test::FifoGuard>> guards;
    for (const QString& pipe : pipes) {
        ASSERT_TRUE(zv::test::makeFifo(pipe));
        guards.push_back(std::make_unique<zv::test::FifoGuard>(pipe));
    }
    orvi().setB_AviExcuteEnable(1);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
    orvi().AddNewPicFile(1, {QStringLiteral("pipe.jpg")});
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_TRUE(orvi().AlbumClose());
    open(album);
    ASSERT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_TRUE(orvi().AlbumClose());
    for (auto& guard : guards)
        EXPECT_FALSE(guard->finish());
}

} // namespace
