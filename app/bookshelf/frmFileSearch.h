#pragma once
// frmFileSearch: the picture search window of the bookshelf window. The user picks one
// of the 23 search items, gives its conditions and starts the search over the shown
// shelf's albums; the found pictures fill the grid. A click on a row's number or album
// name chooses that picture: the window closes and the bookshelf window has the album
// opened with the picture selected. The items' last conditions and the results outlive the
// window. UI thread; shown modally.

#include "app/bookshelf/picturesearch.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace zv {

class FlexGrid;

// What the bookshelf window hands over: the shown shelf.
struct FileSearchInput
{
    QString shelfName;
    SearchShelfBooks books;
    int bookShelfN = 0;
};

// What the window gives back.
struct FileSearchOutcome
{
    bool BookPreviewOpen = false; // a result was chosen
    QString SearchOpenFolder;     // its album folder
    int OpenAlbumRequestPicNo = -1;
};

class frmFileSearch : public QDialog
{
    Q_OBJECT

public:
    frmFileSearch(StartTables& tables, PictureSearchResults& results, FileSearchInput input, QWidget* parent = nullptr);

    const FileSearchOutcome& outcome() const { return m_outcome; }

    // The buttons: 0 start, 1 close, 2 result maximum, 3 help.
    void comControl_Click(int index);
    // Lays out the grid for the window's size.
    void FileSearchWidowSet();
    // After a press on the grid: a row's number or album name chooses that result.
    void MSFlexGrid1_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's size and place, the result table, the search items and the first item's
    // conditions and results.
    void Form_Load();
    void MSFlexGrid1_MouseMove();
    void cmbSearchItem_Click();
    void ShowSearchConditions(int itemNo);
    void ShowSearchResults();
    void showCounts();
    void changeResultMax();

    StartTables& m_tables;
    PictureSearchResults& m_results;
    FileSearchInput m_input;
    FileSearchOutcome m_outcome;
    bool m_loading = true;

    QLabel* lblSearchItem = nullptr;
    QComboBox* cmbSearchItem = nullptr;
    QLabel* lblMachMode = nullptr;
    QComboBox* cmbMatchMode = nullptr;
    QLabel* lblSearchConditionA = nullptr;
    QComboBox* cmbSearchConditionA = nullptr;
    QLabel* lblSearchConditionB = nullptr;
    QComboBox* cmbSearchConditionB = nullptr;
    std::array<QLabel*, 2> lblQuitMaxN{};
    std::array<QPushButton*, 4> comControl{};
    FlexGrid* MSFlexGrid1 = nullptr;
};

} // namespace zv
