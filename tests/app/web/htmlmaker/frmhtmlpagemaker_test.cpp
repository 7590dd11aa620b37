// The HTML page maker's window as a user drives it: opening on chosen pictures, closing
// and reopening, the photo table's mouse commands and edit box, and the thumbnail page
// settings with their row layout.
#include "app/dialogs/typedfield.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "control/base/derivednames.h"
#include "platform/grid/flexgrid.h"
#include "platform/text/cp932.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;

namespace {

struct Fixture
{
    QString album;
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    HtmlMakerSession session;
    bool newPage = false;

    explicit Fixture(int pictures)
    {
        album = test::tempDir() + QStringLiteral("/X");
        for (int i = 0; i < pictures; ++i) {
            const QString name = QStringLiteral("P%1.JPG").arg(i + 1);
            test::writeFile(album + QLatin1Char('/') + name, test::tinyJpeg(32, 24));
            test::writeFile(orvi::GetThumbnailBasePath(album, name) + QStringLiteral("j.jpg"), test::tinyJpeg(16, 12));
            (*pics)[size_t(i)].FileName = name;
            (*pics)[size_t(i)].Title = QString::number(i + 1);
        }
    }

    HtmlMakerHost host(int selected)
    {
        HtmlMakerHost h;
        h.DataFolder = test::tempDir() + QStringLiteral("/data");
        QDir().mkpath(h.DataFolder);
        h.SelPicN = selected;
        h.SelPics = pics.get();
        h.source.OpenAlbFolder = album;
        h.source.AlbumInfoFolder = album;
        h.HtmlPageNew = &newPage;
        return h;
    }

    HtmlMakerPaths paths() { return HtmlMakerPaths::forDataFolder(test::tempDir() + QStringLiteral("/data")); }
};

FlexGrid* table(frmHtmlPageMaker& maker)
{
    return maker.findChild<FlexGrid*>(QStringLiteral("msfTable"));
}

// The middle of a cell of the table, in its twips.
QPointF cellMiddle(FlexGrid* grid, int row, int col)
{
    return {grid->colPos(col) + grid->colWidth(col) / 2, grid->rowPos(row) + grid->rowHeight(row) / 2};
}

void clickCell(FlexGrid* grid, int row, int col)
{
    const QPointF p = cellMiddle(grid, row, col);
    grid->pressAt(p.x(), p.y());
    grid->releaseAt(p.x(), p.y());
}

QStringList sources(const frmHtmlPageMaker& maker)
{
    QStringList s;
    for (int i = 0; i < maker.entries().EntryN; ++i)
        s << maker.entries().EntrySourceFiles[size_t(i)];
    return s;
}

void choose(frmHtmlPageMaker& maker, const char* list, int index)
{
    auto* box = maker.findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_NE(box, nullptr) << list;
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

TEST(HtmlPageMakerWindow, OpeningOnFivePicturesThenDeletingEverything)
{
    Fixture f(5);
    {
        HtmlMakerHost host = f.host(5);
        frmHtmlPageMaker maker(host, f.session);
        maker.show();
        maker.Timer2_Timer();
        EXPECT_EQ(maker.windowTitle(), QStringLiteral("HTMLページメーカー　写真枚数 : 5　HTMLページ : "));
        FlexGrid* grid = table(maker);
        ASSERT_EQ(grid->rows(), 6);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(grid->rowHeight(r), 900);
            grid->setRow(r);
            grid->setCol(1);
            EXPECT_FALSE(grid->cellPicture().isNull()) << r;
        }
        EXPECT_EQ(grid->textMatrix(2, 2), QStringLiteral("P2.JPG"));
        EXPECT_EQ(grid->textMatrix(2, 3), QStringLiteral("P2JPG.jpg"));
        EXPECT_TRUE(maker.pageEdited());
        maker.reject();
    }
    const HtmlMakerPaths paths = f.paths();
    const QByteArray cond = test::readFile(paths.HtmlConditionPath);
    ASSERT_EQ(cond.size(), 201);
    EXPECT_EQ(cond.mid(77, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(test::readFile(paths.HtmlInfoPath).mid(35, 2), QByteArray("\x05\x00", 2));
    EXPECT_TRUE(QFileInfo(paths.WorkSFolder).isDir());
    EXPECT_TRUE(QFile(paths.WorkAlbumFolder + QStringLiteral("/.hidden")).exists());

    // Reopened with nothing selected: the same list, unedited; the corner cell deletes all.
    HtmlMakerHost host = f.host(0);
    frmHtmlPageMaker maker(host, f.session);
    maker.show();
    maker.Timer2_Timer();
    EXPECT_EQ(maker.entries().EntryN, 5);
    EXPECT_FALSE(maker.pageEdited());
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    FlexGrid* grid = table(maker);
    clickCell(grid, 0, 0);
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("***HTMLページのすべての情報削除***"));
    EXPECT_EQ(maker.entries().EntryN, 0);
    EXPECT_EQ(maker.windowTitle(), QStringLiteral("HTMLページメーカー　写真枚数 : 0　HTMLページ : "));
    maker.reject();
    EXPECT_EQ(QFileInfo(paths.HtmlInfoPath).size(), 42037);
    EXPECT_TRUE(QDir(paths.WorkAlbumFolder).entryList(QDir::Files).isEmpty());
}

TEST(HtmlPageMakerWindow, DraggingAndEditingInThePhotoTable)
{
    Fixture f(6);
    HtmlMakerHost host = f.host(6);
    frmHtmlPageMaker maker(host, f.session);
    maker.show();
    maker.Timer2_Timer();
    FlexGrid* grid = table(maker);

    // Shift and drag row 2's thumbnail onto row 5.
    const QPointF from = cellMiddle(grid, 2, 1), to = cellMiddle(grid, 5, 1);
    test::prompt().clear();
    grid->pressAt(from.x(), from.y(), 1, 1);
    grid->releaseAt(to.x(), to.y(), 1, 1);
    EXPECT_EQ(sources(maker), (QStringList{"P1.JPG", "P3.JPG", "P4.JPG", "P5.JPG", "P2.JPG", "P6.JPG"}));
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << "the drag's release asks nothing";

    // A name to create that leaves the page folder, or another entry's name, is refused.
    auto* edit = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    for (const QString& typed : {QStringLiteral("../x.jpg"), QStringLiteral("p3jpg.JPG")}) {
        clickCell(grid, 1, 3);
        ASSERT_FALSE(edit->isHidden());
        edit->setPlainText(typed);
        test::prompt().clear();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(edit->isHidden());
        EXPECT_EQ(maker.entries().EntryCreateNames[0], QStringLiteral("P1JPG.jpg")) << typed.toStdString();
        EXPECT_TRUE(
            test::prompt().shownTexts().join(QString()).contains(QStringLiteral("ファイル名として不適当な名前です。")));
    }
    clickCell(grid, 1, 5);
    edit->setPlainText(QStringLiteral("新しい\nタイトル"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(maker.entries().EntryPics[0].Title, QStringLiteral("新しいタイトル"));

    // A text area: one Enter breaks the line, two quick ones at the end commit.
    test::prompt().queueAnswer(MsgResult::OK);
    clickCell(grid, 2, 2);
    ASSERT_TRUE(maker.entries().isTextArea(1));
    QApplication::processEvents();
    QTest::qWait(450); // past the double-Enter time of the last commit
    // Its hint in the thumbnail column keeps its three lines, none broken apart.
    const QRect hint = grid->cellTextRect(2, 1).translated(grid->viewport()->geometry().topLeft());
    EXPECT_EQ(test::inkLines(grid->grab().toImage(), hint), 3);
    clickCell(grid, 2, 6);
    ASSERT_FALSE(edit->isHidden());
    edit->setPlainText(QStringLiteral("line"));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isHidden());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(maker.entries().EntryTextAreas[1].Text, QStringLiteral("line"));

    // Numbering from the header of the names to create.
    test::prompt().queueInput(QStringLiteral("abc"));
    clickCell(grid, 0, 3);
    EXPECT_EQ(maker.entries().EntryCreateNames[0], QStringLiteral("abc001.jpg"));
    EXPECT_EQ(maker.entries().EntryCreateNames[1], QString());
    EXPECT_EQ(maker.entries().EntryCreateNames[2], QStringLiteral("abc002.jpg"));

    // A right press on a text area's thumbnail cell opens the text-area editor on it.
    QString opened;
    maker.runModal = [&](QDialog& d) {
        opened = d.objectName();
        return 0;
    };
    const QPointF area = cellMiddle(grid, 2, 1);
    grid->pressAt(area.x(), area.y(), 2, 0);
    grid->releaseAt(area.x(), area.y(), 2, 0);
    EXPECT_EQ(opened, QStringLiteral("frmTextAreaEdit"));
    opened.clear();
    const QPointF picture = cellMiddle(grid, 1, 1);
    grid->pressAt(picture.x(), picture.y(), 2, 0);
    grid->releaseAt(picture.x(), picture.y(), 2, 0);
    EXPECT_TRUE(opened.isEmpty());
    maker.reject();
}

TEST(HtmlPageMakerWindow, ThumbnailPageSettingsAndTheirRowLayout)
{
    Fixture f(0);
    HtmlMakerHost host = f.host(0);
    frmHtmlPageMaker maker(host, f.session);
    maker.show();
    maker.Timer2_Timer();
    maker.Command1_Click(1);
    EXPECT_EQ(maker.findChild<QLabel*>(QStringLiteral("lblPageSize"))->text(),
              QStringLiteral("表示エリア : 848×522 ﾋﾟｸｾﾙ  (ｱｽﾍﾟｸﾄ比 : 1.62)"));
    EXPECT_EQ(maker.findChild<QLabel*>(QStringLiteral("Label5"))->text(), QStringLiteral("サムネールページ"));

    test::prompt().clear();
    test::prompt().queueInput(QString());
    QTest::mouseClick(maker.findChild<QLabel*>(QStringLiteral("lblT1_7")), Qt::LeftButton);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("サムネール横並び数変更"));
    EXPECT_TRUE(test::prompt().shown().first().text.endsWith(QStringLiteral("範囲は 1 ～ 5です。")));
    EXPECT_FALSE(maker.pageEdited());

    choose(maker, "cmbDispSize", 3);  // 800,600
    choose(maker, "cmbThumbSize", 0); // 580,435
    EXPECT_EQ(maker.cond().ThumbsPerRow, 1);
    test::prompt().clear();
    choose(maker, "cmbThumbBoder", 20);
    EXPECT_TRUE(
        test::prompt().shownTexts().join(QString()).startsWith(QStringLiteral("サムネールが横に1つも入りません。")));
    EXPECT_TRUE(maker.findChild<QComboBox*>(QStringLiteral("cmbThumbSize"))
                    ->styleSheet()
                    .contains(QStringLiteral("255, 200, 200")));
    EXPECT_EQ(maker.cond().ThumbsPerRow, 1);
    EXPECT_EQ(maker.cond().ThumbBorder, 20);
    EXPECT_TRUE(maker.pageEdited());

    // Links: a chosen page is kept as a path, a cancelled choice removes the link.
    maker.chooseHtmlFile = [](const QString&, const QString&, const QString&) {
        return frmHtmlPageMaker::FileChoice{QStringLiteral("/pages"), QStringLiteral("p1.htm")};
    };
    maker.chooseLink(false);
    EXPECT_EQ(maker.cond().PrevPageLink, QStringLiteral("/pages/p1.htm"));
    EXPECT_TRUE(maker.findChild<QLabel*>(QStringLiteral("lblT1_2"))->isEnabled());
    maker.chooseHtmlFile = [](const QString&, const QString&, const QString&) {
        return frmHtmlPageMaker::FileChoice{};
    };
    maker.chooseLink(false);
    EXPECT_EQ(maker.cond().PrevPageLink, QString());
    EXPECT_FALSE(maker.findChild<QLabel*>(QStringLiteral("lblT1_2"))->isEnabled());
    maker.cond().RootLink = QStringLiteral("HTTP://example.com/");
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::No);
    maker.cmdT2_3_Click();
    EXPECT_EQ(maker.cond().RootLink, QStringLiteral("HTTP://example.com/")) << "No keeps the address";
    EXPECT_EQ(test::prompt().shown().size(), 1);

    // New, answered Yes: the defaults again, nothing edited.
    test::prompt().queueAnswer(MsgResult::Yes);
    maker.Command1_Click(4);
    HtmlPageCondition fresh;
    fresh.ThumbRows = 0; // recomputed for the empty list
    EXPECT_EQ(maker.cond(), fresh);
    EXPECT_FALSE(maker.pageEdited());
    maker.reject();
    EXPECT_FALSE(QFileInfo::exists(f.paths().HtmlConditionPath)) << "closing unedited writes nothing";
}

TEST(HtmlPageMakerWindow, PicturesThatCannotBeTakenAreLeftOutAndNamedAndTheRestAreAdded)
{
    Fixture f(9);
    // One picture deleted after it was chosen; one whose name the pages cannot use.
    QFile::remove(f.album + QStringLiteral("/P4.JPG"));
    const QString script = QStringLiteral("<script>x.jpg");
    test::writeFile(f.album + QLatin1Char('/') + script, test::tinyJpeg(32, 24));
    test::writeFile(orvi::GetThumbnailBasePath(f.album, script) + QStringLiteral("j.jpg"), test::tinyJpeg(16, 12));
    (*f.pics)[6].FileName = script;
    test::prompt().clear();
    HtmlMakerHost host = f.host(9);
    frmHtmlPageMaker maker(host, f.session);
    maker.show();
    maker.Timer2_Timer();

    EXPECT_EQ(sources(maker), (QStringList{"P1.JPG", "P2.JPG", "P3.JPG", "P5.JPG", "P6.JPG", "P8.JPG", "P9.JPG"}));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const auto& shown = test::prompt().shown()[0];
    EXPECT_EQ(shown.title, QStringLiteral("HTMLページ写真追加"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("P4.JPG: 写真のファイルがありません。")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(script + QStringLiteral(": ファイル名に使えない文字が含まれています。")))
        << shown.text.toStdString();
    maker.reject();
}

// Enter typed in a text box takes the box's value and presses no button: the page title
// once opened the folder chooser, the window's default button.
TEST(HtmlPageMakerWindow, EnterInATextBoxPressesNoButton)
{
    Fixture f(2);
    HtmlMakerHost host = f.host(2);
    frmHtmlPageMaker maker(host, f.session);
    int chooserCalls = 0;
    maker.chooseFolder = [&](const QString&, const QString&) {
        ++chooserCalls;
        return QString();
    };
    maker.chooseHtmlFile = [&](const QString&, const QString&, const QString&) {
        ++chooserCalls;
        return frmHtmlPageMaker::FileChoice{};
    };
    maker.show();
    maker.Timer2_Timer();
    QStringList pressed;
    for (QPushButton* b : maker.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->objectName() + b->text(); });
    }
    const QList<QLineEdit*> boxes = maker.findChildren<QLineEdit*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QLineEdit* box : boxes) {
        if (qobject_cast<QComboBox*>(box->parentWidget()))
            continue; // the lists' own edit boxes
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(u' ').toStdString();
    maker.reject();
}

// Every text of the maker that goes into its information files, typed with a character
// CP932 cannot hold (an emoji, an é): the character is left out as it is typed, named with
// the field in a note beside the box that takes no focus, the rest kept; the other edits of
// the session reach the files at the close, and the page's title reads back from them.
struct TypedField
{
    const char* box;
    const char* field;
};

class HtmlMakerTypedText : public ::testing::TestWithParam<std::tuple<TypedField, const char*>>
{
};

TEST_P(HtmlMakerTypedText, IsLeftOutAtEntryAndTheSessionsOtherEditsAreSaved)
{
    const auto [typed, bad] = GetParam();
    const QString character = QString::fromUtf8(bad);
    const bool titleField = QLatin1String(typed.box) == QLatin1String("txtT1_1");
    Fixture f(3);
    {
        HtmlMakerHost host = f.host(3);
        frmHtmlPageMaker maker(host, f.session);
        maker.show();
        maker.Timer2_Timer();
        // Another edit of the same session: the page title (or, for the title, the comment).
        auto* other = maker.findChild<QLineEdit*>(QString::fromLatin1(titleField ? "txtT1_2" : "txtT1_1"));
        other->setText(QStringLiteral("野家の秋"));
        auto* box = maker.findChild<QLineEdit*>(QString::fromLatin1(typed.box));
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        test::prompt().clear();
        box->setText(before + QStringLiteral("野家") + character);
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
        const QString text = ShownTypedNote(box);
        EXPECT_TRUE(text.contains(QString::fromUtf8(typed.field))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("「") + character + QStringLiteral("」"))) << text.toStdString();
        EXPECT_EQ(box->text(), before + QStringLiteral("野家"));
        test::prompt().clear();
        maker.reject();
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    }
    const QByteArray condition = test::readFile(f.paths().HtmlConditionPath);
    EXPECT_TRUE(condition.contains(*toCp932(QStringLiteral("野家の秋"))));
    HtmlPageCondition read;
    LoadHtmlCondition(f.paths(), read);
    EXPECT_EQ(titleField ? read.PageComment : read.PageTitle, QStringLiteral("野家の秋"));
    HtmlEntryList list;
    LoadHtmlInfo(f.paths(), list);
    EXPECT_EQ(list.EntryN, 3);
}

INSTANTIATE_TEST_SUITE_P(Fields, HtmlMakerTypedText,
                         ::testing::Combine(::testing::Values(TypedField{"txtT1_1", "ページタイトル"},
                                                              TypedField{"txtT1_2", "ページコメント"},
                                                              TypedField{"txtThumbPageNo_1", "ページ番号"},
                                                              TypedField{"txtPageFolder", "ルートフォルダー"},
                                                              TypedField{"txtPageName", "ファイル名"},
                                                              TypedField{"txtT2_3", "ルートページへのリンク"}),
                                            ::testing::Values("😀", "é")));

// A paste or an input method's commit into the page's title or comment holding one character
// CP932 cannot hold keeps the rest, where it was given, and the maker's settings take it.
class HtmlMakerGivenText : public ::testing::TestWithParam<std::tuple<TypedField, bool>>
{
};

TEST_P(HtmlMakerGivenText, KeepsItsStorableRest)
{
    const auto [typed, paste] = GetParam();
    const bool titleField = QLatin1String(typed.box) == QLatin1String("txtT1_1");
    Fixture f(3);
    HtmlMakerHost host = f.host(3);
    frmHtmlPageMaker maker(host, f.session);
    maker.show();
    maker.Timer2_Timer();
    auto* box = maker.findChild<QLineEdit*>(QString::fromLatin1(typed.box));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("旅"));
    box->setFocus();
    test::prompt().clear();
    const QString given = QStringLiteral("夏の家族旅行🎉京都と奈良");
    if (paste) {
        QApplication::clipboard()->setText(given);
        box->paste();
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(given);
        QApplication::sendEvent(box, &commit);
    }
    EXPECT_EQ(box->text(), QStringLiteral("旅夏の家族旅行京都と奈良"));
    EXPECT_EQ(titleField ? maker.cond().PageTitle : maker.cond().PageComment,
              QStringLiteral("旅夏の家族旅行京都と奈良"));
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    EXPECT_TRUE(ShownTypedNote(box).contains(QStringLiteral("「🎉」"))) << ShownTypedNote(box).toStdString();
    maker.reject();
}

INSTANTIATE_TEST_SUITE_P(TitleAndComment, HtmlMakerGivenText,
                         ::testing::Combine(::testing::Values(TypedField{"txtT1_1", "ページタイトル"},
                                                              TypedField{"txtT1_2", "ページコメント"}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).box) +
                                    (std::get<1>(info.param) ? "Paste" : "InputMethod");
                         });

// The maker opened on pictures all chosen, its table shown.
struct OpenedMaker
{
    Fixture f;
    HtmlMakerHost host;
    frmHtmlPageMaker maker;

    explicit OpenedMaker(int pictures) : f(pictures), host(f.host(pictures)), maker(host, f.session)
    {
        maker.show();
        maker.Timer2_Timer();
    }
};

// Each in-place input of the maker whose text goes into its information file (the table's
// title and comment cells, a text area's cell and its editor), typed and pasted into with a
// character CP932 cannot hold: only that character is taken out, named in the message, and
// the rest of what was typed is there, the cursor where it was, and is what the entry keeps.
struct InPlaceInput
{
    const char* name;
    const char* field;
    // Opens the input on the table's first picture or its text area (entry 1), lets type
    // drive its box, and commits the edit as a user does.
    std::function<void(frmHtmlPageMaker&, const std::function<void(QPlainTextEdit*)>& type)> edit;
    std::function<QString(const frmHtmlPageMaker&)> kept;
};

void PrintTo(const InPlaceInput& input, std::ostream* os)
{
    *os << input.name;
}

void editCell(frmHtmlPageMaker& maker, int row, int col, const std::function<void(QPlainTextEdit*)>& type)
{
    auto* box = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    clickCell(table(maker), row, col);
    ASSERT_TRUE(box->isVisible());
    type(box);
    EXPECT_TRUE(box->isVisible()) << "the box keeps its edit after the message";
    if (row == 1) {
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &click);
    }
    EXPECT_TRUE(box->isHidden());
}

const InPlaceInput kInPlaceInputs[] = {
    {"titleCell", "タイトル", [](frmHtmlPageMaker& m, const auto& type) { editCell(m, 1, 5, type); },
     [](const frmHtmlPageMaker& m) { return m.entries().EntryPics[0].Title; }},
    {"commentCell", "コメント", [](frmHtmlPageMaker& m, const auto& type) { editCell(m, 1, 6, type); },
     [](const frmHtmlPageMaker& m) { return m.entries().EntryPics[0].Comment; }},
    {"textAreaCell", "テキストエリア", [](frmHtmlPageMaker& m, const auto& type) { editCell(m, 2, 6, type); },
     [](const frmHtmlPageMaker& m) { return m.entries().EntryTextAreas[1].Text; }},
    {"textAreaEditor", "テキストエリア",
     [](frmHtmlPageMaker& m, const auto& type) {
         bool opened = false;
         m.runModal = [&](QDialog& editor) {
             opened = true;
             editor.show();
             type(editor.findChild<QPlainTextEdit*>(QStringLiteral("Text1")));
             editor.accept();
             return 0;
         };
         const QPointF area = cellMiddle(table(m), 2, 1);
         table(m)->pressAt(area.x(), area.y(), 2, 0);
         table(m)->releaseAt(area.x(), area.y(), 2, 0);
         EXPECT_TRUE(opened);
     },
     [](const frmHtmlPageMaker& m) { return m.entries().EntryTextAreas[1].Text; }},
};

class HtmlMakerInPlaceInput : public ::testing::TestWithParam<std::tuple<InPlaceInput, const char*>>
{
};

TEST_P(HtmlMakerInPlaceInput, KeepsEverythingTypedButTheRefusedCharacter)
{
    const auto [input, bad] = GetParam();
    const QString character = QString::fromUtf8(bad);
    OpenedMaker opened(2);
    frmHtmlPageMaker& maker = opened.maker;
    test::prompt().queueAnswer(MsgResult::OK);
    clickCell(table(maker), 2, 2);
    ASSERT_TRUE(maker.entries().isTextArea(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table(maker)->rows() == 4; }, 60000)) << "the table shows the text area";

    test::prompt().clear();
    input.edit(maker, [&](QPlainTextEdit* box) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        const QString named = QStringLiteral("「") + QString::fromUtf8(input.field) +
                              QStringLiteral("」に保存できない文字「") + character + QStringLiteral("」");
        test::typeInto(box, QStringLiteral("Caf") + character);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Caf"));
        EXPECT_TRUE(ShownTypedNote(box).startsWith(named)) << ShownTypedNote(box).toStdString();
        QApplication::clipboard()->setText(QStringLiteral(" au lac") + character + QStringLiteral("!"));
        box->paste();
        test::typeInto(box, QStringLiteral("."));
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Caf au lac!."));
        EXPECT_TRUE(ShownTypedNote(box).startsWith(named)) << ShownTypedNote(box).toStdString();
    });
    EXPECT_EQ(input.kept(maker), QStringLiteral("Caf au lac!."));
    EXPECT_TRUE(test::prompt().shownTexts().isEmpty()) << test::prompt().shownTexts().join(u'|').toStdString();
    maker.reject();
}

INSTANTIATE_TEST_SUITE_P(Inputs, HtmlMakerInPlaceInput,
                         ::testing::Combine(::testing::ValuesIn(kInPlaceInputs), ::testing::Values("😀", "é")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "é" ? "Accent" : "Emoji");
                         });

// The name the table's names are numbered with: every refusal asks again holding the name as
// it was typed, a character the file cannot hold selected; the name taken in the end numbers
// them.
TEST(HtmlPageMakerWindow, NumberingAsksAgainWithTheNameAsTyped)
{
    OpenedMaker opened(2);
    frmHtmlPageMaker& maker = opened.maker;
    test::prompt().clear();
    for (const char* answer : {"cafés", "a/b", "cafes"})
        test::prompt().queueInput(QString::fromUtf8(answer));
    clickCell(table(maker), 0, 3);
    const auto& shown = test::prompt().shown();
    ASSERT_EQ(shown.size(), 5) << test::prompt().shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("「ファイル名」には保存できない文字「é」")))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[2].isInput);
    EXPECT_EQ(shown[2].defaultText, QStringLiteral("cafés"));
    EXPECT_EQ(shown[2].selectionStart, 3);
    EXPECT_EQ(shown[2].selectionLength, 1);
    EXPECT_TRUE(shown[3].text.startsWith(QStringLiteral("ファイル名として不適当な名前です。")));
    EXPECT_EQ(shown[4].defaultText, QStringLiteral("a/b"));
    EXPECT_EQ(maker.entries().EntryCreateNames[0], QStringLiteral("cafes001.jpg"));
    EXPECT_EQ(maker.entries().EntryCreateNames[1], QStringLiteral("cafes002.jpg"));
    maker.reject();
}

// A wave dash typed by a Linux input method is the Windows one in the file; a folder picked
// for the page that the files cannot hold is refused.
TEST(HtmlPageMakerWindow, TableCellsAndAPickedFolderStoreWhatTheFilesCanHold)
{
    OpenedMaker opened(2);
    frmHtmlPageMaker& maker = opened.maker;
    FlexGrid* grid = table(maker);
    auto* edit = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    clickCell(grid, 1, 5);
    edit->setPlainText(QStringLiteral("春\u301C夏"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(maker.entries().EntryPics[0].Title, QStringLiteral("春\uFF5E夏"));

    maker.chooseFolder = [](const QString&, const QString&) { return test::tempDir() + QStringLiteral("/Café site"); };
    auto* folder = maker.findChild<QLineEdit*>(QStringLiteral("txtPageFolder"));
    const QString before = folder->text();
    test::prompt().clear();
    maker.cmdPageFolder_Click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("「é」")));
    EXPECT_EQ(folder->text(), before);
    EXPECT_EQ(maker.cond().PageFolder, before);
    maker.reject();
}

// A cell's text corrected only in letter case ("paris" to "Paris") is stored as typed: in the
// entry, in the table and in the list's file.
struct CaseCorrection
{
    const char* name;
    int col;
    const char* before;
    const char* after;
    std::function<QString(const HtmlEntryList&)> kept;
};

void PrintTo(const CaseCorrection& c, std::ostream* os)
{
    *os << c.name;
}

class HtmlMakerCaseCorrection : public ::testing::TestWithParam<CaseCorrection>
{
};

TEST_P(HtmlMakerCaseCorrection, IsStoredAsTyped)
{
    const CaseCorrection& c = GetParam();
    OpenedMaker opened(2);
    frmHtmlPageMaker& maker = opened.maker;
    FlexGrid* grid = table(maker);
    auto* edit = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    for (const char* typed : {c.before, c.after}) {
        clickCell(grid, 1, c.col);
        ASSERT_TRUE(edit->isVisible());
        edit->setPlainText(QString::fromUtf8(typed));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(c.kept(maker.entries()), QString::fromUtf8(c.after));
    // The table is filled again by a timer; the guard is no verdict on how soon.
    for (int waited = 0; waited < 500 && grid->textMatrix(1, c.col) != QString::fromUtf8(c.after); ++waited)
        QTest::qWait(20);
    EXPECT_EQ(grid->textMatrix(1, c.col), QString::fromUtf8(c.after));
    maker.reject();
    auto stored = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(opened.f.paths(), *stored);
    EXPECT_EQ(c.kept(*stored), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, HtmlMakerCaseCorrection,
    ::testing::Values(CaseCorrection{"title", 5, "paris", "Paris",
                                     [](const HtmlEntryList& l) { return l.EntryPics[0].Title; }},
                      CaseCorrection{"comment", 6, "quai de seine", "Quai de Seine",
                                     [](const HtmlEntryList& l) { return l.EntryPics[0].Comment; }},
                      CaseCorrection{"nameToCreate", 3, "paris.jpg", "Paris.jpg",
                                     [](const HtmlEntryList& l) { return l.EntryCreateNames[0]; }}),
    [](const auto& info) { return std::string(info.param.name); });
