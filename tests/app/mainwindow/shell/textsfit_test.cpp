// Every window of the program as a user meets it, with the project's fonts at 96 DPI: each
// visible label, button, check box, radio button, group box title, tab and grid header
// has the room its text needs. The windows are the ones the main window's menus open, so
// a new window is looked at as soon as a menu reaches it.

#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/toolwindows.h"
#include "control/IORVI.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/app/mainwindow/menuwalk.h"
#include "tests/support/testenv.h"
#include "tests/support/textchecks.h"

#include "app/bookshelf/frmFileSearch.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "app/web/exhibition/editor/frmFrameSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QUrl>

using namespace zv;

namespace {

using test::textchecks::nameOf;

QString makePictures(const QString& folder, int count)
{
    // The first, the one selected, with a long name of words and numbers, as the makers' lists
    // show it on several lines.
    for (int i = 1; i <= count; ++i)
        test::writeFile(folder + (i == 1 ? QStringLiteral("/IMG_0001_超縦長_500x8000.JPG")
                                         : QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))),
                        test::tinyJpeg(64, 48, 0x102030u * unsigned(i)));
    // A camera's picture with its shooting data, for the camera windows.
    const QString sample = qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/FujiFilm.jpg");
    if (QFile::exists(sample))
        QFile::copy(sample, folder + QStringLiteral("/DSCF0001.JPG"));
    return folder;
}

// The main window as the program composes it, with every tool window this build has.
struct ProgramWindow : test::MainWindowUnderTest
{
    ProgramWindow() : MainWindowUnderTest(clsBookShelf::factory([this](int slot) { return places(slot); }))
    {
        window->setBookShelfOpener(frmBookShelf::opener());
        registerToolWindows(*window);
    }
    ~ProgramWindow()
    {
        if (window && window->ORVI1().AlbOpened())
            window->ORVI1().AlbumClose(QString(), QString(), true);
    }
    BookShelfPlaces places(int slot) const
    {
        BookShelfPlaces p;
        if (!window || slot < 0 || slot > 4)
            return p;
        p.ShelfInfoFile = window->folders().ShelfInfoFiles[size_t(slot)];
        p.ShelfFolder = window->folders().ShelfFolders[size_t(slot)];
        p.StockRootFolder = window->folders().StockRootFolder;
        p.Types = {tables.PicExt, window->settings().AviExcuteEnable};
        return p;
    }
};

// Records the pages the desktop is asked to open (none opens during the test).
class PageSink : public QObject
{
    Q_OBJECT
public slots:
    void openPage(const QUrl&) {}
};

// The layout panels of the page makers, shown by a button of the window.
const std::pair<const char*, const char*> kPanelButtons[] = {
    {"frmPageMaker", "Command1(2)"},
    {"frmHtmlPageMaker", "Command1(1)"},
};

} // namespace

namespace {

// A window with one fault of a kind: the checks must name it, and find nothing in the
// same window made right.
struct FaultCase
{
    const char* what;
    std::function<void(QWidget& window, bool faulty)> build;
    const char* found; // a piece of the line that names the fault
};

class FaultsFound : public ::testing::TestWithParam<FaultCase>
{
};

// Paints its text in a box of its own, clipped there, as our own painting code does.
class BoxPainter : public QWidget
{
public:
    BoxPainter(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect box(4, 4, 80, 20);
        p.setClipRect(box);
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop, m_text);
    }

private:
    QString m_text;
};

FlexGrid* wrappingGrid(QWidget& window, const QString& text, double rowHeight)
{
    auto* grid = new FlexGrid(&window);
    grid->setGeometry(10, 10, 300, 200);
    grid->setRows(2);
    grid->setCols(2);
    grid->setColWidth(1, 1500);
    grid->setWordWrap(true);
    grid->setRowHeight(1, rowHeight);
    grid->setTextMatrix(1, 1, text);
    return grid;
}

const QString kLongTitle = QStringLiteral("京都・嵐山の竹林で朝の光を浴びながら撮影した一枚");

const FaultCase kFaultCases[] = {
    {"a label narrower than its text",
     [](QWidget& w, bool faulty) {
         auto* label = new QLabel(QStringLiteral("ファイルの種類"), &w);
         label->setGeometry(10, 10, faulty ? 40 : 120, 24);
     },
     "needs"},
    {"a grid row lower than its wrapped text",
     [](QWidget& w, bool faulty) { wrappingGrid(w, kLongTitle, faulty ? 300 : 1200); }, "(row 1, col 1)"},
    {"a grid row that cuts its only line through rather than ending the lines it holds with \"…\"",
     [](QWidget& w, bool faulty) { wrappingGrid(w, kLongTitle, faulty ? 200 : 450); }, "(row 1, col 1)"},
    {"a text broken for a narrower cell than its own",
     [](QWidget& w, bool faulty) {
         wrappingGrid(w,
                      faulty ? QStringLiteral("京都・嵐山の\r\n竹林で朝の光を浴び")
                             : QStringLiteral("京都・嵐山の竹林で朝の光を浴び"),
                      1200);
     },
     "has room on the line above"},
    {"a radio button beside the middle line of its caption",
     [](QWidget& w, bool faulty) {
         auto* radio = new QRadioButton(
             faulty ? QStringLiteral("ファイル名順\n(大文字小文字の\n区別無し)") : QStringLiteral("ファイル名順"), &w);
         radio->setGeometry(10, 10, 200, 80);
     },
     "indicator"},
    {"a text painted past its own box",
     [](QWidget& w, bool faulty) {
         auto* box = new BoxPainter(faulty ? kLongTitle : QStringLiteral("嵐山"), &w);
         box->setGeometry(10, 10, 200, 30);
     },
     "cut by"},
    {"black digits on a blue cell",
     [](QWidget& w, bool faulty) {
         FlexGrid* grid = wrappingGrid(w, QStringLiteral("12"), 600);
         grid->setRow(1);
         grid->setCol(1);
         grid->setCellBackColor(0xFF0000);
         grid->setCellForeColor(faulty ? 0 : 0xFFFFFF);
     },
     "contrast"},
    {"a file name broken inside a number",
     [](QWidget& w, bool faulty) {
         wrappingGrid(w, faulty ? QStringLiteral("超縦長_500x80\r\n00.jpg") : QStringLiteral("超縦長_\r\n500x8000.jpg"),
                      1200);
     },
     "broken inside a word"},
    {"a line box showing the end of its text",
     [](QWidget& w, bool faulty) {
         // The focus elsewhere: a line box that has it shows its end, as typing left it.
         auto* button = new QPushButton(QStringLiteral("開く"), &w);
         button->setGeometry(200, 10, 80, 28);
         button->setFocus();
         auto* edit = new QLineEdit(QStringLiteral("画像ファイル(*.jpg;*.gif;*.bmp;*.png;*.tif;*.tiff)"), &w);
         edit->setGeometry(10, 10, 120, 24);
         edit->setCursorPosition(faulty ? int(edit->text().size()) : 0);
     },
     "start is out of sight"},
};

} // namespace

TEST_P(FaultsFound, InAWindowWithOneAndNoneWhenItIsMended)
{
    for (const bool faulty : {true, false}) {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.resize(400, 260);
        GetParam().build(window, faulty);
        window.show();
        QApplication::processEvents();
        const QStringList found = test::textFaults(&window);
        const QString all = found.join(QLatin1Char('\n'));
        if (faulty)
            EXPECT_TRUE(all.contains(QLatin1String(GetParam().found))) << GetParam().what << ":\n" << all.toStdString();
        else
            EXPECT_TRUE(found.isEmpty()) << GetParam().what << " (mended):\n" << all.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TextChecks, FaultsFound, ::testing::ValuesIn(kFaultCases));

TEST(TextsFit, EveryWindowTheMenusOpenGivesEachTextItsRoom)
{
    ProgramWindow w;
    ASSERT_TRUE(w.window->Form_Load());
    w.window->settings().NewAlbumMakeDescription = 0;
    w.window->resize(1280, 900);
    w.window->show();
    QApplication::processEvents();
    const QString album = makePictures(test::tempDir() + QStringLiteral("/Album"), 4);
    auto* nav = w.window->findChild<frmMainNavigation*>();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->opening().OpenAlbum(album, false, false, false), 0);
    // Long Japanese titles and comments, as a user's album has them; the index picture
    // selected, so that its number shows on the selection's colour.
    auto dress = [&] {
        orvi::IORVI& records = w.window->ORVI1();
        records.setAlbTitle(
            QStringLiteral("北海道ツーリング2025 ～道東・知床から釧路湿原、摩周湖、屈斜路湖を巡る旅～"));
        records.setAlbComment(QStringLiteral("十一月の三連休を使って京都と奈良を巡りました。紅葉が見頃でした。"));
        for (int16_t n = 0; n < records.PicN(); ++n) {
            records.setTitle(n, kLongTitle);
            records.setComment(
                n, QStringLiteral("早朝六時に到着。観光客が少なく、竹林の奥まで光が差し込む瞬間を待って撮影。"
                                  "露出はマイナス0.7補正、ISO感度は200、絞りF8で手持ち撮影しました。"));
        }
        records.setIndexPicNo(1);
        records.setSelected(1, true);
    };
    dress();
    PageSink pages;
    for (const char* scheme : {"file", "http", "https", "trash"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &pages, "openPage");

    QStringList found = test::textFaults(w.window.get());
    QStringList looked{nameOf(w.window.get())};

    // A dialog that opens is looked at once it has been shown a little while (windows
    // fill themselves after they appear), then closed.
    QSet<QString> seen;
    QWidget* current = nullptr;
    int ticks = 0;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == w.window.get())
            return;
        if (modal != current) {
            current = modal;
            ticks = 0;
        }
        if (++ticks < 3)
            return;
        // A window still filling itself (a bar of its own part way) is looked at once it is
        // done, as a user sees it, however slow the machine; the wait is bounded, so that a
        // bar that stops part way is looked at too.
        const QList<QProgressBar*> bars = modal->findChildren<QProgressBar*>();
        const bool filling = std::any_of(bars.begin(), bars.end(), [](const QProgressBar* bar) {
            return bar->isVisible() && bar->value() > bar->minimum() && bar->value() < bar->maximum();
        });
        if (filling && ticks < 500)
            return;
        const QString name = nameOf(modal);
        // One window class may serve two commands (the picture list and the trash's).
        const QString key = name + QLatin1Char('|') + modal->windowTitle();
        if (!seen.contains(key)) {
            seen.insert(key);
            looked.append(name);
            found += test::textFaults(modal);
            // A window the user may make larger, made larger: its texts follow the new size.
            if (modal->minimumWidth() < modal->maximumWidth()) {
                modal->resize(std::min(modal->maximumWidth(), modal->width() * 3 / 2), modal->height());
                QApplication::processEvents();
                for (const QString& line : test::textFaults(modal))
                    found += line + QStringLiteral(" (widened)");
            }
            // Panels a window shows in place of its list, by one of its buttons.
            for (const auto& [window, button] : kPanelButtons)
                if (name == QLatin1String(window))
                    if (auto* b = modal->findChild<QAbstractButton*>(QLatin1String(button))) {
                        b->click();
                        QApplication::processEvents();
                        found += test::textFaults(modal);
                    }
        }
        current = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watcher.start();

    auto* viewing = w.window->findChild<frmMainViewing*>();
    for (QAction* item : test::menuCommands(*w.window)) {
        const QString name = item->objectName();
        if (name == QStringLiteral("mnuFileExit"))
            continue;
        if (!w.window->ORVI1().AlbOpened() || w.window->openAlbum().OpenAlbFolder != album) {
            w.window->openAlbum().OpenAlbFolder.clear();
            ASSERT_EQ(nav->opening().OpenAlbum(album, false, false, false), 0) << name.toStdString();
            dress();
        }
        if (viewing && viewing->pane().frameVisible())
            viewing->pane().CloseFullFrame();
        w.window->ORVI1().setSelected(1, true);
        QApplication::processEvents();
        if (!item->isVisible() || !item->isEnabled())
            continue;
        test::prompt().clear();
        for (int i = 0; i < 3; ++i)
            test::prompt().queueInput(QString());
        QSet<QWidget*> before;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                before.insert(top);
        item->trigger();
        QApplication::processEvents();
        // A window that stays open beside the main window.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) &&
                (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog)) {
                const QString topName = nameOf(top);
                if (!seen.contains(topName)) {
                    seen.insert(topName);
                    looked.append(topName);
                    found += test::textFaults(top);
                }
                top->close();
            }
    }
    watcher.stop();
    for (const char* scheme : {"file", "http", "https", "trash"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    EXPECT_TRUE(found.isEmpty()) << "windows looked at: " << looked.join(QStringLiteral(", ")).toStdString() << "\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

// The windows that open from inside other windows rather than from a menu.
TEST(TextsFit, WindowsOpenedFromOtherWindowsGiveEachTextItsRoom)
{
    QStringList found;

    // The camera window of a camera's picture, with its longest item names.
    const QString sample = qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/NikonD70.jpg");
    ASSERT_TRUE(QFile::exists(sample));
    {
        frmCameraInfo camera(sample);
        camera.show();
        QApplication::processEvents();
        found += test::textFaults(&camera);
        // Nothing of the window is left below its list.
        auto* grid = camera.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
        ASSERT_NE(grid, nullptr);
        double rows = 0;
        for (int r = 0; r < grid->rows(); ++r)
            rows += grid->rowHeight(r);
        EXPECT_LE(grid->viewport()->height() - rows / grid->twipsPerPixel(), 1.0) << "a grey band below the list";
        EXPECT_LE(grid->geometry().bottom(), camera.height());
    }

    // The frame chooser of the exhibition editor.
    {
        FrameSelection selection;
        frmFrameSelect frames(selection, QStringLiteral(ZV_DATA_DIR));
        frames.show();
        QApplication::processEvents();
        found += test::textFaults(&frames);
    }

    // The picture search of the bookshelf, with a result whose album name has an underscore
    // and a descender.
    {
        StartTables tables;
        tables.InitTables();
        PictureSearchResults results;
        results.dimension(std::clamp<int>(tables.SearchResultMax, 1, kSearchResultMaxLimit));
        FileSearchResult hit;
        hit.AlbFolder = test::tempDir() + QStringLiteral("/Trip_2004");
        hit.FileName = QStringLiteral("IMG_0006.JPG");
        hit.Title = QStringLiteral("湖のほとり");
        results.SearchResults[0] = hit;
        results.SearchResultN = 1;
        frmFileSearch search(tables, results, FileSearchInput{});
        search.show();
        QApplication::processEvents();
        found += test::textFaults(&search);
    }

    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

#include "textsfit_test.moc"
