// frmBookShelf: the picture search over the shown shelf and the search for album names
// with its two buttons.

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/bookshelf/frmFileSearch.h"
#include "platform/controls/tabstrip.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>

namespace zv {

using namespace shelfwindow;

namespace {

// An &HBBGGRR colour as a style sheet colour; -1 the button face.
QString styleColour(int32_t colour)
{
    // Any negative value, not only -1, gives the empty string.
    if (colour < 0)
        return QString();
    // The low byte is red. For example, 0x00FFFF gives red FF, green FF and blue 00, which is
    // "#ffff00".
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF).name();
}

// What the picture search is given of the shown shelf (no shelf: only the count).
FileSearchInput fileSearchInputOf(const clsBookShelf* shelf, int bookShelfN)
{
    FileSearchInput input;
    input.bookShelfN = bookShelfN;
    // With no shelf, the search gets only the shelf count and an empty book list.
    if (!shelf)
        return input;
    input.shelfName = shelf->BookShelfName();
    input.books.shelfFolder = shelf->ShelfFolder();
    // The two lists run parallel, indexed by book number.
    for (int b = 0; b < shelf->BookN(); ++b) {
        input.books.albFolders << shelf->AlbFolder(b);
        input.books.thumbFileNos << shelf->ThumbFileNo(b);
    }
    return input;
}

// The keyword the user types for the album-name search; empty when none was given.
QString askAlbumSearchKey(const QString& last)
{
    // Overrides the wait cursor that albumSearchButton sets around the search while the user
    // types, then restores it.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString answer = inputBox(QStringLiteral("検索キーワードを入力してください。") + kCrLf +
                                        QStringLiteral("アルバム名(フォルダ名)の中に") + kCrLf +
                                        QStringLiteral("最初に見つかった検索キーワードのあるアルバムが") + kCrLf +
                                        QStringLiteral("黄色のバックカラーで表示されます。"),
                                    QStringLiteral("現在表示されている本棚内の検索"), last);
    QGuiApplication::restoreOverrideCursor();
    return answer;
}

} // namespace

void frmBookShelf::SearchFiles()
{
    // A value of m_shelfCommand other than -1 means another command is running. It is set to 2
    // while the dialog is open and returned to -1 on both exits.
    if (m_shelfBusy || m_state.BookShelfN == 0 || m_shelfCommand != -1 || !m_state.Tables)
        return;
    m_shelfCommand = 2;
    clsBookShelf* shelf = shownShelf();
    const FileSearchInput input = fileSearchInputOf(shelf, m_state.BookShelfN);
    const QString name = shelf ? shelf->BookShelfName() : QString();
    const QString root = shelf ? shelf->BookShelfRootFolder() : QString();
    // Results found on another shelf are dropped.
    if (root != m_memory.FileSearchRootFolder || name != m_memory.FileSearchShelfName ||
        m_state.BookShelfNo != m_memory.FileSearchShelfNo)
        m_memory.PictureResults.SearchResultN = 0;
    frmFileSearch search(*m_state.Tables, m_memory.PictureResults, input, this);
    search.exec();
    // Recorded after the dialog closes, so the next search compares against this shelf.
    m_memory.FileSearchShelfNo = m_state.BookShelfNo;
    m_memory.FileSearchShelfName = name;
    m_memory.FileSearchRootFolder = root;
    const FileSearchOutcome& outcome = search.outcome();
    m_state.OpenAlbumRequestPicNo = outcome.OpenAlbumRequestPicNo;
    if (shelf)
        shelf->RootFolderDetect();
    if (shelf && shelf->RootFolderDetected() && outcome.BookPreviewOpen) {
        m_shelfCommand = -1;
        finishWithAlbum(outcome.SearchOpenFolder);
        return;
    }
    // A pick whose shelf disk is absent is dropped.
    dropAlbumChoice();
    // Cleared so that a dropped pick leaves no picture request behind.
    m_state.OpenAlbumRequestPicNo = -1;
    m_shelfCommand = -1;
}

void frmBookShelf::albumSearchButton(int index, int button)
{
    if (m_shelfBusy || m_state.BookShelfN == 0 || m_shelfCommand != -1)
        return;
    // Index 6 is the "previous" button, which only acts while a search is active.
    if (index == 6 && !m_memory.AlbumSearch.AlbumSearchActive)
        return;
    if (button == 1) {
        m_shelfCommand = index;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SearchAlbumName(index == 6);
        QApplication::restoreOverrideCursor();
        m_shelfCommand = -1;
    } else if (button == 2) {
        endAlbumSearch();
        m_shelfCommand = -1;
        TabStrip1_Click();
    }
}

void frmBookShelf::SearchAlbumName(bool previous)
{
    AlbumSearchState& search = m_memory.AlbumSearch;
    if (search.AlbumSearchActive) {
        // An active search moves forward or back from the current hit instead of asking again.
        search.AlbumSearchIndex = StepAlbumSearchIndex(search.AlbumSearchIndex, search.AlbumSearchN(), previous);
    } else {
        const QString answer = askAlbumSearchKey(search.AlbumSearchKey);
        if (answer.isEmpty())
            return;
        // The key is stored lower-cased, and the prompt offers it next time.
        search.AlbumSearchKey = answer.toLower();
        QStringList folders;
        for (const ShelfBookFacts& book : m_books)
            folders << book.AlbFolder;
        FindAlbumNameHits(search, search.AlbumSearchKey, folders, m_pages);
        if (search.AlbumSearchN() == 0) {
            search.AlbumSearchActive = false;
            msgBox(QStringLiteral("\"") + search.AlbumSearchKey +
                       QStringLiteral("\" を含むファイルは見つかりませんでした。"),
                   MsgButtons::OK, QStringLiteral("アルバム検索"));
            return;
        }
        search.AlbumSearchIndex = 0;
        search.AlbumSearchActive = true;
        SetAlbumSearchButtons(true);
    }
    // Show the page of the current hit; a hit whose page is gone ends here.
    const int page = search.AlbumSearchPages.value(search.AlbumSearchIndex, -1);
    if (page < 0 || page >= m_pages.PageN())
        return;
    m_memory.CurPageNo = page;
    m_shelfCommand = -1;
    ShowPage(page);
}

void frmBookShelf::SetAlbumSearchButtons(bool searching)
{
    // The look is laid out relative to the third shelf button's x position.
    const SearchButtonsLook look =
        AlbumSearchButtonsLook(searching, m_memory.AlbumSearch.AlbumSearchN(), cmdShelfControl[2]->x());
    // Button 3 searches and button 6 goes back, matching the index test in albumSearchButton.
    const std::pair<QPushButton*, const SearchButtonLook*> buttons[2] = {{cmdShelfControl[3], &look.search},
                                                                         {cmdShelfControl[6], &look.previous}};
    for (const auto& [button, l] : buttons) {
        button->setGeometry(l->x, button->y(), l->width, button->height());
        button->setText(l->caption);
        setBack(button, styleColour(l->backColour));
        button->setToolTip(l->toolTip);
        button->setVisible(l->visible);
    }
}

void frmBookShelf::endAlbumSearch()
{
    m_memory.AlbumSearch.AlbumSearchActive = false;
    SetAlbumSearchButtons(false);
}

} // namespace zv
