/*
 * Tests OpenAlbumInfo and SaveAlbumInfo on real temporary folders holding the current binary file
 * sFolder/PicInfo3.afi, the current text file TextPicInfo3.txt and their older versions. Opening
 * tries the files newest first, binary before text, and falls back past any file it cannot read;
 * it reports which one it read and whether it was an older version. Saving writes both current
 * files, deletes the older ones only once both succeed, writes texts read as undecodable bytes
 * back with those same bytes, and reports which file failed. Further tests cover file permissions,
 * leftover temporaries, file size limits, name case on disk and a disk that fills up.
 */
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/infofileaccess.h"
#include "control/base/readtexts.h"
#include "control/base/recordwriter.h"
#include "control/base/textinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/text/cp932.h"
#include "tests/control/base/infofixtures.h"
#include "tests/control/memorylimit.h"
#include "tests/control/spareuser.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// Paths of one album folder's information files.
struct Album
{
    QString folder;
    QString afi() const { return folder + QStringLiteral("/sFolder/PicInfo3.afi"); }
    QString txt() const { return folder + QStringLiteral("/TextPicInfo3.txt"); }
    QString path(const char* name) const { return folder + QLatin1Char('/') + QString::fromLatin1(name); }
};

// A second call with the same name in one test returns the same folder, since mkpath accepts an
// existing one.
Album makeAlbum(const char* name = "Trip")
{
    Album a{zv::test::tempDir() + QLatin1Char('/') + QString::fromLatin1(name)};
    QDir().mkpath(a.folder);
    return a;
}

// Both older binary files are valid and hold one picture, while both older text files hold a lone
// "x" that no reader accepts.
void writeOlderFiles(const Album& a)
{
    ASSERT_TRUE(zv::test::writeFile(a.path("sFolder/PicInfo2.afi"), oldBinaryFile(2, {OldPicture{}})));
    ASSERT_TRUE(zv::test::writeFile(a.path("sFolder/PicInfo.afi"), oldBinaryFile(1, {OldPicture{}})));
    ASSERT_TRUE(zv::test::writeFile(a.path("TextPicInfo2.txt"), QByteArray("x")));
    ASSERT_TRUE(zv::test::writeFile(a.path("TextPicInfo.txt"), QByteArray("x")));
}

// Shorthand for OpenAlbumInfo; old is set only by a successful read, as the tests below check.
int16_t open(const Album& a, AlbumInfo& album, PictureTable& table, bool& old)
{
    return OpenAlbumInfo(a.folder, album, table, old);
}

} // namespace

TEST(OpenAlbumInfo, PrefersTheBinaryFileThenTheTextFile)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    // A save writes both current files, so the first open must choose the binary one.
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    bool old = true;
    EXPECT_EQ(open(a, back, *table, old), kInfoPicInfo3);
    EXPECT_FALSE(old);
    EXPECT_EQ((*table)[1].OpPicInfo3, QVariant(QStringLiteral("x"))); // written before the text file emptied it

    QByteArray damaged = zv::test::readFile(a.afi());
    // Overwriting one byte near the start of the binary file makes it unreadable, so the open
    // falls back to the text file.
    damaged[5] = 'X';
    ASSERT_TRUE(zv::test::writeFile(a.afi(), damaged));
    old = true;
    EXPECT_EQ(open(a, back, *table, old), kInfoTextPicInfo3);
    EXPECT_FALSE(old);
    EXPECT_EQ((*table)[1].OpPicInfo3, QVariant::fromValue<short>(0));   // written empty, read as the default
    EXPECT_EQ((*table)[1].OpPicInfo2, QVariant(QStringLiteral("-25"))); // text reads keep texts

    // With sFolder gone altogether, the text file is still found.
    ASSERT_TRUE(QDir(a.folder + QStringLiteral("/sFolder")).removeRecursively());
    EXPECT_EQ(open(a, back, *table, old), kInfoTextPicInfo3);
}

// Information files present in a folder, each holding a first picture of its own name.
enum PresentFile { kA3 = 1, kT3 = 2, kA2 = 4, kT2 = 8, kA1 = 16, kT1 = 32 };

// why names the instantiated case, present is an OR of PresentFile flags, code is the expected
// return value and firstName is the expected first picture name, which is null when no file is
// present.
struct ChoiceCase
{
    const char* why;
    int present;
    int16_t code;
    const char* firstName;
};

class FileChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(FileChoice, ReadsTheNewestReadableFile)
{
    const ChoiceCase& c = GetParam();
    const Album a = makeAlbum();
    QDir().mkpath(a.path("sFolder"));
    // Builds current-version contents whose first picture's name shows which of the two current
    // files was read.
    const auto current = [&](const char* name) {
        AlbumInfo album = tripAlbum();
        auto pictures = sampleTable(2);
        (*pictures)[0].FileName = QString::fromLatin1(name);
        return std::make_pair(album, std::move(pictures));
    };
    if (c.present & kA3) {
        auto [album, pictures] = current("a3.jpg");
        ASSERT_TRUE(zv::test::writeFile(a.afi(), *encodePicInfo3(album, *pictures)));
    }
    if (c.present & kT3) {
        auto [album, pictures] = current("t3.jpg");
        ASSERT_TRUE(zv::test::writeFile(a.txt(), *encodeTextPicInfo3(album, *pictures, false)));
    }
    const auto old = [](const char* name) {
        OldPicture p;
        p.name = QString::fromLatin1(name);
        return QList<OldPicture>{p};
    };
    // Flag, path inside the album and contents of each older file; the upper-case picture name in
    // each shows which file was read.
    const std::tuple<int, const char*, QByteArray> older[] = {
        {kA2, "sFolder/PicInfo2.afi", oldBinaryFile(2, old("A2.JPG"))},
        {kT2, "TextPicInfo2.txt", oldTextFile(2, old("T2.JPG"))},
        {kA1, "sFolder/PicInfo.afi", oldBinaryFile(1, old("A1.JPG"))},
        {kT1, "TextPicInfo.txt", oldTextFile(1, old("T1.JPG"))},
    };
    for (const auto& [flag, name, bytes] : older) {
        if (c.present & flag) {
            ASSERT_TRUE(zv::test::writeFile(a.path(name), bytes));
        }
    }

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // A successful read sets old to the opposite of this value, so a read that leaves the flag
    // untouched shows up.
    const bool oldBefore = c.code <= kInfoTextPicInfo3; // the opposite of what a read sets
    bool oldAlbum = oldBefore;
    EXPECT_EQ(open(a, back, *table, oldAlbum), c.code);
    // When no file is present, the flag is untouched and the album is reset to no pictures and no
    // index picture.
    if (c.code == kInfoNone) {
        EXPECT_EQ(oldAlbum, oldBefore);
        EXPECT_EQ(back.PicN, 0);
        EXPECT_EQ(back.IndexPicNo, -1);
        return;
    }
    // Only codes past kInfoTextPicInfo3, the older versions, mark the album as old.
    EXPECT_EQ(oldAlbum, c.code > kInfoTextPicInfo3);
    EXPECT_EQ((*table)[0].FileName, QString::fromLatin1(c.firstName));
}

// The table lists the files newest first: 63 holds all six, 62 drops kA3, 60 drops kT3 too, and so
// on down to 32, which holds only kT1. Each case expects the newest file left.
INSTANTIATE_TEST_SUITE_P(Table, FileChoice,
                         ::testing::Values(ChoiceCase{"all_six", 63, kInfoPicInfo3, "a3.jpg"},
                                           ChoiceCase{"current_text", 62, kInfoTextPicInfo3, "t3.jpg"},
                                           ChoiceCase{"second_binary", 60, kInfoPicInfo2, "A2.JPG"},
                                           ChoiceCase{"second_text", 56, kInfoTextPicInfo2, "T2.JPG"},
                                           ChoiceCase{"first_binary", 48, kInfoPicInfo1, "A1.JPG"},
                                           ChoiceCase{"first_text", 32, kInfoTextPicInfo1, "T1.JPG"},
                                           ChoiceCase{"current_binary_alone", kA3, kInfoPicInfo3, "a3.jpg"},
                                           ChoiceCase{"none", 0, kInfoNone, nullptr}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST(OpenAlbumInfo, FallsBackThroughTheOlderVersions)
{
    const Album a = makeAlbum();
    writeOlderFiles(a);
    // The damaged second-version text does not matter here, since the second-version binary file
    // comes before it.
    ASSERT_TRUE(zv::test::writeFile(a.path("TextPicInfo2.txt"), QByteArray("not an information file")));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    EXPECT_EQ(open(a, back, *table, old), kInfoPicInfo2);
    EXPECT_TRUE(old);

    QFile::remove(a.path("sFolder/PicInfo2.afi"));
    // With PicInfo2.afi gone, the next readable file is the first-version binary one.
    EXPECT_EQ(open(a, back, *table, old), kInfoPicInfo1);
    QFile::remove(a.path("sFolder/PicInfo.afi"));
    EXPECT_EQ(open(a, back, *table, old), -1); // the remaining text files are damaged
    EXPECT_TRUE(old);                          // kept from before
    EXPECT_EQ(back.PicN, 0);
    EXPECT_EQ(back.IndexPicNo, -1);
}

TEST(OpenAlbumInfo, OnlyTheFirstVersionTextFile)
{
    const Album a = makeAlbum();
    const QString text =
        QStringLiteral("Zendravolist 98 By Velmoran          1\r\nx\r\n"
                       "1:A.JPG\r\n=2004/01/15,=2004/01/16\r\n=0,=10,=20,=3\r\nT：題\r\nC：\r\n0,0,80,60\r\n-\r\n");
    // The text is written in CP932, the encoding the readers decode.
    ASSERT_TRUE(zv::test::writeFile(a.path("TextPicInfo.txt"), *zv::toCp932(text)));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    EXPECT_EQ(open(a, back, *table, old), kInfoTextPicInfo1);
    EXPECT_TRUE(old);
    EXPECT_EQ(back.PicN, 1);
    // The reader fills in PicN and TotalSize from this one-picture file.
    EXPECT_EQ(back.TotalSize, 3072);
    EXPECT_EQ((*table)[0].Title, QStringLiteral("題"));
}

TEST(OpenAlbumInfo, NoFileGivesMinusOne)
{
    const Album a = makeAlbum();
    // The album starts full, so the reset on a failed open is visible.
    AlbumInfo back = tripAlbum();
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    EXPECT_EQ(open(a, back, *table, old), kInfoNone);
    EXPECT_EQ(back.PicN, 0);
    EXPECT_EQ(back.IndexPicNo, -1);
    EXPECT_FALSE(old);
    // A folder that does not exist gives the same result.
    EXPECT_EQ(OpenAlbumInfo(zv::test::tempDir() + QStringLiteral("/missing"), back, *table, old), kInfoNone);
}

TEST(SaveAlbumInfo, FirstSaveDeletesTheOlderFiles)
{
    const Album a = makeAlbum();
    writeOlderFiles(a);
    // Even a hidden read-only older file is deleted by the first save.
    ASSERT_TRUE(zv::setFileAttributes(a.path("TextPicInfo.txt"), zv::Attr::Hidden | zv::Attr::ReadOnly).ok());
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    for (const char* name : {"sFolder/PicInfo2.afi", "sFolder/PicInfo.afi", "TextPicInfo2.txt", "TextPicInfo.txt"})
        EXPECT_FALSE(QFileInfo::exists(a.path(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(a.afi()));
}

TEST(SaveAlbumInfo, AnEmptyAlbumWritesAllRecordsAndTheHeaderAlone)
{
    const Album a = makeAlbum();
    AlbumInfo album;
    auto pictures = std::make_unique<PictureTable>();
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    // The binary file holds every picture record even when there are no pictures: 35 + 26 + 300 ×
    // 96 = 28861 bytes.
    EXPECT_EQ(QFileInfo(a.afi()).size(), 35 + 26 + 300 * 96);
    // The text file has only its header lines, 11 line breaks in all.
    EXPECT_EQ(zv::test::readFile(a.txt()).count("\r\n"), 11);
}

TEST(SaveAlbumInfo, NonStockOpenRefusesUnforcedSaves)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    InfoFileOptions options;
    options.nonStockOpen = true;
    // An unforced save while nonStockOpen is set counts as ok(), yet it writes nothing and shows
    // one prompt.
    const SaveResult refused = SaveAlbumInfo(a.folder, album, *pictures, false, options);
    EXPECT_TRUE(refused.ok());
    EXPECT_EQ(refused.status, SaveStatus::RefusedNonStockOpen);
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("SaveAlbumInfo"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("NonStockOpenなのセーブしようとしました。"));
    EXPECT_FALSE(QFileInfo::exists(a.folder + QStringLiteral("/sFolder")));

    // A forced save, the fourth argument, goes through and shows no second prompt.
    EXPECT_EQ(SaveAlbumInfo(a.folder, album, *pictures, true, options).status, SaveStatus::Saved);
    EXPECT_TRUE(QFileInfo::exists(a.afi()));
    EXPECT_EQ(zv::test::prompt().shown().size(), 1);
}

TEST(SaveAlbumInfo, TextsThatCannotBeStoredFailBeforeAnythingIsTouched)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    // The current files are saved and the older ones written afterwards, so the test can check
    // that neither kind is touched.
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    writeOlderFiles(a);
    const QByteArray afiBefore = zv::test::readFile(a.afi());
    const QByteArray txtBefore = zv::test::readFile(a.txt());

    // Each refused title leaves the album record as it was, spare field included.
    const auto tryTitle = [&](const QString& title) {
        AlbumInfo changed = tripAlbum();
        changed.ExAlbInfo0 = QStringLiteral("spare");
        auto table = sampleTable(2);
        (*table)[1].Title = title;
        const SaveResult r = SaveAlbumInfo(a.folder, changed, *table, false);
        EXPECT_EQ(r.status, SaveStatus::AfiFailed);
        EXPECT_EQ(r.errMsg, QStringLiteral("アルバム情報保存でエラーを起こしました(afi)"));
        EXPECT_EQ(changed.ExAlbInfo0, QVariant(QStringLiteral("spare"))); // records untouched
    };
    tryTitle(QStringLiteral("Café"));
    // The text's 2-byte count holds at most 65535, and 40000 two-byte characters make 80000 bytes.
    tryTitle(QString(40000, QChar(u'海'))); // 80,000 bytes: too long for its count

    // Both current files keep their exact bytes, and the older files are not deleted.
    EXPECT_EQ(zv::test::readFile(a.afi()), afiBefore);
    EXPECT_EQ(zv::test::readFile(a.txt()), txtBefore);
    EXPECT_TRUE(QFileInfo::exists(a.path("sFolder/PicInfo2.afi")));
    EXPECT_TRUE(QFileInfo::exists(a.path("TextPicInfo.txt")));
}

// Each case puts its raw bytes in the title and comment of an older text file's first picture.
struct DamagedOldText
{
    const char* name;
    int version;
    QByteArray title;   // the bytes after the title line's full-width colon
    QByteArray comment; // and after the comment line's
};

class DamagedOldTextFile : public ::testing::TestWithParam<DamagedOldText>
{
};

// An old text file whose title or comment holds a byte that is no CP932 character (its values
// stand after a full-width colon, whose bytes are no separator): the album opens, the user's
// edit is saved with the converted records, and the damaged texts are written with the bytes
// they were read with, in both current files.
TEST_P(DamagedOldTextFile, OpensAndSavesWithTheBytesItWasRead)
{
    const DamagedOldText& c = GetParam();
    OldPicture picture;
    picture.title = QStringLiteral("#T#T");
    picture.comment = QStringLiteral("#C#C");
    // Placeholders are replaced after encoding, so the raw bytes reach the file without passing
    // through the CP932 encoder.
    QByteArray old = oldTextFile(c.version, {picture, OldPicture{}});
    old.replace("#T#T", c.title);
    old.replace("#C#C", c.comment);
    const Album a = makeAlbum("OldDamaged");
    ASSERT_TRUE(zv::test::writeFile(a.path(c.version == 1 ? "TextPicInfo.txt" : "TextPicInfo2.txt"), old));

    AlbumInfo album;
    auto pictures = std::make_unique<PictureTable>();
    bool wasOld = false;
    // The version picks both the file written and the code expected.
    ASSERT_EQ(open(a, album, *pictures, wasOld), c.version == 1 ? kInfoTextPicInfo1 : kInfoTextPicInfo2);
    EXPECT_TRUE(wasOld);
    ASSERT_EQ(album.PicN, 2);
    const QString title = (*pictures)[0].Title, comment = (*pictures)[0].Comment;
    // At least one byte sequence decodes to the replacement character.
    ASSERT_TRUE((title + comment).contains(QChar(QChar::ReplacementCharacter)));
    // Edits to other texts must be saved alongside the damaged ones.
    album.AlbTitle = QStringLiteral("新しい題");
    (*pictures)[1].Comment = QStringLiteral("書き足した");
    const SaveResult saved = SaveAlbumInfo(a.folder, album, *pictures, false);
    ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.reason.toStdString();

    const QByteArray afi = zv::test::readFile(a.afi());
    const QByteArray txt = zv::test::readFile(a.txt());
    for (const QByteArray& value : {c.title, c.comment}) {
        // The binary file stores each text after its byte count as a 2-byte little-endian number.
        QByteArray counted(2, '\0');
        qToLittleEndian<quint16>(quint16(value.size()), counted.data());
        EXPECT_TRUE(afi.contains(counted + value)) << value.toHex().toStdString();
        EXPECT_TRUE(txt.contains(":" + value + "\r\n")) << value.toHex().toStdString();
    }
    AlbumInfo back;
    auto backTable = std::make_unique<PictureTable>();
    // After the save the current binary file is read, and the texts come back as the same strings
    // the old file gave.
    ASSERT_EQ(open(a, back, *backTable, wasOld), kInfoPicInfo3);
    EXPECT_FALSE(wasOld);
    EXPECT_EQ(back.AlbTitle, QStringLiteral("新しい題"));
    EXPECT_EQ((*backTable)[0].Title, title);
    EXPECT_EQ((*backTable)[0].Comment, comment);
    EXPECT_EQ((*backTable)[1].Comment, QStringLiteral("書き足した"));
    AlbumInfo fromText;
    auto textTable = std::make_unique<PictureTable>();
    // The text file alone also decodes to the same strings.
    ASSERT_TRUE(decodeTextPicInfo3(txt, fromText, *textTable));
    EXPECT_EQ((*textTable)[0].Title, title);
    EXPECT_EQ((*textTable)[0].Comment, comment);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DamagedOldTextFile,
                         ::testing::Values(
                             // A byte that is no character inside the comment (古 0x80 ｢ コ).
                             DamagedOldText{"undefinedByte", 1, "\x8C\xC3", "\x8C\xC3\x80\xA2\x83\x52"},
                             // A first byte whose second is none (ン's first byte before "1g").
                             DamagedOldText{"firstByteWithoutSecond", 1, "\x8C\xC3",
                                            "\x82\xA2\x83\x52\x83\x81\x83\x93\x83\x31g"},
                             // A first byte alone at the end of the title, and a damaged comment; second version.
                             DamagedOldText{"firstByteAtTheEnd", 2, "\x8C\xC3\x83", "\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte that is no CP932 character in the album's own file: the album is saved again (its
// pictures reordered, another title changed) with the bytes it was read with, in both files,
// and a copy of the damaged title, alone or inside a line, is written with them too.
TEST(SaveAlbumInfo, ADamagedByteReadFromTheFileIsWrittenBackAsItWasRead)
{
    // The four damaged bytes go into the current binary file itself, not into an older one.
    const QByteArray damaged("\x81\x20\x80\xFD");
    const Album a = makeAlbum("Damaged");
    {
        AlbumInfo album = tripAlbum();
        album.AlbTitle = QStringLiteral("#T#T");
        auto pictures = sampleTable(2);
        (*pictures)[1].Title = QStringLiteral("#P#P");
        ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    }
    QByteArray afi = zv::test::readFile(a.afi());
    // Both placeholders are four bytes long, as are their replacements (4, and 2 + 2), so every
    // stored count stays correct.
    ASSERT_EQ(afi.count("#T#T"), 1);
    afi.replace("#T#T", damaged);
    afi.replace("#P#P", QByteArray("\x82\xA0") + damaged.left(2)); // "あ" before the damage
    ASSERT_TRUE(zv::test::writeFile(a.afi(), afi));

    AlbumInfo album;
    auto pictures = std::make_unique<PictureTable>();
    bool old = false;
    ASSERT_EQ(open(a, album, *pictures, old), kInfoPicInfo3);
    ASSERT_TRUE(album.AlbTitle.contains(QChar(QChar::ReplacementCharacter)));
    // Swapping the pictures means the kept bytes must follow their record, not its position.
    std::swap((*pictures)[0], (*pictures)[1]);
    (*pictures)[1].Comment = QStringLiteral("新しい");
    ASSERT_EQ(SaveAlbumInfo(a.folder, album, *pictures, false).status, SaveStatus::Saved);

    const QByteArray afiAfter = zv::test::readFile(a.afi());
    // The count 4 precedes each damaged text, as in the file that was read.
    EXPECT_TRUE(afiAfter.contains(QByteArray("\x04\x00", 2) + damaged));
    EXPECT_TRUE(afiAfter.contains(QByteArray("\x04\x00\x82\xA0", 4) + damaged.left(2)));
    const QByteArray txt = zv::test::readFile(a.txt());
    EXPECT_TRUE(
        txt.contains(QByteArray("\r\n") + zv::toCp932(QStringLiteral("アルバムタイトル:")).value() + damaged + "\r\n"));
    EXPECT_TRUE(txt.contains(zv::toCp932(QStringLiteral("タイトル:あ")).value() + damaged.left(2) + "\r\n"));
    AlbumInfo back;
    auto backTable = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodeTextPicInfo3(txt, back, *backTable));
    EXPECT_EQ(back.AlbTitle, album.AlbTitle);
    EXPECT_EQ((*backTable)[0].Title, (*pictures)[0].Title);

    // The records read back from the text file carry the same bytes.
    ASSERT_NE(back.readTexts.bytesOf(back.AlbTitle), nullptr);
    EXPECT_EQ(*back.readTexts.bytesOf(back.AlbTitle), damaged);
    ASSERT_NE((*backTable)[0].readTexts.bytesOf((*backTable)[0].Title), nullptr);
    EXPECT_EQ(*(*backTable)[0].readTexts.bytesOf((*backTable)[0].Title), QByteArray("\x82\xA0") + damaged.left(2));

    // Copies taking the records' read bytes: the title alone in another record, and inside a
    // line with other texts. Without them a copy is refused.
    ReadTexts copied;
    // keepFrom copies the read bytes of one string into another ReadTexts, so a copy can be
    // written with them.
    copied.keepFrom(album.readTexts, album.AlbTitle);
    copied.keepFrom((*pictures)[0].readTexts, (*pictures)[0].Title);
    RecordWriter out;
    out.useReadTexts(&copied);
    // A writer given the copied bytes writes the title as count 4 followed by the damaged bytes.
    out.writeText(album.AlbTitle);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.data(), QByteArray("\x04\x00", 2) + damaged);
    // encodeWithReadTexts also swaps in the kept bytes where those strings occur inside longer
    // text.
    EXPECT_EQ(encodeWithReadTexts(QStringLiteral("旅:") + album.AlbTitle + QStringLiteral("/") + (*pictures)[0].Title +
                                      QStringLiteral("\r\nx"),
                                  &copied),
              zv::toCp932(QStringLiteral("旅:")).value() + damaged + "/\x82\xA0" + damaged.left(2) + "\r\nx");
    // Without read bytes, the same title cannot be encoded.
    RecordWriter bare;
    bare.writeText(album.AlbTitle);
    EXPECT_EQ(bare.error(), RecordWriter::Error::NotEncodable);

    // A text given since that CP932 cannot hold is still refused, whole and in a line.
    const QString typed = QStringLiteral("入力") + QChar(QChar::ReplacementCharacter);
    RecordWriter refused;
    refused.writeText(typed);
    EXPECT_EQ(refused.error(), RecordWriter::Error::NotEncodable);
    EXPECT_FALSE(encodeWithReadTexts(album.AlbTitle + typed, &copied).has_value());
    (*pictures)[0].Title = typed;
    // The refused save leaves the binary file exactly as it was.
    EXPECT_EQ(SaveAlbumInfo(a.folder, album, *pictures, false).status, SaveStatus::AfiFailed);
    EXPECT_EQ(zv::test::readFile(a.afi()), afiAfter);
}

// The test's whole folder, to be given to a user without privileges.
QString testRoot()
{
    // The parent of the test's temporary folder.
    return QFileInfo(zv::test::tempDir()).absolutePath();
}

// Read and search rights for owner, group and others, with no write right.
constexpr auto kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// A folder's read-only mark never stopped the information from being written into it: the
// user's own folders without write permission get it back, and the save goes through.
TEST(SaveAlbumInfo, ReadOnlyFoldersOfTheUsersOwnAreWrittenInto)
{
    const Album a = makeAlbum();
    bool passed = false;
    // runUnprivileged reports whether it could run at all, and passed whether the body succeeded.
    const bool ran = runUnprivileged(
        testRoot(),
        [&] {
            AlbumInfo album = tripAlbum();
            auto pictures = sampleTable(2);
            ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
            // Both folders and the binary file are made read-only after the first save and before
            // the second.
            ASSERT_TRUE(QFile::setPermissions(a.folder + QStringLiteral("/sFolder"), kReadOnlyFolder));
            ASSERT_TRUE(QFile::setPermissions(a.afi(), QFileDevice::ReadOwner));
            ASSERT_TRUE(QFile::setPermissions(a.folder, kReadOnlyFolder));

            album.AlbTitle = QStringLiteral("変更");
            EXPECT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
            AlbumInfo back;
            auto table = std::make_unique<PictureTable>();
            // ReadPicInfo3 returns -1 when it reads the file, as it does here.
            EXPECT_EQ(ReadPicInfo3(a.folder, back, *table), -1);
            EXPECT_EQ(back.AlbTitle, QStringLiteral("変更"));
            EXPECT_TRUE(ReadTextPicInfo3(a.folder, back, *table));
            EXPECT_EQ(back.AlbTitle, QStringLiteral("変更"));
            // The folder's write right is given back to its owner.
            EXPECT_TRUE(QFileInfo(a.folder + QStringLiteral("/sFolder")).permissions() & QFileDevice::WriteOwner);
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}

// Another user's folder that the user may not write into: the save fails, says which file,
// and keeps the old files.
TEST(SaveAlbumInfo, AFolderThatCannotBeWrittenFailsAndKeepsTheOldFiles)
{
    // Only root can hand the folder to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user for the test";
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    const QByteArray afiBefore = zv::test::readFile(a.afi());
    const QString sFolder = a.folder + QStringLiteral("/sFolder");
    // sFolder loses its write right before privileges are dropped, so the unprivileged user cannot
    // write into it.
    ASSERT_TRUE(QFile::setPermissions(sFolder, kReadOnlyFolder));
    bool passed = false;
    const bool ran =
        runUnprivileged(testRoot(),
                        [&] {
                            album.AlbTitle = QStringLiteral("変更");
                            const SaveResult r = SaveAlbumInfo(a.folder, album, *pictures, false);
                            EXPECT_EQ(r.status, SaveStatus::AfiFailed);
                            EXPECT_EQ(r.errMsg, QStringLiteral("アルバム情報保存でエラーを起こしました(afi)"));
                            EXPECT_EQ(zv::test::readFile(a.afi()), afiBefore);
                            // A folder that is not the user's own does not get its write right
                            // back.
                            EXPECT_FALSE(QFileInfo(sFolder).permissions() & QFileDevice::WriteOwner);
                        },
                        passed, {sFolder});
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}

// A save killed half-way leaves temporaries; the text file never leaves its hidden mark.
TEST(SaveAlbumInfo, TheTextFileStaysHiddenAndStrayTemporariesAreRemovedOnRequest)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    // The saved text file is marked hidden.
    ASSERT_TRUE(zv::fileAttributes(a.txt()) & zv::Attr::Hidden);
    // The .hidden file read here must come out of the second save unchanged.
    const QByteArray hiddenList = zv::test::readFile(a.path(".hidden"));
    // A read-only text file is replaced without its hidden mark being taken away first.
    ASSERT_TRUE(zv::setFileAttributes(a.txt(), zv::Attr::Hidden | zv::Attr::ReadOnly));
    album.AlbTitle = QStringLiteral("二度目");
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    // After the save the read-only mark is gone and only Hidden is left.
    EXPECT_EQ(zv::fileAttributes(a.txt()), zv::Attr::Hidden);
    EXPECT_EQ(zv::test::readFile(a.path(".hidden")), hiddenList);

    // Each stray is a known name, in any case, plus a dot and six ASCII letters or digits.
    const QStringList strays{QStringLiteral("TextPicInfo3.txt.aBcDeF"), QStringLiteral(".hidden.Qx7Zz0"),
                             QStringLiteral("PICINFO3.AFI.zz99ZZ")};
    // Kept: suffixes of three or seven characters, a wrong prefix, a picture's name, an underscore
    // and a full-width letter.
    const QStringList kept{QStringLiteral("TextPicInfo3.txt.abc"), QStringLiteral("TextPicInfo3.txt.aBcDeFg"),
                           QStringLiteral("my.hidden.abcdef"),     QStringLiteral("IMG_0001.jpg.aBcDeF"),
                           QStringLiteral(".hidden.ab_def"),       QStringLiteral("TextPicInfo3.txt.ａbcdef")};
    for (const QString& name : strays + kept)
        ASSERT_TRUE(zv::test::writeFile(a.folder + QLatin1Char('/') + name, "x"));
    // A link named like a temporary is not the writers' and stays, and so does what it names.
    ASSERT_TRUE(QFile::link(a.folder + QStringLiteral("/IMG_0001.jpg.aBcDeF"), a.folder + "/.hidden.LINK00"));
    // The second call below removes this stray inside sFolder.
    ASSERT_TRUE(zv::test::writeFile(a.path("sFolder/PicInfo3.afi.AAAAAA"), "x"));
    // A folder named like a temporary is kept.
    QDir().mkpath(a.path("TextPicInfo3.txt.FOLDER"));
    infofile::removeStrayTemporaries(a.folder);
    infofile::removeStrayTemporaries(a.path("sFolder"));
    for (const QString& name : strays)
        EXPECT_FALSE(QFileInfo::exists(a.folder + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(a.folder + QLatin1Char('/') + name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(a.path("sFolder/PicInfo3.afi.AAAAAA")));
    EXPECT_TRUE(QFileInfo(a.path("TextPicInfo3.txt.FOLDER")).isDir());
    EXPECT_TRUE(QFileInfo(a.folder + "/.hidden.LINK00").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(a.txt()));
}

// A reader takes as much memory as the file it reads, not the largest size an information
// file may have; a file larger than that is not an information file.
TEST(OpenAlbumInfo, ReadsTheFilesOwnSizeAndRefusesLargerFiles)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    // The read must succeed with only 96 × 1024 × 1024 = 100663296 bytes of headroom.
    EXPECT_TRUE(runWithHeadroom(96LL * 1024 * 1024, [&] {
        AlbumInfo back;
        auto table = std::make_unique<PictureTable>();
        bool old = false;
        EXPECT_EQ(OpenAlbumInfo(a.folder, back, *table, old), kInfoPicInfo3);
        EXPECT_EQ(back.AlbTitle, album.AlbTitle);
    }));

    // The binary file grown past the limit: the text file is read instead.
    ASSERT_TRUE(QFile::resize(a.afi(), infofile::kMaxInfoFileBytes + 1));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    EXPECT_EQ(ReadPicInfo3(a.folder, back, *table), 0);
    bool old = false;
    EXPECT_EQ(OpenAlbumInfo(a.folder, back, *table, old), kInfoTextPicInfo3);
}

TEST(SaveAlbumInfo, FixedNamesAreFoundWhateverTheirCaseOnDisk)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    // The existing upper-case folder and file are reused in place rather than sitting alongside a
    // new sFolder.
    QDir().mkpath(a.folder + QStringLiteral("/SFOLDER"));
    ASSERT_TRUE(zv::test::writeFile(a.folder + QStringLiteral("/SFOLDER/picinfo3.AFI"), QByteArray("old")));
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    EXPECT_FALSE(QFileInfo::exists(a.folder + QStringLiteral("/sFolder")));
    EXPECT_EQ(zv::test::readFile(a.folder + QStringLiteral("/SFOLDER/picinfo3.AFI")),
              *encodePicInfo3(tripAlbum(), *sampleTable(2)));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    EXPECT_EQ(OpenAlbumInfo(a.folder, back, *table, old), kInfoPicInfo3);
}

TEST(SaveAlbumInfo, FailuresReportWhichFileFailedAndKeepTheOlderFiles)
{
    // A plain file where sFolder should be: the binary file cannot be written.
    const Album a = makeAlbum("Blocked");
    // The older binary files go away with sFolder, so only the older text files remain to be
    // checked.
    writeOlderFiles(a);
    const QString sFolder = a.folder + QStringLiteral("/sFolder");
    ASSERT_TRUE(QDir(sFolder).removeRecursively());
    ASSERT_TRUE(zv::test::writeFile(sFolder, QByteArray("a file")));
    AlbumInfo album = tripAlbum();
    album.ExAlbInfo0 = QStringLiteral("spare");
    auto pictures = sampleTable(2);
    const SaveResult afi = SaveAlbumInfo(a.folder, album, *pictures, false);
    EXPECT_EQ(afi.status, SaveStatus::AfiFailed);
    EXPECT_EQ(afi.errMsg, QStringLiteral("アルバム情報保存でエラーを起こしました(afi)"));
    // A failed save leaves the album record untouched.
    EXPECT_EQ(album.ExAlbInfo0, QVariant(QStringLiteral("spare")));
    EXPECT_TRUE(QFileInfo::exists(a.path("TextPicInfo2.txt")));

    // A folder where the text file should be: the text file cannot be created, which
    // counts as a failure of the binary part, though PicInfo3.afi is already written.
    const Album b = makeAlbum("TextBlocked");
    writeOlderFiles(b);
    ASSERT_TRUE(zv::test::writeFile(b.txt() + QStringLiteral("/inside"), QByteArray("x")));
    const SaveResult created = SaveAlbumInfo(b.folder, album, *pictures, false);
    EXPECT_EQ(created.status, SaveStatus::AfiFailed);
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_EQ(ReadPicInfo3(b.folder, back, *table), -1);
    // The binary file holds the new contents even though the save reports failure.
    EXPECT_EQ(back.ExAlbInfo0, QVariant(QStringLiteral("spare")));
    // The older files stay, since the save did not finish.
    EXPECT_TRUE(QFileInfo::exists(b.path("sFolder/PicInfo2.afi")));
    EXPECT_TRUE(QFileInfo::exists(b.path("TextPicInfo.txt")));
}

TEST(SaveAlbumInfo, AFullDiskWhileWritingTheTextFileKeepsItsOldVersion)
{
    const Album a = makeAlbum();
    AlbumInfo album = tripAlbum();
    // With 300 pictures the text file is more than twice the size of the binary one, so a limit
    // can fall between the two.
    album.PicN = 300;
    auto pictures = sampleTable(300);
    ASSERT_TRUE(SaveAlbumInfo(a.folder, album, *pictures, false).ok());
    const QByteArray txtBefore = zv::test::readFile(a.txt());
    writeOlderFiles(a);
    ASSERT_GT(txtBefore.size(), 2 * QFileInfo(a.afi()).size());

    // A file-size limit between the two files' sizes stands for a disk that fills up
    // after the binary file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    // A limit of the binary file's size plus 4096 lets the binary file through but stops the text
    // file.
    limited.rlim_cur = rlim_t(QFileInfo(a.afi()).size() + 4096);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    album.AlbTitle = QStringLiteral("満杯");
    const SaveResult r = SaveAlbumInfo(a.folder, album, *pictures, false);
    // The old limit is restored before any assertion can return early.
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_EQ(r.status, SaveStatus::TxtFailed);
    EXPECT_EQ(r.errMsg, QStringLiteral("アルバム情報保存でエラーを起こしました(txt)"));
    // The text file keeps its old contents and the older files stay.
    EXPECT_EQ(zv::test::readFile(a.txt()), txtBefore);
    EXPECT_TRUE(QFileInfo::exists(a.path("sFolder/PicInfo2.afi")));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_EQ(ReadPicInfo3(a.folder, back, *table), -1);
    // The binary file was written with the new title.
    EXPECT_EQ(back.AlbTitle, QStringLiteral("満杯"));
    const QStringList left = QDir(a.folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.filter(QStringLiteral("TextPicInfo3")), QStringList{QStringLiteral("TextPicInfo3.txt")})
        << left.join(QLatin1Char(' ')).toStdString(); // no temporary file left
}
