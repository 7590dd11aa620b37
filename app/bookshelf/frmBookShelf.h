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
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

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
    // Selects the page's tab, which draws it; a page out of range only draws.
    void ShowPage(int page);
    // The pages and tabs again after a book changed, the current page drawn.
    void ReshowPages();
    void DrawShelf();
    void DrawShelfPage(const clsBookShelf& shelf, int page);
    void DrawBook(const clsBookShelf& shelf, int bookNo, int x, int y, int32_t labelColour);
    void TabStrip1_Click();
    // A long command of control button `button` under way: the wait cursor, the panel
    // text, the button a stop button, the progress bar shown; and the look put back.
    void ShowCommandRunning(int button, const QString& panel, const QString& stopCaption, int progress);
    void ShowCommandEnded(int button, const QString& caption);
    void RenewShelf();
    void RunRenewal(clsBookShelf& shelf);
    void EditShelfSettings();
    // After the settings changed the shelves: the first position where the shown one is
    // gone, shown again.
    void ShowChangedShelves();
    void OpenShelves(const ShelfSettingsResult& result);
    void OpenShelfPosition(const ShelfSettingsResult& result, int p);
    // Shows the search of the shelf shelfOf gives on the progress bar until it ends.
    void FollowSearchProgress(QTimer& progress, const std::function<const clsBookShelf*()>& shelfOf);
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
    // No album chosen: the window closes without one to open.
    void dropAlbumChoice();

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
