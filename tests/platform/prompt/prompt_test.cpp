#include "platform/prompt/prompt.h"
#include "platform/prompt/qtprompt.h"
#include "tests/support/handover.h"
#include "tests/support/testenv.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

using namespace zv;

struct DefaultCase
{
    const char* what;
    MsgButtons buttons;
    int defaultButton;
    MsgResult expected;
};

class DefaultAnswer : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(DefaultAnswer, IsTheFocusedButton)
{
    const auto& c = GetParam();
    EXPECT_EQ(defaultAnswer(c.buttons, c.defaultButton), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultAnswer,
    ::testing::Values(DefaultCase{"ok", MsgButtons::OK, 1, MsgResult::OK},
                      DefaultCase{"ok, out of range", MsgButtons::OK, 3, MsgResult::OK},
                      DefaultCase{"yes/no second", MsgButtons::YesNo, 2, MsgResult::No},
                      DefaultCase{"yes/no/cancel third", MsgButtons::YesNoCancel, 3, MsgResult::Cancel},
                      DefaultCase{"ok/cancel first", MsgButtons::OKCancel, 1, MsgResult::OK},
                      DefaultCase{"retry/cancel second", MsgButtons::RetryCancel, 2, MsgResult::Cancel}));

TEST(ScriptedPrompt, RecordsBoxesAndAnswersFromTheQueueThenTheDefault)
{
    auto& p = test::prompt();
    p.queueAnswer(MsgResult::No);
    p.queueInput(QStringLiteral("新しい名前"));

    EXPECT_EQ(msgBox(QStringLiteral("上書きしますか？"), MsgButtons::YesNo, QStringLiteral("確認")), MsgResult::No);
    EXPECT_EQ(inputBox(QStringLiteral("名前"), QStringLiteral("変更"), QStringLiteral("old")),
              QStringLiteral("新しい名前"));
    // Queue empty: the default button answers, the input box gives its default text.
    EXPECT_EQ(msgBox(QStringLiteral("x"), MsgButtons::YesNoCancel, {}, MsgIcon::Question, 2), MsgResult::No);
    EXPECT_EQ(inputBox(QStringLiteral("p"), {}, QStringLiteral("d")), QStringLiteral("d"));

    ASSERT_EQ(p.shown().size(), 4);
    EXPECT_EQ(p.shown()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(p.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(p.shown()[1].isInput);
    EXPECT_EQ(p.shown()[1].defaultText, QStringLiteral("old"));
    EXPECT_EQ(p.shown()[2].icon, MsgIcon::Question);
}

TEST(ScriptedPrompt, RecordsWhereAnInputBoxWasAskedToOpen)
{
    auto& p = test::prompt();
    inputBox(QStringLiteral("centred"));
    inputBoxAt(QStringLiteral("placed"), QStringLiteral("t"), QStringLiteral("d"), QPoint(6225, 2100));
    ASSERT_EQ(p.shown().size(), 2);
    EXPECT_FALSE(p.shown()[0].positionTwips.has_value());
    ASSERT_TRUE(p.shown()[1].positionTwips.has_value());
    EXPECT_EQ(*p.shown()[1].positionTwips, QPoint(6225, 2100));
    EXPECT_EQ(p.shown()[1].defaultText, QStringLiteral("d"));
}

TEST(ScriptedPrompt, AnUnscriptedRetryLoopEndsWithTheLastButton)
{
    auto& p = test::prompt();
    int asked = 0;
    while (msgBox(QStringLiteral("もう一度？"), MsgButtons::YesNoCancel) == MsgResult::Yes && asked < 10000)
        ++asked;
    EXPECT_EQ(asked, ScriptedPrompt::kUnansweredLimit);
    EXPECT_EQ(p.shown().size(), ScriptedPrompt::kUnansweredLimit + 1);
}

TEST(QtPrompt, ShowsMessagesAsPlainText)
{
    // A file name such as "<b>x</b>.jpg" must appear as typed, not as markup.
    QtPrompt prompt;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    prompt.messageBox({QStringLiteral("t"), QStringLiteral("<b>x</b>.jpg"), MsgButtons::OK, 1, MsgIcon::None});
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, QStringLiteral("<b>x</b>.jpg"));
}

// A box with a short text and a long title, an input box or a message box, is as wide as
// its title, which the window's frame would otherwise cut short.
TEST(QtPrompt, ABoxIsAsWideAsItsTitle)
{
    const struct
    {
        QString title;
        bool input;
    } cases[] = {
        {QStringLiteral("Fコメントの左中右位置(0,1,2)の一斉変更"), true},
        {QStringLiteral("サムネールページのルートフォルダー設定"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QtPrompt prompt;
        int width = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            width = box->width();
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
        });
        if (c.input)
            prompt.inputBox({c.title, QStringLiteral("値"), QStringLiteral("1"), std::nullopt});
        else
            prompt.messageBox({c.title, QStringLiteral("ルートフォルダーを設定してください。"), MsgButtons::OK, 1,
                               MsgIcon::Exclamation});
        QFont bold = QApplication::font();
        bold.setBold(true);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(c.title) + 100);
    }
}

TEST(QtPrompt, KeepsALineThatFitsTheScreenOnOneLine)
{
    // Help texts break their own lines; the box must not break them again and leave
    // a single character on a line of its own.
    QtPrompt prompt;
    QString line;
    int lineWidth = 0;
    int labelWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        lineWidth = QFontMetrics(label->font()).horizontalAdvance(line);
        labelWidth = label->width();
        box->button(QMessageBox::Ok)->click();
    });
    const QFontMetrics metrics(QApplication::font());
    const int screenWidth = QApplication::primaryScreen()->availableGeometry().width();
    while (metrics.horizontalAdvance(line) < screenWidth * 3 / 5)
        line += QStringLiteral("ア");
    prompt.messageBox({QStringLiteral("t"), QStringLiteral("短い行\r\n") + line, MsgButtons::OK, 1, MsgIcon::None});
    EXPECT_GE(labelWidth, lineWidth);
}

namespace {

// False when the test runs on a screen of another size: it has then run itself again on a
// screen of that size in a child, and its caller returns.
bool onScreenOf(QSize size)
{
    const char* marker = "ZV_TEST_SCREEN_SIZE";
    if (QApplication::primaryScreen()->availableGeometry().size() == size)
        return true;
    EXPECT_TRUE(qEnvironmentVariableIsEmpty(marker)) << "the offscreen platform did not make the screen";
    if (!qEnvironmentVariableIsEmpty(marker))
        return false;
    const QString config = test::tempDir() + QStringLiteral("/screen.json");
    test::handOver(config, QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                               .arg(size.width())
                               .arg(size.height())
                               .toUtf8());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config,
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    return false;
}

} // namespace

TEST(QtPrompt, WrapsALineLongerThanTheBoxInsideIt)
{
    // On a screen of 1280 pixels the box grows to 800, less than most of the screen: a line
    // longer than that must wrap inside the box, not run past its edge.
    if (!onScreenOf(QSize(1280, 1024)))
        return;
    for (const MsgIcon icon : {MsgIcon::None, MsgIcon::Exclamation}) {
        QtPrompt prompt;
        int boxWidth = 0;
        int labelRight = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            boxWidth = box->width();
            labelRight = label->geometry().right();
            box->button(QMessageBox::Ok)->click();
        });
        QString line;
        while (QFontMetrics(QApplication::font()).horizontalAdvance(line) < 1100)
            line += QStringLiteral("このフォルダは");
        prompt.messageBox({QStringLiteral("t"), QStringLiteral("/tmp/album\r\n") + line, MsgButtons::OK, 1, icon});
        EXPECT_GT(boxWidth, 600);
        EXPECT_LT(labelRight, boxWidth) << "icon " << int(icon);
    }
}

TEST(QtPrompt, BreaksANameWithNoBlankInsideTheBoxAndShowsAllOfIt)
{
    // A folder path of underscored words, and a file name of 255 bytes: names that differ
    // only near their end must still be told apart.
    QString path = QStringLiteral("/home/user/");
    for (int i = 0; i < 12; ++i)
        path += QStringLiteral("LongFolderName_");
    path += QStringLiteral("End");
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".JPG");
    for (const QString& quoted : {path, name}) {
        QtPrompt prompt;
        QString shown;
        QStringList faults;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            faults = test::textFaults(box);
            box->button(QMessageBox::Ok)->click();
        });
        prompt.messageBox({QStringLiteral("t"), QStringLiteral("次のファイルを開けません。\r\n") + quoted,
                           MsgButtons::OK, 1, MsgIcon::Exclamation});
        EXPECT_EQ(shown.remove(QLatin1Char('\n')), QStringLiteral("次のファイルを開けません。") + quoted);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A title or comment of 250 characters quoted in the edit box's prompt: on a screen of 1366
// pixels the box stays on the screen with its buttons, the quoted text broken inside it and
// shown whole.
TEST(QtPrompt, AnInputBoxQuotingALongTextKeepsItsButtonsOnTheScreen)
{
    if (!onScreenOf(QSize(1366, 768)))
        return;
    QString title;
    while (title.size() < 250)
        title += QStringLiteral("とても長いタイトルABCDEFGHIJ0123456789ｶﾀｶﾅﾊﾝｶｸ");
    title.truncate(250);
    const QString prompt =
        QStringLiteral("写真番号 3 番の\r\nタイトルを入力してください。\r\n\r\n元のタイトル : ") + title;
    QtPrompt qt;
    QRect box, screen;
    QList<QRect> buttons;
    QString shown;
    QStringList faults;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        box = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        shown = dialog->findChild<QLabel*>()->text();
        // The prompt's lines (the field scrolls its text as the user types, by design).
        for (const QString& fault : test::textFaults(dialog))
            if (!fault.contains(QStringLiteral("QLineEdit")))
                faults << fault;
        dialog->reject();
    });
    qt.inputBox({QStringLiteral("タイトル編集"), prompt, title, std::nullopt});
    EXPECT_LE(box.width(), screen.width());
    ASSERT_EQ(buttons.size(), 2);
    for (const QRect& b : std::as_const(buttons))
        EXPECT_TRUE(screen.contains(b)) << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
    EXPECT_EQ(shown.remove(QLatin1Char('\n')), QString(prompt).remove(QStringLiteral("\r\n")));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The lines of the text shown by the box that opens for `ask`, the box closed unanswered.
QStringList shownLines(const std::function<void()>& ask)
{
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = (label ? label : box->findChild<QLabel*>())->text();
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->button(QMessageBox::Ok)->click();
        else
            qobject_cast<QDialog*>(box)->reject();
    });
    ask();
    return shown.split(QLatin1Char('\n'));
}

// A line of one to three characters ending a sentence ("い。"), alone after a line it belongs to.
QString strayTail(const QStringList& lines)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i - 1].isEmpty() && lines[i].size() <= 3 && lines[i].endsWith(QStringLiteral("。")))
            return lines[i];
    return {};
}

} // namespace

// A sentence whose own break was laid out for another font ("くだ" / "さい。") and a long one
// broken by the box both end without a stray tail, and nothing of them is lost.
TEST(QtPrompt, NoLineEndsInAStrayTailOfItsSentence)
{
    if (!onScreenOf(QSize(1280, 1024)))
        return;
    const QString own = QStringLiteral("ただし、大きさは 幅, 高さとも 30～2048 の範囲にしてくだ\r\nさい。\r\n\r\n番号");
    QtPrompt prompt;
    for (const bool input : {false, true}) {
        const QStringList lines = shownLines([&] {
            if (input)
                prompt.inputBox({QStringLiteral("t"), own, QString(), std::nullopt});
            else
                prompt.messageBox({QStringLiteral("t"), own, MsgButtons::OK, 1, MsgIcon::None});
        });
        EXPECT_EQ(strayTail(lines), QString()) << "input box " << input;
        EXPECT_EQ(lines.join(QString()), QString(own).remove(QStringLiteral("\r\n")));
    }
    // Long lines of one sentence, one of whose lengths the box's width breaks one or two
    // characters before the end.
    for (int n = 40; n <= 130; ++n) {
        const QString line = QString(n, QChar(0x3042)) + QStringLiteral("い。");
        const QStringList lines = shownLines([&] {
            prompt.messageBox({QStringLiteral("t"), QStringLiteral("題\r\n") + line, MsgButtons::OK, 1, MsgIcon::None});
        });
        EXPECT_EQ(strayTail(lines), QString()) << n << " characters";
        EXPECT_EQ(lines.join(QString()), QStringLiteral("題") + line);
    }
}
