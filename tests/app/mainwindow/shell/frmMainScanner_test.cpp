// The scanned picture inside the real main window, with a fake scanner: the menu item and
// the tool-bar button scan, the naming dialog names the file, the picture lands in the
// album folder as a JPEG (large scans with a stamp) and at the end of the album; an album
// picture of the name is replaced only after Yes; a scanner that is not ready offers a new
// choice; a full album is refused before the scan.

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/exif/exifreader.h"
#include "platform/fs/safewrite.h"
#include "platform/scanner/fakescannerservice.h"
#include "tests/app/mainwindow/thumbgridfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QTimer>
#include <QToolBar>

#include <cerrno>

namespace zv {
namespace {

// Adds to the grid window a timer that answers each naming dialog as it comes, counters the tests
// read, and short ways to start a scan from the menu or the tool bar.
struct Window : test::ThumbGridWindow
{
    // The shared fake scanner. The tests set the size and results it returns and read how often it
    // was chosen and used.
    FakeScannerService& scanner = test::scanner();
    QStringList names; // answers of the naming dialogs in turn; "" cancels
    int namingShown = 0;
    QString namingCaption;
    // Runs every 20 ms for the fixture's whole life, so it also fires inside the modal loop that a
    // scan call waits in.
    QTimer answerer;

    Window()
    {
        answerer.setInterval(20);
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            // Offscreen, a modal dialog need not become the active window: look for it.
            QWidget* modal = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("frmFileSelectBox") && w->isVisible())
                    modal = w;
            if (!modal)
                return;
            // The dialog is counted and its caption kept before it is answered, so a cancelled
            // dialog is counted too.
            ++namingShown;
            namingCaption = modal->windowTitle();
            // Each dialog takes the next queued name; once none is left, the empty name cancels.
            const QString name = names.isEmpty() ? QString() : names.takeFirst();
            if (name.isEmpty()) {
                modal->findChild<QAbstractButton*>(QStringLiteral("Command1(1)"))->click();
                return;
            }
            modal->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(name);
            modal->findChild<QAbstractButton*>(QStringLiteral("Command1(0)"))->click();
        });
        answerer.start();
    }

    orvi::IORVI& orvi() { return window->ORVI1(); }
    // Each scan call returns only after the whole scan, naming and save are done, so the tests
    // check results right after it.
    void scanFromMenu() { window->menus().item(QStringLiteral("mnuFileScanner"))->trigger(); }
    void scanFromToolBar()
    {
        window->tbToolBar()->findChild<QAction*>(QStringLiteral("スキャナー使用写真追加"))->trigger();
    }
};

// Decodes the bytes as a JPEG and returns the picture's size. Bytes that do not decode give a null
// image's size, which matches no scan here.
QSize jpegSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().size();
}

QString makeAlbum()
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    test::writeFile(album + QStringLiteral("/img_0001.jpg"), test::tinyJpeg(64, 48, 0x2040c0));
    test::writeFile(album + QStringLiteral("/img_0002.jpg"), test::tinyJpeg(64, 48, 0xc04020));
    return album;
}

TEST(frmMainScanner, ScansAreSavedAsJpegsWithStampsOnlyWhenLarge)
{
    const QString album = makeAlbum();
    Window w;
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.orvi().PicN(), 2);
    // With no remembered source, the first scan makes the fake select one; the later two scans use
    // the remembered name.
    w.window->settings().TwainSoureceName.clear();
    // Whatever extension is typed, or none, the file is saved as .jpg. The expected stamps keep
    // the scan's shape within 160 by 120: 2000×1000 scaled by 0.08 gives 160×80, 1000×2000 scaled
    // by 0.06 gives 60×120, and 640×480 gets none.
    const struct
    {
        QSize scan;
        const char* typed;
        const char* saved;
        QSize stamp; // empty: none
        bool toolBar;
    } cases[] = {
        {{640, 480}, "scan1.bmp", "scan1.jpg", QSize(), false},
        {{2000, 1000}, "wide", "wide.jpg", QSize(160, 80), true},
        {{1000, 2000}, "tall.jpeg", "tall.jpg", QSize(60, 120), false},
    };
    // Starts at the album's two pictures. Each scan adds one at the end, at index count - 1.
    int count = 2;
    for (const auto& c : cases) {
        w.scanner.m_size = c.scan;
        w.names = {QString::fromUtf8(c.typed)};
        if (c.toolBar)
            w.scanFromToolBar();
        else
            w.scanFromMenu();
        const QString path = album + QLatin1Char('/') + QString::fromUtf8(c.saved);
        const QByteArray bytes = test::readFile(path);
        EXPECT_EQ(jpegSize(bytes), c.scan) << c.typed;
        // The thumbnail embedded in the file's EXIF data, empty when there is none.
        const QByteArray stamp = exif::exifThumbnail(bytes);
        if (c.stamp.isEmpty())
            EXPECT_TRUE(stamp.isEmpty()) << c.typed;
        else
            EXPECT_EQ(jpegSize(stamp), c.stamp) << c.typed;
        ASSERT_EQ(w.orvi().PicN(), ++count) << c.typed;
        EXPECT_EQ(w.orvi().FileName(int16_t(count - 1)), QString::fromUtf8(c.saved));
    }
    EXPECT_EQ(w.namingCaption, QStringLiteral("ファイル名を入力してください(ドライブ、フォルダは変えられません)"));
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:5")));
    // Chosen on first use and remembered: the later scans start at once.
    EXPECT_EQ(w.scanner.m_selections, 1);
    EXPECT_EQ(w.window->settings().TwainSoureceName, QStringLiteral("fake:scanner"));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/scan1.bmp")));
}

TEST(frmMainScanner, AlbumPictureOfTheNameIsReplacedOnlyAfterYes)
{
    const QString album = makeAlbum();
    const QByteArray old = test::readFile(album + QStringLiteral("/img_0001.jpg"));
    Window w;
    ASSERT_TRUE(w.open(album));
    w.scanner.m_size = QSize(320, 240);

    // No opens the naming dialog again; cancelling it leaves everything as it was.
    w.names = {QStringLiteral("IMG_0001.bmp"), QString()};
    test::prompt().queueAnswer(MsgResult::No);
    w.scanFromMenu();
    EXPECT_EQ(w.namingShown, 2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text,
              QStringLiteral("このファイルは既に存在します。\r\n\r\nオーバーライトしますか？"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("スキャナー使用写真追加"));
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
    EXPECT_EQ(w.orvi().PicN(), 2);
    EXPECT_EQ(test::readFile(album + QStringLiteral("/img_0001.jpg")), old);

    // Yes replaces the picture, which moves to the end with its new file.
    test::prompt().clear();
    // The replaced picture leaves its place and is added at the end, so img_0002.jpg moves to
    // index 0.
    w.names = {QStringLiteral("img_0001.jpg")};
    test::prompt().queueAnswer(MsgResult::Yes);
    w.scanFromMenu();
    ASSERT_EQ(w.orvi().PicN(), 2);
    EXPECT_EQ(w.orvi().FileName(0), QStringLiteral("img_0002.jpg"));
    EXPECT_EQ(w.orvi().FileName(1), QStringLiteral("img_0001.jpg"));
    EXPECT_EQ(jpegSize(test::readFile(album + QStringLiteral("/img_0001.jpg"))), QSize(320, 240));
    // No temporary is left beside it.
    for (const QString& name : QDir(album).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(QStringLiteral(".zvtmp"))) << name.toStdString();
}

// This runs for a name that replaces a picture and for a fresh one. In both cases a failing write
// shows the save error, and the album, the old file and the folder stay as they were.
TEST(frmMainScanner, FullDiskKeepsThePictureItWouldReplace)
{
    const QString album = makeAlbum();
    const QByteArray old = test::readFile(album + QStringLiteral("/img_0001.jpg"));
    Window w;
    ASSERT_TRUE(w.open(album));
    for (const char* typed : {"img_0001.jpg", "fresh.jpg"}) {
        test::prompt().clear();
        w.names = {QString::fromUtf8(typed)};
        test::prompt().queueAnswer(MsgResult::Yes);
        // The failure is set just around the scan and reset to 0 at once, so the test's own reads
        // and later steps are unaffected.
        setWriteFailureForTests(ENOSPC);
        w.scanFromMenu();
        setWriteFailureForTests(0);
        ASSERT_FALSE(test::prompt().shown().isEmpty()) << typed;
        EXPECT_TRUE(
            test::prompt().shown().last().text.startsWith(QStringLiteral("スキャンした写真を保存できませんでした。")))
            << typed;
        ASSERT_EQ(w.orvi().PicN(), 2) << typed;
        EXPECT_EQ(w.orvi().FileName(0), QStringLiteral("img_0001.jpg"));
        EXPECT_EQ(test::readFile(album + QStringLiteral("/img_0001.jpg")), old);
    }
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/fresh.jpg")));
}

TEST(frmMainScanner, ScannerNotReadyOffersANewChoice)
{
    const QString album = makeAlbum();
    Window w;
    ASSERT_TRUE(w.open(album));
    // With a remembered source, the first scan goes straight to the scanner.
    w.window->settings().TwainSoureceName = QStringLiteral("fake:scanner");

    // Yes: chosen again, then scanned.
    w.scanner.m_results = {ScanResult::NotReady};
    w.names = {QStringLiteral("again")};
    test::prompt().queueAnswer(MsgResult::Yes);
    w.scanFromMenu();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text,
              QStringLiteral("TWAIN デバイスが準備されていません。\r\n\r\nスキャナーを再選択しますか？"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("使用するスキャナー選定"));
    EXPECT_EQ(w.scanner.m_selections, 1);
    EXPECT_EQ(w.scanner.m_scans, 2);
    EXPECT_EQ(w.orvi().PicN(), 3);
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/again.jpg")));

    // No, or a cancelled scan: nothing is named or added.
    for (const ScanResult result : {ScanResult::NotReady, ScanResult::Cancelled, ScanResult::Failed}) {
        test::prompt().clear();
        w.scanner.m_results = {result};
        w.names = {QStringLiteral("never")};
        if (result == ScanResult::NotReady)
            test::prompt().queueAnswer(MsgResult::No);
        // The count before the scan, so that a new naming dialog shows up as a change.
        const int shown = w.namingShown;
        w.scanFromMenu();
        EXPECT_EQ(w.namingShown, shown);
        EXPECT_EQ(test::prompt().shown().size(), result == ScanResult::NotReady ? 1 : 0);
        EXPECT_EQ(w.orvi().PicN(), 3);
    }
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/never.jpg")));
}

TEST(frmMainScanner, FullAlbumIsRefusedBeforeScanning)
{
    const QString album = test::tempDir() + QStringLiteral("/full");
    const QByteArray jpeg = test::tinyJpeg(8, 8);
    // Pads the number to three digits, p000 to p299, giving 300 distinct names.
    for (int i = 0; i < 300; ++i)
        test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), jpeg);
    Window w;
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.orvi().PicN(), 300);
    // Prompts shown while opening are kept. Exactly one more is expected: the refusal that names
    // the 300.
    const auto before = test::prompt().shown().size();
    w.scanFromMenu();
    EXPECT_EQ(w.scanner.m_scans, 0);
    EXPECT_EQ(w.namingShown, 0);
    ASSERT_EQ(test::prompt().shown().size(), before + 1);
    EXPECT_TRUE(test::prompt().shown().last().text.contains(QStringLiteral("300")));
    EXPECT_EQ(w.orvi().PicN(), 300);
}

} // namespace
} // namespace zv
