#include "platform/imaging/wmfreader.h"

#include "control/album/controlalbumservices.h"
#include "control/base/derivednames.h"
#include "platform/imaging/helperprocess.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/wmfhelper/wmfprotocol.h"
#include "tests/control/pictures/albumfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <thread>

namespace zv {
namespace {

using namespace std::chrono_literals;

QByteArray recordSizeBomb()
{
    return QByteArray::fromHex("0100090000030c0000000000ffffff7f0000030000000000");
}

QByteArray createPen(quint16 width)
{
    return test::wmfRecord(0x02FA, {0, width, 0, 0, 0}); // META_CREATEPENINDIRECT solid, width, black
}

QByteArray rectangle(quint16 right, quint16 bottom)
{
    return test::wmfRecord(0x041B, {bottom, right, 0, 0}); // META_RECTANGLE b, r, t, l
}

// A few dozen bytes claiming 14142 x 14142 pixels (within the 200-megapixel limit): one rectangle.
QByteArray hugeWmf()
{
    return test::placeableWmf(14142, 14142, 96, {rectangle(14142, 14142)});
}

// A 2000 x 2000 metafile drawn with a pen 2000 units thick: quick at thumbnail size, many
// seconds at full size.
QByteArray thickPenWmf()
{
    return test::placeableWmf(2000, 2000, 96,
                              {createPen(2000), test::wmfRecord(0x012D, {0}), test::wmfRecord(0x0214, {0, 0}),
                               test::wmfRecord(0x0213, {2000, 2000}), rectangle(2000, 2000)});
}

// Twenty thousand thick-pen rectangles: slow at any size.
QByteArray slowWmf()
{
    QList<QByteArray> records{createPen(1000), test::wmfRecord(0x012D, {0})};
    for (int i = 0; i < 20000; ++i)
        records << rectangle(2000, 2000);
    return test::placeableWmf(2000, 2000, 96, records);
}

QString written(const QString& name, const QByteArray& bytes)
{
    const QString path = test::tempDir() + "/" + name;
    EXPECT_TRUE(test::writeFile(path, bytes));
    return path;
}

class WmfHelper : public ::testing::Test
{
protected:
    void TearDown() override { wmf::setHelperLimits(m_saved); }
    // Shorter limits than the program's, so that the tests that hit them end soon; longer
    // ones where a drawing must finish however loaded the machine running the tests is.
    void wallLimit(std::chrono::milliseconds wall)
    {
        wmf::HelperLimits limits = m_saved;
        limits.wallTime = wall;
        wmf::setHelperLimits(limits);
    }

private:
    wmf::HelperLimits m_saved = wmf::helperLimits();
};

TEST_F(WmfHelper, RecordSizeBombIsRefusedWithoutAllocating)
{
    const QString path = written("bomb.wmf", recordSizeBomb());
    EXPECT_EQ(readImageInfo(path).result.status, ImageStatus::NotAPicture);
    EXPECT_EQ(loadImage(path).result.status, ImageStatus::NotAPicture);
    EXPECT_FALSE(wmf::pixelSize(recordSizeBomb()).has_value());
    // The helper refuses it as well when handed it directly, with its address space limited
    // to 100 MiB (a limit that does bite: a 4096 x 4096 drawing needs more).
    const HelperProcess bounded(wmf::helperPath(), {"render", "100", "10", "0", "0"});
    const HelperRun refused = bounded.run(recordSizeBomb(), 10s, 1 << 20);
    EXPECT_TRUE(refused.exitedWith(wmf::protocol::Refused)) << int(refused.end) << " " << refused.exitCode;
    EXPECT_TRUE(bounded.run(test::tinyWmf(12, 8, 0xff), 10s, 1 << 20).exitedWith(wmf::protocol::Done));
    EXPECT_FALSE(bounded.run(hugeWmf(), 10s, 128 << 20).exitedWith(wmf::protocol::Done));
}

TEST_F(WmfHelper, HugePictureIsDrawnNoLargerThanAsked)
{
    // A bound against a hang only: a busy machine draws it in more than a minute.
    wallLimit(300s);
    const QString path = written("huge.wmf", hugeWmf());
    ASSERT_LT(hugeWmf().size(), 100);
    EXPECT_EQ(readImageInfo(path).size, QSize(14142, 14142));
    const ImageLoad thumb = loadImageForSize(path, QSize(160, 120));
    ASSERT_TRUE(thumb.ok()) << thumb.result.message.toStdString();
    EXPECT_EQ(thumb.image.size(), QSize(160, 160));
    EXPECT_EQ(thumb.fullSize, QSize(14142, 14142));
    const ImageLoad whole = loadImage(path);
    ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
    EXPECT_EQ(whole.image.size(), QSize(wmf::kMaxRenderSide, wmf::kMaxRenderSide));
    EXPECT_EQ(whole.fullSize, QSize(14142, 14142));
}

TEST_F(WmfHelper, SlowDrawingIsStoppedAtTheTimeLimit)
{
    wallLimit(1500ms);
    const QString path = written("thick.wmf", thickPenWmf());
    const ImageLoad whole = loadImage(path);
    EXPECT_EQ(whole.result.status, ImageStatus::NotAPicture);
    EXPECT_TRUE(whole.result.message.contains("too long")) << whole.result.message.toStdString();
    EXPECT_TRUE(whole.image.isNull());
    // The same metafile for a thumbnail is drawn small, well within the program's limit.
    wallLimit(60s);
    const ImageLoad thumb = loadImageForSize(path, QSize(160, 120));
    ASSERT_TRUE(thumb.ok()) << thumb.result.message.toStdString();
    EXPECT_EQ(thumb.image.size(), QSize(160, 160));
}

TEST_F(WmfHelper, ASlowMetafileHoldsUpNoOtherPicture)
{
    const QString slow = written("slow.wmf", slowWmf());
    const QString quick = written("quick.wmf", test::tinyWmf(12, 8, 0xff));
    const QString jpeg = written("quick.jpg", test::tinyJpeg(320, 240));
    // The slow one's limit must outlast the three quick pictures, which a busy machine may draw
    // in more than its eight seconds: tried again with twice the limit then. Quick pictures that
    // waited for the slow one end after it however long its limit.
    for (const auto limit : {8000ms, 16000ms, 32000ms, 64000ms}) {
        SCOPED_TRACE(limit.count());
        wallLimit(limit);
        std::atomic<bool> started{false}, finished{false};
        ImageLoad slowLoad;
        std::thread worker([&] {
            started = true;
            slowLoad = loadImageForSize(slow, QSize(160, 120));
            finished = true;
        });
        while (!started)
            std::this_thread::yield();
        std::this_thread::sleep_for(100ms); // the slow helper is at work now
        for (const QString& path : {quick, jpeg, quick}) {
            ImagingComponent lead;
            EXPECT_TRUE(lead.loadForSize(path, QSize(160, 120)).ok()) << path.toStdString();
            EXPECT_TRUE(lead.fileInfo(path).ok()) << path.toStdString();
        }
        const bool quickFirst = !finished.load();
        worker.join();
        EXPECT_EQ(slowLoad.result.status, ImageStatus::NotAPicture);
        if (quickFirst)
            return;
    }
    ADD_FAILURE() << "the other pictures waited for the slow metafile";
}

TEST_F(WmfHelper, AlbumGetsItsOtherThumbnailsBesideASlowMetafile)
{
    wallLimit(4000ms);
    orvi::ControlState state = test::openAlbum({"slow.wmf", "photo.jpg", "drawing.wmf"});
    state.LeedSavePicType = 98;
    ASSERT_TRUE(test::writeFile(state.OpenAlbFolder + "/slow.wmf", slowWmf()));
    ASSERT_TRUE(test::writeFile(state.OpenAlbFolder + "/photo.jpg", test::tinyJpeg(640, 480)));
    ASSERT_TRUE(test::writeFile(state.OpenAlbFolder + "/drawing.wmf", test::tinyWmf(300, 200, 0xff)));
    orvi::ControlAlbumServices services;
    const QList<bool> made = services.makeThumbnails(state, {0, 1, 2}, {});
    EXPECT_EQ(made, (QList<bool>{false, true, true}));
    for (const auto& [i, size] : {std::pair{1, QSize(160, 120)}, std::pair{2, QSize(160, 106)}}) {
        const QString base = orvi::GetThumbnailBasePath(state.AlbInfoFolder, state.Pictures[size_t(i)]);
        EXPECT_EQ(QImage(base + ".jpg").size(), size) << i;
    }
}

TEST_F(WmfHelper, MissingHelperMeansNotAPicture)
{
    qputenv("ZV_WMF_HELPER", QFile::encodeName(test::tempDir() + "/no-such-helper"));
    const ImageLoad load = loadImageData(test::tinyWmf(12, 8, 0xff));
    qunsetenv("ZV_WMF_HELPER");
    EXPECT_EQ(load.result.status, ImageStatus::NotAPicture);
    EXPECT_TRUE(load.result.message.contains("no-such-helper")) << load.result.message.toStdString();
    EXPECT_TRUE(loadImageData(test::tinyWmf(12, 8, 0xff)).ok());
}

} // namespace
} // namespace zv
