#include "app/mainwindow/navigation/albumcardpane.h"

#include "app/foundation/pathhelpers.h"
#include "app/foundation/textdrawing.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/regularfile.h"
#include "platform/picturebox/picturecanvas.h"

#include <QFontMetricsF>
#include <QImageReader>

#include <cmath>

namespace zv {

namespace {

constexpr int32_t kGrey = 0x808080;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kBlack = 0;
constexpr int32_t kButtonFace = int32_t(0x8000000F);

QString existingThumb(const QString& base)
{
    if (base.isEmpty())
        return {};
    for (const char* ext : {".jpg", ".bmp"}) {
        const QString path = base + QLatin1String(ext);
        if (!dirFirst(path, Attr::Normal).isEmpty())
            return path;
    }
    return {};
}

// The title as wide as a card's place at most, cut with "…": centred under the card, a
// longer one ran into the neighbouring cards and out of the pane at its left.
QString cardTitle(PictureCanvas& buffer, const QString& title)
{
    buffer.setFontSize(9);
    buffer.setFontBold(false);
    const double room = kCardPitchX - 6;
    return QFontMetricsF(buffer.currentFont()).elidedText(title, Qt::ElideRight, room, Qt::TextSingleLine);
}

// Between the title of the card above and the frame's top line there are ten pixel rows.
// The drive label and the picture count stand there in 7 points, their line box ending a
// pixel above the frame, and the title sits a pixel higher than the middle of its band: at
// 8 points on a box ending under the frame's line, the digits stood on that line, the
// root's "/" ran through it, and both touched a long title above.
constexpr int kLabelBottom = -1;
constexpr double kLabelPoints = 7;
constexpr int kTitleMiddle = 78;

} // namespace

int ListViewVN(int hn)
{
    if (hn < 1)
        hn = 1;
    return int(std::floor(32.0 / hn - 0.01)) + 1;
}

int ListBufferHeight(int hn)
{
    return ListViewVN(hn) * kCardPitchY + 26;
}

int CardX0(int n, int hn)
{
    return (n % hn) * kCardPitchX + kCardLeft;
}

int CardY0(int n, int hn)
{
    return (n / hn) * kCardPitchY + kCardTop;
}

QList<AlbumCard> AlbumCardsOfList(const clsListView& lists, int list)
{
    QList<AlbumCard> cards;
    const int n = lists.ListN(list);
    for (int i = 0; i < n; ++i) {
        AlbumCard c;
        c.folder = lists.AlbFolder(list, i);
        c.title = lists.AlbTitle(list, i);
        c.picN = lists.PicN(list, i);
        c.thumbBase = lists.listThumbPath(list, i);
        c.thumbL = lists.ThumbL(list, i);
        c.thumbT = lists.ThumbT(list, i);
        cards.append(c);
    }
    return cards;
}

void DrawAlbumCards(PictureCanvas& buffer, const QList<AlbumCard>& cards, const CardDrawOptions& o)
{
    buffer.cls();
    const int hn = std::max(1, o.hn);
    const int places = ListViewVN(hn) * hn;
    for (int n = 0; n < cards.size() && n < places; ++n) {
        const AlbumCard& c = cards[n];
        const int x0 = CardX0(n, hn), y0 = CardY0(n, hn);
        for (int i = 0; i < 3; ++i)
            buffer.line(x0 + i, y0 + 69 + i, x0 + i + 97, y0 + 69 + i, kGrey);
        for (int i = 0; i < 4; ++i)
            buffer.line(x0 + 97 + i, y0 + i, x0 + 97 + i, y0 + i + 68, kGrey);
        // Paths name the same album only when they are equal (case-sensitive file systems).
        if (!o.openAlbFolder.isEmpty() && c.folder == o.openAlbFolder) {
            buffer.box(x0 - 7, y0 - 1, x0 + 6, y0 + 69, kBlack);
            buffer.box(x0 - 6, y0, x0 + 5, y0 + 68, kBlue, true);
        } else {
            buffer.box(x0, y0 - 1, x0 + 6, y0 + 70, kBlack);
            if (n == o.focusNo)
                buffer.box(x0 + 1, y0, x0 + 5, y0 + 69, kBlue, true);
        }
        buffer.box(x0 + 7, y0, x0 + 97, y0 + 68, kBlack);
        if (c.picN > 0) {
            const QString file = existingThumb(c.thumbBase);
            if (!file.isEmpty() && isRegularFile(file)) {
                QImageReader reader(file);
                const QImage thumb = reader.read();
                if (!thumb.isNull())
                    buffer.paintPicture(thumb, x0 + 13 + c.thumbL, y0 + 5 + c.thumbT);
            }
        }
        const QString title = (o.titleDisp && !c.title.isEmpty()) ? c.title : GetLastFolderName(c.folder);
        PrintAlignedText(buffer, cardTitle(buffer, title), x0 + 48, y0 + kTitleMiddle, 8, 9, kBlack, 0);
        const int labelBottom = y0 + kLabelBottom;
        PrintAlignedText(buffer, GetDriveLabelOfPath(c.folder, o.myDocumentsPath), x0 + 10, labelBottom, 3,
                         kLabelPoints, kBlack, 0);
        PrintAlignedText(buffer, QString::number(c.picN), x0 + 96, labelBottom, 6, kLabelPoints, kBlack, 0);
    }
}

int PaintFocusStrips(PictureCanvas& buffer, int count, int hn, int focus)
{
    hn = std::max(1, hn);
    int focusTop = 0;
    const int places = ListViewVN(hn) * hn;
    for (int n = 0; n < count && n < places; ++n) {
        const int x0 = CardX0(n, hn), y0 = CardY0(n, hn);
        buffer.box(x0 + 1, y0, x0 + 5, y0 + 69, n == focus ? kBlue : kButtonFace, true);
        if (n == focus)
            focusTop = (n / hn) * kCardPitchY;
    }
    return focusTop;
}

int ScrollForFocus(int focusTop, int scrollY, int paneHeight)
{
    if (focusTop < scrollY)
        return focusTop;
    if (scrollY + paneHeight - kCardPitchY < focusTop)
        return focusTop - paneHeight + kCardPitchY;
    return scrollY;
}

int ListScrollFromBar(int value, int hn, int paneHeight)
{
    const double y = double(ListBufferHeight(hn) - paneHeight) * value / 32767.0;
    const int r = int(std::nearbyint(y));
    return r < 0 ? 0 : r;
}

int AlbumCardHitTest(double x, double y, int count, int hn, int scrollY, bool& onCard, bool& onTitle)
{
    onCard = onTitle = false;
    hn = std::max(1, hn);
    for (int n = 0; n < count; ++n) {
        const double x0 = CardX0(n, hn);
        const double top = (n / hn) * kCardPitchY + kCardTop - scrollY;
        if (x0 + 7 < x && x < x0 + 97 && top < y && y < top + 82) {
            onCard = y < top + 68;
            onTitle = x0 + 20 < x && x < x0 + 77 && top + 69 < y && y < top + 83;
            return n;
        }
    }
    return -1;
}

int NextListFocus(int key, int f, int count, int hn)
{
    switch (key) {
    case Qt::Key_Left:
        return f > 0 ? f - 1 : f;
    case Qt::Key_Right:
        return f < count - 1 ? f + 1 : f;
    case Qt::Key_Up:
        return f > 0 ? std::max(0, f - hn) : f;
    case Qt::Key_Down:
        return f < count - 1 ? std::min(count - 1, f + hn) : f;
    default:
        return f;
    }
}

} // namespace zv
