/*
 * Runs a modal dialog where four corners are placed on a picture, a corrected preview is tuned
 * with stretch bars and mode buttons, and a corrected JPEG is then written. The corners live in
 * the shared TrapeShared, which outlives the dialog, and are copied into the working parameters
 * m_p. RefreshTrapePreview draws the picture, fitted to the view, into m_work once for each view
 * size. In preview view, runPreview copies the drawn pixels once and transforms them into
 * m_preview. Moving a bar or choosing a mode marks the preview stale, and Timer1 or timer1Tick
 * rebuilds it. create() refuses to start until the preview is current, then asks for a file,
 * checks the target, builds the corrected picture and closes the dialog.
 */
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"

#include "app/dialogs/frmFileSelectBox.h"
#include "app/foundation/copytarget.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/settingsstore.h"
#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/trapezoid/trapecompformat.h"
#include "app/picturetools/trapezoid/trapezoidbands.h"
#include "app/picturetools/trapezoid/trapezoidpixels.h"
#include "control/base/derivednames.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/programfolder/programfolder.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#ifdef ZV_HAVE_WEBENGINE
#include "app/dialogs/frmBrowser.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Sizes below are given in twips and divided by this factor to get pixels. For example, 3495 / 15
// gives the panel a width of 233 pixels.
constexpr int kTwipsPerPixel = 15;
// This is the same colour as the active button's style sheet, and it is also put in the button's
// palette.
const QColor kActive(200, 200, 255);
using trapecomp::kBackground;
using trapecomp::ratioText;
using trapecomp::rnd;
using trapecomp::singleText;

// Keeps the wait cursor up until the end of the enclosing scope, so early returns restore the
// cursor too.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmMakeTrapeComp::frmMakeTrapeComp(const TrapeInput& input, TrapeShared& shared, SettingsStore* settings,
                                   QWidget* parent)
    : QDialog(parent), m_input(input), m_shared(shared), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMakeTrapeComp"));
    setWindowTitle(QStringLiteral("台形補正画像作成"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMouseTracking(true);
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMouseTracking(true);
    Text1 = new QLabel(Picture2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setStyleSheet(QStringLiteral("background: white; color: black; border: 1px solid gray;"));
    Text1->hide();
    // The two picture areas are painted and handle the mouse through eventFilter rather than
    // through widget subclasses.
    for (QWidget* w : {Picture1, Picture2})
        w->installEventFilter(this);

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFixedWidth(3495 / kTwipsPerPixel);
    auto* panel = new QVBoxLayout(Frame1);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(3);
    auto row = [panel](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        // A stretch bar takes the row's spare width: its thumb needs room to travel.
        for (QWidget* w : widgets)
            h->addWidget(w, qobject_cast<QScrollBar*>(w) ? 1 : 0);
        panel->addLayout(h);
    };
    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, Frame1);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(true);
        return b;
    };
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(name);
        return l;
    };
    Command2[0] = button(QStringLiteral("Command2_0"), QStringLiteral("4隅位置決め"));
    Command2[1] = button(QStringLiteral("Command2_1"), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(更新)"));
    row({Command2[0], Command2[1]});
    Check1 = new QCheckBox(QStringLiteral("全範囲   出力"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    panel->addWidget(Check1);
    Command3[0] = button(QStringLiteral("Command3_0"), QStringLiteral("縦横比補正"));
    Command3[1] = button(QStringLiteral("Command3_1"), QStringLiteral("糸巻補正"));
    Command3[2] = button(QStringLiteral("Command3_2"), QStringLiteral("輝度傾斜補正"));
    row({Command3[0], Command3[1], Command3[2]});
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("横/縦=1.0000"));
    panel->addWidget(Label2);
    auto bar = [this](const QString& name, Qt::Orientation o, int small, int large) {
        auto* b = new QScrollBar(o, Frame1);
        b->setObjectName(name);
        // runPreview sets each bar to 1000 times its square term or 10000 times its cube term.
        // Within ±1000, the square bars therefore span ±1.0 and the cube bars span ±0.1.
        b->setRange(-1000, 1000);
        b->setSingleStep(small);
        b->setPageStep(large);
        return b;
    };
    HScroll1 = bar(QStringLiteral("HScroll1"), Qt::Horizontal, 1, 10);
    HScroll2 = bar(QStringLiteral("HScroll2"), Qt::Horizontal, 5, 50);
    // The vertical-stretch bars are horizontal bars too, so they fit the panel's rows.
    VScroll1 = bar(QStringLiteral("VScroll1"), Qt::Horizontal, 1, 10);
    VScroll2 = bar(QStringLiteral("VScroll2"), Qt::Horizontal, 5, 50);
    Label3 = label(QStringLiteral("Label3"), QString());
    Label4 = label(QStringLiteral("Label4"), QString());
    Label5 = label(QStringLiteral("Label5"), QString());
    Label6 = label(QStringLiteral("Label6"), QString());
    for (QLabel* l : {Label3, Label4, Label5, Label6})
        l->setMinimumWidth(44);
    panel->addWidget(label(QString(), QStringLiteral("横の伸び補正")));
    row({label(QString(), QStringLiteral("２次")), HScroll1, Label3});
    row({label(QString(), QStringLiteral("３次")), HScroll2, Label4});
    panel->addWidget(label(QString(), QStringLiteral("縦の伸び補正")));
    row({label(QString(), QStringLiteral("２次")), VScroll1, Label5});
    row({label(QString(), QStringLiteral("３次")), VScroll2, Label6});
    // These are placeholders; showPins replaces them.
    const char* pins[4] = {"L：-99", "T：-99", "R：-99", "B：-99"};
    for (int i = 0; i < 4; ++i)
        Label16[i] = label(QStringLiteral("Label16_%1").arg(i), QString::fromUtf8(pins[i]));
    row({Label16[0], Label16[1], Label16[2], Label16[3]});
    Label14[0] = label(QStringLiteral("Label14_0"), QStringLiteral("Ｘ傾斜："));
    Label14[1] = label(QStringLiteral("Label14_1"), QStringLiteral("Ｙ傾斜："));
    row({Label14[0], Label14[1]});
    panel->addStretch(1);
    Command1[0] = button(QStringLiteral("Command1_0"), QStringLiteral("作成実行"));
    Command1[1] = button(QStringLiteral("Command1_1"), QStringLiteral("キャンセル"));
    Command1[2] = button(QStringLiteral("Command1_2"), QStringLiteral("ヘルプ"));
    row({Command1[0], Command1[1], Command1[2]});
    // These buttons act from eventFilter on a mouse press, not from their clicked signal.
    for (QPushButton* b : Command1)
        b->installEventFilter(this);
    Frame1->installEventFilter(this);
    Frame1->setMouseTracking(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(800);
    // Single-shot timer. Each start during a run of bar moves pushes the preview rebuild 800 ms
    // later.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmMakeTrapeComp::timer1Tick);
    Timer2 = new QTimer(this);
    // Redraws the correction guides shortly after a resize.
    Timer2->setInterval(20);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { DrawCorrectionGuides(); });

    for (int i = 0; i < 2; ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    // clicked fires only for a user click; setFullOutput sets the box and the flag together.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { m_fullOutput = on ? 1 : 0; });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { hChanged(1, v); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this](int v) { hChanged(2, v); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { vChanged(1, v); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int v) { vChanged(2, v); });

    // The corners and the starting view are set before the first resize, which fits the picture to
    // the window.
    loadStartState();

    resize(10065 / kTwipsPerPixel, 6615 / kTwipsPerPixel);
}

void frmMakeTrapeComp::loadStartState()
{
    // The kept corners when they belong to this picture, else the default ones.
    const int W = m_input.CurPicInfo.PicWidth;
    const int H = m_input.CurPicInfo.PicHeight;
    if (!keptCornersValid(m_shared, W, H, m_input.FocusPicNo)) {
        m_shared.corners = defaultTrapeCorners(W, H);
        m_shared.TrapeAspectX = m_shared.TrapeAspectY = 1.0f;
    }
    // Records which picture the kept corners now belong to, so the next opening of the dialog can
    // check it.
    m_shared.TrapeCornerPicNo = m_input.FocusPicNo;
    m_p.corners = m_shared.corners;
    m_p.aspectX = m_shared.TrapeAspectX;
    m_p.aspectY = m_shared.TrapeAspectY;
    Picture2->hide();
    showStretch(2);
    m_pinLimit = pinLimitFor(W);
    const int32_t zero[4] = {0, 0, 0, 0};
    // Zeros are shown with the live colon style before any correction has been measured.
    showPins(zero, true);
    showSlopes();
    colourPair(Command3, 3, 0);
    // Starts in corner view, which also disables the stretch bars and the mode buttons.
    Command2_Click(0);
    // Without a settings store, or without a saved value, full output starts off.
    m_fullOutput = m_settings ? m_settings->GetSettingValue(QStringLiteral("TrapeFullOut"), 0).toInt() : 0;
    Check1->setChecked(m_fullOutput == 1);
}

void frmMakeTrapeComp::colourPair(QPushButton* const* buttons, int n, int active)
{
    // The style sheet goes first: clearing one restores the palette saved when it was set,
    // which would leave a button that was active coloured. The border makes the style
    // draw the colour as it is rather than as a faint shade of its own bevel. Disabled, the
    // active button keeps a caption that can be read on its colour (the style's pale grey
    // all but vanishes there).
    for (int i = 0; i < n; ++i) {
        buttons[i]->setStyleSheet(i == active ? QStringLiteral("QPushButton { background-color: rgb(200, 200, 255); "
                                                               "border: 1px solid rgb(120, 120, 170); "
                                                               "border-radius: 2px; padding: 2px; }"
                                                               "QPushButton:disabled { color: rgb(100, 100, 130); }")
                                              : QString());
        // Besides the style sheet, the palette's button colour is set too: kActive for the active
        // button and the application's button colour for the others.
        QPalette pal = buttons[i]->palette();
        pal.setColor(QPalette::Button, i == active ? kActive : QApplication::palette().color(QPalette::Button));
        buttons[i]->setPalette(pal);
    }
}

// Two decimals are used at start; three are used after an estimate or a bar move.
void frmMakeTrapeComp::showStretch(int decimals)
{
    const StretchValues& s = m_p.stretch;
    Label3->setText(QString::number(double(s.StretchH2), 'f', decimals));
    Label4->setText(QString::number(double(s.StretchH3), 'f', decimals));
    Label5->setText(QString::number(double(s.StretchV2), 'f', decimals));
    Label6->setText(QString::number(double(s.StretchV3), 'f', decimals));
}

void frmMakeTrapeComp::showPins(const int32_t values[4], bool live)
{
    static const char* names[4] = {"L", "T", "R", "B"};
    // The ASCII colon marks values that have been measured; the full-width colon matches the
    // placeholders.
    const QString colon = live ? QStringLiteral(":") : QStringLiteral("：");
    for (int i = 0; i < 4; ++i)
        Label16[i]->setText(QLatin1String(names[i]) + colon + QString::number(values[i]));
}

void frmMakeTrapeComp::showSlopes()
{
    Label14[0]->setText(QStringLiteral("Ｘ傾斜：") + QString::number(m_p.SlopeX));
    Label14[1]->setText(QStringLiteral("Ｙ傾斜：") + singleText(m_p.SlopeY));
}

void frmMakeTrapeComp::setFullOutput(bool on)
{
    Check1->setChecked(on);
    m_fullOutput = on ? 1 : 0;
}

QPoint frmMakeTrapeComp::cornerOnScreen(int corner) const
{
    const TrapeCorners& c = m_p.corners;
    const int32_t xs[4] = {c.P1X, c.P2X, c.P3X, c.P4X};
    const int32_t ys[4] = {c.P1Y, c.P2Y, c.P3Y, c.P4Y};
    // Maps a corner from picture pixels to view pixels. For example, scale 0.25, origin (10, 20)
    // and P1X 400 give an x of 10 + 100 = 110.
    return QPoint(rnd(m_picOriginX + m_previewScale * xs[corner]), rnd(m_picOriginY + m_previewScale * ys[corner]));
}

// ---- layout, fitting and views ----

void frmMakeTrapeComp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int frameW = Frame1->width();
    // The panel keeps the right edge and the picture area takes the rest, with a floor of 529 by
    // 463 pixels. At the starting size of 671 by 441, this gives w = 671 - 233 - 10 = 428 and h =
    // 463 - 36 = 427.
    const int w = std::max(width(), 7935 / kTwipsPerPixel) - frameW - 150 / kTwipsPerPixel;
    const int h = std::max(height(), 6945 / kTwipsPerPixel) - 540 / kTwipsPerPixel;
    Picture1->setGeometry(0, 0, w, h);
    Picture2->setGeometry(0, 0, w, h);
    Frame1->setGeometry(std::max(width(), 7935 / kTwipsPerPixel) - frameW - 150 / kTwipsPerPixel, 0, frameW, height());
    const int ph = ProgressBar1->sizeHint().height();
    ProgressBar1->setGeometry(0, h - ph - 1, w, ph);
    // A new size means the picture is drawn and captured again and the preview is rebuilt.
    m_picDrawn = false;
    m_previewCurrent = false;
    m_previewSourceTaken = false;
    RefreshTrapePreview();
    Timer2->start();
}

void frmMakeTrapeComp::RefreshTrapePreview()
{
    const int sw = Picture1->width();
    const int sh = Picture1->height();
    if (sw < 1 || sh < 1)
        return;
    // The picture's size at its display scale, before it is fitted to the view.
    const int dw = rnd(m_input.CurPicInfo.PicWidth * m_input.TrapePicScale);
    const int dh = rnd(m_input.CurPicInfo.PicHeight * m_input.TrapePicScale);
    Picture2->setVisible(m_viewMode == 1);
    Picture1->setVisible(m_viewMode == 0);
    if (!m_picDrawn) {
        // A picture larger than the view is shrunk along its tighter axis and centred on the
        // other. For example, 800 by 600 in a 428 by 427 view is bound by width: fit 0.535, drawn
        // at 428 by 321, with originY (427 - 321) / 2 = 53. A picture that fits is centred at
        // scale 1.
        if (dw > sw || dh > sh) {
            if (double(sw) / sh < double(dw) / dh) {
                m_picOriginX = 0;
                m_fitFactor = float(double(sw) / dw);
                m_picDrawW = sw;
                m_picDrawH = rnd(dh * double(m_fitFactor));
                m_picOriginY = rnd((sh - dh * double(m_fitFactor)) / 2);
            } else {
                m_picOriginY = 0;
                m_fitFactor = float(double(sh) / dh);
                m_picDrawH = sh;
                m_picDrawW = rnd(dw * double(m_fitFactor));
                m_picOriginX = rnd((sw - dw * double(m_fitFactor)) / 2);
            }
        } else {
            m_fitFactor = 1.0f;
            m_picDrawW = dw;
            m_picDrawH = dh;
            m_picOriginX = rnd((sw - dw) / 2.0);
            m_picOriginY = rnd((sh - dh) / 2.0);
        }
        // Maps picture pixels straight to view pixels; cornerOnScreen and the preview geometry use
        // it.
        m_previewScale = float(m_input.TrapePicScale * m_fitFactor);
        BusyCursor busy;
        m_work = QImage(sw, sh, QImage::Format_RGB32);
        m_work.fill(kBackground);
        QPainter p(&m_work);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A null picture leaves only the background in m_work.
        if (!m_input.CurPicture.isNull())
            p.drawImage(QRect(m_picOriginX, m_picOriginY, m_picDrawW, m_picDrawH), m_input.CurPicture.image());
        m_picDrawn = true;
    }
    // Corner view only needs a repaint; no preview is computed there.
    if (m_viewMode == 0) {
        Picture1->update();
        return;
    }
    // The preview transform runs only when something has marked it stale.
    if (!m_previewCurrent) {
        BusyCursor busy;
        runPreview();
        m_previewCurrent = true;
    }
    DrawCorrectionGuides();
}

void frmMakeTrapeComp::runPreview()
{
    const int sw = Picture1->width();
    const int sh = Picture1->height();
    // The drawn rectangle is copied out of m_work once per size. Pixels that fall outside m_work
    // keep their default value.
    if (!m_previewSourceTaken) {
        const PixelArray all = GetDCPixels(m_work);
        m_capture = PixelArray(m_picDrawW, m_picDrawH);
        for (int y = 0; y < m_picDrawH; ++y)
            for (int x = 0; x < m_picDrawW; ++x) {
                const int sx = m_picOriginX + x;
                const int sy = m_picOriginY + y;
                if (sx >= 0 && sy >= 0 && sx < all.width && sy < all.height)
                    m_capture.at(x, y) = all.at(sx, sy);
            }
        m_previewSourceTaken = true;
    }
    // A pending estimate derives the aspect and the stretch from the corners. The labels show the
    // unclamped values with three decimals, and the square terms are clamped to ±1 before the bars
    // are set. Moving a bar this way emits valueChanged just as a user move does.
    if (m_autoEstimatePending) {
        estimateTrapeAspect(m_p.corners, m_p.aspectX, m_p.aspectY);
        m_shared.TrapeAspectX = m_p.aspectX;
        m_shared.TrapeAspectY = m_p.aspectY;
        m_autoEstimatePending = false;
        StretchValues& s = m_p.stretch;
        estimateTrapeStretch(m_p.corners, s);
        showStretch(3);
        s.StretchH2 = std::clamp(s.StretchH2, -1.0f, 1.0f);
        setBar(HScroll1, rnd(1000.0 * s.StretchH2));
        setBar(HScroll2, rnd(1000.0 * s.StretchH3 * 10));
        s.StretchV2 = std::clamp(s.StretchV2, -1.0f, 1.0f);
        setBar(VScroll1, rnd(1000.0 * s.StretchV2));
        setBar(VScroll2, rnd(1000.0 * s.StretchV3 * 10));
        m_guide = GuideRect{};
        // After an estimate the aspect mode is active again.
        if (m_mode != 0)
            selectMode(0);
    }
    // The shared corners hold the latest placed corners, so the preview always uses those.
    m_p.corners = m_shared.corners;
    const PreviewGeometry g{m_picOriginX, m_picOriginY, m_picDrawW, m_picDrawH, sw, sh, m_previewScale};
    PreviewResult r = TransformPreview(m_capture, m_p, g);
    m_frameValid = r.valid;
    m_corrX0 = r.CorrX0;
    m_corrY0 = r.CorrY0;
    m_corrW = r.CorrW;
    m_corrH = r.CorrH;
    if (r.valid)
        Label2->setText(QStringLiteral("横/縦=") + ratioText(double(m_corrW) / m_corrH));
    m_profiles = BrightnessProfiles{};
    // Brightness profiles are gathered only in the third mode and are cleared in the other modes.
    if (m_mode == 2 && r.valid)
        AddBrightnessProfiles(r.output, m_guide, m_corrX0, m_corrY0, m_corrW, m_corrH, m_profiles);
    m_preview = PutDCPixels(r.output);
}

void frmMakeTrapeComp::setBar(QScrollBar* bar, int value)
{
    // Out-of-range values are held at the bar's ends. For example, a cube term of 0.2 gives 2000
    // and is set as 1000.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void frmMakeTrapeComp::hChanged(int which, int value)
{
    StretchValues& s = m_p.stretch;
    if (which == 1) {
        // A square-term move updates its label and schedules a rebuild through Timer1.
        HScroll1Changed(s, value);
        Label3->setText(QString::number(double(s.StretchH2), 'f', 3));
        m_previewCurrent = false;
        Timer1->start();
        return;
    }
    // The cube bar passes the square bar's value through HScroll2Changed and puts the result back
    // on that bar. It starts no timer itself: only a change to the square bar, through its own
    // valueChanged, schedules a rebuild.
    int square = HScroll1->value();
    HScroll2Changed(s, value, square);
    setBar(HScroll1, square);
    s.StretchHSyncing = false;
    Label4->setText(QString::number(double(s.StretchH3), 'f', 3));
    m_previewCurrent = false;
}

void frmMakeTrapeComp::vChanged(int which, int value)
{
    StretchValues& s = m_p.stretch;
    if (which == 1) {
        VScroll1Changed(s, value);
        Label5->setText(QString::number(double(s.StretchV2), 'f', 3));
        m_previewCurrent = false;
        Timer1->start();
        return;
    }
    int square = VScroll1->value();
    VScroll2Changed(s, value, square);
    setBar(VScroll1, square);
    s.StretchVSyncing = false;
    Label6->setText(QString::number(double(s.StretchV3), 'f', 3));
    m_previewCurrent = false;
}

void frmMakeTrapeComp::Command2_Click(int index)
{
    m_viewMode = index == 1 ? 1 : 0;
    colourPair(Command2, 2, m_viewMode);
    // The stretch bars and the mode buttons work only in preview view.
    for (QWidget* w : {static_cast<QWidget*>(HScroll1), static_cast<QWidget*>(HScroll2),
                       static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(VScroll2)})
        w->setEnabled(m_viewMode == 1);
    for (QPushButton* b : Command3)
        b->setEnabled(m_viewMode == 1);
    BusyCursor busy;
    RefreshTrapePreview();
}

void frmMakeTrapeComp::selectMode(int index)
{
    m_mode = index;
    colourPair(Command3, 3, index);
}

void frmMakeTrapeComp::Command3_Click(int index)
{
    // Choosing the mode that is already active does nothing. Any other mode rebuilds the preview
    // at once rather than after the timer delay.
    if (index == m_mode)
        return;
    selectMode(index);
    m_previewCurrent = false;
    timer1Tick();
}

void frmMakeTrapeComp::timer1Tick()
{
    // Stopping first drops any pending shot. If a rebuild is already under way, the tick retries
    // after another interval instead of nesting.
    Timer1->stop();
    if (m_previewBusy) {
        Timer1->start();
        return;
    }
    m_previewBusy = true;
    RefreshTrapePreview();
    m_previewBusy = false;
}

// ---- events ----

bool frmMakeTrapeComp::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Double-clicks on the picture areas are not counted as mouse events here; they go on to
    // QDialog.
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
    if (watched == Picture1) {
        if (t == QEvent::Paint) {
            paintWork(Picture1);
            return true;
        }
        if (mouse) {
            cornerMouse(event);
            return true;
        }
    } else if (watched == Picture2) {
        if (t == QEvent::Paint) {
            paintPreview(Picture2);
            return true;
        }
        if (mouse) {
            previewMouse(event);
            return true;
        }
    } else if (watched == Frame1 && t == QEvent::MouseMove) {
        // Moving over the panel clears any cursor that was set on Picture1.
        Picture1->unsetCursor();
    } else if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
        // The three buttons act on a press of any mouse button, never from the keyboard.
        for (int i = 0; i < 3; ++i)
            if (watched == Command1[i]) {
                Command1_MouseDown(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMakeTrapeComp::done(int r)
{
    // The full-output choice is saved on every way the dialog closes, and both timers are stopped
    // so that neither fires afterwards.
    if (m_settings) {
        m_settings->SetSettingValue(QStringLiteral("TrapeFullOut"), m_fullOutput);
        saveSettingsNow(*m_settings);
    }
    Timer1->stop();
    Timer2->stop();
    QDialog::done(r);
}

void frmMakeTrapeComp::Command1_MouseDown(int index)
{
    if (index == 0)
        create();
    else if (index == 1)
        reject();
    else
        help();
}

// ---- create ----

void frmMakeTrapeComp::create()
{
    QString title = QStringLiteral("台形補正");
    // Any bar move, mode change or resize makes the preview stale, so the picture cannot be
    // written from outdated settings.
    if (!m_previewCurrent) {
        msgBox(QStringLiteral("「ﾌﾟﾚﾋﾞｭｰ(更新)」 ボタンをクリックしてプレビュー画像を更新してください。"),
               MsgButtons::OK, title);
        return;
    }
    // For example, with full output off, a source named "IMG_1.JPG" is proposed as "IMG_1-tr.jpg"
    // in the album folder.
    const QString suffix = m_fullOutput == 1 ? QStringLiteral("-trf.jpg") : QStringLiteral("-tr.jpg");
    const QString proposed =
        m_input.OpenAlbFolder + QLatin1Char('/') + QFileInfo(m_input.CurPicInfo.FileName).completeBaseName() + suffix;
    // The result stays empty unless writing succeeds. Cancelling the file choice or the target
    // check returns without closing the dialog.
    m_result.clear();
    const QString out = chooseOutputFile(proposed);
    if (out.isEmpty() || QFileInfo(out).fileName().isEmpty())
        return;
    if (!checkOutputTarget(out, title))
        return;
    // Redraws the window before the long work starts, once the file box has closed.
    repaint();
    // Any saved value other than 1 is treated as 0 from here on.
    if (m_fullOutput != 1)
        m_fullOutput = 0;
    bool ok = false;
    m_failure.clear();
    {
        BusyCursor busy;
        ok = makeCorrected(out);
    }
    // The dialog closes after a failure too, with an empty result.
    if (!ok) {
        // What failed and the system's reason follow, when the failure has them.
        msgBox(QStringLiteral("台形補正画像作成でエラーを起こしました。") +
                   (m_failure.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + m_failure),
               MsgButtons::OK, title);
    } else {
        BusyCursor busy;
        DeleteTargetDerivedFiles(out, m_input.StockRootFolder);
        m_result = out;
    }
    accept();
}

QString frmMakeTrapeComp::chooseOutputFile(const QString& proposed)
{
    // A chooser, when one is set, replaces the file box.
    if (m_chooser)
        return m_chooser(proposed);
    if (!m_settings)
        return {};
    frmFileSelectBox box(*m_settings, QStringLiteral("*.jpg"), this);
    box.setFilter(QStringLiteral("jpgファイル(*.jpg)|*.jpg|全てのファイル(*.*)|*.*"));
    box.setFilterIndex(1);
    box.setInitDir(GetFolderOfPath(proposed));
    box.setFileCount(1);
    box.setFile(0, QFileInfo(proposed).fileName());
    box.setWindowTitle(QStringLiteral("補正画像を保存するフォルダとファイル名を決めてください"));
    // Centres the file box on the screen's available area.
    if (QScreen* screen = this->screen()) {
        const QRect g = screen->availableGeometry();
        box.move(g.x() + (g.width() - box.width()) / 2, g.y() + (g.height() - box.height()) / 2);
    }
    box.exec();
    if (box.FileCount() > 0 && !box.File(0).isEmpty())
        return box.Folder() + QLatin1Char('/') + box.File(0);
    return {};
}

bool frmMakeTrapeComp::checkOutputTarget(const QString& out, QString& title)
{
    CopyTargetInput target;
    target.targetPath = out;
    target.title = title;
    target.openAlbFolder = m_input.OpenAlbFolder;
    target.nonStockOpen = m_input.TrapeNonStockOpen;
    target.openMode = m_input.TrapeAlbOpenMode;
    target.picN = m_input.TrapeAlbPicN;
    target.stockRootFolder = m_input.StockRootFolder;
    target.types = m_input.types;
    if (!CheckCopyTarget(target))
        return false;
    // An existing file is overwritten only after the user agrees; later messages carry
    // the save's title.
    if (QFileInfo(out).isFile()) {
        title = QStringLiteral("台形補正画像の保存");
        if (msgBox(QStringLiteral("この画像ファイルは既に存在します。\r\n\r\nオーバーライトしてよろしいですか？"),
                   MsgButtons::OKCancel, title, MsgIcon::Information, 2) != MsgResult::OK)
            return false;
    }
    return true;
}

bool frmMakeTrapeComp::makeCorrected(const QString& path)
{
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    ProgressBar1->raise();
    struct Hide
    {
        QProgressBar* bar;
        ~Hide() { bar->hide(); }
    } hide{ProgressBar1};
    const orvi::PictureInfo& rec = m_input.CurPicInfo;
    QString source = m_input.OpenAlbFolder + QLatin1Char('/') + rec.FileName;
    // A modified picture is read from its corrected copy; if that copy has no path, the work fails
    // with a message.
    if (rec.PicModified) {
        source = correctedCopyPath(m_input.AlbumInfoFolder, rec.FileName, m_input.types.AviExcuteEnable);
        if (source.isEmpty()) {
            msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK,
                   QStringLiteral("台形補正ファイル作成"));
            return false;
        }
    }
    // The work uses a copy of the parameters with the latest shared corners, so m_p is left
    // untouched.
    TrapeParams p = m_p;
    p.corners = m_shared.corners;
    if (trapeBandRoadFor(source)) {
        // Too large to hold whole: read, corrected and written band by band beside the window.
        WorkProgress done;
        QTimer shown;
        connect(&shown, &QTimer::timeout, this,
                [&] { ProgressBar1->setValue(10 + done.value() * 90 / kWorkProgressEnd); });
        shown.start(100);
        if (!MakeTrapeCopyInBands(source, p, m_fullOutput == 1, path, 2, &m_failure, &done))
            return false;
        ProgressBar1->setValue(100);
        return true;
    }
    // The decode and the encode of a huge picture take seconds each: beside the window.
    PixelArray pixels;
    // The bar moves with the decode from 1 to 10 and with the encode from 96 to 100.
    const auto barBetween = [this](int from, int to) {
        return [this, from, to](double part) { ProgressBar1->setValue(from + int(part * (to - from))); };
    };
    // One job on the window's job runner. value(0) reads that single job's result.
    const bool loaded = runWindowJobsShowing(
                            1,
                            [&](int) {
                                ImagingComponent lead;
                                if (!loadCopySource(lead, source))
                                    return false;
                                pixels = LoadImageToPixels(lead.bitmap());
                                return true;
                            },
                            barBetween(1, 10))
                            .value(0);
    if (!loaded) {
        // No reason is recorded when windowJobsEnding() reports true.
        if (!windowJobsEnding())
            m_failure = source + QStringLiteral("\r\n") + copySourceFailure(source);
        return false;
    }
    ProgressBar1->setValue(10);
    // The bar is set only when its value changes.
    const TrapeProgress progress = [this](int v) {
        if (ProgressBar1->value() != v)
            ProgressBar1->setValue(v);
    };
    QString why;
    auto out = m_fullOutput == 1 ? MakeTrapeCorrectedFull(pixels, p, progress, &why)
                                 : MakeTrapeCorrected(pixels, p, progress, &why);
    // Each full-size buffer goes as soon as the next is made: a huge picture holds two of
    // them at a time, not three.
    pixels = {};
    if (!out) {
        m_failure = why;
        return false;
    }
    ProgressBar1->setValue(96);
    QString writeFailure; // the writing thread's own reason
    const bool written = runWindowJobsShowing(
                             1,
                             [&](int) {
                                 // The pixel result is released inside the job as soon as the
                                 // image exists, before encoding begins.
                                 QImage image = PixelsToImage(*out);
                                 out.reset();
                                 if (writeCopyFile(image, path, SaveFormat::Jpeg, 24, 2))
                                     return true;
                                 writeFailure = copyWriteFailure(path);
                                 return false;
                             },
                             barBetween(96, 100))
                             .value(0);
    if (!written) {
        m_failure = writeFailure;
        return false;
    }
    ProgressBar1->setValue(100);
    return true;
}

void frmMakeTrapeComp::help()
{
    // The help page lives in the program folder. Without the web engine, a message names the page
    // instead of showing it.
    const QString page = programFolder() + QStringLiteral("/MakeTrapeCompHelp.htm");
#ifdef ZV_HAVE_WEBENGINE
    BrowserRequest request;
    request.BrowserURL = page;
    request.BrowserToolsShown = false;
    frmBrowser browser(request, this);
    browser.exec();
#else
    msgBox(QStringLiteral("ヘルプページ ") + page + QStringLiteral(" を表示できません。"), MsgButtons::OK,
           QStringLiteral("台形補正"));
#endif
}

} // namespace zv
