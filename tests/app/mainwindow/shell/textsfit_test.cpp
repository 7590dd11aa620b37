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

#include "app/bookshelf/frmFileSearch.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "app/web/exhibition/editor/frmFrameSelect.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace zv;

namespace {

// The lines of a text as drawn (a mnemonic's '&' takes no room).
QStringList shownLines(QString text, bool mnemonic)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (mnemonic) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return text.split(QLatin1Char('\n'));
}

// The widest line as far as its ink reaches (the blank a glyph keeps on its right may
// fall outside the control without cutting anything).
int widest(const QFontMetrics& fm, const QStringList& lines)
{
    int w = 0;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        w = std::max(w, fm.horizontalAdvance(line) - std::max(0, fm.rightBearing(line.back())));
    }
    return w;
}

// The height of the ink of a text of that many lines: the lines' spacing, and of the
// line box only what its glyphs cover (the project's font has a tall box with much air
// above and below the glyphs, which a cell may cut without cutting a character).
int linesHeight(const QFontMetrics& fm, const QStringList& lines)
{
    int top = 0, bottom = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QRect ink = fm.tightBoundingRect(line);
        top = std::min(top, ink.top());
        bottom = std::max(bottom, ink.bottom() + 1);
    }
    return int(lines.size() - 1) * fm.lineSpacing() + (bottom - top);
}

// The lines a width gives a text when it wraps at blanks; a grid cell also breaks a
// word whose ink alone is wider than the cell.
// A negative slack breaks no word; a grid passes the padding its cells clip beyond.
QStringList wrappedLines(const QFont& font, const QString& text, int width, int breakSlack = -1)
{
    QString laid = text;
    laid.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics fm(font);
    bool tooWide = false;
    for (const QString& word : laid.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        tooWide = tooWide || widest(fm, {word}) > width + breakSlack;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(breakSlack >= 0 && tooWide ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        lines.append(laid.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    layout.endLayout();
    return lines;
}

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Collects one line for every text of the window that needs more room than it has.
class FitCheck
{
public:
    explicit FitCheck(QWidget* window) : m_window(window) {}

    QStringList run()
    {
        walk();
        // Every tab of every tab row, one after the other, as the user clicks through them.
        for (QTabBar* bar : m_window->findChildren<QTabBar*>()) {
            if (!bar->isVisibleTo(m_window) || bar->count() < 2)
                continue;
            const int was = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (i == was || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                QApplication::processEvents();
                m_where = QStringLiteral(" [tab %1]").arg(bar->tabText(i));
                walk();
            }
            bar->setCurrentIndex(was);
            QApplication::processEvents();
            m_where.clear();
        }
        m_found.removeDuplicates();
        return m_found;
    }

private:
    void walk()
    {
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(m_window) || w->width() <= 0 || w->height() <= 0)
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* push = qobject_cast<QPushButton*>(w))
                checkButton(push, QStyle::SE_PushButtonContents);
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                checkButton(check, QStyle::SE_CheckBoxContents);
            else if (auto* radio = qobject_cast<QRadioButton*>(w))
                checkButton(radio, QStyle::SE_RadioButtonContents);
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                checkGroupBox(box);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                checkTabs(bar);
            else if (auto* header = qobject_cast<QHeaderView*>(w))
                checkHeader(header);
            else if (auto* grid = qobject_cast<FlexGrid*>(w))
                checkGrid(grid);
            else if (auto* list = qobject_cast<QComboBox*>(w))
                checkList(list);
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                checkEdit(edit);
        }
    }

    void fail(const QWidget* w, const QString& text, const QString& what)
    {
        m_found.append(
            QStringLiteral("%1/%2%3 \"%4\": %5").arg(nameOf(m_window), nameOf(w), m_where, text.left(60), what));
    }

    void needs(const QWidget* w, const QString& text, QSize need, QSize room)
    {
        if (need.width() > room.width() || need.height() > room.height())
            fail(w, text,
                 QStringLiteral("needs %1x%2, has %3x%4")
                     .arg(need.width())
                     .arg(need.height())
                     .arg(room.width())
                     .arg(room.height()));
    }

    void checkLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        const QFontMetrics fm(label->font());
        QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0)
            room.setWidth(room.width() - indent);
        const bool rich =
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            needs(label, text, doc.size().toSize(), room.size());
        } else if (label->wordWrap()) {
            const QStringList lines = wrappedLines(label->font(), text, room.width());
            needs(label, text, QSize(widest(fm, lines), linesHeight(fm, lines)), room.size());
        } else {
            const QStringList lines = shownLines(text, label->buddy() != nullptr);
            needs(label, text, QSize(widest(fm, lines), linesHeight(fm, lines)), room.size());
        }
    }

    void checkButton(QAbstractButton* button, QStyle::SubElement contents)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->autoDefault() || push->isDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
        }
        const QRect room = button->style()->subElementRect(contents, &opt, button);
        const QFontMetrics fm(button->font());
        const QStringList lines = shownLines(text, true);
        int need = widest(fm, lines);
        if (!opt.icon.isNull())
            need += opt.iconSize.width() + 4;
        needs(button, text, QSize(need, linesHeight(fm, lines)), room.size());
    }

    void checkGroupBox(QGroupBox* box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        opt.lineWidth = 1;
        opt.textAlignment = box->alignment();
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QFontMetrics fm(box->font());
        const QStringList title = shownLines(box->title(), true);
        // The title is drawn from the left of its rectangle on, unclipped up to the box's edge.
        needs(box, box->title(), QSize(widest(fm, title), linesHeight(fm, title)),
              QSize(box->width() - label.left(), label.height()));
    }

    void checkTabs(QTabBar* bar)
    {
        const QFontMetrics fm(bar->font());
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = bar->tabText(i);
            if (text.isEmpty() || !bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            const QRect shown = tab.intersected(bar->rect());
            int need = widest(fm, shownLines(text, true)) + space;
            if (!bar->tabIcon(i).isNull())
                need += bar->iconSize().width() + 4;
            needs(bar, text, QSize(need, linesHeight(fm, {text})), QSize(shown.width(), shown.height()));
        }
    }

    void checkHeader(QHeaderView* header)
    {
        QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const QFontMetrics fm(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) <= 0)
                continue;
            const QString text = model->headerData(i, header->orientation()).toString();
            if (text.isEmpty())
                continue;
            const QStringList lines = shownLines(text, false);
            const QSize need(widest(fm, lines) + 2 * margin, linesHeight(fm, lines));
            const QSize room = header->orientation() == Qt::Horizontal ? QSize(header->sectionSize(i), header->height())
                                                                       : QSize(header->width(), header->sectionSize(i));
            needs(header, text, need, room);
        }
    }

    // Any item of a list may be the one shown, so the widest must fit.
    void checkList(QComboBox* list)
    {
        if (list->isEditable() || list->count() == 0)
            return;
        // The drive list holds the machine's mount paths, which no layout can know; its
        // popup shows each whole.
        if (list->objectName() == QStringLiteral("Drive1"))
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.editable = false;
        opt.frame = list->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics fm(list->font());
        QString wide;
        for (int i = 0; i < list->count(); ++i)
            if (fm.horizontalAdvance(list->itemText(i)) > fm.horizontalAdvance(wide))
                wide = list->itemText(i);
        needs(list, wide, QSize(widest(fm, {wide}), linesHeight(fm, {wide})), field.size());
    }

    // A typed text may scroll sideways, but a box lower than its font cuts every text.
    void checkEdit(QLineEdit* edit)
    {
        if (edit->parentWidget() && qobject_cast<QComboBox*>(edit->parentWidget()))
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const QMargins m = edit->textMargins();
        r = r.marginsRemoved(m).adjusted(2, 1, -2, -1);
        const QFontMetrics fm(edit->font());
        const QString text = edit->text().isEmpty() ? QStringLiteral("0") : edit->text();
        needs(edit, text, QSize(0, linesHeight(fm, {text})), r.size());
    }

    void checkGrid(FlexGrid* grid)
    {
        // The headers: the fixed rows across and the fixed columns down.
        QFont font = grid->font();
        for (int r = 0; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c) {
                if (r >= grid->fixedRows() && c >= grid->fixedCols())
                    continue;
                const QString text = grid->textMatrix(r, c);
                if (text.isEmpty() || grid->colWidth(c) <= 0 || grid->rowHeight(r) <= 0)
                    continue;
                font.setBold(grid->model().cell(r, c).bold);
                const QFontMetrics fm(font);
                // A cell clips its text at its edge, two pixels of padding beyond the text's place.
                const QRect place = grid->cellTextRect(r, c);
                const QRect room = place.adjusted(0, 0, 2, 0);
                const QStringList lines =
                    grid->wordWrap() ? wrappedLines(font, text, place.width(), 2) : shownLines(text, false);
                needs(grid, text + QStringLiteral(" (row %1, col %2)").arg(r).arg(c),
                      QSize(widest(fm, lines), linesHeight(fm, lines)), room.size());
            }
    }

    QWidget* m_window;
    QString m_where;
    QStringList m_found;
};

QString makePictures(const QString& folder, int count)
{
    for (int i = 1; i <= count; ++i)
        test::writeFile(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')),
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
    PageSink pages;
    for (const char* scheme : {"file", "http", "https", "trash"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &pages, "openPage");

    QStringList found = FitCheck(w.window.get()).run();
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
        const QString name = nameOf(modal);
        if (!seen.contains(name)) {
            seen.insert(name);
            looked.append(name);
            found += FitCheck(modal).run();
            // Panels a window shows in place of its list, by one of its buttons.
            for (const auto& [window, button] : kPanelButtons)
                if (name == QLatin1String(window))
                    if (auto* b = modal->findChild<QAbstractButton*>(QLatin1String(button))) {
                        b->click();
                        QApplication::processEvents();
                        found += FitCheck(modal).run();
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
                    found += FitCheck(top).run();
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
        found += FitCheck(&camera).run();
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
        found += FitCheck(&frames).run();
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
        found += FitCheck(&search).run();
    }

    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

#include "textsfit_test.moc"
