/*
 * Runs the picture-correction window: six sliders set the values in m_cur, and a square preview
 * and a level histogram show their effect on a reduced copy of the picture. PrepareCompenBase
 * builds that copy (m_base) once per layout: shrunk, rotated and possibly cropped.
 * RenderCompenPreview corrects a fresh copy of it on each change, shows it, and draws the
 * histogram from it with any rotation margins cut off. The flag m_ready is cleared around every
 * programmatic slider update, so valueChanged only stores values and labels and never starts a
 * render partway through. Execute copies m_cur to the result; cancel returns the starting values
 * with CompenIntensity set to kCompenCancelled.
 */
#include "app/picturetools/editing/frmPicCompen.h"

#include "app/picturetools/editing/picteditrules.h"
#include "app/picturetools/editing/previewsquare.h"
#include "control/pictures/trimrect.h"
#include "platform/controls/slider.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// One slider row's caption, value range, large-change step and tick spacing.
struct SliderSpec
{
    const char* caption;
    int minimum;
    int maximum;
    int page;
    int ticks;
};
// Rows in slider order; the index here is the same index member() maps to a field. Row 3 holds the
// balance-mode settings; setSlider3Mode swaps in the hue range.
const SliderSpec kSliders[6] = {
    {"明るさ", -1000, 1000, 10, 200},    {"コントラスト", -1000, 1000, 10, 200},
    {"←黒詰まり補正", -100, 100, 1, 20}, {"カラーバランス", -1000, 1000, 10, 200},
    {"色の濃さ", -1000, 1000, 10, 200},  {"シャープネス", -1000, 1000, 10, 200},
};
// The control column's fixed size. LayoutCompenForm gives the rest of the width to the preview
// square.
constexpr int kFrame2Width = 265;
constexpr int kFrame2Height = 529;

// Slider index to CompenValues field. Index 3 means two fields, chosen by balanceMode, so balance
// and hue keep separate values. Index 5 and any larger index fall to sharpen.
int32_t* member(CompenValues& v, int index, bool balanceMode)
{
    switch (index) {
    case 0:
        return &v.CompenIntensity;
    case 1:
        return &v.CompenContrast;
    case 2:
        return &v.CompenGamma;
    case 3:
        return balanceMode ? &v.CompenColorBalance : &v.CompenHue;
    case 4:
        return &v.CompenSaturation;
    default:
        return &v.CompenSharpen;
    }
}

// The counts of one channel's 256 levels (all zero when they cannot be counted).
Histogram channelHistogram(ImagingComponent& picture, ToneChannel channel)
{
    // Zero-initialised, so a failed count leaves a flat curve rather than stale numbers.
    Histogram h{};
    if (picture.computeHistogram(channel).ok())
        for (int i = 0; i < 256; ++i)
            h[size_t(i)] = picture.histogramCount(i);
    return h;
}

// The histogram panel's plot: the width of one level, the height of one count, the height
// of the plot (a 2-pixel rim all round).
struct HistogramPlot
{
    // dx is the x step per level, v is the y per count (scaled in DrawLevelHistogram), and H is ph
    // - 4.
    double dx;
    double v;
    double H;
};

// A label of the plot on a white ground of its own, so that the grid and the marks it
// stands on do not run through its figures.
void drawLabel(QPainter& p, const QRectF& place, int flags, const QString& text)
{
    // The ink box is measured with the same flags, so the white patch covers exactly the drawn
    // figures.
    const QRectF ink = p.boundingRect(place, flags, text);
    p.fillRect(ink, Qt::white);
    p.drawText(place, flags, text);
}

// The green grid of tenths across and quarters up.
void drawHistogramGrid(QPainter& p, int pw, int ph)
{
    // A 2-pixel rim on each side: the grid spans x 2..pw-2 and y 2..ph-2.
    const double W = pw - 4;
    const double H = ph - 4;
    p.setPen(QColor(0, 255, 0));
    for (int k = 0; k <= 10; ++k)
        p.drawLine(QPointF(2 + k * W / 10, 2), QPointF(2 + k * W / 10, H + 2));
    for (int k = 0; k <= 4; ++k)
        p.drawLine(QPointF(2, 2 + k * H / 4), QPointF(W + 2, 2 + k * H / 4));
}

// The grid's percentages, drawn after the curves and the 3 % / 97 % marks: a mark standing
// on a tenth ran through its figure. The painter keeps their small font.
void drawHistogramFigures(QPainter& p, int pw, int ph)
{
    const double W = pw - 4;
    const double H = ph - 4;
    QFont small = p.font();
    small.setPointSize(6);
    p.setFont(small);
    p.setPen(Qt::black);
    const QFontMetricsF metrics(small);
    // The figures up the left side with their baselines 3 pixels below their lines.
    auto upLabel = [&](double baseline, const QString& text) {
        drawLabel(p, QRectF(1, baseline - metrics.ascent(), 40, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    };
    for (int k = 1; k <= 4; ++k) {
        // The bottom line's label uses ph - 5, so its baseline lands at ph - 2 inside the panel.
        // For ph = 105: H = 101, and k = 1 gives y = 27.25 with "75" at baseline 30.25.
        const double y = k == 4 ? ph - 5 : 2 + k * H / 4;
        upLabel(y + 3, QString::number(100 - 25 * k));
    }
    // "100" sits at baseline 9, not 3 pixels under its line at y = 2, so its ascent is not cut off
    // at the top edge.
    upLabel(9, QStringLiteral("100"));
    // Labels 10 to 90 in a 20-pixel box centred on each tenth; the 0 and 100 ends get none.
    for (int k = 1; k <= 9; ++k)
        drawLabel(p, QRectF(2 + k * W / 10 - 10, 1, 20, 10), Qt::AlignHCenter | Qt::AlignTop, QString::number(10 * k));
}

void drawHistogramCurve(QPainter& p, const HistogramPlot& plot, const Histogram& h, QColor colour)
{
    p.setPen(colour);
    // 255 segments join the 256 levels, so the curve runs from x = 2 to 2 + 255·dx.
    for (int i = 0; i < 255; ++i)
        p.drawLine(QPointF(2 + i * plot.dx, plot.H + 2 - plot.v * h[size_t(i)]),
                   QPointF(2 + (i + 1) * plot.dx, plot.H + 2 - plot.v * h[size_t(i + 1)]));
}

// The levels below which 3 % and above which 3 % of the pixels lie.
void drawTailMarks(QPainter& p, const HistogramPlot& plot, const TailPoints& marks)
{
    p.setPen(QColor(255, 0, 255));
    // Levels from tailPoints mapped onto x with the same dx as the curves.
    const double xl = 2 + marks.low * plot.dx;
    const double xh = 2 + marks.high * plot.dx;
    p.drawLine(QPointF(xl, 2), QPointF(xl, plot.H + 2));
    p.drawLine(QPointF(xh, 2), QPointF(xh, plot.H + 2));
}

// The marks' figures, drawn after the title: a figure that would stand on the title (a
// mark near the middle of the levels) or on the other figure goes just below it, where
// the title's white ground hid it before. A figure centred on a mark near an end of the
// levels would run past the panel's side: it is moved in, whole, beside its mark.
void drawTailFigures(QPainter& p, const HistogramPlot& plot, const TailPoints& marks, const QRectF& title,
                     int panelWidth)
{
    p.setPen(QColor(255, 0, 255));
    QList<QRectF> taken{title};
    auto figure = [&](double x, const QString& text) {
        // The figure's own width, measured in a box wide enough not to wrap it.
        const double w = std::ceil(p.boundingRect(QRectF(0, 0, 200, 14), Qt::AlignLeft | Qt::AlignTop, text).width());
        // The std::max keeps the upper bound at least 1, so a figure wider than the panel starts
        // at 1 instead of giving clamp bounds in the wrong order. With panelWidth 265 and w 20,
        // left is held in 1..244, so a mark at x = 3 puts its figure at 1.
        const double left = std::clamp(x - w / 2, 1.0, std::max(1.0, panelWidth - 1 - w));
        QRectF place(left, 20, w, 14);
        // Checked against the title, then against the figures placed before it. Each overlap moves
        // the box just below the rectangle it hit.
        for (const QRectF& other : std::as_const(taken)) {
            const QRectF ink = p.boundingRect(place, Qt::AlignHCenter | Qt::AlignTop, text);
            if (ink.intersects(other))
                place.moveTop(other.bottom() + 1);
        }
        taken.append(p.boundingRect(place, Qt::AlignHCenter | Qt::AlignTop, text));
        drawLabel(p, place, Qt::AlignHCenter | Qt::AlignTop, text);
    };
    // The 1-pixel nudges move each figure inward from its mark.
    figure(2 + marks.low * plot.dx + 1, QStringLiteral("3%"));
    figure(2 + marks.high * plot.dx - 1, QStringLiteral("97%"));
}

} // namespace

frmPicCompen::frmPicCompen(const PictureEditInput& input, QWidget* parent) : QDialog(parent), m_input(input)
{
    setObjectName(QStringLiteral("frmPicCompen"));
    // Starts as the input values, so cancelling changes only the marker field.
    m_result = input.compen;
    // The title is padded with twelve ideographic spaces. The picture number is shown one higher
    // than FocusPicNo.
    setWindowTitle(QString(12, QChar(0x3000)) + QStringLiteral("画質補正") + QChar(0x3000) +
                   QStringLiteral("写真番号 : ") + QString::number(input.FocusPicNo + 1));

    Shape1 = new PreviewSquare(false, this);
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    const char* commands[] = {"実 行", "ｷｬﾝｾﾙ", "ﾍﾙﾌﾟ"};
    const char* resets[] = {"元に戻す", "自動補正", "補正なし"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(commands[i]), Frame2);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Buttons step 84 pixels across, 80 wide with a 4-pixel gap; the reset row sits 34 pixels
        // lower.
        Command1[i]->setGeometry(8 + i * 84, 4, 80, 28);
        Command2[i] = new QPushButton(QString::fromUtf8(resets[i]), Frame2);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[i]->setGeometry(8 + i * 84, 38, 80, 28);
    }
    Frame1 = new QFrame(Frame2);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(4, 72, kFrame2Width - 8, 340);
    for (int i = 0; i < 6; ++i) {
        // Each slider row takes 55 pixels: caption and value box on top, slider 20 pixels below.
        const int y = 4 + i * 55;
        Label1[i] = new QLabel(QString::fromUtf8(kSliders[i].caption), Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(6, y, 120, 18);
        Label4[i] = new QLabel(QStringLiteral("0"), Frame1);
        Label4[i]->setObjectName(QStringLiteral("Label4_%1").arg(i));
        Label4[i]->setFrameShape(QFrame::Box);
        Label4[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label4[i]->setGeometry(190, y, 56, 18);
        Slider1[i] = new Slider(Qt::Horizontal, Frame1);
        Slider1[i]->setObjectName(QStringLiteral("Slider1_%1").arg(i));
        Slider1[i]->setGeometry(6, y + 20, kFrame2Width - 24, 28);
        Slider1[i]->setRange(kSliders[i].minimum, kSliders[i].maximum);
        Slider1[i]->setLargeChange(kSliders[i].page);
        Slider1[i]->setSmallChange(1);
        Slider1[i]->setTickFrequency(kSliders[i].ticks);
        // A move by mouse, key or wheel is taken as the click that sets the value.
        connect(Slider1[i], &QSlider::valueChanged, this, [this, i] { sliderChanged(i); });
    }
    // A second caption on row 2, for the other end of that slider's range.
    Label2 = new QLabel(QStringLiteral("白詰まり補正→"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(96, 4 + 2 * 55, 92, 18);
    for (int i = 0; i < 2; ++i) {
        // Auto markers for rows 0 and 1, the two values AutoLevel sets. They are visible only
        // while auto mode is on.
        Label3[i] = new QLabel(QStringLiteral("自動"), Frame1);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        Label3[i]->setStyleSheet(QStringLiteral("color: red"));
        Label3[i]->setGeometry(140, 4 + i * 55, 40, 18);
        Label3[i]->hide();
    }
    Command3 = new QPushButton(QStringLiteral("切替"), Frame1);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(130, 2 + 3 * 55, 52, 22);
    Picture1 = new QLabel(Frame2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 420, kFrame2Width, 105);
    Picture1->setToolTip(QStringLiteral("クリックすると赤、緑、青のヒストグラムを表示切り替えができます"));
    // Clicks on the histogram are handled in eventFilter.
    Picture1->installEventFilter(this);

    connect(Command1[0], &QPushButton::clicked, this, [this] {
        m_result = m_cur;
        accept();
    });
    // Ends with accept(), not reject(), so the caller reads the cancelled marker from the result.
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        m_result.CompenIntensity = kCompenCancelled;
        accept();
    });
    connect(Command1[2], &QPushButton::clicked, this, &frmPicCompen::help);
    // Clears auto mode, writes the values into m_cur and the sliders with m_ready false, then
    // renders once instead of once per slider.
    auto resetTo = [this](const CompenValues& values) {
        m_ready = false;
        m_autoOn = false;
        setAutoLabels();
        m_cur = values;
        setSliders(values);
        m_ready = true;
        RenderCompenPreview();
    };
    connect(Command2[0], &QPushButton::clicked, this, [this, resetTo] { resetTo(m_input.compen); });
    // Command2[2] resets to default-constructed values.
    connect(Command2[2], &QPushButton::clicked, this, [resetTo] { resetTo(CompenValues{}); });
    // Toggles auto mode. Turning it on sets brightness and contrast at once; turning it off keeps
    // the values it last set.
    connect(Command2[1], &QPushButton::clicked, this, [this] {
        m_ready = false;
        m_autoOn = !m_autoOn;
        setAutoLabels();
        if (m_autoOn)
            AutoLevel();
        m_ready = true;
        RenderCompenPreview();
    });
    // Only changes which field slider 3 shows. Both fields stay in m_cur, so the preview does not
    // change and is not redrawn.
    connect(Command3, &QPushButton::clicked, this, [this] {
        m_ready = false;
        m_balanceMode = !m_balanceMode;
        setSlider3Mode();
        m_ready = true;
    });

    // Loading.
    m_cur = input.compen;
    // m_ready is still false here, so resize and layout only place the widgets. The base and
    // preview are built once, after the sliders hold m_cur.
    resize(808, 566);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    LayoutCompenForm();
    setSliders(m_cur);
    m_ready = true;
    PrepareCompenBase();
    RenderCompenPreview();
}

const QImage& frmPicCompen::previewBitmap() const
{
    return Shape1->preview();
}

// Both markers follow m_autoOn.
void frmPicCompen::setAutoLabels()
{
    Label3[0]->setVisible(m_autoOn);
    Label3[1]->setVisible(m_autoOn);
}

void frmPicCompen::setSliders(const CompenValues& values)
{
    // The caller's m_ready is restored afterwards, so this can run both during loading and after
    // it.
    const bool was = m_ready;
    m_ready = false;
    // A copy, because member() needs a non-const reference. Slider 3 is left to setSlider3Mode
    // because its range depends on the mode.
    CompenValues v = values;
    for (int i : {0, 1, 2, 4, 5}) {
        Slider1[i]->setValue(*member(v, i, true));
        Label4[i]->setText(QString::number(*member(v, i, true)));
    }
    setSlider3Mode();
    m_ready = was;
}

void frmPicCompen::setSlider3Mode()
{
    const bool was = m_ready;
    m_ready = false;
    Label1[3]->setText(m_balanceMode ? QStringLiteral("カラーバランス") : QStringLiteral("色相回転"));
    // Without the blocker, a range change that clamps the old value would store it into the field
    // of the new mode. For example, balance 500 shown, switching to hue: setRange(-180, 180)
    // clamps to 180, which would overwrite the hue value. The label is set by hand for the same
    // reason.
    const QSignalBlocker block(Slider1[3]);
    if (m_balanceMode) {
        Slider1[3]->setRange(-1000, 1000);
        Slider1[3]->setLargeChange(10);
        Slider1[3]->setTickFrequency(200);
    } else {
        Slider1[3]->setRange(-180, 180);
        Slider1[3]->setLargeChange(2);
        Slider1[3]->setTickFrequency(36);
    }
    const int32_t value = *member(m_cur, 3, m_balanceMode);
    Slider1[3]->setValue(value);
    Label4[3]->setText(QString::number(value));
    m_ready = was;
}

void frmPicCompen::sliderChanged(int index)
{
    // The value is stored and labelled before the m_ready check, so programmatic setValue calls
    // (including clamped ones) keep m_cur and the labels matching the sliders.
    const int32_t value = Slider1[index]->value();
    *member(m_cur, index, m_balanceMode) = value;
    Label4[index]->setText(QString::number(value));
    if (!m_ready)
        return;
    // In auto mode, moving row 2 or a later row recomputes brightness and contrast. Moving rows 0
    // or 1 keeps the hand-set value.
    if (index >= 2 && m_autoOn)
        AutoLevel();
    RenderCompenPreview();
}

void frmPicCompen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_ready)
        LayoutCompenForm();
}

void frmPicCompen::LayoutCompenForm()
{
    // The window is treated as at least the column plus a 529 square, so s never drops below 529.
    const int w = std::max(width(), kFrame2Width + kFrame2Height);
    const int h = std::max(height(), kFrame2Height);
    // s is the preview area's side: the height, or less if the column would not fit beside it. At
    // 808×566: 265 + 566 > 808, so s = 543, the column starts at x = 543, and the preview is
    // 539×535.
    int s = h;
    if (kFrame2Width + s > w)
        s = w - kFrame2Width;
    Frame2->setGeometry(s, 0, kFrame2Width, kFrame2Height);
    Shape1->setGeometry(0, 8, s - 4, s - 8);
    if (m_ready) {
        PrepareCompenBase();
        RenderCompenPreview();
    }
}

void frmPicCompen::PrepareCompenBase()
{
    if (!m_ready)
        return;
    m_ready = false;
    const QImage& picture = m_input.CurPicture.image();
    // t is the size the base must fit: the preview's shorter side less 12, and at least 1. A
    // 539×535 preview gives t = 523.
    const int t = std::max(1, std::min(Shape1->width(), Shape1->height()) - 12);
    int baseW = picture.width();
    int baseH = picture.height();
    const RotationValues& rot = m_input.rotation;
    // The unrotated size at the base's scale, used by cropMargins. In the right-angle and
    // unchanged cases it stays the full picture size, which cropMargins does not use there.
    m_trimRefWidth = baseW;
    m_trimRefHeight = baseH;
    // A picture that already fits and has no rotation is used as it is.
    if (picture.isNull() || (baseW <= t && baseH <= t && rot.RotationAngle == 0)) {
        m_base = picture;
        m_ready = true;
        return;
    }
    ImagingComponent lead;
    lead.setBitmap(picture);
    // A flipped picture turns the other way. The mirror itself is applied later, in
    // RenderCompenPreview, not to m_base.
    const int32_t angle = rot.RotationFliped ? -rot.RotationAngle : rot.RotationAngle;
    const QColor fill = oleColorToQColor(rot.RotationTrimBackColor, palette());
    bool ok = true;
    // Right-angle turns: shrink first, then rotate.
    if (angle % 9000 == 0) {
        const QSize fit = squareFit(t, baseW, baseH);
        ok = lead.resize(fit.width(), fit.height()).ok();
        if (ok && angle != 0)
            ok = lead.rotate(angle, fill).ok();
    } else {
        // Other angles: a picture larger than twice t is first shrunk to fit 2t, so the rotation
        // works on fewer pixels. The trim reference follows that size.
        if (baseW > 2 * t || baseH > 2 * t) {
            const QSize fit = squareFit(2 * t, baseW, baseH);
            ok = lead.resize(fit.width(), fit.height()).ok();
            baseW = fit.width();
            baseH = fit.height();
        }
        m_trimRefWidth = baseW;
        m_trimRefHeight = baseH;
        ok = ok && lead.rotate(angle, fill).ok();
        if (ok && rot.RotationTriming) {
            // With trimming on, the rotated canvas is cut to the inscribed rectangle, centred. The
            // width is rounded and the height derived from the rectangle's ratio, so the ratio
            // stays the same.
            const QRectF r = orvi::InscribedTrimRect(baseW, baseH, angle, lead.bitmapWidth(), lead.bitmapHeight());
            const double rr = r.height() > 0 ? r.width() / r.height() : 1.0;
            const double cw = roundHalfEven(r.width());
            const double ch = roundHalfEven(cw / rr);
            ok = lead.crop(roundHalfEven((lead.bitmapWidth() - cw) / 2), roundHalfEven((lead.bitmapHeight() - ch) / 2),
                           cw, ch)
                     .ok();
        }
        if (ok) {
            const int bw = lead.bitmapWidth();
            const int bh = lead.bitmapHeight();
            const QSize fit = squareFit(t, bw, bh);
            // The reference size is scaled by the same factor as the final fit, so it stays at the
            // base's scale.
            m_trimRefWidth = int(roundHalfEven(double(m_trimRefWidth) / bw * fit.width()));
            m_trimRefHeight = int(roundHalfEven(double(m_trimRefHeight) / bh * fit.height()));
            ok = lead.resize(fit.width(), fit.height()).ok();
        }
    }
    if (ok)
        m_base = lead.bitmap();
    m_ready = true;
}

void frmPicCompen::cropMargins(ImagingComponent& lead2) const
{
    const RotationValues& rot = m_input.rotation;
    // Only rotations by other than a multiple of 9000 without trimming leave fill corners.
    // cropMargins cuts them off so they are not counted in the histogram or by AutoLevel, while
    // the preview still shows them.
    if (rot.RotationAngle % 9000 == 0 || rot.RotationTriming)
        return;
    const QRectF r = orvi::InscribedTrimRect(m_trimRefWidth, m_trimRefHeight, rot.RotationAngle, lead2.bitmapWidth(),
                                             lead2.bitmapHeight());
    lead2.crop(r.left(), r.top(), r.width(), r.height());
}

void frmPicCompen::RenderCompenPreview()
{
    // The guard also stops a render from starting again while one is running.
    if (!m_ready || m_base.isNull())
        return;
    m_ready = false;
    ImagingComponent lead;
    lead.setBitmap(m_base);
    // The mirror is applied to each fresh copy, so m_base stays unmirrored.
    if (m_input.rotation.RotationFliped)
        lead.mirror();
    applyCorrections(lead, m_cur, 255);
    Shape1->setPreview(lead.bitmap());
    ImagingComponent lead2;
    lead2.setBitmap(lead.bitmap());
    // The histogram is taken from the corrected image, after the preview is set and with the
    // margins cut off.
    cropMargins(lead2);
    DrawLevelHistogram(lead2);
    m_ready = true;
}

void frmPicCompen::DrawLevelHistogram(const ImagingComponent& source)
{
    ImagingComponent lead2;
    lead2.setBitmap(source.bitmap());
    const int pw = Picture1->width();
    const int ph = Picture1->height();
    m_panel = QImage(pw, ph, QImage::Format_RGB32);
    m_panel.fill(Qt::white);
    QPainter p(&m_panel);
    const Histogram all = channelHistogram(lead2, ToneChannel::All);
    // Starting at 1 keeps the scale finite when every count is zero.
    int64_t peak = 1;
    for (int64_t c : all)
        peak = std::max(peak, c);
    const TailPoints marks = tailPoints(all, 0.03);
    drawHistogramGrid(p, pw, ph);
    // The tallest level reaches 70 % of the plot height.
    const HistogramPlot plot{(pw - 4) / 256.0, (ph - 4) / double(peak) * 0.7, double(ph - 4)};
    drawHistogramCurve(p, plot, all, Qt::black);
    if (m_rgb) {
        drawHistogramCurve(p, plot, channelHistogram(lead2, ToneChannel::Red), QColor(255, 0, 0));
        drawHistogramCurve(p, plot, channelHistogram(lead2, ToneChannel::Green), QColor(0, 255, 0));
        drawHistogramCurve(p, plot, channelHistogram(lead2, ToneChannel::Blue), QColor(0, 0, 255));
    }
    // Drawing order matters: grid, curves, marks, then the grid figures and the title on white
    // grounds, then the mark figures. Each later label covers what is under it.
    drawTailMarks(p, plot, marks);
    drawHistogramFigures(p, pw, ph);
    // The 6-point font left by drawHistogramFigures, put back for the mark figures after the bold
    // title.
    const QFont small = p.font();
    QFont title = small;
    title.setPointSize(8);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    const QRectF titlePlace(0, 10, pw, 16);
    const QString titleText = QStringLiteral("レベルヒストグラム");
    drawLabel(p, titlePlace, Qt::AlignHCenter | Qt::AlignTop, titleText);
    // The title's ink box, so drawTailFigures can keep the mark figures off it.
    const QRectF titleInk = p.boundingRect(titlePlace, Qt::AlignHCenter | Qt::AlignTop, titleText);
    p.setFont(small);
    drawTailFigures(p, plot, marks, titleInk, pw);
    p.end();
    Picture1->setPixmap(QPixmap::fromImage(m_panel));
}

// Sets brightness and contrast from the current picture. It counts levels with the current
// corrections, excluding any rotation margins, and takes tails of 0.5 %. It does not mirror, since
// mirroring does not change the counts.
void frmPicCompen::AutoLevel()
{
    const bool was = m_ready;
    m_ready = false;
    ImagingComponent lead2;
    lead2.setBitmap(m_base);
    applyCorrections(lead2, m_cur, 255, false);
    cropMargins(lead2);
    Histogram all{};
    if (lead2.computeHistogram(ToneChannel::All).ok())
        for (int i = 0; i < 256; ++i)
            all[size_t(i)] = lead2.histogramCount(i);
    const TailPoints points = tailPoints(all, 0.005);
    const AutoLevels levels = autoLevelsFor(points.low, points.high);
    // m_cur is set first. If a slider then clamps the value, sliderChanged stores the clamped one,
    // because m_ready is false.
    m_cur.CompenContrast = levels.contrast;
    m_cur.CompenIntensity = levels.brightness;
    Slider1[1]->setValue(levels.contrast);
    Slider1[0]->setValue(levels.brightness);
    Label4[1]->setText(QString::number(levels.contrast));
    Label4[0]->setText(QString::number(levels.brightness));
    m_ready = was;
}

bool frmPicCompen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        // Toggles the red, green and blue curves on or off and redraws the whole preview along
        // with the histogram. The press is consumed.
        m_rgb = !m_rgb;
        RenderCompenPreview();
        Picture1->setToolTip(m_rgb ? QStringLiteral("クリックすると輝度のヒストグラムに切り替わります")
                                   : QStringLiteral("クリックすると赤、緑、青のヒストグラム切り替わります"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPicCompen::help()
{
    const QStringList lines = {
        QStringLiteral("各項目の調整つまみをドラッグするか、つまみの右または左を"),
        QStringLiteral("クリックすると調整が出来ます。"),
        QString(),
        QStringLiteral("「元に戻す」をクリックすると以前の状態に戻ります。"),
        QString(),
        QStringLiteral("「自動調整」をクリックすると、画像が見やすいように"),
        QStringLiteral("「明るさ」と「コントラスト」が自動的に調整されます。"),
        QString(),
        QStringLiteral("「補正なし」をクリックすると原画の状態に戻ります。"),
        QString(),
        QStringLiteral("「自動調整」をクリックすると、ガンマ以下の補正をした時に"),
        QStringLiteral("「明るさ」と「コントラスト」が自動的に調整されます。"),
        QStringLiteral("もう一度クリックすると手動に戻ります。"),
        QString(),
        QStringLiteral("「自動調整」でまず補正させ、更に微調するのが"),
        QStringLiteral("手っ取り早いやり方です。"),
        QString(),
        QStringLiteral("満足な画像になりましたら、実行をクリックしてください。"),
        QString(),
        QStringLiteral("なお、これらの調整は元画像ファイルは変更されませんので、"),
        QStringLiteral("何時でも無補正に戻せます。"),
        QStringLiteral("(ヒストグラムをクリックすると３原色分割に変わります。元に"),
        QStringLiteral("戻すにはもう一度クリックしてください)"),
    };
    // The help lines are joined with CR-LF into one OK-only message.
    msgBox(lines.join(QStringLiteral("\r\n")), MsgButtons::OK, QStringLiteral("画質調整"));
}

} // namespace zv
