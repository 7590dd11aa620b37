// The keystone window's two canvases: drawing the work picture and the corrected preview,
// dragging the corners on the one and the correction handles on the other.

#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "app/picturetools/trapezoid/trapecompformat.h"
#include "app/picturetools/trapezoid/trapezoidpixels.h"
#include "platform/text/rounding.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

using trapecomp::kBackground;
using trapecomp::ratioText;
using trapecomp::rnd;
using trapecomp::singleText;

// Straight-line length between two points; showCornerRatio uses it for the side lengths of the
// corner quad.
double dist(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

// Symmetric clamp to [-lim, lim]. The slope and pincushion values are held within their limits
// through it.
double limit(double v, double lim)
{
    return std::clamp(v, -lim, lim);
}

void drawSegment(QPainter& p, const QColor& c, double x1, double y1, double x2, double y2)
{
    p.setPen(QPen(c, 1));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

} // namespace

// ---- drawing ----

void frmMakeTrapeComp::paintWork(QWidget* w)
{
    QPainter p(w);
    p.drawImage(0, 0, m_work);
    // The outline runs 0-1-3-2 because corners 0 and 1 are the top pair and 2 and 3 the bottom
    // pair, as cornerPartAt's edge tests show. Joining them in index order would cross the quad.
    p.setPen(QPen(QColor(0, 255, 0), 1));
    const QPoint c[4] = {cornerOnScreen(0), cornerOnScreen(1), cornerOnScreen(2), cornerOnScreen(3)};
    p.drawLine(c[0], c[1]);
    p.drawLine(c[1], c[3]);
    p.drawLine(c[3], c[2]);
    p.drawLine(c[2], c[0]);
}

void frmMakeTrapeComp::DrawCorrectionGuides()
{
    // Only schedules a repaint. The frame, grid and mode overlay are drawn later by paintPreview
    // from the state at that time, so callers can call this after every change without drawing
    // twice.
    Picture2->update();
}

void frmMakeTrapeComp::paintPreview(QWidget* w)
{
    QPainter p(w);
    p.fillRect(w->rect(), kBackground);
    p.drawImage(0, 0, m_preview);
    // Without a valid corrected frame the preview shows only the picture, and handleAt finds no
    // handle either.
    if (!m_frameValid)
        return;
    paintFrameAndGrid(p);
    if (m_mode == 1)
        paintPinBoxes(p);
    else if (m_mode == 2)
        paintSlopeGuide(p);
}

void frmMakeTrapeComp::paintFrameAndGrid(QPainter& p) const
{
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const QColor white(255, 255, 255), green(0, 255, 0);
    // The frame; while a pincushion handle is held, the sides it bends.
    float bendL = 0, bendT = 0, bendR = 0, bendB = 0;
    // The bend follows the held handle. The left pin shifts all four pins in dragFrameOrPin, so
    // every side bulges by m_bendX. Top, right and bottom each bend only their own side.
    if (m_handleDragging) {
        if (m_pinDrag[0])
            bendL = bendT = bendR = bendB = m_bendX;
        else if (m_pinDrag[1])
            bendT = m_bendY;
        else if (m_pinDrag[2])
            bendR = m_bendX;
        else if (m_pinDrag[3])
            bendB = m_bendY;
    }
    // A bent side is drawn as two segments through its midpoint, pushed outward by the bend. A
    // straight side is drawn as one segment.
    auto side = [&](const QColor& c, double x1, double y1, double x2, double y2, double mx, double my, float bend) {
        if (bend == 0) {
            drawSegment(p, c, x1, y1, x2, y2);
        } else {
            drawSegment(p, c, x1, y1, mx, my);
            drawSegment(p, c, mx, my, x2, y2);
        }
    };
    // Left and top are white, right and bottom green. A positive bend moves the left midpoint left
    // and the top one up, so always outward.
    side(white, X0, Y0, X0, Y0 + H, X0 - bendL, Y0 + H / 2, bendL);
    side(white, X0, Y0, X0 + W, Y0, X0 + W / 2, Y0 - bendT, bendT);
    side(green, X0 + W, Y0, X0 + W, Y0 + H, X0 + W + bendR, Y0 + H / 2, bendR);
    side(green, X0, Y0 + H, X0 + W, Y0 + H, X0 + W / 2, Y0 + H + bendB, bendB);
    // The grid.
    const int n = m_gridLevel + 2;
    const QColor magenta(255, 0, 255);
    // The grid splits the frame into m_gridLevel + 2 parts each way and draws the inner dividers
    // 10 px past the frame. Level 2 gives 4 parts, with lines at 1/4, 1/2 and 3/4. Right clicks
    // cycle the level through 0-8, giving 2 to 10 parts.
    for (int i = 1; i < n; ++i) {
        const int y = rnd(Y0 + i * H / n);
        const int x = rnd(X0 + i * W / n);
        drawSegment(p, magenta, X0 - 10, y, X0 + W + 10, y);
        drawSegment(p, magenta, x, Y0 - 10, x, Y0 + H + 10);
    }
}

void frmMakeTrapeComp::paintPinBoxes(QPainter& p) const
{
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const double m = m_handleMargin;
    const double cx = X0 + W / 2, cy = Y0 + H / 2;
    const QColor light(170, 255, 170);
    p.setPen(QPen(light, 1));
    p.setBrush(Qt::NoBrush);
    auto box = [&p](double l, double t, double r, double b) {
        p.drawRect(QRectF(l, t, r - l, b - t));
        p.drawRect(QRectF(l - 2, t - 2, r - l + 4, b - t + 4));
    };
    // Each box is 4m across its side and 2m along it, the same zone handleAt tests for parts 4-7.
    // With m = 16 that is 64 by 32 px centred on the side's midpoint. The second outline lies 2 px
    // outside the first.
    box(X0 - 2 * m, rnd(cy - m), X0 + 2 * m, rnd(cy + m));
    box(rnd(cx - m), Y0 - 2 * m, rnd(cx + m), Y0 + 2 * m);
    box(X0 + W - 2 * m, rnd(cy - m), X0 + W + 2 * m, rnd(cy + m));
    box(rnd(cx - m), Y0 + H - 2 * m, rnd(cx + m), Y0 + H + 2 * m);
}

void frmMakeTrapeComp::paintSlopeGuide(QPainter& p) const
{
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const double cx = X0 + W / 2, cy = Y0 + H / 2;
    const QColor yellow(255, 255, 0);
    p.setPen(QPen(yellow, 1));
    p.setBrush(Qt::NoBrush);
    // The guide rectangle is stored as fractions of the frame, so it follows frame resizes. L =
    // 0.25 on a 400 px frame at X0 = 20 puts its left edge at 120.
    const int l = rnd(X0 + W * m_guide.L), t = rnd(Y0 + H * m_guide.T);
    const int r = rnd(X0 + W * m_guide.R), b = rnd(Y0 + H * m_guide.B);
    p.drawRect(l, t, r - l, b - t);
    // The dot sits at the frame centre, offset by the slope values in preview pixels. SlopeX is
    // whole and SlopeY fractional, hence the second rounding for the dot's Y.
    const int dotX = rnd(cx) + m_p.SlopeX;
    const int dotY = rnd(rnd(cy) + m_p.SlopeY);
    drawSegment(p, yellow, rnd(cx), rnd(cy), dotX, dotY);
    p.setBrush(yellow);
    p.drawEllipse(QPoint(dotX, dotY), m_slopeDotRadius, m_slopeDotRadius);
    p.setBrush(Qt::NoBrush);
    paintProfiles(p);
}

void frmMakeTrapeComp::paintProfiles(QPainter& p) const
{
    // The brightness profiles on one scale, below and right of the picture.
    double lowest = 0, highest = 0;
    // profileRange supplies the common lowest and highest level for both profiles. When it fails,
    // nothing is drawn.
    if (!profileRange(m_profiles, m_input.CurPicInfo.PicWidth, m_input.CurPicInfo.PicHeight, lowest, highest))
        return;
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const QColor fill(204, 255, 204), green(0, 255, 0);
    const double span = highest - lowest;
    const double y0 = Y0 + H + 5;
    const double bw = (m_guide.R - m_guide.L) * W / kProfileBins;
    const double x0 = X0 + W + 5;
    const double bh = (m_guide.B - m_guide.T) * H / kProfileBins;
    for (int k = 0; k < kProfileBins; ++k) {
        // Bars start at the guide's left (or top) edge and fill its width (or height) in
        // kProfileBins equal steps. A bar's length is 50 px scaled between lowest and highest, so
        // with lowest 80 and highest 120 a bin at 100 gets 25 px.
        const QRectF bx(X0 + W * m_guide.L + k * bw, y0, bw, 50 * (m_profiles.x[k] - lowest) / span);
        p.fillRect(bx, fill);
        p.setPen(QPen(green, 1));
        p.drawRect(bx);
        const QRectF by(x0, Y0 + H * m_guide.T + k * bh, 50 * (m_profiles.y[k] - lowest) / span, bh);
        p.fillRect(by, fill);
        p.drawRect(by);
    }
    // These 50 px outlines mark the full scale of each profile.
    p.drawRect(QRectF(X0 + W * m_guide.L, y0, bw * kProfileBins, 50));
    p.drawRect(QRectF(x0, Y0 + H * m_guide.T, 50, bh * kProfileBins));
}

// ---- corner editing on the work picture ----

int frmMakeTrapeComp::cornerPartAt(double X, double Y) const
{
    // Parts: 0-3 a corner (0 and 1 the top pair, 2 and 3 the bottom), 4 inside the quad, 5 top
    // edge, 6 bottom, 7 left, 8 right, -1 nothing. Corners are in picture pixels and X, Y in
    // widget pixels, so the picture origin is taken off and the corners are multiplied by
    // m_previewScale.
    const TrapeCorners& c = m_p.corners;
    const double s = m_previewScale, m = m_handleMargin;
    const double x = X - m_picOriginX, y = Y - m_picOriginY;
    const int32_t px[4] = {c.P1X, c.P2X, c.P3X, c.P4X};
    const int32_t py[4] = {c.P1Y, c.P2Y, c.P3Y, c.P4Y};
    // Corners are tested first, each within a 2m square, so a corner wins over the edges and
    // interior that meet there.
    for (int i = 0; i < 4; ++i)
        if (std::abs(x - s * px[i]) < m && std::abs(y - s * py[i]) < m)
            return i;
    // The interior test is inset from every side, so points near a side fall through to the edge
    // tests below.
    if (IsInsideCornerQuad(X, Y))
        return 4;
    // Edges whose two ends share the run coordinate have no slope: they are not grabbed.
    auto horizontal = [&](int a, int b) {
        if (px[b] == px[a])
            return false;
        // The line through the scaled ends has the same slope k. The hit band leaves out m at each
        // end and widens its vertical tolerance by 1 + k², so sloped edges stay grabbable. The
        // range test needs end a left of end b; otherwise no x satisfies it.
        const double k = double(py[b] - py[a]) / (px[b] - px[a]);
        const double lineY = k * x + s * (py[a] - k * px[a]);
        return s * px[a] + m < x && x < s * px[b] - m && std::abs(y - lineY) < (1 + k * k) * m;
    };
    auto vertical = [&](int a, int b) {
        if (py[b] == py[a])
            return false;
        // The same test with the axes swapped, for the left and right edges: x as a function of y,
        // with end a required above end b.
        const double k = double(px[b] - px[a]) / (py[b] - py[a]);
        const double lineX = k * y + s * (px[a] - k * py[a]);
        return s * py[a] + m < y && y < s * py[b] - m && std::abs(x - lineX) < (1 + k * k) * m;
    };
    if (horizontal(0, 1))
        return 5;
    if (horizontal(2, 3))
        return 6;
    if (vertical(0, 2))
        return 7;
    if (vertical(1, 3))
        return 8;
    return -1;
}

bool frmMakeTrapeComp::IsInsideCornerQuad(double X, double Y) const
{
    const TrapeCorners& c = m_p.corners;
    const double s = m_previewScale, m = m_handleMargin;
    const double x = X - m_picOriginX, y = Y - m_picOriginY;
    // A zero run would make one of the four slopes below infinite, so such a quad is treated as
    // having no interior.
    if (c.P2X == c.P1X || c.P4X == c.P3X || c.P3Y == c.P1Y || c.P4Y == c.P2Y)
        return false;
    // Each side is a line through its two scaled corners, and the point must lie inside it by (1 +
    // k²)·m. For example, with scale 0.5, P1 = (100, 40) and P2 = (500, 40), k = 0 and the top
    // line is y = 20, so with m = 16 the point needs y ≥ 36.
    double k = double(c.P2Y - c.P1Y) / (c.P2X - c.P1X);
    if (!(y >= k * x + s * (c.P1Y - k * c.P1X) + (1 + k * k) * m))
        return false;
    k = double(c.P4Y - c.P3Y) / (c.P4X - c.P3X);
    if (!(y <= k * x + s * (c.P3Y - k * c.P3X) - (1 + k * k) * m))
        return false;
    k = double(c.P3X - c.P1X) / (c.P3Y - c.P1Y);
    if (!(x >= k * y + s * (c.P1X - k * c.P1Y) + (1 + k * k) * m))
        return false;
    k = double(c.P4X - c.P2X) / (c.P4Y - c.P2Y);
    return x <= k * y + s * (c.P2X - k * c.P2Y) - (1 + k * k) * m;
}

void frmMakeTrapeComp::showCornerRatio()
{
    const TrapeCorners& c = m_p.corners;
    // Width sums the top and bottom sides and height the left and right, averaging out the
    // trapezoid. Top 400, bottom 360 and sides of 300 each give 760/600 ≈ 1.27.
    const double w = dist(c.P1X, c.P1Y, c.P2X, c.P2Y) + dist(c.P3X, c.P3Y, c.P4X, c.P4Y);
    const double h = dist(c.P1X, c.P1Y, c.P3X, c.P3Y) + dist(c.P2X, c.P2Y, c.P4X, c.P4Y);
    Label2->setText(QStringLiteral("横/縦=") + ratioText(w / h));
}

void frmMakeTrapeComp::cornerMouse(QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    const double X = e->position().x(), Y = e->position().y();
    // A release only ends the drag and shows the final ratio; the ratio label is not refreshed
    // while moving.
    if (event->type() == QEvent::MouseButtonRelease) {
        m_cornerDragging = false;
        showCornerRatio();
        return;
    }
    // Press and move both hit-test and set the cursor. The diagonal shapes match each corner's
    // position, edges get vertical or horizontal arrows, and the interior gets the four-way one.
    // The part that dragCorner applies is the one found here on each event.
    m_cornerPart = cornerPartAt(X, Y);
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeAllCursor,   Qt::SizeVerCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor};
    Picture1->setCursor(m_cornerPart >= 0 ? shapes[m_cornerPart] : Qt::ArrowCursor);
    // Edits go to the caller's shared corners so they outlast this window, and are copied into
    // m_p.corners after each move; the hit test reads m_p.
    TrapeCorners& c = m_shared.corners;
    if (event->type() == QEvent::MouseButtonPress) {
        m_cornerDragging = true;
        m_cornerDownX = X;
        m_cornerDownY = Y;
        const int32_t px[4] = {c.P1X, c.P2X, c.P3X, c.P4X};
        const int32_t py[4] = {c.P1Y, c.P2Y, c.P3Y, c.P4Y};
        // A single-corner drag works from that corner's press position. The other parts use the
        // whole snapshot taken next.
        if (m_cornerPart >= 0 && m_cornerPart <= 3) {
            m_cornerDownPX = px[m_cornerPart];
            m_cornerDownPY = py[m_cornerPart];
        }
        m_cornerSaved = c;
        return;
    }
    if (!m_cornerDragging)
        return;
    // The pointer's offset from the press point is turned into picture pixels by dividing by the
    // preview scale; 15 px at scale 0.5 moves 30 picture pixels. The preview then counts as stale
    // and the automatic estimate is armed again.
    const double s = m_previewScale;
    dragCorner(c, (X - m_cornerDownX) / s, (Y - m_cornerDownY) / s);
    m_p.corners = c;
    m_previewCurrent = false;
    m_autoEstimatePending = true;
    Picture1->update();
}

void frmMakeTrapeComp::dragCorner(TrapeCorners& c, double dx, double dy) const
{
    // Each moved value is the press-time position plus the total offset, rounded half to even and
    // clamped to int32, so rounding never builds up across moves: 120 + 2.5 gives 122.
    auto moved = [](int32_t v, double d) { return clampToInt32(roundHalfEven(v + d)); };
    const TrapeCorners& o = m_cornerSaved;
    switch (m_cornerPart) {
    case 0:
        c.P1X = moved(m_cornerDownPX, dx);
        c.P1Y = moved(m_cornerDownPY, dy);
        break;
    case 1:
        c.P2X = moved(m_cornerDownPX, dx);
        c.P2Y = moved(m_cornerDownPY, dy);
        break;
    case 2:
        c.P3X = moved(m_cornerDownPX, dx);
        c.P3Y = moved(m_cornerDownPY, dy);
        break;
    case 3:
        c.P4X = moved(m_cornerDownPX, dx);
        c.P4Y = moved(m_cornerDownPY, dy);
        break;
    // The interior moves all four corners together. Edges 5-8 move their two ends along one axis
    // only, leaving the other axis as it was at the press.
    case 4:
        c = {moved(o.P1X, dx), moved(o.P1Y, dy), moved(o.P2X, dx), moved(o.P2Y, dy),
             moved(o.P3X, dx), moved(o.P3Y, dy), moved(o.P4X, dx), moved(o.P4Y, dy)};
        break;
    case 5:
        c.P1Y = moved(o.P1Y, dy);
        c.P2Y = moved(o.P2Y, dy);
        break;
    case 6:
        c.P3Y = moved(o.P3Y, dy);
        c.P4Y = moved(o.P4Y, dy);
        break;
    case 7:
        c.P1X = moved(o.P1X, dx);
        c.P3X = moved(o.P3X, dx);
        break;
    case 8:
        c.P2X = moved(o.P2X, dx);
        c.P4X = moved(o.P4X, dx);
        break;
    default:
        break;
    }
}

// ---- handles on the preview ----

int frmMakeTrapeComp::handleAt(double X, double Y) const
{
    // Parts: 1 the frame's bottom-right corner, 2 its right side, 3 its bottom side (mode 0); 4-7
    // the pins L, T, R, B (mode 1); 8 the slope dot, 9 and 10 the guide corners (mode 2); -1 none.
    // Part 0 is never returned.
    if (!m_frameValid)
        return -1;
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const double m = m_handleMargin, r = m_slopeDotRadius;
    const double cx = X0 + W / 2, cy = Y0 + H / 2;
    // While a drag is on, modes 1 and 2 match only the handle being dragged, so the part stays on
    // it even where handles overlap. Mode 0 ignores this.
    const bool d = m_handleDragging;
    if (m_mode == 2) {
        // The dot's zone reaches 2r each way from its centre, larger than the drawn dot.
        if ((!d || m_slopeDragging) && std::abs(X - (cx + m_p.SlopeX)) < 2 * r &&
            std::abs(Y - (cy + m_p.SlopeY)) < 2 * r)
            return 8;
        if ((!d || m_guideDragTL) && std::abs(X - (X0 + W * m_guide.L)) < m && std::abs(Y - (Y0 + H * m_guide.T)) < m)
            return 9;
        if ((!d || m_guideDragBR) && std::abs(X - (X0 + W * m_guide.R)) < m && std::abs(Y - (Y0 + H * m_guide.B)) < m)
            return 10;
    }
    if (m_mode == 1) {
        if ((!d || m_pinDrag[0]) && std::abs(Y - cy) < m && std::abs(X - X0) < 2 * m)
            return 4;
        if ((!d || m_pinDrag[1]) && std::abs(Y - Y0) < 2 * m && std::abs(X - cx) < m)
            return 5;
        if ((!d || m_pinDrag[2]) && std::abs(Y - cy) < m && std::abs(X - (X0 + W)) < 2 * m)
            return 6;
        if ((!d || m_pinDrag[3]) && std::abs(Y - (Y0 + H)) < 2 * m && std::abs(X - cx) < m)
            return 7;
    }
    if (m_mode == 0) {
        if (std::abs(X - (X0 + W)) < m && std::abs(Y - (Y0 + H)) < m)
            return 1;
        // The side zones stop m short of the frame's top or left end. Near the bottom-right they
        // meet the corner zone, which is tested first.
        if (std::abs(X - (X0 + W)) < m && Y0 + m < Y && Y < Y0 + H)
            return 2;
        if (std::abs(Y - (Y0 + H)) < m && X0 + m < X && X < X0 + W)
            return 3;
    }
    return -1;
}

void frmMakeTrapeComp::previewMouse(QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    const double X = e->position().x(), Y = e->position().y();
    // Any event that is neither a press nor a move is handled as a release.
    if (event->type() == QEvent::MouseButtonPress) {
        previewPress(e->button(), X, Y);
        return;
    }
    if (event->type() == QEvent::MouseMove) {
        previewMove(X, Y);
        return;
    }
    previewRelease(X, Y);
}

float frmMakeTrapeComp::guideGap() const
{
    // The least gap between opposite guide edges, as a fraction of the frame: the handle margin
    // over the longer side, plus 0.05. With m = 16 on a 400 by 300 frame this gives 0.09.
    return float(m_handleMargin / std::max<double>(m_corrW, m_corrH) + 0.05);
}

void frmMakeTrapeComp::placeValueBox(int x, int y)
{
    Text1->move(x, y);
    Text1->show();
    Text1->raise();
}

void frmMakeTrapeComp::moveGuide(bool topLeft, double dx, double dy)
{
    const double W = m_corrW, H = m_corrH;
    const float gap = guideGap();
    if (topLeft) {
        // Positions are the press-time fractions plus the offset as a fraction of the frame. The
        // top-left corner stays between 0 and the opposite edge less the gap; the bottom-right
        // between the opposite edge plus the gap and 1.
        m_guide.L = std::min(std::max(float(m_guideDownX + dx / W), 0.0f), m_guide.R - gap);
        m_guide.T = std::min(std::max(float(m_guideDownY + dy / H), 0.0f), m_guide.B - gap);
    } else {
        m_guide.R = std::min(std::max(float(m_guideDownX + dx / W), m_guide.L + gap), 1.0f);
        m_guide.B = std::min(std::max(float(m_guideDownY + dy / H), m_guide.T + gap), 1.0f);
    }
}

void frmMakeTrapeComp::previewPress(Qt::MouseButton button, double X, double Y)
{
    // A right click steps the grid through levels 0-8 and calls the timer's tick handler directly
    // rather than waiting for Timer1.
    if (button == Qt::RightButton) {
        m_gridLevel = (m_gridLevel + 1) % 9;
        timer1Tick();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const int part = handleAt(X, Y);
    m_handlePart = part;
    // A press beside every handle leaves m_handleDragging false, so its release changes nothing.
    if (part < 0)
        return;
    if (part == 8) {
        m_slopeDragging = true;
        placeValueBox(int(X) + 10, int(Y));
    } else if (part == 9 || part == 10) {
        (part == 9 ? m_guideDragTL : m_guideDragBR) = true;
    } else if (part >= 4 && part <= 7) {
        m_pinDrag[part - 4] = true;
        placeValueBox(int(X) + 10, int(Y));
    } else {
        // For the bottom side the value box goes right of the pointer, otherwise 60 px left; for
        // the right side at pointer height, otherwise 50 px above. The frame size at press becomes
        // the baseline the release compares against to decide whether the aspect changed.
        placeValueBox(part == 3 ? int(X) + 10 : int(X) - 60, part == 2 ? int(Y) : int(Y) - 50);
        m_aspectDownW = m_corrW;
        m_aspectDownH = m_corrH;
    }
    // Every press-time value is recorded whatever the part. Each drag step computes from these
    // values and the total offset, not from the previous move.
    m_handleDragging = true;
    m_handleDownX = X;
    m_handleDownY = Y;
    m_handleDownW = m_corrW;
    m_handleDownH = m_corrH;
    m_slopeDownX = m_p.SlopeX;
    m_slopeDownY = m_p.SlopeY;
    // Guide part 10 starts from the bottom-right fractions; every other part from the top-left
    // ones.
    m_guideDownX = part == 10 ? m_guide.R : m_guide.L;
    m_guideDownY = part == 10 ? m_guide.B : m_guide.T;
}

void frmMakeTrapeComp::previewMove(double X, double Y)
{
    m_handlePart = handleAt(X, Y);
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,
                                             Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::UpArrowCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeFDiagCursor};
    Picture2->setCursor(m_handlePart >= 0 ? shapes[m_handlePart] : Qt::ArrowCursor);
    // Without a drag, only the cursor changes.
    if (!m_handleDragging)
        return;
    const double dx = X - m_handleDownX, dy = Y - m_handleDownY;
    if (m_slopeDragging) {
        // SlopeX is rounded half to even, then clamped to ±m_slopeLimit; SlopeY stays fractional.
        // A press-time SlopeX of 10 and dx of 95.5 give 105.5, then 106, then 100 at a limit of
        // 100.
        m_p.SlopeX = int32_t(limit(roundHalfEven(m_slopeDownX + dx), m_slopeLimit));
        m_p.SlopeY = float(limit(m_slopeDownY + dy, m_slopeLimit));
        Text1->setText(QString::number(m_p.SlopeX) + QStringLiteral("/") + singleText(m_p.SlopeY));
        Text1->adjustSize();
        showSlopes();
    } else if (m_guideDragTL || m_guideDragBR) {
        moveGuide(m_guideDragTL, dx, dy);
    } else {
        dragFrameOrPin(dx, dy);
    }
    // Every drag step marks the preview stale and repaints the overlay.
    m_previewCurrent = false;
    DrawCorrectionGuides();
}

void frmMakeTrapeComp::dragFrameOrPin(double dx, double dy)
{
    // Pins are edited on a copy of m_p's values, which stay at their press-time values until
    // release, so each live value is the press value plus the total offset. The cast after
    // clamping drops fractions toward zero; the release rounds instead.
    int32_t live[4] = {m_p.PinL, m_p.PinT, m_p.PinR, m_p.PinB};
    const double lim = m_pinLimit;
    switch (m_handlePart) {
    case 1:
        // Frame handles resize from the press-time size: the bottom-right corner changes both
        // sides, and each side handle changes one.
        m_corrW = rnd(m_handleDownW + dx);
        m_corrH = rnd(m_handleDownH + dy);
        break;
    case 2:
        m_corrW = rnd(m_handleDownW + dx);
        break;
    case 3:
        m_corrH = rnd(m_handleDownH + dy);
        break;
    case 4:
        // The left pin moves all four pins, raising them as the drag goes left. Its bend is the
        // offset times m_previewScale. Right and bottom rise with rightward and downward drags,
        // top with upward ones.
        m_bendX = float(-dx * m_previewScale);
        for (int32_t& v : live)
            v = int32_t(limit(v - dx, lim));
        Text1->setText(QString::number(live[0]));
        showPins(live, true);
        break;
    case 5:
        m_bendY = float(-dy * m_previewScale);
        live[1] = int32_t(limit(live[1] - dy, lim));
        Text1->setText(QString::number(live[1]));
        Label16[1]->setText(QStringLiteral("T:") + QString::number(live[1]));
        break;
    case 6:
        m_bendX = float(dx * m_previewScale);
        live[2] = int32_t(limit(live[2] + dx, lim));
        Text1->setText(QString::number(live[2]));
        Label16[2]->setText(QStringLiteral("R:") + QString::number(live[2]));
        break;
    case 7:
        m_bendY = float(dy * m_previewScale);
        live[3] = int32_t(limit(live[3] + dy, lim));
        Text1->setText(QString::number(live[3]));
        Label16[3]->setText(QStringLiteral("B:") + QString::number(live[3]));
        break;
    default:
        break;
    }
    Text1->adjustSize();
    // Frame sizes below 10 px are raised to 10 before the ratio is shown, which also keeps the
    // division nonzero.
    if (m_handlePart >= 1 && m_handlePart <= 3) {
        m_corrW = std::max(m_corrW, 10);
        m_corrH = std::max(m_corrH, 10);
        const QString ratio = ratioText(double(m_corrW) / m_corrH);
        Text1->setText(ratio);
        Text1->adjustSize();
        Label2->setText(QStringLiteral("横/縦=") + ratio);
    }
}

void frmMakeTrapeComp::previewRelease(double X, double Y)
{
    // Only the release that ends a drag begun on a handle changes anything: the release of a
    // right click (which steps the grid) or of a press beside every handle would otherwise
    // take the proportions from the frame as last drawn, rounded to whole pixels.
    const bool dragged = m_handleDragging;
    m_handleDragging = false;
    Text1->hide();
    if (!dragged) {
        DrawCorrectionGuides();
        return;
    }
    // Movement is an exact comparison with the press point, so a click without motion applies
    // nothing.
    const bool movedX = X != m_handleDownX, movedY = Y != m_handleDownY;
    bool apply = false;
    bool measure = false;
    if (m_slopeDragging) {
        m_slopeDragging = false;
        if (movedX || movedY) {
            // The final slope is taken from the release point with the same formula the drag used.
            m_p.SlopeX = int32_t(limit(roundHalfEven(X + m_slopeDownX - m_handleDownX), m_slopeLimit));
            m_p.SlopeY = float(limit(m_slopeDownY + Y - m_handleDownY, m_slopeLimit));
            showSlopes();
            apply = true;
        }
    } else if (m_guideDragTL || m_guideDragBR) {
        const bool tl = m_guideDragTL;
        m_guideDragTL = m_guideDragBR = false;
        if (movedX || movedY) {
            moveGuide(tl, X - m_handleDownX, Y - m_handleDownY);
            measure = true;
        }
    } else if (m_pinDrag[0] || m_pinDrag[1] || m_pinDrag[2] || m_pinDrag[3]) {
        apply = releasePin(X, Y, movedX, movedY);
    } else if (m_frameValid && (m_corrH != m_aspectDownH || m_corrW != m_aspectDownW) && m_corrW > 0 && m_corrH > 0) {
        takeFrameAspect();
        apply = true;
    }
    // An applied change leaves the follow-up to Timer1 and returns, skipping the immediate repaint
    // below.
    if (apply) {
        m_previewCurrent = false;
        Timer1->start();
        return;
    }
    // A moved guide only re-measures. The profiles are cleared and rebuilt from the current
    // preview pixels inside the frame and guide, without remaking the corrected picture.
    if (measure && m_mode == 2) {
        m_profiles = BrightnessProfiles{};
        AddBrightnessProfiles(GetDCPixels(m_preview), m_guide, m_corrX0, m_corrY0, m_corrW, m_corrH, m_profiles);
    }
    DrawCorrectionGuides();
}

bool frmMakeTrapeComp::releasePin(double X, double Y, bool movedX, bool movedY)
{
    const double lim = m_pinLimit;
    bool apply = false;
    int32_t* pins[4] = {&m_p.PinL, &m_p.PinT, &m_p.PinR, &m_p.PinB};
    // Only one pin flag is set at a time, and all of them are cleared before the values are
    // committed.
    const int which = m_pinDrag[0] ? 0 : m_pinDrag[1] ? 1 : m_pinDrag[2] ? 2 : 3;
    for (bool& f : m_pinDrag)
        f = false;
    const bool horizontal = which == 0 || which == 2;
    // Only motion along the pin's own axis counts: X for left and right, Y for top and bottom.
    if (horizontal ? movedX : movedY) {
        if (which == 0) {
            // As while dragging, the left pin shifts all four. Values are rounded half to even and
            // clamped to ±m_pinLimit: PinR 5, press X 300 and release X 312.5 give 17.5, then 18.
            for (int32_t* v : pins)
                *v = int32_t(limit(roundHalfEven(m_handleDownX - X + *v), lim));
        } else if (which == 1) {
            m_p.PinT = int32_t(limit(roundHalfEven(m_handleDownY - Y + m_p.PinT), lim));
        } else if (which == 2) {
            m_p.PinR = int32_t(limit(roundHalfEven(X - m_handleDownX + m_p.PinR), lim));
        } else {
            m_p.PinB = int32_t(limit(roundHalfEven(Y - m_handleDownY + m_p.PinB), lim));
        }
        apply = true;
    }
    const int32_t now[4] = {m_p.PinL, m_p.PinT, m_p.PinR, m_p.PinB};
    if (apply)
        showPins(now, false);
    // The bends are cleared whether or not anything applied, so the frame is drawn straight again.
    m_bendX = m_bendY = 0;
    return apply;
}

void frmMakeTrapeComp::takeFrameAspect()
{
    const TrapeCorners& c = m_p.corners;
    // The aspect divisors compare the top side's horizontal run and the left side's vertical run,
    // in preview pixels, with the frame's width and height. At scale 0.5, a run of 800 picture
    // pixels and a 500 px frame give 0.8.
    m_p.aspectX = float(m_previewScale * (double(c.P2X) - c.P1X) / m_corrW);
    m_p.aspectY = float(m_previewScale * (double(c.P3Y) - c.P1Y) / m_corrH);
    // The divisors are copied to the shared state so later uses start from them, and the applied
    // frame becomes the new baseline.
    m_shared.TrapeAspectX = m_p.aspectX;
    m_shared.TrapeAspectY = m_p.aspectY;
    m_aspectDownW = m_corrW;
    m_aspectDownH = m_corrH;
}

} // namespace zv
