#pragma once
// The album-name search of the bookshelf window: which books of the shown shelf have a
// keyword in their folder's last name, how the window steps through those hits, and the
// look of its two search buttons. The state lives for the program's run, so the hits stay
// shown when the window is closed and opened again. Stateless functions; UI thread.

#include "app/bookshelf/shelfpages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zv {

struct AlbumSearchState
{
    QString AlbumSearchKey;         // the last keyword, lower case
    bool AlbumSearchActive = false; // the hits are being shown
    QList<int> AlbumSearchBooks;    // book number of each hit, in book order
    QList<int> AlbumSearchPages;    // page of each hit
    int AlbumSearchIndex = 0;       // the current hit

    int AlbumSearchN() const { return int(AlbumSearchBooks.size()); }
    // The book of the current hit while hits are shown, else -1.
    int currentBook() const;
};

// Fills the hits for the keyword (letter case ignored): every book whose folder's last
// name holds it, once, with the first page that holds the book (-1 when none does).
void FindAlbumNameHits(AlbumSearchState& state, const QString& keyword, const QStringList& albumFolders,
                       const ShelfPageTable& pages);

// The next hit, or the previous one; both wrap around.
int StepAlbumSearchIndex(int index, int hitN, bool previous);

// The look of one search button; x and width in pixels of the button row.
struct SearchButtonLook
{
    bool visible = true;
    int x = 0;
    int width = 0;
    QString caption;
    int32_t backColour = -1; // &HBBGGRR; -1 the button face
    QString toolTip;
};
struct SearchButtonsLook
{
    SearchButtonLook search;   // cmdShelfControl(3)
    SearchButtonLook previous; // cmdShelfControl(6)
};
// No search, one hit or several hits; fileSearchX is the left edge of cmdShelfControl(2).
SearchButtonsLook AlbumSearchButtonsLook(bool searching, int hitN, int fileSearchX);

// The prefix the page drawing puts over the current hit: "  3 番目" and a line break.
QString AlbumSearchHitPrefix(int index);

} // namespace zv
