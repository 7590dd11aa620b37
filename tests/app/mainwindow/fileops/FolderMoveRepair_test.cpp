/*
 * Tests FolderMoveRepair, which finishes or takes back a move of album folders that stopped
 * halfway, and removes incomplete copies after an interrupted copy. MoveingAlbumRepair takes an
 * operation code (2 in the move tests, 3 in the copy tests) and parallel lists of source and
 * target folders. For a move it compares sideSize of the two sides and moves files toward the
 * larger, keeping the hidden attribute and reporting each step through the progress callback. It
 * returns false in every case here except the copy whose target cannot be deleted.
 */
#include "app/mainwindow/fileops/FolderMoveRepair.h"

#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;
using namespace zv::test;

namespace {

class FolderMoveRepairTest : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary folder as its base.
    void SetUp() override { base = tempDir(); }

    QString path(const QString& rel) const { return base + QLatin1Char('/') + rel; }
    void put(const QString& rel, int bytes) { writeFile(path(rel), QByteArray(bytes, 'x')); }
    bool exists(const QString& rel) const { return QFileInfo::exists(path(rel)); }
    qint64 sizeOf(const QString& rel) const { return QFileInfo(path(rel)).size(); }

    // An album folder half moved from S to T: the pictures and thumbnails listed go to
    // the side named, each of the given size.
    void halfMoved(const QStringList& onSource, const QStringList& onTarget, int bytes)
    {
        // Both sides are created even when a list is empty, so every case has a real S and T pair.
        QDir().mkpath(path(QStringLiteral("S")));
        QDir().mkpath(path(QStringLiteral("T")));
        for (const QString& f : onSource)
            put(QStringLiteral("S/") + f, bytes);
        for (const QString& f : onTarget)
            put(QStringLiteral("T/") + f, bytes);
    }

    QStringList progress;
    // Each progress call is stored as "message value/max ss", so tests can compare calls as text.
    FolderMoveRepair repair{[this](const QString& m, int v, int max, int ss) {
        progress.append(QStringLiteral("%1 %2/%3 %4").arg(m).arg(v).arg(max).arg(ss));
    }};
    QString base;
};

} // namespace

// Patterns match the whole name regardless of case. So "myuser.dat" and "user.dat.bak" are
// movable, "EXE" without a dot is not caught by *.EXE, and an empty name is movable.
TEST_F(FolderMoveRepairTest, SystemFilesAreNotMovable)
{
    const QStringList exclude{QStringLiteral("USER.DAT"), QStringLiteral("NTUSER.DAT"), QStringLiteral("*.CFG"),
                              QStringLiteral("*.SYS"), QStringLiteral("*.EXE")};
    const struct
    {
        const char* name;
        bool movable;
    } cases[] = {
        {"ntuser.dat", false}, {"AUTOEXEC.SYS", false}, {"setup.exe", false}, {"x.Cfg", false}, {"user.dat.bak", true},
        {"readme.txt", true},  {"myuser.dat", true},    {"EXE", true},        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderMoveRepair::IsMovableFileName(QString::fromLatin1(c.name), exclude), c.movable) << c.name;
}

TEST_F(FolderMoveRepairTest, AMoveIsFinishedTowardsTheFullerTarget)
{
    // 10 of 12 parts arrived; the target holds a partial copy of c.jpg.
    halfMoved({QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("sFolder/bs.jpg")},
              {QStringLiteral("a1.jpg"), QStringLiteral("a2.jpg"), QStringLiteral("a3.jpg"), QStringLiteral("a4.jpg"),
               QStringLiteral("a5.jpg"), QStringLiteral("sFolder/a1s.jpg")},
              1000);
    // The partial c.jpg is 10 bytes. The target then holds about 6010 bytes against about 3004 on
    // the source, so the move is finished toward T.
    writeFile(path(QStringLiteral("T/c.jpg")), QByteArray(10, 'p'));
    writeFile(path(QStringLiteral("S/TextPicInfo3.txt")), "info");
    // Both the info file and sFolder on the source are hidden; the test later checks the moved
    // info file is still hidden on T.
    setFileAttributes(path(QStringLiteral("S/TextPicInfo3.txt")), Attr::Hidden);
    setFileAttributes(path(QStringLiteral("S/sFolder")), Attr::Hidden);
    ASSERT_LT(FolderMoveRepair::sideSize(path(QStringLiteral("S"))),
              FolderMoveRepair::sideSize(path(QStringLiteral("T"))));

    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("S")), path(QStringLiteral("S/sFolder"))},
                                           {path(QStringLiteral("T")), path(QStringLiteral("T/sFolder"))}));
    EXPECT_FALSE(exists(QStringLiteral("S"))) << "the emptied source and its sFolder are removed";
    for (const char* f : {"a1.jpg", "b.jpg", "sFolder/a1s.jpg", "sFolder/bs.jpg", "TextPicInfo3.txt"})
        EXPECT_TRUE(exists(QStringLiteral("T/") + QLatin1String(f))) << f;
    EXPECT_EQ(sizeOf(QStringLiteral("T/c.jpg")), 1000) << "the partial copy is replaced by the original";
    EXPECT_EQ(fileAttributes(path(QStringLiteral("T/TextPicInfo3.txt"))) & Attr::Hidden, Attr::Hidden);
    // Four files plus two steps; the progress counts each move.
    EXPECT_EQ(progress.first(), QStringLiteral("お待下さい: 0/6 1"));
    EXPECT_EQ(progress.at(4), QStringLiteral("お待下さい: 4/6 2"));
    EXPECT_EQ(progress.last(), QStringLiteral("お待下さい: 0/0 0"));
}

// Equal sizes also take the move back to S: 500 bytes on each side goes to the source. Afterwards
// T is removed and every file from both sides sits under S.
TEST_F(FolderMoveRepairTest, AMoveIsTakenBackWhenTheSourceHoldsAsMuchOrMore)
{
    const struct
    {
        const char* what;
        QStringList source;
        QStringList target;
    } cases[] = {
        {"source fuller",
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("sFolder/as.jpg")},
         {QStringLiteral("d.jpg"), QStringLiteral("rFolder/dr.jpg")}},
        {"equal sides", {QStringLiteral("a.jpg")}, {QStringLiteral("d.jpg")}},
    };
    for (const auto& c : cases) {
        QDir(path(QStringLiteral("S"))).removeRecursively();
        QDir(path(QStringLiteral("T"))).removeRecursively();
        progress.clear();
        halfMoved(c.source, c.target, 500);
        EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("S"))}, {path(QStringLiteral("T"))})) << c.what;
        EXPECT_FALSE(exists(QStringLiteral("T"))) << c.what;
        for (const QString& f : c.source + c.target)
            EXPECT_TRUE(exists(QStringLiteral("S/") + f)) << c.what << " " << f.toStdString();
        // The maximum reported is the number of files on the target side, the ones to be moved
        // back.
        EXPECT_EQ(progress.first(), QStringLiteral("お待下さい: 0/%1 1").arg(c.target.size())) << c.what;
        if (c.target.contains(QStringLiteral("rFolder/dr.jpg"))) {
            // rFolder arrives from T and is expected to be hidden on S.
            EXPECT_EQ(fileAttributes(path(QStringLiteral("S/rFolder"))) & Attr::Hidden, Attr::Hidden) << "made hidden";
        }
    }
}

// S holds 1600 bytes and T 300, so the move is taken back. The original 800-byte b.jpg on S is
// kept, the 300-byte copy stays on T, and so T is not removed.
TEST_F(FolderMoveRepairTest, AFileOnBothSidesIsNotOverwrittenWhenTakingBack)
{
    halfMoved({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {QStringLiteral("b.jpg")}, 800);
    writeFile(path(QStringLiteral("S/b.jpg")), QByteArray(800, 'o'));
    writeFile(path(QStringLiteral("T/b.jpg")), QByteArray(300, 'p'));
    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("S"))}, {path(QStringLiteral("T"))}));
    EXPECT_EQ(readFile(path(QStringLiteral("S/b.jpg"))), QByteArray(800, 'o'));
    EXPECT_TRUE(exists(QStringLiteral("T/b.jpg"))) << "left where it was; the target folder stays";
}

// These calls are each skipped without moving or reporting anything: empty lists, a missing
// target, a missing source, a source that is an information folder (matched in capitals as SFOLDER
// under both codes 2 and 3), and code 7.
TEST_F(FolderMoveRepairTest, PairsWithoutBothSidesAndInformationFoldersAreSkipped)
{
    put(QStringLiteral("S/a.jpg"), 100);
    put(QStringLiteral("T2/sFolder/x.jpg"), 5000);
    put(QStringLiteral("S2/SFOLDER/y.jpg"), 10);
    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {}, {}));
    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("S"))}, {path(QStringLiteral("Gone"))}));
    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("Gone"))}, {path(QStringLiteral("T2"))}));
    EXPECT_FALSE(repair.MoveingAlbumRepair(2, {path(QStringLiteral("S2/SFOLDER"))}, {path(QStringLiteral("T2"))}));
    EXPECT_FALSE(repair.MoveingAlbumRepair(3, {path(QStringLiteral("S2/SFOLDER"))}, {path(QStringLiteral("T2"))}));
    EXPECT_FALSE(repair.MoveingAlbumRepair(7, {path(QStringLiteral("S"))}, {path(QStringLiteral("T2"))}));
    EXPECT_TRUE(exists(QStringLiteral("S/a.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("T2/sFolder/x.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("S2/SFOLDER/y.jpg")));
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(FolderMoveRepairTest, ACopyRepairRemovesIncompleteCopiesOnly)
{
    // Source tree A with child album B and C; the copy of C is complete, B is partial,
    // and A's copy got its sub-folders but only part of its own files.
    for (const char* f : {"A/a.jpg", "A/a2.jpg", "A/sFolder/as.jpg", "A/B/b.jpg", "A/B/b2.jpg", "A/C/c.jpg"})
        put(QLatin1String(f), 700);
    for (const char* f : {"X/a.jpg", "X/sFolder/as.jpg", "X/B/b.jpg", "X/C/c.jpg"})
        put(QLatin1String(f), 700);
    put(QStringLiteral("X/B/sFolder/bs.jpg"), 90);
    // Marking one copied file read-only shows that such files are removed too.
    setFileAttributes(path(QStringLiteral("X/a.jpg")), Attr::ReadOnly);
    const QStringList sources{path(QStringLiteral("A")), path(QStringLiteral("A/B")), path(QStringLiteral("A/C"))};
    const QStringList targets{path(QStringLiteral("X")), path(QStringLiteral("X/B")), path(QStringLiteral("X/C"))};

    // X/B holds one of B's two pictures and goes whole, even with its sFolder. X holds
    // sub-folders, so only its own files and its sFolder go. X/C is complete and stays. Every
    // source file is kept.
    EXPECT_FALSE(repair.MoveingAlbumRepair(3, sources, targets));
    EXPECT_FALSE(exists(QStringLiteral("X/B"))) << "a partial copy without sub-folders goes whole";
    EXPECT_TRUE(exists(QStringLiteral("X/C/c.jpg"))) << "a complete copy stays";
    EXPECT_TRUE(exists(QStringLiteral("X"))) << "a folder with sub-folders stays";
    EXPECT_FALSE(exists(QStringLiteral("X/a.jpg"))) << "read-only files go too";
    EXPECT_FALSE(exists(QStringLiteral("X/sFolder")));
    for (const char* f : {"A/a.jpg", "A/a2.jpg", "A/sFolder/as.jpg", "A/B/b.jpg", "A/C/c.jpg"})
        EXPECT_TRUE(exists(QLatin1String(f))) << f;
}

TEST_F(FolderMoveRepairTest, ACopyRepairReportsATargetItCannotDelete)
{
    put(QStringLiteral("A/a.jpg"), 700);
    put(QStringLiteral("Locked/X/a.jpg"), 10);
    // With only read and execute rights, X inside Locked cannot be removed, so the call reports
    // failure with true.
    QFile::setPermissions(path(QStringLiteral("Locked")), QFile::ReadOwner | QFile::ExeOwner);
    // An account that can still write here ignores permissions, so the case cannot be staged.
    if (QFileInfo(path(QStringLiteral("Locked"))).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_TRUE(repair.MoveingAlbumRepair(3, {path(QStringLiteral("A"))}, {path(QStringLiteral("Locked/X"))}));
    // Write permission is restored so the temporary folder can be removed after the test.
    QFile::setPermissions(path(QStringLiteral("Locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
