/*
 * Computes the bookshelf's album-name search. FindAlbumNameHits fills the state's two parallel
 * lists, book and page per hit. currentBook and StepAlbumSearchIndex move through those lists.
 * AlbumSearchButtonsLook and AlbumSearchHitPrefix turn the search's state into what the window
 * draws.
 */
#include "app/bookshelf/albumnamesearch.h"

#include "app/foundation/pathhelpers.h"

namespace zv {

namespace {

// The button row is laid out in pixels at 15 twips a pixel: 960 twips are 64 pixels.
constexpr int kSearchOffset = 64;
constexpr int kWideWidth = 81;   // 1215 twips
constexpr int kNarrowWidth = 41; // 615 twips
constexpr int kNextOffset = 40;  // 600 twips
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;

} // namespace

int AlbumSearchState::currentBook() const
{
    // An index kept from an earlier search may lie outside a shorter new hit list, so it is
    // checked against the current count rather than trusted.
    if (!AlbumSearchActive || AlbumSearchIndex < 0 || AlbumSearchIndex >= AlbumSearchN())
        return -1;
    return AlbumSearchBooks[AlbumSearchIndex];
}

void FindAlbumNameHits(AlbumSearchState& state, const QString& keyword, const QStringList& albumFolders,
                       const ShelfPageTable& pages)
{
    state.AlbumSearchBooks.clear();
    state.AlbumSearchPages.clear();
    if (keyword.isEmpty())
        return;
    for (int b = 0; b < albumFolders.size(); ++b) {
        if (!GetLastFolderName(albumFolders[b]).contains(keyword, Qt::CaseInsensitive))
            continue;
        int page = -1;
        // Takes the first page whose range of books holds b. A page with first book 20 and 10
        // books holds books 20 to 29.
        for (int p = 0; p < pages.PageN() && page < 0; ++p)
            if (pages.PageFirstBookNo[p] <= b && b < pages.PageFirstBookNo[p] + pages.PageBookN[p])
                page = p;
        state.AlbumSearchBooks << b;
        state.AlbumSearchPages << page;
    }
}

int StepAlbumSearchIndex(int index, int hitN, bool previous)
{
    if (hitN <= 0)
        return 0;
    // Adding hitN keeps the left side from going negative. With 4 hits, previous from 0 gives 3
    // and next from 3 gives 0. No hits gives 0 and never divides by zero.
    return previous ? (index - 1 + hitN) % hitN : (index + 1) % hitN;
}

SearchButtonsLook AlbumSearchButtonsLook(bool searching, int hitN, int fileSearchX)
{
    SearchButtonsLook look;
    const int x = fileSearchX + kSearchOffset;
    look.previous = {
        false, x, kNarrowWidth, QStringLiteral("<< 前"), kMagenta, QStringLiteral("前のアルバム検索/右クリックで終了")};
    // With fileSearchX 100, a lone search button sits at 164 and is 81 wide. With several hits,
    // "<< 前" sits at 164 and "次 >>" at 204, each 41 wide.
    if (!searching || hitN <= 0) {
        look.search = {true, x, kWideWidth, QStringLiteral("ｱﾙﾊﾞﾑ検索"), -1, QStringLiteral("アルバム検索")};
    } else if (hitN == 1) {
        look.search = {
            true, x, kWideWidth, QStringLiteral("検索済"), kYellow, QStringLiteral("条件に合うアルバムは１つのみです")};
    } else {
        look.search = {true,         x + kNextOffset,
                       kNarrowWidth, QStringLiteral("次 >>"),
                       kMagenta,     QStringLiteral("次のアルバム検索/右クリックで終了")};
        look.previous.visible = true;
    }
    return look;
}

QString AlbumSearchHitPrefix(int index)
{
    // The index is zero-based, so index 2 is shown as the third hit.
    return QStringLiteral("  ") + QString::number(index + 1) + QStringLiteral(" 番目\r\n");
}

} // namespace zv
