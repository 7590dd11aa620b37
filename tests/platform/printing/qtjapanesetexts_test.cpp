// Qt's printer dialogs in Japanese: the properties opened from the print dialog name each
// of their tabs in Japanese, the one the system's translations miss included.

#include "platform/printing/qtjapanesetexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

using namespace zv;

TEST(QtJapaneseTexts, PrinterPropertiesNameEveryTabInJapanese)
{
    ASSERT_TRUE(installQtJapaneseTexts(*qApp)) << "the system's Japanese translations of Qt";
    QStringList tabs;
    {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        dialog.show();
        QApplication::processEvents();
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        QTimer::singleShot(0, [&] {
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
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    ASSERT_GE(tabs.size(), 2) << tabs.join(QLatin1Char(',')).toStdString();
    static const QRegularExpression english(QStringLiteral("^[A-Za-z &]+$"));
    for (const QString& tab : std::as_const(tabs))
        EXPECT_FALSE(english.match(tab).hasMatch()) << tab.toStdString() << " in English";
}
