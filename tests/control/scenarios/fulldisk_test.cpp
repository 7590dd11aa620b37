// A disk that is full when the album is closed: the user's typed titles stay in the open
// album, he is told why the save failed, and a later close (once there is room) saves them.

#include "platform/fs/safewrite.h"
#include "tests/control/scenarios/hostfixture.h"

#include <cerrno>

namespace {

using namespace orvi;
using namespace orvi::scenario;

class FullDisk : public HostScenario
{
protected:
    void TearDown() override
    {
        zv::setWriteFailureForTests(0);
        HostScenario::TearDown();
    }
};

TEST_F(FullDisk, CloseKeepsTheAlbumOpenWithItsEditsAndSaysWhy)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/full"), 2);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    orvi().setTitle(1, QStringLiteral("満杯の前に書いた題"));
    orvi().setAlbTitle(QStringLiteral("旅行"));
    events.clear();

    zv::setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(orvi().AlbumClose(QString(), QString(), true));
    EXPECT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(orvi().Title(1), QStringLiteral("満杯の前に書いた題"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], QStringLiteral("アルバム情報保存でエラーを起こしました(afi)\r\n"
                                        "ディスクの空き容量が不足しています。"));

    zv::setWriteFailureForTests(0);
    EXPECT_TRUE(orvi().AlbumClose(QString(), QString(), true));
    open(album);
    ASSERT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(orvi().Title(1), QStringLiteral("満杯の前に書いた題"));
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
}

} // namespace
