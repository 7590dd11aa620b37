#pragma once
// The album-list pane's cards without widgets: where card n of a list lies, how a list
// is drawn into its buffer (shadow, strip or open-album bar, frame, thumbnail, texts),
// the focus strips, the hit zones of a card, the scroll offset and the arrow-key focus
// moves. All values are pixels of the buffer; the pane shows the buffer from the scroll
// offset down.

#include <QList>
#include <QString>

namespace zv {

class PictureCanvas;
class clsListView;

constexpr int kCardPitchX = 109;
constexpr int kCardPitchY = 94;
constexpr int kCardLeft = 10;
constexpr int kCardTop = 13;

// One entry of a list as the cards show it.
struct AlbumCard
{
    QString folder;
    QString title;
    int picN = 0;
    QString thumbBase; // the list's thumbnail copy without ".jpg" / ".bmp"
    int thumbL = 0, thumbT = 0;
};

struct CardDrawOptions
{
    int hn = 3;              // m_ListViewHN
    QString openAlbFolder;   // the open album's card gets the wide bar
    int focusNo = -1;        // m_ListFocusNo of the list
    bool titleDisp = true;   // mnuFileListTitleDisp checked
    QString myDocumentsPath; // for the drive label "MyDoc'"
};

// Rows for 32 entries: Int(32 / hn - 0.01) + 1.
int ListViewVN(int hn);
// The buffer height: vn x 94 + 26.
int ListBufferHeight(int hn);
// The card's origin (x0, y0) in the buffer.
int CardX0(int n, int hn);
int CardY0(int n, int hn);

QList<AlbumCard> AlbumCardsOfList(const clsListView& lists, int list);

// Clears the buffer and draws every card of the list (the buffer has the pane's width
// and ListBufferHeight). Failing thumbnails leave the card without a picture.
void DrawAlbumCards(PictureCanvas& buffer, const QList<AlbumCard>& cards, const CardDrawOptions& options);

// Repaints the focus strip of every card (blue on the focus card, button face on the
// others); returns the focus card's row top (0 when none matches).
int PaintFocusStrips(PictureCanvas& buffer, int count, int hn, int focus);
// The scroll offset that shows the focus row (MoveAlbumListFocus steps 4).
int ScrollForFocus(int focusTop, int scrollY, int paneHeight);
// The scroll offset for the scroll bar's value (range 0 to 32767); never negative.
int ListScrollFromBar(int value, int hn, int paneHeight);

// The card whose card box holds the point (pane pixels), or -1; onCard: in its frame,
// onTitle: in its title zone. Bounds are strict.
int AlbumCardHitTest(double x, double y, int count, int hn, int scrollY, bool& onCard, bool& onTitle);

// The focus after an arrow key (Qt key code); the same value for other keys.
int NextListFocus(int key, int focus, int count, int hn);

} // namespace zv
