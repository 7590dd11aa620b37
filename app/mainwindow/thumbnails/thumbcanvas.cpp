#include "app/mainwindow/thumbnails/thumbcanvas.h"

#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "platform/imaging/imagedraw.h"
#include "platform/imaging/imagefile.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"
#include "platform/threads/windowwork.h"

#include <QFontMetricsF>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace zv {

namespace {

// The canvas of hundreds of cells is tens of megabytes: the first touch of its memory takes a
// large part of a second, so it is made and cleared beside the window, which meanwhile paints
// what it showed (the open of an album, the end of a command, waits here as window work).
int g_besideWindow = 0;
bool g_making = false;
std::atomic<int> g_delayForTests{0};
std::atomic<int> g_beingMade{0}; // nested makings counted

QImage madeCanvas(int width, int height, QColor colour)
{
    if (const int delay = g_delayForTests.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    QImage blank(width, height, QImage::Format_RGB32);
    if (!blank.isNull())
        blank.fill(colour);
    return blank;
}

QImage blankCanvas(int width, int height, QColor colour)
{
    ++g_beingMade;
    // Events are handled only at a layout the window's own work asked for, never again from one
    // made meanwhile (inside those events). Elsewhere the window thread makes the canvas itself:
    // a thread it waited for would wait for a processor beside the user's jobs meanwhile.
    if (g_besideWindow == 0 || g_making || !onWindowThread()) {
        QImage image = madeCanvas(width, height, colour);
        --g_beingMade;
        return image;
    }
    QImage image;
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    // A thread of its own: the canvas may be laid out while a run of jobs waits.
    std::thread maker([&] {
        QImage blank = madeCanvas(width, height, colour);
        std::lock_guard<std::mutex> lock(mutex);
        image = std::move(blank);
        done = true;
        made.notify_one();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A canvas of a few cells is there at once: no events are handled for it.
        made.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
        if (!done) {
            g_making = true;
            // Events are handled through the window's work; where none lives (the end of a
            // command whose work is over) through one of its own, which drops input meanwhile.
            lock.unlock();
            std::optional<WindowWork> own;
            if (!windowJobsRunning())
                own.emplace();
            lock.lock();
            while (!done) {
                lock.unlock();
                handleEventsOfInnermostWork();
                lock.lock();
                made.wait_for(lock, std::chrono::milliseconds(5), [&] { return done; });
            }
            lock.unlock();
            own.reset();
            g_making = false;
        }
    }
    maker.join();
    --g_beingMade;
    return image;
}

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The canvas draws in three fonts only; made once, they keep the drawing of 300 cells fast.
const QFont& canvasFont(double points, bool bold)
{
    static const QString family = fontFamilyFor(QStringLiteral("MS UI Gothic"));
    static const QFont normal9 = pictureFont(9, false, family);
    static const QFont bold9 = pictureFont(9, true, family);
    static const QFont bold16 = pictureFont(16, true, family);
    if (points > 9)
        return bold16;
    return bold ? bold9 : normal9;
}

// Text centred both ways on a point.
void printCentred(QPainter& p, QPointF centre, const QString& text, double points, bool bold, QColor colour)
{
    p.setFont(canvasFont(points, bold));
    p.setPen(colour);
    p.drawText(QRectF(centre.x() - 1000, centre.y() - 100, 2000, 200), Qt::AlignCenter | Qt::TextSingleLine, text);
}

// The number of characters at the start of the text that fit the width.
qsizetype fittingStart(const QFontMetricsF& metrics, const QString& text, int width)
{
    qsizetype n = text.size();
    while (n > 0 && metrics.horizontalAdvance(text.left(n)) > width)
        --n;
    // A surrogate pair is never split.
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

// The file name under a cell's picture, on one or two lines.
void printCaption(QPainter& p, const ThumbGeometry& g, QPoint origin, const QString& name)
{
    const QStringList lines = ThumbCanvas::captionLines(name, g.captionWidth(0), g.captionWidth(1));
    for (qsizetype i = 0; i < lines.size(); ++i)
        printCentred(p, origin + g.captionCentre(int(i)), lines[i], 9, false, kBlack);
}

// A one-pixel outline through the rectangle's corner pixels (inclusive).
void outline(QPainter& p, QPoint origin, const QRect& rel, QColor colour)
{
    const QRect r = rel.translated(origin);
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void fill(QPainter& p, QPoint origin, const QRect& rel, QColor colour)
{
    p.fillRect(rel.translated(origin), colour);
}

// A line with both end points.
void line(QPainter& p, QPoint a, QPoint b, QColor colour)
{
    p.setPen(colour);
    p.drawLine(a, b);
}

bool isNonZero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && d != 0;
    }
    return v.toDouble() != 0;
}

} // namespace

CanvasBesideWindow::CanvasBesideWindow()
{
    ++g_besideWindow;
}

CanvasBesideWindow::~CanvasBesideWindow()
{
    --g_besideWindow;
}

void setCanvasMakingDelayForTests(int milliseconds)
{
    g_delayForTests = milliseconds;
}

bool canvasBeingMade()
{
    return g_beingMade.load() > 0;
}

ThumbCanvas::ThumbCanvas(orvi::IORVI& orvi, ThumbViewState& state, ThumbnailStore& store)
    : m_orvi(orvi), m_state(state), m_store(store)
{
}

QColor ThumbCanvas::buttonFace()
{
    return oleColorToQColor(int32_t(0x8000000F));
}

std::optional<ThumbGeometry> ThumbCanvas::geometry() const
{
    return ThumbGeometry::of(m_state.m_ThumbSizeInUse, m_state.m_ThumbFileNameDisp);
}

bool ThumbCanvas::resize(int width, int height, bool keep)
{
    if (width <= 0 || height <= 0) {
        m_image = QImage();
        m_blankAs.reset();
        return false;
    }
    const QImage old = keep ? m_image : QImage();
    if (m_image.width() != width || m_image.height() != height) {
        QImage given = std::move(m_image);
        m_blankAs.reset();
        if (m_spare.width() == width && m_spare.height() == height) {
            m_image = std::exchange(m_spare, QImage());
        } else {
            const QColor face = buttonFace();
            m_image = blankCanvas(width, height, face);
            if (!m_image.isNull())
                m_blankAs = face.rgb();
        }
        if (qint64(given.width()) * given.height() > qint64(width) * height)
            m_spare = std::move(given);
    }
    if (m_image.isNull())
        return false;
    // Without keep a full drawing follows, which clears the canvas itself.
    if (keep) {
        clear();
        if (!old.isNull()) {
            QPainter p(drawnOn());
            p.drawImage(0, 0, old);
        }
    }
    return true;
}

void ThumbCanvas::clear()
{
    if (m_image.isNull())
        return;
    const QColor face = buttonFace();
    if (m_blankAs == face.rgb())
        return;
    m_image.fill(face);
    m_blankAs = face.rgb();
}

QStringList ThumbCanvas::candidates(int picNo, int sizeInUse) const
{
    const QString name = m_orvi.FileName(int16_t(picNo));
    const QString base = orvi::GetThumbnailBasePath(m_infoFolder, name);
    if (base.isEmpty() || !orvi::IsPlainFileName(name))
        return {};
    const QString old = orvi::GetOldThumbnailBasePath(m_infoFolder, name);
    QStringList list;
    if (sizeInUse == 2)
        list << base + QStringLiteral(".jpg");
    list << base + QStringLiteral("j.jpg") << base + QStringLiteral(".bmp");
    if (!old.isEmpty())
        list << old + QStringLiteral(".bmp");
    return list;
}

void ThumbCanvas::drawNumberStrip(QPainter& p, const ThumbGeometry& g, QPoint origin, int n, bool indexMagenta)
{
    const bool selected = m_orvi.Selected(int16_t(n));
    const bool index = n == m_orvi.IndexPicNo();
    fill(p, origin, g.numberStrip(), selected ? kBlue : buttonFace());
    const QColor colour = index ? (indexMagenta ? kMagenta : kRed) : (selected ? kWhite : kBlack);
    printCentred(p, origin + g.numberCentre(), QString::number(n + 1), 9, index, colour);
}

void ThumbCanvas::drawCaption(QPainter& p, const ThumbGeometry& g, QPoint origin, int n)
{
    fill(p, origin, g.captionBox(), buttonFace());
    printCaption(p, g, origin, m_orvi.FileName(int16_t(n)));
}

QStringList ThumbCanvas::captionLines(const QString& name, int firstWidth, int secondWidth)
{
    static const QFontMetricsF metrics(canvasFont(9, false));
    const qsizetype first = fittingStart(metrics, name, firstWidth);
    if (first == name.size())
        return {name};
    const QString rest = name.mid(first);
    // A name longer than both lines shows that it goes on.
    const QString second = metrics.horizontalAdvance(rest) <= secondWidth
                               ? rest
                               : metrics.elidedText(rest, Qt::ElideRight, secondWidth, Qt::TextSingleLine);
    return {name.left(first), second};
}

void ThumbCanvas::requestImage(QPainter& p, int n, bool marks, QList<ThumbnailStore::Request>& pending)
{
    if (n >= m_marksWanted.size())
        m_marksWanted.resize(n + 1);
    m_marksWanted[n] = marks;
    ThumbnailStore::Request req{n, candidates(n, m_state.m_ThumbSizeInUse)};
    const auto g = geometry();
    ThumbnailStore::Result known;
    if (g && m_store.cached(req, known))
        paintImage(p, *g, n, known, marks);
    pending.append(req);
}

void ThumbCanvas::paintImage(QPainter& p, const ThumbGeometry& g, int n, const ThumbnailStore::Result& result,
                             bool marks)
{
    if (n < 0 || n >= m_orvi.PicN() || m_state.m_ThumbHN <= 0)
        return;
    const QPoint origin = g.cellOrigin(n, m_state.m_ThumbHN);
    fill(p, origin, g.imageBox(), buttonFace());
    const QPoint at = origin + g.imageOrigin(m_orvi.ThumbL(int16_t(n)), m_orvi.ThumbT(int16_t(n)));
    if (result.state == ThumbnailStore::State::Missing) {
        printCentred(p, at + QPoint(g.boxW / 2, g.boxH / 2), QStringLiteral("サムネールなし"), 9, false, kMagenta);
    } else if (result.state == ThumbnailStore::State::Broken) {
        // A thumbnail file that cannot be read is never taken for an empty picture.
        printCentred(p, at + QPoint(g.boxW / 2, g.boxH / 2), QStringLiteral("サムネール破損"), 9, false, kMagenta);
    } else if (result.state == ThumbnailStore::State::Shown) {
        // A thumbnail kept from before a turn may be wider than its box now says: it
        // never paints beyond the box.
        p.save();
        p.setClipRect(g.imageBox().translated(origin));
        p.drawImage(at, result.image);
        p.restore();
    }
    if (!marks || result.state == ThumbnailStore::State::Broken || !m_orvi.PicModified(int16_t(n)))
        return;
    const int16_t i = int16_t(n);
    if (m_rotMark.isNull())
        m_rotMark = loadImage(programFolder() + QStringLiteral("/RotThumb.bmp")).image;
    if (m_colorMark.isNull())
        m_colorMark = loadImage(programFolder() + QStringLiteral("/ColorThumb.bmp")).image;
    if ((m_orvi.Fliped(i) || m_orvi.RotAngle(i) != 0) && !m_rotMark.isNull())
        p.drawImage(origin + g.rotationMark(), m_rotMark);
    const bool corrected = isNonZero(m_orvi.OpPicInfo2(i)) || m_orvi.Sharpen(i) != 0 || m_orvi.Saturation(i) != 0 ||
                           m_orvi.Hue(i) != 0 || m_orvi.Gamma(i) != 0 || m_orvi.Contrast(i) != 0 ||
                           m_orvi.Intensity(i) != 0;
    if (corrected && !m_colorMark.isNull())
        p.drawImage(origin + g.correctionMark(), m_colorMark);
}

void ThumbCanvas::drawThumbnails()
{
    clear();
    if (m_image.isNull())
        return;
    m_marksWanted.clear();
    QPainter p(drawnOn());
    if (m_orvi.PicN() == 0) {
        p.setFont(canvasFont(16, true));
        p.setPen(kBlack);
        p.drawText(QRectF(30, 30, 4000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("写真なし(空のアルバムフォルダ)"));
        m_store.request({});
        return;
    }
    const auto g = geometry();
    if (!g || m_state.m_ThumbHN <= 0)
        return;
    QList<ThumbnailStore::Request> pending;
    for (int r = 0; r < m_state.m_ThumbVN; ++r) {
        for (int c = 0; c < m_state.m_ThumbHN; ++c) {
            const int n = r * m_state.m_ThumbHN + c;
            if (n >= m_orvi.PicN()) {
                r = m_state.m_ThumbVN;
                break;
            }
            const QPoint origin = g->cellOrigin(n, m_state.m_ThumbHN);
            const QColor frame = n == m_state.FocusPicNo ? kBlue : kWhite;
            outline(p, origin, g->outerFrame(), frame);
            outline(p, origin, g->innerFrame(), frame);
            // The line's end point is not drawn: it stops short of the inner frame.
            line(p, origin + QPoint(2, 16), origin + QPoint(g->boxW + 1, 16), kWhite);
            drawNumberStrip(p, *g, origin, n, false);
            if (g->fileNames) {
                line(p, origin + QPoint(2, g->lowerSeparatorY()), origin + QPoint(g->boxW + 1, g->lowerSeparatorY()),
                     kWhite);
                printCaption(p, *g, origin, m_orvi.FileName(int16_t(n)));
            }
            requestImage(p, n, true, pending);
        }
    }
    m_store.request(pending);
}

void ThumbCanvas::drawThumbnailCells(int fromPicNo, int toPicNo)
{
    const int picN = m_orvi.PicN();
    const auto g = geometry();
    if (picN == 0 || !g || m_image.isNull() || m_state.m_ThumbHN <= 0)
        return;
    int from = std::min(fromPicNo, toPicNo);
    int to = std::max(fromPicNo, toPicNo);
    if (fromPicNo == 0 && toPicNo == 0) {
        from = 0;
        to = picN - 1;
    }
    QList<ThumbnailStore::Request> pending;
    QPainter p(drawnOn());
    for (int n = std::max(from, 0); n <= to && n < m_orvi.PicN() && n < m_state.m_ThumbVN * m_state.m_ThumbHN; ++n) {
        const QPoint origin = g->cellOrigin(n, m_state.m_ThumbHN);
        drawNumberStrip(p, *g, origin, n, false);
        if (g->fileNames) {
            line(p, origin + QPoint(2, g->lowerSeparatorY()), origin + QPoint(g->boxW + 1, g->lowerSeparatorY()),
                 kWhite);
            drawCaption(p, *g, origin, n);
        }
        fill(p, origin, g->imageBox(), buttonFace());
        requestImage(p, n, false, pending);
    }
    m_store.request(pending);
}

void ThumbCanvas::redrawNumberBars()
{
    const auto g = geometry();
    if (!g || m_image.isNull() || m_state.m_ThumbHN <= 0)
        return;
    QPainter p(drawnOn());
    for (int n = 0; n < m_orvi.PicN() && n < m_state.m_ThumbVN * m_state.m_ThumbHN; ++n) {
        const QPoint origin = g->cellOrigin(n, m_state.m_ThumbHN);
        line(p, origin + QPoint(2, 16), origin + QPoint(g->boxW + 1, 16), kWhite);
        drawNumberStrip(p, *g, origin, n, false);
        if (g->fileNames)
            line(p, origin + QPoint(2, g->lowerSeparatorY()), origin + QPoint(g->boxW + 1, g->lowerSeparatorY()),
                 kWhite);
    }
}

void ThumbCanvas::redrawThumbnailHeader(int picNo)
{
    const auto g = geometry();
    if (!g || m_image.isNull() || m_state.m_ThumbHN <= 0 || picNo < 0 || picNo >= m_orvi.PicN())
        return;
    const QPoint origin = g->cellOrigin(picNo, m_state.m_ThumbHN);
    QPainter p(drawnOn());
    drawNumberStrip(p, *g, origin, picNo, true);
    if (g->fileNames)
        drawCaption(p, *g, origin, picNo);
}

void ThumbCanvas::drawFocusFrame(int picNo, QColor colour)
{
    const auto g = geometry();
    if (!g || m_image.isNull() || m_state.m_ThumbHN <= 0 || picNo < 0 || picNo >= m_orvi.PicN())
        return;
    const QPoint origin = g->cellOrigin(picNo, m_state.m_ThumbHN);
    QPainter p(drawnOn());
    outline(p, origin, g->outerFrame(), colour);
    outline(p, origin, g->innerFrame(), colour);
}

bool ThumbCanvas::paintArrived(const QList<ThumbnailStore::Result>& results)
{
    const auto g = geometry();
    if (!g || m_image.isNull())
        return false;
    bool any = false;
    QPainter p(drawnOn());
    for (const auto& r : results) {
        if (r.picNo < 0 || r.picNo >= m_marksWanted.size())
            continue;
        paintImage(p, *g, r.picNo, r, m_marksWanted[r.picNo]);
        any = true;
    }
    return any;
}

} // namespace zv
