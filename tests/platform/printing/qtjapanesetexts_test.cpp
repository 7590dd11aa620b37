// Qt's printer dialogs in Japanese: the properties opened from the print dialog name each
// of their tabs in Japanese, and the print dialog's own choices (page range, double-sided
// printing) read in Japanese, the texts the system's translations miss included.

#include "platform/printing/qtjapanesetexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

using namespace zv;

// Collects the tab names of the printer properties window, which opens from the print dialog's
// "properties" button.
TEST(QtJapaneseTexts, PrinterPropertiesNameEveryTabInJapanese)
{
    ASSERT_TRUE(installQtJapaneseTexts(*qApp)) << "the system's Japanese translations of Qt";
    QStringList tabs;
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        // Handles the shown dialog's pending events before its button is looked up and clicked.
        QApplication::processEvents();
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        // The zero-delay timer runs once the click has opened the properties window. It reads the
        // tabs and closes the window, so the click returns without anyone answering it.
        QTimer::singleShot(0, [&] {
            // Every visible top-level window other than the print dialog is taken as the
            // properties window. Tabs are gathered from all of its tab widgets.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != &dialog) {
                    for (auto* tabWidget : top->findChildren<QTabWidget*>())
                        for (int i = 0; i < tabWidget->count(); ++i)
                            tabs << tabWidget->tabText(i);
                    top->close();
                }
        });
        properties->click();
    }
    // The translators are removed once the dialog scope has ended, so the Japanese texts do not
    // carry into later tests in this process. Only translators parented to the application are
    // found.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    ASSERT_GE(tabs.size(), 2) << tabs.join(QLatin1Char(',')).toStdString();
    // A tab counts as English only when it holds nothing but ASCII letters, blanks and '&'
    // mnemonics: "&Page" matches, while any Japanese character keeps a name from matching.
    static const QRegularExpression english(QStringLiteral("^[A-Za-z &]+$"));
    for (const QString& tab : std::as_const(tabs))
        EXPECT_FALSE(english.match(tab).hasMatch()) << tab.toStdString() << " in English";
}

namespace {

// Removes and deletes every translator parented to the application.
void removeTranslators()
{
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

TEST(QtJapaneseTexts, ThePrintDialogsChoicesReadInJapanese)
{
    ASSERT_TRUE(installQtJapaneseTexts(*qApp)) << "the system's Japanese translations of Qt";
    QStringList english;
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QApplication::processEvents();
        // Colons and hyphens are allowed too, and '&' is stripped first: "&Pages from:" becomes
        // "Pages from:" and matches. Empty texts never match.
        static const QRegularExpression latin(QStringLiteral("^[A-Za-z &:-]+$"));
        auto check = [&](const QString& text) {
            QString plain = text;
            plain.remove(QLatin1Char('&'));
            if (latin.match(plain).hasMatch())
                english << plain;
        };
        // Covers push, radio and check buttons alike, then the group box titles.
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            check(button->text());
        for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
            check(group->title());
    }
    removeTranslators();
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(", ")).toStdString() << " in English";
}

// The font dialog lists each style of a face once: an oblique style is not named like an
// italic one.
TEST(QtJapaneseTexts, EveryStyleOfAFaceHasItsOwnName)
{
    // The Japanese texts are installed first, so the style names are checked as they read with
    // them in place.
    ASSERT_TRUE(installQtJapaneseTexts(*qApp)) << "the system's Japanese translations of Qt";
    QStringList twice;
    for (const QString& family : QFontDatabase::families()) {
        const QStringList styles = QFontDatabase::styles(family);
        // A set drops repeated names: Regular, Italic, Italic gives a set of 2 against a list of
        // 3.
        if (QSet<QString>(styles.begin(), styles.end()).size() != styles.size())
            twice << family + QStringLiteral(": ") + styles.join(QLatin1Char(','));
    }
    removeTranslators();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QLatin1Char('\n')).toStdString();
}
