// Real keys typed at a user's pace into each kind of in-place edit box of the tool windows and
// the main window's input box, through an X server: a character the file cannot hold, in the middle of the text, is
// left out alone and named beside the box with every other one left out since the box took the keyboard, no message box
// takes the keyboard, and every key that follows lands where it was typed. Pastes and middle clicks from a clipboard
// with no owner, one whose owner has just exited and one holding a character the file cannot hold. The program's own
// message boxes are used, as a user meets them.

#include "app/dialogs/frmTextInput.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "platform/prompt/qtprompt.h"
#include "tests/support/boxmenu.h"
#include "tests/support/eventwait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

#include <sys/resource.h>

using namespace zv;

namespace {

// A window of the kind of box: the box to type into, and the text stored from it.
struct Field
{
    std::unique_ptr<QWidget> window;
    QWidget* box = nullptr;
    std::function<QString()> stored;
};

// A line edit checked at each change, as the makers' page title and settings boxes are.
Field lineEdit()
{
    Field f;
    f.window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(f.window.get());
    auto* box = new TypedLineEdit(f.window.get());
    layout->addWidget(box);
    auto stored = std::make_shared<QString>();
    QObject::connect(box, &QLineEdit::textChanged, box, [box, stored] {
        *stored = *AcceptTypedText(box, QStringLiteral("ページタイトル"), TypedKind::FreeText, QStringLiteral("表"));
    });
    f.box = box;
    f.stored = [stored] { return *stored; };
    return f;
}

// The box a grid opens over a cell: checked as it is typed, stored into the cell at Enter or
// when it loses the focus, as the makers' grids do.
Field gridCell()
{
    Field f;
    f.window = std::make_unique<QWidget>();
    auto* box = new TypedPlainTextEdit(f.window.get());
    box->setGeometry(10, 10, 260, 40);
    auto cell = std::make_shared<QString>();
    const auto commit = [box, cell] {
        if (box->isHidden())
            return;
        box->hide();
        *cell = AcceptTypedText(box, QStringLiteral("タイトル"), box->toPlainText(), TypedKind::FreeText,
                                QStringLiteral("表"));
    };
    box->installEventFilter(new CellEditorFilter(box,
                                                 [commit] {
                                                     commit();
                                                     return true;
                                                 },
                                                 commit, {}));
    RefuseUnstorableAsTyped(
        box, [] { return QStringLiteral("タイトル"); }, TypedKind::FreeText, QStringLiteral("表"));
    f.box = box;
    f.stored = [box, cell, commit] {
        commit();
        return *cell;
    };
    return f;
}

// The text window of a comment stored in an information file.
Field textWindow()
{
    Field f;
    auto* dialog = new frmTextInput;
    dialog->setInOutText(QString());
    dialog->setStoredAs(QStringLiteral("1 番のコメント"), QStringLiteral("表示ページコメントレイアウト"));
    f.window.reset(dialog);
    f.box = dialog->findChild<QTextEdit*>(QStringLiteral("Text1"));
    f.stored = [dialog] {
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog->InOutText();
    };
    return f;
}

// The main window's input box of a title, as the program shows it (its field gated).
Field inputBox()
{
    InstallTypedInputBoxes();
    InputBoxRequest request{QStringLiteral("タイトル編集"), QStringLiteral("タイトルを入力してください。"), QString()};
    request.field = QStringLiteral("タイトル");
    std::unique_ptr<QInputDialog> dialog = QtPrompt::makeInputBox(request);
    QInputDialog* shown = dialog.get();
    Field f;
    f.box = dialog->findChild<QLineEdit*>();
    f.window = std::move(dialog);
    f.stored = [shown] { return shown->textValue(); };
    return f;
}

struct Case
{
    const char* name;
    std::function<Field()> make;
    QString typed;
    QString kept;
    QString named; // the characters the note names
    int delayMs;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Types text as a user does: the window handles its events between the keys (each character
// on a key of the server's keyboard: tests/support/xserver.h).
bool typeAtPace(const QString& text, int delayMs)
{
    return test::xdotoolBesideWindow(
        {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text});
}

// A window of the box shown and the box holding the keyboard, with the program's own message
// boxes, not the scripted ones: a box that opens takes the keys as it would for the user. One
// left open is closed (and counted) so the test ends.
template <class Param> class AtTheWindow : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        setPromptService(nullptr);
        closer.setInterval(300);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messages.append(box->text());
                box->reject();
            }
        });
        closer.start();
    }

    static bool showWithTheKeyboard(const Field& field)
    {
        // The pointer off the window (a middle click before left it there): with no window
        // manager the focus would follow it as windows come and go.
        if (!test::xdotool(QStringLiteral("mousemove 5 5")))
            return false;
        field.window->setGeometry(100, 100, 420, 260);
        field.window->show();
        field.box->show();
        field.window->activateWindow();
        if (!test::runEventsUntil([&] { return field.window->isActiveWindow(); }, 20000))
            return false;
        field.box->setFocus();
        return test::runEventsUntil([&] { return field.box->hasFocus(); }, 20000);
    }

    QTimer closer;
    QStringList messages;
};

class TypedKeys : public AtTheWindow<Case>
{
};

TEST_P(TypedKeys, ARefusedCharacterIsLeftOutAndNamedAndTheKeysThatFollowStay)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const Case& c = GetParam();
    Field field = c.make();
    ASSERT_TRUE(showWithTheKeyboard(field));

    test::KeysRead read(field.box);
    ASSERT_TRUE(typeAtPace(c.typed, c.delayMs));
    // Every key reached the window: what follows judges the box, not the keyboard.
    ASSERT_TRUE(read.arrived(c.typed.right(1))) << read.text.toStdString();
    ASSERT_EQ(read.text, c.typed);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(field.box->hasFocus());
    const QString note = ShownTypedNote(field.box);
    for (const QChar& ch : c.named)
        if (!ch.isLowSurrogate())
            EXPECT_TRUE(note.contains(QStringLiteral("「") + QString(ch))) << note.toStdString();
    EXPECT_FALSE(note.isEmpty());
    // The note covers nothing being typed: it shows outside the window.
    const auto* noteWindow = field.window->findChild<QWidget*>(QStringLiteral("zvTypedNote"));
    ASSERT_TRUE(noteWindow);
    EXPECT_FALSE(noteWindow->frameGeometry().intersects(field.window->frameGeometry()));
    EXPECT_EQ(field.stored(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, TypedKeys,
                         ::testing::Values(Case{"LineEditAccents", lineEdit, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("èà"), 120},
                                           Case{"LineEditPicture", lineEdit, QStringLiteral("Photo 📷 Lac"),
                                                QStringLiteral("Photo  Lac"), QStringLiteral("📷"), 120},
                                           Case{"GridCellAccents", gridCell, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("èà"), 60},
                                           Case{"GridCellCafe", gridCell, QStringLiteral("Café du Lac"),
                                                QStringLiteral("Caf du Lac"), QStringLiteral("é"), 120},
                                           Case{"TextWindowAccents", textWindow, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("èà"), 60},
                                           Case{"TextWindowPicture", textWindow, QStringLiteral("Photo 📷 Lac"),
                                                QStringLiteral("Photo  Lac"), QStringLiteral("📷"), 120},
                                           Case{"InputBoxAccents", inputBox, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("èà"), 60}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct BoxKind
{
    const char* name;
    std::function<Field()> make;
};

void PrintTo(const BoxKind& k, std::ostream* out)
{
    *out << k.name;
}

class NoteSinceFocus : public AtTheWindow<BoxKind>
{
};

// A second time the box takes the keyboard, its note names only what is left out from then.
TEST_P(NoteSinceFocus, NamesWhatWasLeftOutSinceTheBoxTookTheKeyboard)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    Field field = GetParam().make();
    ASSERT_TRUE(showWithTheKeyboard(field));
    test::KeysRead first(field.box);
    ASSERT_TRUE(typeAtPace(QStringLiteral("Genève"), 60));
    ASSERT_TRUE(first.arrived(QStringLiteral("e")));
    ASSERT_TRUE(ShownTypedNote(field.box).contains(QStringLiteral("「è」")));

    // Away and back (a grid's box is opened again).
    field.box->clearFocus();
    field.box->show();
    field.box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(test::runEventsUntil([&] { return field.box->hasFocus(); }, 20000));
    test::KeysRead read(field.box);
    ASSERT_TRUE(typeAtPace(QStringLiteral(" à"), 60));
    ASSERT_TRUE(read.arrived(QStringLiteral("à"))) << read.text.toStdString();
    const QString note = ShownTypedNote(field.box);
    EXPECT_TRUE(note.contains(QStringLiteral("「à」"))) << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("「è」"))) << note.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field.stored(), QStringLiteral("Genve "));
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, NoteSinceFocus,
                         ::testing::Values(BoxKind{"LineEdit", lineEdit}, BoxKind{"GridCell", gridCell},
                                           BoxKind{"TextWindow", textWindow}),
                         [](const ::testing::TestParamInfo<BoxKind>& info) { return std::string(info.param.name); });

// What the clipboard holds as the user pastes, and how the paste is given.
struct PasteCase
{
    const char* name;
    enum Owner { NoOwner, OwnerExitsJustBefore, OwnerHoldsRefused } owner;
    bool middleClick; // the selection by a middle click, else the clipboard by Ctrl+V
};

void PrintTo(const PasteCase& c, std::ostream* out)
{
    *out << c.name;
}

class Pastes : public AtTheWindow<std::tuple<BoxKind, PasteCase>>
{
};

// The system's Qt crashes on a paste with no text to read; each kind of box takes every paste
// whole or not at all, leaves out what the file cannot hold with the note, and takes the keys
// that follow.
TEST_P(Pastes, APasteTakesOnlyTheStorableTextAndNothingFromAnEmptyClipboard)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const auto& [kind, c] = GetParam();
    Field field = kind.make();
    ASSERT_TRUE(showWithTheKeyboard(field));
    ASSERT_TRUE(test::noSelectionOwners());

    const char* selection = c.middleClick ? "PRIMARY" : "CLIPBOARD";
    const QString held =
        c.owner == PasteCase::OwnerHoldsRefused ? QStringLiteral("と\u00e9奈良") : QStringLiteral("xy");
    std::optional<test::SelectionOwner> owner;
    if (c.owner != PasteCase::NoOwner) {
        owner.emplace(held, selection);
        ASSERT_TRUE(owner->owns());
    }
    if (c.owner == PasteCase::OwnerExitsJustBefore)
        owner->exit();
    // The paste and the key after it, in this order: once the key is read, so is the paste.
    test::KeysRead read(field.box);
    ASSERT_TRUE(test::xdotoolBesideWindow(c.middleClick
                                              ? test::clickOn(*field.box)
                                                    .replace(QStringLiteral("click 1"), QStringLiteral("click 2"))
                                                    .split(QLatin1Char(' '))
                                              : QStringList{QStringLiteral("key"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(typeAtPace(QStringLiteral("z"), 60));
    ASSERT_TRUE(read.arrived(QStringLiteral("z"))) << read.text.toStdString();

    // The note before the store: it goes with its window.
    const QString note = ShownTypedNote(field.box);
    const QString stored = field.stored();
    switch (c.owner) {
    case PasteCase::NoOwner:
        EXPECT_EQ(stored, QStringLiteral("z"));
        EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        break;
    case PasteCase::OwnerExitsJustBefore:
        // What the owner had as it went, or nothing: never a part of it.
        EXPECT_TRUE(stored == QStringLiteral("z") || stored == QStringLiteral("xyz")) << stored.toStdString();
        break;
    case PasteCase::OwnerHoldsRefused:
        EXPECT_EQ(stored, QStringLiteral("と奈良z"));
        EXPECT_TRUE(note.contains(QStringLiteral("「\u00e9」"))) << note.toStdString();
        break;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoxKind, Pastes,
    ::testing::Combine(::testing::Values(BoxKind{"LineEdit", lineEdit}, BoxKind{"GridCell", gridCell},
                                         BoxKind{"TextWindow", textWindow}, BoxKind{"InputBox", inputBox}),
                       ::testing::Values(PasteCase{"NoOwnerCtrlV", PasteCase::NoOwner, false},
                                         PasteCase{"NoOwnerMiddleClick", PasteCase::NoOwner, true},
                                         PasteCase{"OwnerExitsJustBeforeCtrlV", PasteCase::OwnerExitsJustBefore, false},
                                         PasteCase{"OwnerExitsJustBeforeMiddleClick", PasteCase::OwnerExitsJustBefore,
                                                   true},
                                         PasteCase{"RefusedCharacterCtrlV", PasteCase::OwnerHoldsRefused, false},
                                         PasteCase{"RefusedCharacterMiddleClick", PasteCase::OwnerHoldsRefused, true})),
    [](const ::testing::TestParamInfo<std::tuple<BoxKind, PasteCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// How the user pastes.
struct PasteWay
{
    const char* name;
    enum How { CtrlV, ShiftInsert, BoxMenu } how;
};

void PrintTo(const PasteWay& w, std::ostream* out)
{
    *out << w.name;
}

// Pastes what the clipboard holds into the box that has the keyboard, as the user does.
bool pasteBy(const PasteWay& way, const QWidget& box)
{
    switch (way.how) {
    case PasteWay::CtrlV:
        return test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    case PasteWay::ShiftInsert:
        return test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("shift+Insert")});
    case PasteWay::BoxMenu:
        return test::chooseFromBoxMenu(box, "&Paste");
    }
    return false;
}

const auto kEveryBoxKind = ::testing::Values(BoxKind{"LineEdit", lineEdit}, BoxKind{"GridCell", gridCell},
                                             BoxKind{"TextWindow", textWindow}, BoxKind{"InputBox", inputBox});

class PasteUndo : public AtTheWindow<std::tuple<BoxKind, PasteWay>>
{
};

// A paste is one undo step of its own, as in a plain Qt box: after "abc" typed and "XYZ" pasted,
// one Ctrl+Z leaves what was typed, a second takes that too.
TEST_P(PasteUndo, OneCtrlZTakesBackThePasteAloneAndASecondTheTypedText)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const auto& [kind, way] = GetParam();
    Field field = kind.make();
    ASSERT_TRUE(showWithTheKeyboard(field));
    test::KeysRead read(field.box);
    ASSERT_TRUE(typeAtPace(QStringLiteral("abc"), 60));
    ASSERT_TRUE(read.arrived(QStringLiteral("c"))) << read.text.toStdString();
    test::SelectionOwner owner(QStringLiteral("XYZ"), "CLIPBOARD");
    ASSERT_TRUE(owner.owns());

    ASSERT_TRUE(pasteBy(way, *field.box));
    ASSERT_TRUE(test::runEventsUntil([&] { return test::boxText(field.box) == QStringLiteral("abcXYZ"); }, 20000))
        << test::boxText(field.box).toStdString();
    EXPECT_TRUE(field.box->isVisible());
    for (const QString& left : {QStringLiteral("abc"), QString()}) {
        const QString before = test::boxText(field.box);
        ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
        ASSERT_TRUE(test::runEventsUntil([&] { return test::boxText(field.box) != before; }, 20000))
            << "Ctrl+Z did nothing to " << before.toStdString();
        EXPECT_EQ(test::boxText(field.box), left);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, PasteUndo,
                         ::testing::Combine(kEveryBoxKind,
                                            ::testing::Values(PasteWay{"CtrlV", PasteWay::CtrlV},
                                                              PasteWay{"ShiftInsert", PasteWay::ShiftInsert},
                                                              PasteWay{"BoxMenu", PasteWay::BoxMenu})),
                         [](const ::testing::TestParamInfo<std::tuple<BoxKind, PasteWay>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class ControlPastes : public AtTheWindow<BoxKind>
{
};

// A NUL, an escape, a bell and a tab at a line's start pasted from another program are left out
// alone and named in the note; a tab between two characters becomes a space, as the columns of
// a table pasted stay apart; a line break stays in a box of lines and is left out of a line
// edit.
TEST_P(ControlPastes, AreLeftOutAndNamedAndTheRestStays)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    Field field = GetParam().make();
    ASSERT_TRUE(showWithTheKeyboard(field));
    test::SelectionOwner owner(QStringLiteral("\ta") + QChar(0) +
                                   QStringLiteral("b\x1b"
                                                  "c\x07"
                                                  "d\te\t\tf\ng"),
                               "CLIPBOARD");
    ASSERT_TRUE(owner.owns());
    test::KeysRead read(field.box);
    ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(typeAtPace(QStringLiteral("z"), 60));
    ASSERT_TRUE(read.arrived(QStringLiteral("z"))) << read.text.toStdString();

    const bool lines = !qobject_cast<QLineEdit*>(field.box);
    EXPECT_EQ(test::boxText(field.box), lines ? QStringLiteral("abcd e  f\ngz") : QStringLiteral("abcd e  fgz"));
    const QString note = ShownTypedNote(field.box);
    for (const char* named : {"「制御文字 U+0000」", "「制御文字 U+001B」", "「制御文字 U+0007」", "「タブ」"})
        EXPECT_TRUE(note.contains(QString::fromUtf8(named))) << named << " in " << note.toStdString();
    EXPECT_EQ(note.contains(QStringLiteral("「改行」")), !lines) << note.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const QString stored = field.stored();
    EXPECT_FALSE(stored.contains(QLatin1Char('\t')) || stored.contains(QChar(0)) ||
                 stored.contains(QLatin1Char('\x1b')) || stored.contains(QLatin1Char('\x07')))
        << stored.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, ControlPastes, kEveryBoxKind,
                         [](const ::testing::TestParamInfo<BoxKind>& info) { return std::string(info.param.name); });

class TabTyped : public AtTheWindow<BoxKind>
{
};

// Tab typed puts no tab into the text: a box of lines hands the keyboard on (a grid's cell editor
// commits), as a line edit does; what was typed before stays.
TEST_P(TabTyped, PutsNoTabIntoTheTextAndMovesOn)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    Field field = GetParam().make();
    ASSERT_TRUE(showWithTheKeyboard(field));
    test::KeysRead read(field.box);
    ASSERT_TRUE(test::xdotoolBesideWindow(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("ab\t")}));
    ASSERT_TRUE(read.arrived(QStringLiteral("\t"))) << read.text.toStdString();
    EXPECT_FALSE(test::boxText(field.box).contains(QLatin1Char('\t')));
    if (!qobject_cast<QLineEdit*>(field.box))
        EXPECT_FALSE(field.box->isVisible() && field.box->hasFocus()) << "the keyboard stayed in the box";
    EXPECT_EQ(field.stored(), QStringLiteral("ab"));
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, TabTyped, kEveryBoxKind,
                         [](const ::testing::TestParamInfo<BoxKind>& info) { return std::string(info.param.name); });

// What the boxes stand against: on the system's Qt a bare QPlainTextEdit given Ctrl+V while no
// program owns the clipboard crashes the program. Run in a child (this program again), so the
// crash is the child's; where a Qt reads an empty clipboard safely there is nothing to show.
TEST(QtOnThisSystem, ABarePlainTextEditCrashesOnCtrlVWithNothingCopied)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    if (qEnvironmentVariableIsSet("ZV_BARE_PASTE_CHILD")) {
        QPlainTextEdit bare;
        bare.setGeometry(100, 100, 300, 200);
        bare.show();
        bare.activateWindow();
        ASSERT_TRUE(test::runEventsUntil([&] { return bare.hasFocus(); }, 20000));
        ASSERT_TRUE(test::noSelectionOwners());
        // The paste and a key after it, in this order: once the key is read, the paste was
        // handled (a crash comes in its handling), however late the window read them.
        test::KeysRead read(&bare);
        ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(typeAtPace(QStringLiteral("z"), 60));
        ASSERT_TRUE(read.arrived(QStringLiteral("z"), 60000)) << read.text.toStdString();
        // A moment more for anything the paste left queued: no crash comes.
        test::runEventsUntil([] { return false; }, 300);
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_BARE_PASTE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The crash leaves no core file behind.
    child.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QtOnThisSystem.ABarePlainTextEditCrashesOnCtrlVWithNothingCopied")});
    ASSERT_TRUE(child.waitForFinished(120000));
    if (child.exitStatus() == QProcess::NormalExit) {
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        GTEST_SKIP() << "this Qt takes a paste with nothing copied";
    }
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
}

} // namespace
