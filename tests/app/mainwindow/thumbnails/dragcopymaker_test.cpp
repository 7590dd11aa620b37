/*
 * Checks DragCopyMaker, which writes copies of album pictures into a work folder for a drag out. A
 * resized copy gets the album's shooting date in its EXIF, while the album file keeps none. Each
 * drag empties the work folder first, and copies that are not resized keep their original bytes.
 * dragList() decides which pictures a drag covers. DragCopyMimeData makes the copies only when the
 * uri list is first read, and only once.
 */
#include "app/mainwindow/thumbnails/dragcopymaker.h"

#include "app/mainwindow/thumbnails/dragcopymimedata.h"
#include "platform/exif/shootingdate.h"
#include "platform/imaging/imagefile.h"
#include "platform/text/datevalue.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"

#include <QFileInfo>
#include <QUrl>

namespace zv {
namespace {

class DragCopyMakerTest : public test::ThumbAlbum
{
protected:
    DragCopyMaker maker(bool takeDate = true)
    {
        // Copies go to CopyTempFolder under the data folder; takeDate decides whether a shooting
        // date is written.
        return DragCopyMaker(orvi(), {work(), album, orvi().AlbInfoFolder()}, DragCopySettings{}, takeDate, 0);
    }
    QString work() const { return dataFolder + QStringLiteral("/CopyTempFolder"); }
    QByteArray dateIn(const QString& path) { return exif::shootingDateText(test::readFile(path)); }
};

TEST_F(DragCopyMakerTest, MailSizeCopyCarriesTheShootingDate)
{
    addPicture(QStringLiteral("big.jpg"), 2048, 1536);
    openAlbum(0, 1);
    const int16_t big = 0;
    orvi().setTakeDate(big, dateValueFromDateTime(QDateTime(QDate(2024, 7, 14), QTime(9, 30, 15))));
    // With 0 the 2048x1536 picture comes back as 1024x768, under the name big-m.jpg.
    const QStringList copies = maker().makeCopies({big}, 0);
    ASSERT_EQ(copies, QStringList{work() + QStringLiteral("/big-m.jpg")});
    EXPECT_EQ(readImageInfo(copies.first()).size, QSize(1024, 768));
    EXPECT_EQ(dateIn(copies.first()), QByteArray("2024:07:14 09:30:15"));
    // The album's own file is untouched.
    EXPECT_TRUE(dateIn(album + QStringLiteral("/big.jpg")).isEmpty());
}

TEST_F(DragCopyMakerTest, EachDragEmptiesTheWorkFolderAndOriginalsKeepTheirBytes)
{
    openAlbum(2);
    ASSERT_TRUE(test::writeFile(work() + QStringLiteral("/stale.jpg"), "old"));
    // With 3 the copies are byte-identical to the album files.
    const QStringList copies = maker().makeCopies({0, 1}, 3);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("/stale.jpg")));
    EXPECT_EQ(test::readFile(copies[0]), test::readFile(album + QLatin1Char('/') + orvi().FileName(0)));
    EXPECT_TRUE(dateIn(copies[0]).isEmpty()); // unchanged files get no date
}

TEST_F(DragCopyMakerTest, DragListIsTheSelectionOnlyWhenTheFocusIsSelected)
{
    openAlbum(5);
    orvi().setSelected(1, true);
    orvi().setSelected(3, true);
    // Focus 0 is not selected, so only it is dragged. Focus 3 is selected, so the whole selection
    // {1,3} is dragged. Focus 9 lies past the five pictures and gives nothing.
    EXPECT_EQ(DragCopyMaker::dragList(orvi(), 0), QList<int>{0});
    EXPECT_EQ(DragCopyMaker::dragList(orvi(), 3), (QList<int>{1, 3}));
    EXPECT_TRUE(DragCopyMaker::dragList(orvi(), 9).isEmpty());
}

TEST(DragCopyMimeData, CopiesAreMadeOnceWhenTheTargetAsks)
{
    int made = 0;
    DragCopyMimeData data([&made] {
        ++made;
        return QStringList{QStringLiteral("/tmp/x-m.jpg")};
    });
    EXPECT_TRUE(data.hasFormat(QStringLiteral("text/uri-list")));
    // Asking which formats exist must not run the producer.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(data.urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x-m.jpg"))});
    data.urls();
    data.data(QStringLiteral("text/uri-list"));
    // Three reads of the uri list ran the producer only once.
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace zv
