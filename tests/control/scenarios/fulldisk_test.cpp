// A disk that is full when the album is closed: the user's typed titles stay in the open
// album, he is told why the save failed, and a later close (once there is room) saves them.

#include "control/base/albuminfofiles.h"
#include "platform/fs/safewrite.h"
#include "tests/control/scenarios/hostfixture.h"

#include <QTimer>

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

// The save a few seconds after typing: on a full disk the user is told at once, once for
// the run of failures, with the reason; the next edit tries again, and once there is room
// the titles are on disk without waiting for the close.
TEST_F(FullDisk, TheSaveAfterTypingSaysAtOnceAndTriesAgainAtTheNextEdit)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/typing"), 2);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    QTimer* textSave = control->textSaveTimer();
    events.clear();
    // The edit starts the timer; the test lets it run out.
    auto typeTitle = [&](const QString& title) {
        orvi().setTitle(1, title);
        ASSERT_TRUE(textSave->isActive());
        textSave->stop();
        QMetaObject::invokeMethod(textSave, "timeout");
    };
    const QString fullText = QStringLiteral("アルバム情報保存でエラーを起こしました(afi)\r\n"
                                            "ディスクの空き容量が不足しています。");

    zv::setWriteFailureForTests(ENOSPC);
    typeTitle(QStringLiteral("一度目"));
    EXPECT_EQ(events, QStringList{fullText});
    typeTitle(QStringLiteral("二度目"));
    EXPECT_EQ(events.size(), 1); // still the same run of failures

    zv::setWriteFailureForTests(0);
    typeTitle(QStringLiteral("空きができた後"));
    EXPECT_EQ(events.size(), 1);
    auto info = std::make_unique<AlbumInfo>();
    auto pictures = std::make_unique<PictureTable>();
    bool old = false;
    ASSERT_EQ(OpenAlbumInfo(orvi().AlbInfoFolder(), *info, *pictures, old), 1);
    EXPECT_EQ((*pictures)[1].Title, QStringLiteral("空きができた後"));

    // A later failure starts a new run and is told again.
    zv::setWriteFailureForTests(ENOSPC);
    typeTitle(QStringLiteral("また満杯"));
    EXPECT_EQ(events, (QStringList{fullText, fullText}));
}

} // namespace
