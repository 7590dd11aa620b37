// Real keys typed at a user's pace into each kind of in-place edit box of the tool windows,
// through an X server: a character the file cannot hold, in the middle of the text, is left
// out alone and named beside the box, no message box takes the keyboard, and every key that
// follows lands where it was typed. The program's own message boxes are used, as a user
// meets them.

#include "app/dialogs/frmTextInput.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/makergrid.h"
#include "tests/support/eventwait.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <ostream>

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
    auto* box = new QLineEdit(f.window.get());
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
    auto* box = new QPlainTextEdit(f.window.get());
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

// Types text as a user does: the window handles its events between the keys. (A character
// not on the server's keyboard is typed through a key xdotool maps for it a moment: at some
// tens of milliseconds a key, the window reads the key before the map goes.)
bool typeAtPace(const QString& text, int delayMs)
{
    return test::xdotoolBesideWindow(
        {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), QStringLiteral("--"), text});
}

class TypedKeys : public ::testing::TestWithParam<Case>
{
protected:
    // The program's own message boxes, not the scripted ones: a box that opens takes the keys
    // as it would for the user. One left open is closed (and counted) so the test ends.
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
    QTimer closer;
    QStringList messages;
};

TEST_P(TypedKeys, ARefusedCharacterIsLeftOutAndNamedAndTheKeysThatFollowStay)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const Case& c = GetParam();
    Field field = c.make();
    field.window->setGeometry(100, 100, 420, 260);
    field.window->show();
    field.box->show();
    field.window->activateWindow();
    ASSERT_TRUE(test::runEventsUntil([&] { return field.window->isActiveWindow(); }, 20000));
    field.box->setFocus();
    ASSERT_TRUE(test::runEventsUntil([&] { return field.box->hasFocus(); }, 20000));

    ASSERT_TRUE(typeAtPace(c.typed, c.delayMs));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(field.box->hasFocus());
    const QString note = ShownTypedNote(field.box);
    for (const QChar& ch : c.named)
        if (!ch.isLowSurrogate())
            EXPECT_TRUE(note.contains(QStringLiteral("「") + QString(ch))) << note.toStdString();
    EXPECT_FALSE(note.isEmpty());
    EXPECT_EQ(field.stored(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(EveryBoxKind, TypedKeys,
                         ::testing::Values(Case{"LineEditAccents", lineEdit, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("à"), 120},
                                           Case{"LineEditPicture", lineEdit, QStringLiteral("Photo 📷 Lac"),
                                                QStringLiteral("Photo  Lac"), QStringLiteral("📷"), 120},
                                           Case{"GridCellAccents", gridCell, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("à"), 60},
                                           Case{"GridCellCafe", gridCell, QStringLiteral("Café du Lac"),
                                                QStringLiteral("Caf du Lac"), QStringLiteral("é"), 120},
                                           Case{"TextWindowAccents", textWindow, QStringLiteral("Genève à midi"),
                                                QStringLiteral("Genve  midi"), QStringLiteral("à"), 60},
                                           Case{"TextWindowPicture", textWindow, QStringLiteral("Photo 📷 Lac"),
                                                QStringLiteral("Photo  Lac"), QStringLiteral("📷"), 120}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
