// Renaming all pictures on a real album: numbered and dated names, the input asked again
// after a refused answer, read-only files, and the return to the origin names.

#include "app/mainwindow/commands/PictureRenameAll.h"
#include "platform/fs/attributes.h"
#include "platform/text/datevalue.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

// Every picture gets an upper-case .JPG extension, so the tests can tell which names the commands
// rebuild with a lower-case .jpg (numbered names) and which keep the file's own extension (dated
// and origin names).
class PictureRenameAllTest : public PictureEditAlbum
{
protected:
    // n pictures named IMG_0001.JPG ... (upper-case extension).
    void openUpper(int n)
    {
        // Numbers are zero-padded to four digits: i = 12 gives IMG_0012.JPG.
        for (int i = 1; i <= n; ++i)
            addPicture(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        // openAlbum is given 0 here, and the assertion checks that the album took in exactly the n
        // files added above.
        openAlbum(0);
        ASSERT_EQ(orvi().PicN(), n);
    }
    // Builds n names from a pattern with one %1, counting up from from: ("trip%1.jpg", 5, 2) gives
    // trip5.jpg and trip6.jpg.
    QStringList expected(const char* pattern, int from, int n)
    {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(pattern).arg(from + i);
        return names;
    }
};

TEST_F(PictureRenameAllTest, NumberedNames)
{
    struct Case
    {
        const char* answer;
        const char* pattern;
        int from;
    };
    // A bare prefix numbers from 1, "prefix,n" starts at n, a blank answer leaves the number
    // alone, and in "a.b" only the part before the dot is kept as the prefix.
    const Case cases[] = {
        {"trip", "trip%1.jpg", 1}, {"trip,5", "trip%1.jpg", 5}, {" ", "%1.jpg", 1}, {"a.b", "a%1.jpg", 1}};
    openUpper(12);
    // All four cases rename the same album in turn, each starting from the names the last one
    // left, so the expected names depend only on the answer.
    for (const Case& c : cases) {
        // Clearing the prompt makes shown() hold only this run's boxes: the input box, then the
        // confirmation.
        prompt().clear();
        prompt().queueInput(QString::fromUtf8(c.answer));
        prompt().queueAnswer(MsgResult::OK);
        PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
        EXPECT_EQ(fileNames(), expected(c.pattern, c.from, 12)) << c.answer;
        for (const QString& name : fileNames())
            EXPECT_TRUE(exists(path(name))) << name.toStdString();
        ASSERT_EQ(prompt().shown().size(), 2) << c.answer;
        EXPECT_EQ(prompt().shown()[1].title, QStringLiteral("写真ファイル名の一斉変更"));
    }
    // After four renames there are no errors and still 12 files matching *.jpg, so no picture was
    // lost or doubled on the way.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QDir(album).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 12);
}

// Each input is followed by OK, so each refused answer brings a refusal box and then the input box
// again. That makes six boxes in all: input, refusal, input, refusal, input, confirmation. A start
// number that is no number and a backslash in the name each get their own refusal text.
TEST_F(PictureRenameAllTest, RefusedAnswersAreAskedAgainOnTheirOwn)
{
    openUpper(3);
    prompt().queueInput(QStringLiteral("trip,x"));
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueInput(QStringLiteral("a\\b,7"));
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueInput(QStringLiteral("trip"));
    prompt().queueAnswer(MsgResult::OK);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    const auto& shown = prompt().shown();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[1].text, QStringLiteral("ファイル名が不適当です。\r\n変更してください。"));
    // The box comes back with the answer as it was typed.
    EXPECT_EQ(shown[2].defaultText, QStringLiteral("trip,x"));
    EXPECT_EQ(shown[3].text, QStringLiteral("このファイル名は不適当です。"));
    EXPECT_EQ(shown[4].defaultText, QStringLiteral("a\\b,7"));
    // The confirmation gives the first and last new names without their extension: trip1 to trip3
    // for three pictures.
    EXPECT_EQ(shown[5].text,
              QStringLiteral("ファイル名を\r\n\r\ntrip1 ～ trip3\r\n\r\nに一斉変更します。よろしいですか？"));
    EXPECT_EQ(fileNames(), (QStringList{"trip1.jpg", "trip2.jpg", "trip3.jpg"}));
}

// After Cancel at the confirmation, every file keeps its name and the host's last call is
// RefreshViews(0).
TEST_F(PictureRenameAllTest, CancelAtTheConfirmationRenamesNothing)
{
    openUpper(2);
    prompt().queueInput(QStringLiteral("trip"));
    prompt().queueAnswer(MsgResult::Cancel);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    EXPECT_EQ(fileNames(), (QStringList{"IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_EQ(host.calls.last(), QStringLiteral("RefreshViews(0)"));
}

// The first box is the Yes/No/Cancel question about numbering per date. With No, the counter runs
// through the album (1, 2, 3). With Yes, only the 5/4 picture changes, from 2 to 1. ",dd,1" gives
// no prefix, "trip,dd" puts the prefix after the date, and every dated name keeps .JPG.
TEST_F(PictureRenameAllTest, DatedNamesThroughTheAlbumAndPerDate)
{
    struct Case
    {
        MsgResult perDate;
        const char* answer;
        QStringList names;
    };
    const Case cases[] = {
        {MsgResult::No, "trip", {"trip2004_5_3-1.JPG", "trip2004_5_4-2.JPG", "trip2004_5_3-3.JPG"}},
        {MsgResult::Yes, "trip", {"trip2004_5_3-1.JPG", "trip2004_5_4-1.JPG", "trip2004_5_3-3.JPG"}},
        {MsgResult::No, ",dd,1", {"2004_5_3-1.JPG", "2004_5_4-2.JPG", "2004_5_3-3.JPG"}},
        {MsgResult::No, "trip,dd", {"2004_5_3trip-1.JPG", "2004_5_4trip-2.JPG", "2004_5_3trip-3.JPG"}},
    };
    openUpper(3);
    // Take dates are 3, 4 and 3 May 2004, at (10 + i) hours after midnight in milliseconds: i = 1
    // gives 39 600 000 ms, 11:00. The names carry only the date.
    const int days[] = {3, 4, 3};
    for (int i = 0; i < 3; ++i)
        orvi().setTakeDate(int16_t(i), joinDateValue(QDate(2004, 5, days[i]), (10 + i) * 3600 * 1000));
    for (const Case& c : cases) {
        prompt().clear();
        // The queue follows the boxes' order: the per-date answer, the typed answer, then OK for
        // the confirmation, three boxes in all.
        prompt().queueAnswer(c.perDate);
        prompt().queueInput(QString::fromUtf8(c.answer));
        prompt().queueAnswer(MsgResult::OK);
        PictureRenameAll(*ctx).mnuEditDateFileName_Click();
        EXPECT_EQ(fileNames(), c.names) << c.answer << int(c.perDate);
        ASSERT_EQ(prompt().shown().size(), 3);
        EXPECT_EQ(prompt().shown()[0].buttons, MsgButtons::YesNoCancel);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Pictures 1 to 11 are made read-only and picture 12 is left writable.
TEST_F(PictureRenameAllTest, ReadOnlyFilesAreListedAndClearedOnYes)
{
    openUpper(12);
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(
            setFileAttributes(path(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))), Attr::ReadOnly).ok());
    // With No at the read-only question, that box is the only one shown and nothing is renamed.
    prompt().queueAnswer(MsgResult::No);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    // The box lists the read-only picture numbers ten to a line: 1 to 10, a line break, then 11.
    EXPECT_TRUE(prompt().shown()[0].text.endsWith(QStringLiteral("1,2,3,4,5,6,7,8,9,10,\r\n11,")));
    EXPECT_EQ(fileNames()[0], QStringLiteral("IMG_0001.JPG"));

    prompt().clear();
    // With Yes, the read-only flags are cleared before the input box, and the renamed p11.jpg is
    // no longer read-only.
    prompt().queueAnswer(MsgResult::Yes);
    prompt().queueInput(QStringLiteral("p"));
    prompt().queueAnswer(MsgResult::OK);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    EXPECT_EQ(fileNames()[10], QStringLiteral("p11.jpg"));
    EXPECT_EQ(fileAttributes(path("p11.jpg")) & Attr::ReadOnly, 0);
}

TEST_F(PictureRenameAllTest, AFileInTheWayKeepsItsPictureUnderItsNameAndLosesNothing)
{
    openUpper(3);
    // A file that is no album picture holds the final name of picture 2.
    addPicture(QStringLiteral("trip2.jpg"), 8, 8);
    // The stray file's bytes are read first, so the test can show they survive the rename
    // unchanged.
    const QByteArray stray = readFile(path("trip2.jpg"));
    prompt().queueInput(QStringLiteral("trip"));
    prompt().queueAnswer(MsgResult::OK);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    // Picture 2 keeps its temporary name; the others get theirs.
    EXPECT_EQ(fileNames(), (QStringList{"trip1.jpg", "trip10001.JPG", "trip3.jpg"}));
    for (const QString& name : fileNames())
        EXPECT_TRUE(exists(path(name))) << name.toStdString();
    EXPECT_EQ(readFile(path("trip2.jpg")), stray);
    // The picture that could not take its final name is reported as exactly one error.
    EXPECT_EQ(errors.size(), 1);
}

// Restoring brings back the origin names with their upper-case .JPG, after a single confirmation
// that lists the numbers 1, 2 and 3.
TEST_F(PictureRenameAllTest, OriginNamesAreRestored)
{
    openUpper(3);
    prompt().queueInput(QStringLiteral("trip"));
    prompt().queueAnswer(MsgResult::OK);
    PictureRenameAll(*ctx).mnuEditAllNameChange_Click();
    ASSERT_EQ(fileNames()[0], QStringLiteral("trip1.jpg"));
    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    PictureRenameAll(*ctx).mnuEditAllNameBack_Click();
    EXPECT_EQ(fileNames(), (QStringList{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(
        prompt().shown()[0].text,
        QStringLiteral("以下の番号のファイルを元のファイル名に戻します。\r\n\r\n 1, 2, 3\r\n\r\nよろしいですか？"));

    prompt().clear();
    // No answer is queued: once every name is back, the only box is the notice that there is
    // nothing to restore, and no confirmation is asked.
    PictureRenameAll(*ctx).mnuEditAllNameBack_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("元に戻すファイルがありません。"));
}

} // namespace
} // namespace zv::test
