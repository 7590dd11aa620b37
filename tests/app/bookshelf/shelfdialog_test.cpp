// The shelf settings dialog's OK: a shelf name or root folder the shelf file cannot hold
// is refused with the row, the field and the character named, and nothing is taken.
#include "app/bookshelf/frmBookShelfDialog.h"
#include "app/foundation/bookshelfwindowstate.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace zv;

namespace {

// One field to spoil: the line edit's object name, the label the refusal must start with, and the
// text typed before the bad character.
struct ShelfField
{
    const char* box;
    const char* field;
    const char* value;
};

class ShelfDialogTypedText : public ::testing::TestWithParam<std::tuple<ShelfField, const char*>>
{
};

} // namespace

// Each case fills row 1 with a name and root the file can hold, then types one bad character into
// one of those two fields and presses OK.
TEST_P(ShelfDialogTypedText, IsRefusedWithTheFieldAndTheCharacterNamed)
{
    const auto [shelf, bad] = GetParam();
    BookShelfWindowState state;
    QString last;
    frmBookShelfDialog dialog(state, last);
    const QString root = test::tempDir() + QStringLiteral("/shelf");
    dialog.findChild<QLineEdit*>(QStringLiteral("txtBookShelfName(1)"))->setText(QStringLiteral("旅"));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtBookShelfRootFolder(1)"))->setText(root);
    // A root field gets the temporary root as its prefix, so the appended character is the only
    // fault left in it.
    dialog.findChild<QLineEdit*>(QString::fromLatin1(shelf.box))
        ->setText((QLatin1String(shelf.box).contains(QLatin1String("Root")) ? root : QString()) +
                  QString::fromUtf8(shelf.value) + QString::fromUtf8(bad));
    // Clearing the recorder first means the count below includes only what OK shows.
    test::prompt().clear();
    dialog.OKButton_Click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString text = test::prompt().shown().first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("「") + QString::fromUtf8(shelf.field) + QStringLiteral("」")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「") + QString::fromUtf8(bad) + QStringLiteral("」")))
        << text.toStdString();
    // Nothing is taken: the dialog's result is not Accepted.
    EXPECT_NE(dialog.QDialog::result(), int(QDialog::Accepted));
}

// Combine gives two fields times two characters, so four cases run.
INSTANTIATE_TEST_SUITE_P(Fields, ShelfDialogTypedText,
                         ::testing::Combine(::testing::Values(ShelfField{"txtBookShelfName(1)", "2 番目の本棚名", "旅"},
                                                              ShelfField{"txtBookShelfRootFolder(1)",
                                                                         "2 番目のルートフォルダ", "/Caf"}),
                                            ::testing::Values("😀", "é")));
