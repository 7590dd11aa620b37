/*
 * Builds and runs the frame chooser. The constructor lays out the shape buttons, width list, ratio
 * and mat controls, three adjustment sliders with their scales, and the preview label, then copies
 * the caller's FrameSelection into them. Each control that changes the frame's look calls
 * drawPreview, which turns the chosen shape's bitmap into a one-column profile with FrameProfile
 * and paints a corner of the frame with DrawFramePreview. Nothing is written back until confirm
 * copies every control into the shared FrameSelection, sets OK and accepts. m_loading stays true
 * until loading is done, so drawPreview and the ratio checkbox's handler do nothing while the
 * controls are being filled.
 */
#include "app/web/exhibition/editor/frmFrameSelect.h"

#include "app/web/exhibition/editor/vizaradologic.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/pathjoin.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr QSize kSurface(161, 121); // 2415 x 1815 twips

QColor colourOf(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A style sheet that paints a button's background in colour c; it shows the mat colour on Label4.
QString swatchStyle(int32_t c)
{
    return QStringLiteral("background-color: %1;").arg(colourOf(c).name());
}

// The scale under a slider: a mark at each tick step, longer at the ends and the middle,
// with the lowest, middle and highest values written under them (the style's own tick
// marks are a few pixels long and hardly seen).
class SliderScale : public QWidget
{
public:
    // The height leaves 6 pixels for the marks above one line of value text.
    explicit SliderScale(QSlider* slider, QWidget* parent) : QWidget(parent), m_slider(slider)
    {
        setFixedHeight(6 + fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QStyleOptionSlider opt;
        opt.initFrom(m_slider);
        opt.orientation = Qt::Horizontal;
        const int len = m_slider->style()->pixelMetric(QStyle::PM_SliderLength, &opt, m_slider);
        // The scale and the slider are both children of the dialog, so the difference of their x
        // positions places the slider's left edge in the scale's coordinates.
        const int x0 = m_slider->x() - x();
        const int lo = m_slider->minimum(), hi = m_slider->maximum();
        const int mid = (lo + hi) / 2;
        // Maps a value to the x of the handle's centre: the style's handle position within the
        // groove's free length (the width minus the handle's length), shifted by half a handle and
        // by x0.
        auto at = [&](int v) {
            return x0 + QStyle::sliderPositionFromValue(lo, hi, v, m_slider->width() - len) + len / 2;
        };
        // A tick interval of 0 would never advance the loop below, so the step is at least 1.
        const int step = std::max(1, m_slider->tickInterval());
        // With the contrast range -1000 to 1000 and a step of 200 this draws eleven marks. Marks
        // at both ends and at the midpoint 0 are 5 pixels long; the others are 3.
        for (int v = lo; v <= hi; v += step)
            painter.drawLine(at(v), 0, at(v), v == lo || v == hi || v == mid ? 5 : 3);
        const QFontMetrics fm = fontMetrics();
        for (int v : {lo, mid, hi}) {
            const QString text = QString::number(v);
            const int w = fm.horizontalAdvance(text);
            // Each label is centred under its mark but kept inside the widget, so "-1000" is not
            // cut off at the left edge.
            const int left = std::clamp(at(v) - w / 2, 0, std::max(0, width() - w));
            painter.drawText(left, 6 + fm.ascent(), text);
        }
    }

private:
    QSlider* m_slider;
};

} // namespace

// Resamples the whole bitmap into one column of b pixels, one colour for each pixel of edge depth.
// A b below 1 is raised to 1. The colour adjustments run in the order hue, saturation, contrast.
QImage FrameProfile(const QString& programFolder, int shape, int b, int hue, int intensity, int contrast)
{
    ImagingComponent lead;
    if (!lead.load(childPath(programFolder, QStringLiteral("pds_frame%1.bmp").arg(shape))).ok() ||
        !lead.resize(1, std::max(b, 1)).ok())
        return {};
    lead.changeHue(hue);
    lead.changeSaturation(intensity);
    lead.changeContrast(contrast);
    return lead.bitmap().convertToFormat(QImage::Format_RGB32);
}

// Profile row i is the colour at depth i from the outer edge. Example with b = 18 on 161 x 121:
// rows 0-17 use depth y to the right of x = 18 and depth min(x, y) in the 18 x 18 corner, which
// draws the diagonal mitre. Columns 0-17 below row 18 use depth x.
QImage DrawFramePreview(const QImage& profile, QSize surface, bool mat, int32_t matColour)
{
    QImage out(surface, QImage::Format_RGB32);
    out.fill(mat ? colourOf(matColour) : QColor(Qt::white));
    const int b = profile.height();
    // A null profile, as FrameProfile returns when the bitmap cannot be read, leaves only the
    // plain background.
    if (b < 1 || profile.width() < 1)
        return out;
    auto c = [&](int i) { return profile.pixel(0, std::clamp(i, 0, b - 1)); };
    // Both loops stop at the surface's edges, so an edge thicker than the surface simply fills it.
    for (int y = 0; y < std::min(b, surface.height()); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (x >= b)
                out.setPixel(x, y, c(y)); // the top edge
            else
                out.setPixel(x, y, c(std::min(x, y))); // the mitred corner
        }
    }
    for (int y = b; y < surface.height(); ++y) {
        for (int x = 0; x < std::min(b, surface.width()); ++x)
            out.setPixel(x, y, c(x)); // the left edge
    }
    // The text starts 2 pixels inside the inner corner; with the widest edge, 101 pixels, it
    // starts at 103 and the surface clips it.
    if (!mat) {
        QPainter painter(&out);
        QFont font = painter.font();
        font.setPointSize(8);
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(b + 2, b + 2, surface.width(), surface.height()), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("マットなし"));
    }
    return out;
}

// Needs NumericValue to find a number within 0.1 to 10, both ends included. The caller keeps the
// typed text, not this value.
std::optional<double> AcceptFrameRatio(const QString& answer)
{
    const auto v = NumericValue(answer);
    if (!v || *v < 0.1 || *v > 10)
        return std::nullopt;
    return v;
}

// Example: -1 becomes 0 and 0x1000000 becomes 0xFFFFFF.
int32_t ClampMatColour(int64_t colour)
{
    return int32_t(std::clamp<int64_t>(colour, 0, 0xFFFFFF));
}

frmFrameSelect::frmFrameSelect(FrameSelection& selection, const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_sel(selection), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmFrameSelect"));
    setWindowTitle(QStringLiteral("額縁選択"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // OK is cleared at once, so every way of closing except confirm reports that no choice was
    // made.
    m_sel.OK = false;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const char* captions[] = {"確定", "キャンセル", "ヘルプ"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        top->addWidget(Command1[size_t(i)]);
    }
    Check1 = new QCheckBox(QStringLiteral("縁の幅が絵の大きさに比例する"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    top->addWidget(Check1);
    layout->addLayout(top);
    connect(Command1[0], &QPushButton::clicked, this, &frmFrameSelect::confirm);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, [] {
        QString text = QStringLiteral("ヘルプ記述") + kCrLf + kCrLf +
                       QStringLiteral("マット無しを選ぶと絵の縦横比に合わせて額縁が作成されます。") + kCrLf +
                       QStringLiteral("額縁無しにしたい場合には、幅を0.1%にしてください。");
        for (int i = 0; i < 15; ++i)
            text += kCrLf;
        msgBox(text, MsgButtons::OK, QStringLiteral("額縁選択"));
    });

    auto* shapes = new QHBoxLayout;
    shapes->addWidget(new QLabel(QStringLiteral("形"), this));
    m_shapes = new QButtonGroup(this);
    // Button ids 0 to 7 equal the shape numbers, so checkedId serves both as ShapeNo and as the
    // bitmap's file index. A shape whose bitmap cannot be read gets a blank button that can still
    // be chosen.
    for (int n = 0; n < 8; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Image1_%1").arg(n));
        b->setCheckable(true);
        b->setFixedSize(45, 29);
        // The picture fills the button, so the chosen shape is marked by its frame.
        b->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid transparent; padding: 0; }"
                                        "QPushButton:checked { border: 2px solid palette(highlight); }"));
        QImage bitmap(childPath(programFolder, QStringLiteral("pds_frame%1.bmp").arg(n)));
        if (!bitmap.isNull()) {
            b->setIcon(QPixmap::fromImage(bitmap.scaled(41, 25)));
            b->setIconSize(QSize(41, 25));
        }
        m_shapes->addButton(b, n);
        shapes->addWidget(b);
    }
    shapes->addStretch(1);
    layout->addLayout(shapes);
    connect(m_shapes, &QButtonGroup::idClicked, this, [this] { drawPreview(); });

    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(QStringLiteral("額縁の幅(mm)"), this), 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The item index equals the width in mm, 0 to 100. drawPreview draws index + 1 pixels of edge,
    // so a 0 mm frame still shows a one-pixel profile.
    for (int i = 0; i <= 100; ++i)
        Combo1->addItem(QString::number(i));
    settings->addWidget(Combo1, 1, 0);
    connect(Combo1, &QComboBox::activated, this, [this] { drawPreview(); });
    settings->addWidget(new QLabel(QStringLiteral("額縁横/縦比"), this), 0, 1, 1, 2);
    Check2 = new QCheckBox(QStringLiteral("絵に合わせる"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    settings->addWidget(Check2, 1, 1);
    Label13 = new QPushButton(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setToolTip(QStringLiteral("クリックすると変更できます"));
    settings->addWidget(Label13, 1, 2);
    // Ticking "fit to picture" disables the typed ratio. chooseRatio also refuses to act while the
    // ratio button is disabled.
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading)
            Label13->setEnabled(!on);
    });
    connect(Label13, &QPushButton::clicked, this, &frmFrameSelect::chooseRatio);
    auto* matBox = new QGroupBox(QStringLiteral("マット"), this);
    auto* matLayout = new QHBoxLayout(matBox);
    Option1[0] = new QRadioButton(QStringLiteral("あり"), matBox);
    Option1[1] = new QRadioButton(QStringLiteral("なし"), matBox);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        matLayout->addWidget(Option1[size_t(i)]);
        // Only "with mat" enables the mat colour button; both radio buttons re-read Option1[0] and
        // redraw the preview.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this] {
            Label4->setEnabled(Option1[0]->isChecked());
            drawPreview();
        });
    }
    settings->addWidget(matBox, 0, 3, 2, 1);
    Label4 = new QPushButton(QStringLiteral("マットの\n色設定"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setToolTip(QStringLiteral("クリックすると変更できます"));
    settings->addWidget(Label4, 0, 4, 2, 1);
    connect(Label4, &QPushButton::clicked, this, &frmFrameSelect::chooseMatColour);
    layout->addLayout(settings);

    auto* lower = new QHBoxLayout;
    auto* sliders = new QGridLayout;
    const char* headings[] = {"コントラスト", "色相回転", "色の濃さ"};
    // Contrast and colour intensity run from -1000 to 1000; hue rotation runs from -180 to 180,
    // with ticks every 45.
    const int limits[] = {1000, 180, 1000};
    for (int i = 0; i < 3; ++i) {
        Slider1[size_t(i)] = new QSlider(Qt::Horizontal, this);
        Slider1[size_t(i)]->setObjectName(QStringLiteral("Slider1_%1").arg(i));
        Slider1[size_t(i)]->setRange(-limits[i], limits[i]);
        Slider1[size_t(i)]->setTickInterval(i == 1 ? 45 : 200);
        Slider1[size_t(i)]->setTickPosition(QSlider::TicksBelow);
        Slider1[size_t(i)]->setSingleStep(1);
        Slider1[size_t(i)]->setPageStep(i == 1 ? 5 : 10);
        Label17[size_t(i)] = new QLabel(this);
        Label17[size_t(i)]->setObjectName(QStringLiteral("Label17_%1").arg(i));
        Label17[size_t(i)]->setFrameShape(QFrame::Box);
        Label17[size_t(i)]->setAlignment(Qt::AlignCenter);
        Label17[size_t(i)]->setMinimumWidth(50);
        sliders->addWidget(new QLabel(QString::fromUtf8(headings[i]), this), i * 2, 0);
        sliders->addWidget(Label17[size_t(i)], i * 2, 1);
        auto* sliderBox = new QVBoxLayout;
        sliderBox->setSpacing(0);
        sliderBox->addWidget(Slider1[size_t(i)]);
        sliderBox->addWidget(new SliderScale(Slider1[size_t(i)], this));
        sliders->addLayout(sliderBox, i * 2 + 1, 0, 1, 2);
        // Only sliderReleased is connected, so a value changed from the keyboard updates neither
        // its label nor the preview until another control triggers a redraw.
        connect(Slider1[size_t(i)], &QSlider::sliderReleased, this, &frmFrameSelect::slidersReleased);
    }
    lower->addLayout(sliders, 1);
    auto* previewBox = new QVBoxLayout;
    previewBox->addWidget(new QLabel(QStringLiteral("完成額縁"), this));
    picFrameDisp = new QLabel(this);
    picFrameDisp->setObjectName(QStringLiteral("picFrameDisp"));
    picFrameDisp->setFixedSize(kSurface);
    previewBox->addWidget(picFrameDisp);
    previewBox->addStretch(1);
    lower->addLayout(previewBox);
    layout->addLayout(lower);

    // Load: the caller's values into the controls.
    const int shape = m_sel.ShapeNo >= 0 && m_sel.ShapeNo <= 7 ? m_sel.ShapeNo : 0;
    m_shapes->button(shape)->setChecked(true);
    Combo1->setCurrentIndex(std::clamp<int>(m_sel.WidthMm, 0, 100));
    Check2->setChecked(m_sel.FitToPicture == 1);
    Label13->setEnabled(m_sel.FitToPicture != 1);
    Label13->setText(QString::number(double(m_sel.Aspect), 'g', 7));
    // Contrast is stored as a float, so it is clamped and rounded half-to-even here. Hue and
    // intensity go in as they are, and QSlider clamps them to its own range.
    Slider1[0]->setValue(int(roundHalfEven(std::clamp(m_sel.Contrast, -1000.0f, 1000.0f))));
    Slider1[1]->setValue(m_sel.Hue);
    Slider1[2]->setValue(m_sel.Intensity);
    for (int i = 0; i < 3; ++i)
        Label17[size_t(i)]->setText(QString::number(Slider1[size_t(i)]->value()));
    Option1[m_sel.NoMat != 0 ? 1 : 0]->setChecked(true);
    Label4->setEnabled(Option1[0]->isChecked());
    // The clamped colour is written back into the caller's selection at once, even if the dialog
    // is later cancelled.
    m_sel.MatColor = ClampMatColour(m_sel.MatColor);
    m_matColour = m_sel.MatColor;
    Label4->setStyleSheet(swatchStyle(m_matColour));
    Check1->setChecked(m_sel.WidthMode == 1);
    // Loading must end before this first preview; otherwise drawPreview would return at once.
    m_loading = false;
    drawPreview();
}

void frmFrameSelect::drawPreview()
{
    if (m_loading)
        return;
    // checkedId is -1 while no button is checked, and that case draws shape 0.
    const int shape = std::max(0, m_shapes->checkedId());
    const int b = Combo1->currentIndex() + 1;
    // FrameProfile takes hue, intensity and contrast in that order, while Slider1 holds contrast,
    // hue and intensity.
    const QImage profile =
        FrameProfile(m_programFolder, shape, b, Slider1[1]->value(), Slider1[2]->value(), Slider1[0]->value());
    m_preview = DrawFramePreview(profile, kSurface, Option1[0]->isChecked(), m_matColour);
    picFrameDisp->setPixmap(QPixmap::fromImage(m_preview));
}

void frmFrameSelect::slidersReleased()
{
    for (int i = 0; i < 3; ++i)
        Label17[size_t(i)]->setText(QString::number(Slider1[size_t(i)]->value()));
    drawPreview();
}

// A rejected answer leaves the label unchanged. An accepted answer is kept as the typed text, and
// confirm later reads it back with NumericOrZero.
void frmFrameSelect::chooseRatio()
{
    if (!Label13->isEnabled())
        return;
    const QString answer = inputBox(QStringLiteral("額縁の横幅/高さの比を入力してください。") + kCrLf + kCrLf +
                                        QStringLiteral("(ただし、マット無しの時には関係ありません)"),
                                    QStringLiteral("額縁の横/縦比"), Label13->text());
    if (AcceptFrameRatio(answer))
        Label13->setText(answer);
}

void frmFrameSelect::chooseMatColour()
{
    if (!Label4->isEnabled())
        return;
    // The colour that chooseColourOrKeep returns is used as it is, and the swatch and preview are
    // redrawn either way.
    m_matColour = chooseColourOrKeep(m_matColour, QStringLiteral("背景色を設定してください"), this);
    Label4->setStyleSheet(swatchStyle(m_matColour));
    drawPreview();
}

// Every control is copied into the caller's selection before OK is set. Aspect is parsed from the
// ratio label's text, and NoMat is 1 unless "with mat" is checked.
void frmFrameSelect::confirm()
{
    // With no shape checked, shape 0 is stored.
    m_sel.ShapeNo = int16_t(std::max(0, m_shapes->checkedId()));
    m_sel.WidthMm = int16_t(Combo1->currentIndex());
    m_sel.FitToPicture = Check2->isChecked() ? 1 : 0;
    m_sel.Aspect = float(NumericOrZero(Label13->text()));
    m_sel.Contrast = float(Slider1[0]->value());
    m_sel.Hue = int16_t(Slider1[1]->value());
    m_sel.Intensity = int16_t(Slider1[2]->value());
    m_sel.NoMat = Option1[0]->isChecked() ? 0 : 1;
    m_sel.MatColor = m_matColour;
    m_sel.WidthMode = Check1->isChecked() ? 1 : 0;
    m_sel.OK = true;
    accept();
}

} // namespace zv
