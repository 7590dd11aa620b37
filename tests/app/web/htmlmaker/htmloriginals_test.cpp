// The pictures as the user chose them, through the maker's own objects: what the user and the
// system do to an album's file after it was chosen (a chmod to its own mode, a tag, a rename
// undone, the album moved, its card taken out, its bytes changed), then 作成. The page is made
// of the chosen bytes, from the work album's copy or, before it is made, from the album's
// file when its bytes are still the chosen ones; what neither can give is asked about once.
#include "app/web/htmlmaker/htmlentries.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/loopdisk.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

using namespace zv;

namespace {

const QStringList kWorkNames{QStringLiteral("AJPG.JPG"), QStringLiteral("BJPG.JPG")};

// The maker on the two pictures, chosen; B is the picture the cases act on.
struct Chosen : test::MadePage
{
    bool fresh = true;
    std::unique_ptr<frmHtmlPageMaker> maker;
    QList<QByteArray> bytes;
    QString picture = album + QStringLiteral("/B.JPG");

    Chosen()
    {
        host.HtmlPageNew = &fresh;
        bytes = {test::readFile(album + QStringLiteral("/A.JPG")), test::readFile(picture)};
        maker = std::make_unique<frmHtmlPageMaker>(host, session);
        maker->Timer2_Timer();
        session.workCopies->finish();
    }
    ~Chosen() { maker->reject(); }

    HtmlEntryList& list() { return *session.entries; }
    QString work(int k) const { return maker->paths().WorkAlbumFolder + QLatin1Char('/') + kWorkNames[k]; }

    // The work album's copy of B not made yet (as before the thread reached it): the record
    // names B as it was chosen.
    void withoutCopy()
    {
        const auto original = ChooseOriginal(picture);
        ASSERT_TRUE(original.has_value());
        ASSERT_TRUE(QFile::remove(work(1)));
        ASSERT_TRUE(SavePendingOriginals(maker->paths(), {{kWorkNames[1], *original}}, {kWorkNames[1]}));
    }

    // The user's edits of B in the maker: moved to the top, a title, a comment, a name.
    void edit()
    {
        HtmlEntryList& l = list();
        l.EntryPics[1].Title = QStringLiteral("夕方の浜");
        l.EntryPics[1].Comment = QStringLiteral("風が強かった");
        l.EntryCreateNames[1] = QStringLiteral("beach.jpg");
        MovePhotoEntry(l, 1, 0);
    }
    void expectEdits()
    {
        const HtmlEntryList& l = list();
        ASSERT_EQ(l.EntryN, 2);
        EXPECT_EQ(l.EntryPics[0].FileName, kWorkNames[1]);
        EXPECT_EQ(l.EntryPics[0].Title, QStringLiteral("夕方の浜"));
        EXPECT_EQ(l.EntryPics[0].Comment, QStringLiteral("風が強かった"));
        EXPECT_EQ(l.EntryCreateNames[0], QStringLiteral("beach.jpg"));
        EXPECT_EQ(l.EntryPics[1].FileName, kWorkNames[0]);
    }

    bool make(const QString& name)
    {
        test::setPage(*maker, out, name);
        return maker->CreateHtmlPage();
    }
    QString told() const { return test::prompt().shownTexts().join(QStringLiteral("|")); }
};

// The page holds the chosen bytes of both pictures, B's display image of them under the
// name the user gave it.
void expectPageOfChosen(Chosen& c, const QString& name)
{
    const QString page = c.out + QLatin1Char('/') + name;
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(test::readFile(page + QStringLiteral("/originalbum/") + kWorkNames[k]), c.bytes[k]) << k;
    const QImage display(page + QStringLiteral("/image/beach.jpg"));
    ASSERT_FALSE(display.isNull());
    // B is olive (0x808000 as the fixture draws it), never the blue it was changed to.
    const QRgb middle = display.pixel(display.width() / 2, display.height() / 2);
    EXPECT_TRUE(qRed(middle) > 90 && qBlue(middle) < 60) << std::hex << middle;
    EXPECT_TRUE(test::readFile(c.out + QLatin1Char('/') + name + QStringLiteral(".htm")).contains("beach.htm"));
}

bool setTag(const QString& path)
{
    return ::setxattr(QFile::encodeName(path).constData(), "user.xdg.tags", "holiday", 7, 0) == 0;
}

void renameUndone(const QString& path)
{
    ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(".tmp")));
    ASSERT_TRUE(QDir().rename(path + QStringLiteral(".tmp"), path));
}

void sameMode(const QString& path)
{
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), st.st_mode & 07777), 0);
}

void changeContent(const QString& path)
{
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(1600, 1200, 0x0000ff)));
}

} // namespace

// Whatever happened to the album's file, the page is made of the bytes chosen, without a box:
// from the work album's copy, or (the copy not made yet) from the file whose bytes did not
// change. Every entry keeps its place, title, comment and name.
TEST(HtmlChosenPictures, ThePageIsMadeFromThePicturesAsChosen)
{
    const struct
    {
        const char* what;
        bool copyMade;
        std::function<void(Chosen&)> change;
    } cases[] = {
        {"a chmod to its own mode", true, [](Chosen& c) { sameMode(c.picture); }},
        {"a chmod to its own mode, no copy yet", false, [](Chosen& c) { sameMode(c.picture); }},
        {"a tag", true, [](Chosen& c) { setTag(c.picture); }},
        {"a tag, no copy yet", false, [](Chosen& c) { setTag(c.picture); }},
        {"a rename undone", true, [](Chosen& c) { renameUndone(c.picture); }},
        {"a rename undone, no copy yet", false, [](Chosen& c) { renameUndone(c.picture); }},
        {"the album moved", true,
         [](Chosen& c) { ASSERT_TRUE(QDir().rename(c.album, c.album + QStringLiteral("-moved"))); }},
        {"the album moved and back, no copy yet", false, [](Chosen& c) { renameUndone(c.album); }},
        {"its content changed", true, [](Chosen& c) { changeContent(c.picture); }},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QDir(test::tempDir() + QStringLiteral("/X-moved")).removeRecursively();
        Chosen c;
        if (!k.copyMade)
            ASSERT_NO_FATAL_FAILURE(c.withoutCopy());
        c.edit();
        if (std::string(k.what).starts_with("a tag") && !setTag(c.picture)) {
            std::printf("no user attributes on this file system: %s not tried\n", k.what);
            continue;
        }
        ASSERT_NO_FATAL_FAILURE(k.change(c));
        test::prompt().clear();
        const QString name = QStringLiteral("page%1").arg(n++);
        ASSERT_TRUE(c.make(name)) << c.told().toStdString();
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << c.told().toStdString();
        expectPageOfChosen(c, name);
        c.expectEdits();
        c.session.workCopies->finish();
        EXPECT_EQ(test::readFile(c.work(1)), c.bytes[1]);
        EXPECT_FALSE(QFileInfo::exists(PendingOriginalsPath(c.maker->paths())));
    }
    QDir(test::tempDir() + QStringLiteral("/X-moved")).removeRecursively();
}

// The work album's copy not made yet and the album's file gone or changed in content: one
// question names the picture and why, says whether it can come back (its file put back) or must
// be added again (its chosen bytes gone), and offers the page without it. Cancel writes nothing;
// OK makes the page of the rest. The entry keeps its texts either way, and the picture back
// as it was chosen is in the next page. No box advises deleting an entry.
TEST(HtmlChosenPictures, WhatCannotBeHadIsAskedAboutOnce)
{
    const struct
    {
        const char* what;
        std::function<void(Chosen&)> change, undo;
        QString why;
        bool comesBack;
    } cases[] = {
        {"its content changed", [](Chosen& c) { changeContent(c.picture); },
         [](Chosen& c) { ASSERT_TRUE(test::writeFile(c.picture, c.bytes[1])); },
         QStringLiteral("写真一覧に追加した後で、この写真のファイルの内容が変わりました。"), false},
        {"its file removed", [](Chosen& c) { ASSERT_TRUE(QFile::remove(c.picture)); },
         [](Chosen& c) { ASSERT_TRUE(test::writeFile(c.picture, c.bytes[1])); },
         QStringLiteral("写真のファイルがありません。"), true},
        {"the album moved", [](Chosen& c) { ASSERT_TRUE(QDir().rename(c.album, c.album + QStringLiteral("-moved"))); },
         [](Chosen& c) { ASSERT_TRUE(QDir().rename(c.album + QStringLiteral("-moved"), c.album)); },
         QStringLiteral("写真のファイルがありません。"), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Chosen c;
        ASSERT_TRUE(QDir(c.out).removeRecursively() && QDir().mkpath(c.out));
        ASSERT_NO_FATAL_FAILURE(c.withoutCopy());
        c.edit();
        ASSERT_TRUE(c.make(QStringLiteral("before"))) << c.told().toStdString();
        // The page made before lacks nothing; B's copy is gone again, not made yet.
        c.session.workCopies->finish();
        ASSERT_NO_FATAL_FAILURE(c.withoutCopy());
        ASSERT_NO_FATAL_FAILURE(k.change(c));
        const auto out = test::treeDigest(c.out);

        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        EXPECT_FALSE(c.make(QStringLiteral("before")));
        ASSERT_EQ(test::prompt().shown().size(), 1) << c.told().toStdString();
        const QString asked = c.told();
        EXPECT_TRUE(
            asked.contains(QStringLiteral("写真 : B.JPG\r\nアルバム : ") + c.album + QStringLiteral("\r\n") + k.why))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(QStringLiteral("これらの写真を除いてHTMLページを作成しますか？")));
        EXPECT_FALSE(asked.contains(QStringLiteral("削除"))) << asked.toStdString();
        const QString comesBack = QStringLiteral("→ ファイルが元に戻れば、次の作成に使えます。");
        const QString addAgain = QStringLiteral("→ 選んだときの内容はもうありません。写真を追加し直してください。");
        EXPECT_TRUE(asked.contains(k.why + QStringLiteral("\r\n") + (k.comesBack ? comesBack : addAgain)))
            << asked.toStdString();
        EXPECT_FALSE(asked.contains(k.comesBack ? addAgain : comesBack)) << asked.toStdString();
        EXPECT_EQ(test::treeDigest(c.out), out) << "the page made before stays byte for byte";
        c.expectEdits();

        // OK, and OK to the page made before being made again.
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueAnswer(MsgResult::OK);
        ASSERT_TRUE(c.make(QStringLiteral("before"))) << c.told().toStdString();
        EXPECT_EQ(test::prompt().shown().size(), 2) << c.told().toStdString();
        const QString page = c.out + QStringLiteral("/before");
        EXPECT_EQ(test::readFile(page + QStringLiteral("/originalbum/AJPG.JPG")), c.bytes[0]);
        EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral("/originalbum/BJPG.JPG")));
        EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral("/image/beach.jpg")));
        EXPECT_FALSE(test::readFile(page + QStringLiteral(".htm")).contains("beach"));
        EXPECT_TRUE(c.maker->pageEdited()) << "the page still waits for B";
        c.expectEdits();

        // The picture back as it was chosen: the next page has it again, with its texts.
        ASSERT_NO_FATAL_FAILURE(k.undo(c));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        ASSERT_TRUE(c.make(QStringLiteral("before"))) << c.told().toStdString();
        EXPECT_EQ(test::prompt().shown().size(), 1) << "only the page made again is asked about";
        expectPageOfChosen(c, QStringLiteral("before"));
        c.expectEdits();
    }
}

// Not one picture can be had (neither copy made, both files changed or gone): there is nothing
// to make, which is said, and the page made before stays byte for byte with no question asked.
TEST(HtmlChosenPictures, WithNoPictureToBeHadThePageMadeBeforeStays)
{
    Chosen c;
    c.edit();
    ASSERT_TRUE(c.make(QStringLiteral("before"))) << c.told().toStdString();
    c.session.workCopies->finish();
    PendingOriginals chosen;
    for (int k = 0; k < 2; ++k) {
        const QString file = c.album + (k ? QStringLiteral("/B.JPG") : QStringLiteral("/A.JPG"));
        const auto original = ChooseOriginal(file);
        ASSERT_TRUE(original.has_value());
        chosen.insert(kWorkNames[k], *original);
        ASSERT_TRUE(QFile::remove(c.work(k)));
    }
    ASSERT_TRUE(SavePendingOriginals(c.maker->paths(), chosen, kWorkNames));
    changeContent(c.picture);
    ASSERT_TRUE(QFile::remove(c.album + QStringLiteral("/A.JPG")));
    const auto out = test::treeDigest(c.out);

    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::OK);
    EXPECT_FALSE(c.make(QStringLiteral("before")));
    ASSERT_EQ(test::prompt().shown().size(), 1) << c.told().toStdString();
    EXPECT_TRUE(
        c.told().startsWith(QStringLiteral("HTMLページに入れられる写真が1枚もないため、HTMLページを作成できません。")))
        << c.told().toStdString();
    EXPECT_EQ(test::treeDigest(c.out), out) << "the page made before stays byte for byte";
    c.expectEdits();
}

// The copy itself checks its own bytes: a file changed since it was chosen leaves no copy
// and no temporary; the chosen one is copied with its time and bytes. A picture an older
// version recorded by its identity is copied only while the file is untouched.
TEST(HtmlChosenPictures, ACopyIsKeptOnlyWithTheChosenBytes)
{
    const QString source = test::tempDir() + QStringLiteral("/P.JPG");
    const QString target = test::tempDir() + QStringLiteral("/copy/P.JPG");
    ASSERT_TRUE(QDir().mkpath(test::tempDir() + QStringLiteral("/copy")));
    ASSERT_TRUE(test::writeFile(source, test::tinyJpeg(64, 48)));
    const auto chosen = ChooseOriginal(source);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(CopyChosenOriginal(*chosen, target).outcome, ChosenCopy::Copied);
    EXPECT_EQ(test::readFile(target), test::readFile(source));
    EXPECT_EQ(QFileInfo(target).lastModified(), QFileInfo(source).lastModified());

    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(test::writeFile(source, test::tinyJpeg(64, 48, 0x00ff00)));
    const ChosenCopy changed = CopyChosenOriginal(*chosen, target);
    EXPECT_EQ(changed.outcome, ChosenCopy::Lost);
    EXPECT_EQ(changed.why, QStringLiteral("写真一覧に追加した後で、この写真のファイルの内容が変わりました。"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QDir(test::tempDir() + QStringLiteral("/copy"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    // The record an older version kept, one line a picture by its identity, is still read.
    test::MadePage f;
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(f.data);
    ASSERT_TRUE(paths.prepare());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(source).constData(), &st), 0);
    const fs::EntryIdentity id = fs::entryIdentity(source);
    ASSERT_TRUE(test::writeFile(paths.WorkSFolder + QStringLiteral("/HtmlOriginals.zvrec"),
                                "zendravolist html originals 1\nP.JPG\t" + QUrl::toPercentEncoding(source) + "\t" +
                                    QUrl::toPercentEncoding(id.fileSystem) + "\t" + QByteArray::number(id.device) +
                                    "\t" + QByteArray::number(id.inode) + "\t" + QByteArray::number(id.size) + "\t" +
                                    QByteArray::number(id.modifiedNs) + "\t" + QByteArray::number(id.changedNs)));
    const PendingOriginals older = LoadPendingOriginals(paths);
    ASSERT_TRUE(older.contains(QStringLiteral("P.JPG")));
    EXPECT_TRUE(older[QStringLiteral("P.JPG")].hash.isEmpty());
    EXPECT_EQ(CopyChosenOriginal(older[QStringLiteral("P.JPG")], target).outcome, ChosenCopy::Copied);
    EXPECT_EQ(test::readFile(target), test::readFile(source));
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(test::writeFile(source, test::tinyJpeg(64, 48, 0xff0000)));
    EXPECT_EQ(CopyChosenOriginal(older[QStringLiteral("P.JPG")], target).outcome, ChosenCopy::Lost);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Written on, the record keeps the older picture's line while its entry is listed.
    EXPECT_TRUE(SavePendingOriginals(paths, older, {QStringLiteral("P.JPG")}));
    EXPECT_TRUE(LoadPendingOriginals(paths).contains(QStringLiteral("P.JPG")));
    EXPECT_TRUE(SavePendingOriginals(paths, older, {}));
    EXPECT_TRUE(LoadPendingOriginals(paths).isEmpty());
}

// The card holding the album taken out after the pictures were chosen (a loop-mounted disk
// unmounted): the page is made of the work album's copies, without a box. As root, in a mount
// namespace of its own.
TEST(HtmlChosenPictures, TheCardTakenOutLeavesThePageToTheWorkAlbum)
{
    constexpr char kPrivateMounts[] = "ZV_TEST_PRIVATE_MOUNTS";
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card taken out is not tried.";
    if (qEnvironmentVariable(kPrivateMounts) != test::thisTestFilter()) {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "No mount namespace may be made here: the card taken out is not tried.";
        EXPECT_EQ(test::rerunTests(test::thisTestFilter(), test::ownMountNamespace(),
                                   {{QLatin1String(kPrivateMounts), test::thisTestFilter()}}),
                  test::Rerun::Passed);
        return;
    }
    test::LoopDisk card;
    if (const QString why = card.mountOn(test::tempDir() + QStringLiteral("/X")); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    Chosen c;
    c.edit();
    ASSERT_TRUE(card.unmount());
    ASSERT_FALSE(QFileInfo::exists(c.picture));
    test::prompt().clear();
    ASSERT_TRUE(c.make(QStringLiteral("card"))) << c.told().toStdString();
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << c.told().toStdString();
    expectPageOfChosen(c, QStringLiteral("card"));
    c.expectEdits();
}
