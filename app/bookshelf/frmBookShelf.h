#pragma once
// frmBookShelf: the bookshelf window. It shows one shelf position as pages of books (one
// tab a page), each book with the album's thumbnail and a coloured label; a left press on
// a book closes the window with that album to open, which the main window then opens.
// It reads and writes only the shared BookShelfWindowState. UI thread; shown modally.

#include "app/bookshelf/albumnamesearch.h"
#include "app/bookshelf/picturesearch.h"
#include "app/bookshelf/shelfpages.h"
#include "app/bookshelf/shelfsettingsrules.h"
#include "app/foundation/bookshelfwindowstate.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace zv {

class clsBookShelf;
class PictureBox;
class TabStrip;

// What the window keeps between its openings within one run: the page shown, the
// settings dialog's last folder, the album-name search with its hits, the picture
// search's results and the shelf they belong to.
struct BookShelfWindowMemory
{
    int CurPageNo = 0;
    QString LastShelfBrowseFolder;
    AlbumSearchState AlbumSearch;
    PictureSearchResults PictureResults;
    int FileSearchShelfNo = 0;
    QString FileSearchShelfName;
    QString FileSearchRootFolder;
};

class frmBookShelf : public QDialog
{
    Q_OBJECT

public:
    frmBookShelf(BookShelfWindowState& state, BookShelfWindowMemory& memory, QWidget* parent = nullptr);

    // The opener the program's start hands to the main window; its memory lives as long
    // as the opener.
    static BookShelfOpener opener();

    // The shown page's values, for the window's own use and for tests.
    int CurPageNo() const { return m_memory.CurPageNo; }
    const ShelfPageTable& pages() const { return m_pages; }
    int ShelfColN() const { return m_colN; }
    int ShelfRowN() const { return m_rowN; }
    // Shows position p as a click on its shelf button does.
    void cmdShelfNo_Click(int index);
    void picShelf_MouseDown(int button, int shift, double x, double y);
    void picShelf_MouseMove(double x, double y);
    // A mouse button (1 left, 2 right, 4 middle) pressed on control button index.
    void cmdShelfControl_MouseDown(int index, int button = 1);
    const AlbumSearchState& albumSearch() const { return m_memory.AlbumSearch; }
    bool ShelfBusy() const { return m_shelfBusy; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    clsBookShelf* shownShelf() const;
    QList<ShelfBookFacts> shownBooks() const;
    void ShowShelfButtons(int position);
    void BuildShelfPages();
    void FillShelfTabs();
    void ShowShelf();
    void DrawShelf();
    void TabStrip1_Click();
    void RenewShelf();
    void EditShelfSettings();
    void OpenShelves(const ShelfSettingsResult& result);
    void RemoveBook(int bookNo);
    void RetitleBook(int bookNo);
    void PreviewBook(int bookNo, double x, double y);
    void SearchFiles();
    void SearchAlbumName(bool previous);
    void SetAlbumSearchButtons(bool searching);
    void endAlbumSearch();
    void albumSearchButton(int index, int button);
    void setPanel(int panel, const QString& text);
    void finishWithAlbum(const QString& folder);

    BookShelfWindowState& m_state;
    BookShelfWindowMemory& m_memory;
    ShelfPageTable m_pages;
    QList<ShelfBookFacts> m_books;
    std::array<int32_t, 12> m_colours{};
    int m_colN = 1;
    int m_rowN = 1;
    int m_shelfCommand = -1;
    bool m_shelfBusy = false;
    bool m_settingBusy = false;
    int m_watchSlot = -1;
    bool m_shelfDrawn = false;
    bool m_albumChosen = false;
    int m_hoverBookNo = -1;

    std::array<QPushButton*, 5> cmdShelfNo{};
    std::array<QPushButton*, 7> cmdShelfControl{};
    TabStrip* TabStrip1 = nullptr;
    PictureBox* picShelf = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace zv
