#pragma once
// frmBookShelfDialog: the settings of the five shelf positions (name, root folder, order,
// title switch). It checks the rows and decides which slot each position keeps; OK writes
// the result, which the bookshelf window then applies to the shelf objects. Shown modally.

#include "app/bookshelf/shelfsettingsrules.h"
#include "app/foundation/bookshelfwindowstate.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zv {

class frmBookShelfDialog : public QDialog
{
    Q_OBJECT

public:
    // state: the positions in use and their opened shelves; lastBrowseFolder lives for the run.
    frmBookShelfDialog(BookShelfWindowState& state, QString& lastBrowseFolder, QWidget* parent = nullptr);

    // Set by OK: the new positions and slots. Cancelled until OK succeeds.
    bool ShelfDialogCancelled() const { return m_cancelled; }
    const ShelfSettingsResult& result() const { return m_result; }

    void OKButton_Click();
    void cmdDelete_Click(int row);
    void cmdSearch_Click(int row);

private:
    // The positions in use, from their shelves; the title switch is made 0 or 1.
    void ShowShelvesInUse();
    QList<ShelfSettingsRow> rows() const;

    BookShelfWindowState& m_state;
    QString& m_lastBrowseFolder;
    bool m_cancelled = true;
    ShelfSettingsResult m_result;
    std::array<QLineEdit*, 5> txtBookShelfName{};
    std::array<QLineEdit*, 5> txtBookShelfRootFolder{};
    std::array<QComboBox*, 5> cmbOrder{};
    std::array<QCheckBox*, 5> chkTitleDisp{};
};

} // namespace zv
