#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"

#include "app/dialogs/frmFileSelectBox.h"
#include "app/foundation/copytarget.h"
#include "app/foundation/settingsstore.h"
#include "app/picturetools/editing/editcopies.h"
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

constexpr int kTwipsPerPixel = 15;
const QColor kActive(200, 200, 255);
const QColor kBackground(236, 233, 216);

int rnd(double v)
{
    return roundToInt32(v).value_or(0);
}

QString ratioText(double v)
{
    return std::isfinite(v) ? QString::number(v, 'f', 3) : QStringLiteral("0.000");
}

QString singleText(float v)
{
    return QString::number(double(v), 'g', 7);
}

struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

double dist(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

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
        for (QWidget* w : widgets)
            h->addWidget(w);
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
        b->setRange(-1000, 1000);
        b->setSingleStep(small);
        b->setPageStep(large);
        return b;
    };
    HScroll1 = bar(QStringLiteral("HScroll1"), Qt::Horizontal, 1, 10);
    HScroll2 = bar(QStringLiteral("HScroll2"), Qt::Horizontal, 5, 50);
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
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmMakeTrapeComp::timer1Tick);
    Timer2 = new QTimer(this);
    Timer2->setInterval(20);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { DrawCorrectionGuides(); });

    for (int i = 0; i < 2; ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { m_fullOutput = on ? 1 : 0; });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { hChanged(1, v); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this](int v) { hChanged(2, v); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { vChanged(1, v); });
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int v) { vChanged(2, v); });

    // Load.
    const int W = m_input.CurPicInfo.PicWidth;
    const int H = m_input.CurPicInfo.PicHeight;
    if (!keptCornersValid(m_shared, W, H, m_input.FocusPicNo)) {
        m_shared.corners = defaultTrapeCorners(W, H);
        m_shared.TrapeAspectX = m_shared.TrapeAspectY = 1.0f;
    }
    m_shared.TrapeCornerPicNo = m_input.FocusPicNo;
    m_p.corners = m_shared.corners;
    m_p.aspectX = m_shared.TrapeAspectX;
    m_p.aspectY = m_shared.TrapeAspectY;
    Picture2->hide();
    showStretch(2);
    m_pinLimit = pinLimitFor(W);
    const int32_t zero[4] = {0, 0, 0, 0};
    showPins(zero, true);
    showSlopes();
    colourPair(Command3, 3, 0);
    Command2_Click(0);
    m_fullOutput = m_settings ? m_settings->GetSettingValue(QStringLiteral("TrapeFullOut"), 0).toInt() : 0;
    Check1->setChecked(m_fullOutput == 1);

    resize(10065 / kTwipsPerPixel, 6615 / kTwipsPerPixel);
}

void frmMakeTrapeComp::colourPair(QPushButton* const* buttons, int n, int active)
{
    for (int i = 0; i < n; ++i) {
        QPalette pal = buttons[i]->palette();
        pal.setColor(QPalette::Button, i == active ? kActive : QApplication::palette().color(QPalette::Button));
        buttons[i]->setPalette(pal);
        buttons[i]->setStyleSheet(i == active ? QStringLiteral("background-color: rgb(200, 200, 255);") : QString());
    }
}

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
    return QPoint(rnd(m_picOriginX + m_previewScale * xs[corner]), rnd(m_picOriginY + m_previewScale * ys[corner]));
}

// ---- layout, fitting and views ----

void frmMakeTrapeComp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int frameW = Frame1->width();
    const int w = std::max(width(), 7935 / kTwipsPerPixel) - frameW - 150 / kTwipsPerPixel;
    const int h = std::max(height(), 6945 / kTwipsPerPixel) - 540 / kTwipsPerPixel;
    Picture1->setGeometry(0, 0, w, h);
    Picture2->setGeometry(0, 0, w, h);
    Frame1->setGeometry(std::max(width(), 7935 / kTwipsPerPixel) - frameW - 150 / kTwipsPerPixel, 0, frameW, height());
    const int ph = ProgressBar1->sizeHint().height();
    ProgressBar1->setGeometry(0, h - ph - 1, w, ph);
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
    const int dw = rnd(m_input.CurPicInfo.PicWidth * m_input.TrapePicScale);
    const int dh = rnd(m_input.CurPicInfo.PicHeight * m_input.TrapePicScale);
    Picture2->setVisible(m_viewMode == 1);
    Picture1->setVisible(m_viewMode == 0);
    if (!m_picDrawn) {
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
        m_previewScale = float(m_input.TrapePicScale * m_fitFactor);
        BusyCursor busy;
        m_work = QImage(sw, sh, QImage::Format_RGB32);
        m_work.fill(kBackground);
        QPainter p(&m_work);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_input.CurPicture.isNull())
            p.drawImage(QRect(m_picOriginX, m_picOriginY, m_picDrawW, m_picDrawH), m_input.CurPicture.image());
        m_picDrawn = true;
    }
    if (m_viewMode == 0) {
        Picture1->update();
        return;
    }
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
        if (m_mode != 0)
            selectMode(0);
    }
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
    if (m_mode == 2 && r.valid)
        AddBrightnessProfiles(r.output, m_guide, m_corrX0, m_corrY0, m_corrW, m_corrH, m_profiles);
    m_preview = PutDCPixels(r.output);
}

void frmMakeTrapeComp::setBar(QScrollBar* bar, int value)
{
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void frmMakeTrapeComp::hChanged(int which, int value)
{
    StretchValues& s = m_p.stretch;
    if (which == 1) {
        HScroll1Changed(s, value);
        Label3->setText(QString::number(double(s.StretchH2), 'f', 3));
        m_previewCurrent = false;
        Timer1->start();
        return;
    }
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
    if (index == m_mode)
        return;
    selectMode(index);
    m_previewCurrent = false;
    timer1Tick();
}

void frmMakeTrapeComp::timer1Tick()
{
    Timer1->stop();
    if (m_previewBusy) {
        Timer1->start();
        return;
    }
    m_previewBusy = true;
    RefreshTrapePreview();
    m_previewBusy = false;
}

// ---- drawing ----

void frmMakeTrapeComp::paintWork(QWidget* w)
{
    QPainter p(w);
    p.drawImage(0, 0, m_work);
    p.setPen(QPen(QColor(0, 255, 0), 1));
    const QPoint c[4] = {cornerOnScreen(0), cornerOnScreen(1), cornerOnScreen(2), cornerOnScreen(3)};
    p.drawLine(c[0], c[1]);
    p.drawLine(c[1], c[3]);
    p.drawLine(c[3], c[2]);
    p.drawLine(c[2], c[0]);
}

void frmMakeTrapeComp::DrawCorrectionGuides()
{
    Picture2->update();
}

void frmMakeTrapeComp::paintPreview(QWidget* w)
{
    QPainter p(w);
    p.fillRect(w->rect(), kBackground);
    p.drawImage(0, 0, m_preview);
    if (!m_frameValid)
        return;
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const double m = m_handleMargin;
    const double cx = X0 + W / 2, cy = Y0 + H / 2;
    const QColor white(255, 255, 255), green(0, 255, 0);
    auto line = [&p](const QColor& c, double x1, double y1, double x2, double y2) {
        p.setPen(QPen(c, 1));
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    // The frame; while a pincushion handle is held, the sides it bends.
    float bendL = 0, bendT = 0, bendR = 0, bendB = 0;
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
    auto side = [&](const QColor& c, double x1, double y1, double x2, double y2, double mx, double my, float bend) {
        if (bend == 0) {
            line(c, x1, y1, x2, y2);
        } else {
            line(c, x1, y1, mx, my);
            line(c, mx, my, x2, y2);
        }
    };
    side(white, X0, Y0, X0, Y0 + H, X0 - bendL, Y0 + H / 2, bendL);
    side(white, X0, Y0, X0 + W, Y0, X0 + W / 2, Y0 - bendT, bendT);
    side(green, X0 + W, Y0, X0 + W, Y0 + H, X0 + W + bendR, Y0 + H / 2, bendR);
    side(green, X0, Y0 + H, X0 + W, Y0 + H, X0 + W / 2, Y0 + H + bendB, bendB);
    // The grid.
    const int n = m_gridLevel + 2;
    const QColor magenta(255, 0, 255);
    for (int i = 1; i < n; ++i) {
        const int y = rnd(Y0 + i * H / n);
        const int x = rnd(X0 + i * W / n);
        line(magenta, X0 - 10, y, X0 + W + 10, y);
        line(magenta, x, Y0 - 10, x, Y0 + H + 10);
    }
    if (m_mode == 1) {
        const QColor light(170, 255, 170);
        p.setPen(QPen(light, 1));
        p.setBrush(Qt::NoBrush);
        auto box = [&p](double l, double t, double r, double b) {
            p.drawRect(QRectF(l, t, r - l, b - t));
            p.drawRect(QRectF(l - 2, t - 2, r - l + 4, b - t + 4));
        };
        box(X0 - 2 * m, rnd(cy - m), X0 + 2 * m, rnd(cy + m));
        box(rnd(cx - m), Y0 - 2 * m, rnd(cx + m), Y0 + 2 * m);
        box(X0 + W - 2 * m, rnd(cy - m), X0 + W + 2 * m, rnd(cy + m));
        box(rnd(cx - m), Y0 + H - 2 * m, rnd(cx + m), Y0 + H + 2 * m);
    } else if (m_mode == 2) {
        const QColor yellow(255, 255, 0);
        p.setPen(QPen(yellow, 1));
        p.setBrush(Qt::NoBrush);
        const int l = rnd(X0 + W * m_guide.L), t = rnd(Y0 + H * m_guide.T);
        const int r = rnd(X0 + W * m_guide.R), b = rnd(Y0 + H * m_guide.B);
        p.drawRect(l, t, r - l, b - t);
        const int dotX = rnd(cx) + m_p.SlopeX;
        const int dotY = rnd(rnd(cy) + m_p.SlopeY);
        line(yellow, rnd(cx), rnd(cy), dotX, dotY);
        p.setBrush(yellow);
        p.drawEllipse(QPoint(dotX, dotY), m_slopeDotRadius, m_slopeDotRadius);
        p.setBrush(Qt::NoBrush);
        // The brightness profiles on one scale, below and right of the picture.
        double lowest = 0, highest = 0;
        if (profileRange(m_profiles, m_input.CurPicInfo.PicWidth, m_input.CurPicInfo.PicHeight, lowest, highest)) {
            const QColor fill(204, 255, 204);
            const double span = highest - lowest;
            const double y0 = Y0 + H + 5;
            const double bw = (m_guide.R - m_guide.L) * W / kProfileBins;
            const double x0 = X0 + W + 5;
            const double bh = (m_guide.B - m_guide.T) * H / kProfileBins;
            for (int k = 0; k < kProfileBins; ++k) {
                const QRectF bx(X0 + W * m_guide.L + k * bw, y0, bw, 50 * (m_profiles.x[k] - lowest) / span);
                p.fillRect(bx, fill);
                p.setPen(QPen(green, 1));
                p.drawRect(bx);
                const QRectF by(x0, Y0 + H * m_guide.T + k * bh, 50 * (m_profiles.y[k] - lowest) / span, bh);
                p.fillRect(by, fill);
                p.drawRect(by);
            }
            p.drawRect(QRectF(X0 + W * m_guide.L, y0, bw * kProfileBins, 50));
            p.drawRect(QRectF(x0, Y0 + H * m_guide.T, 50, bh * kProfileBins));
        }
    }
}

// ---- corner editing on the work picture ----

int frmMakeTrapeComp::cornerPartAt(double X, double Y) const
{
    const TrapeCorners& c = m_p.corners;
    const double s = m_previewScale, m = m_handleMargin;
    const double x = X - m_picOriginX, y = Y - m_picOriginY;
    const int32_t px[4] = {c.P1X, c.P2X, c.P3X, c.P4X};
    const int32_t py[4] = {c.P1Y, c.P2Y, c.P3Y, c.P4Y};
    for (int i = 0; i < 4; ++i)
        if (std::abs(x - s * px[i]) < m && std::abs(y - s * py[i]) < m)
            return i;
    if (IsInsideCornerQuad(X, Y))
        return 4;
    // Edges whose two ends share the run coordinate have no slope: they are not grabbed.
    auto horizontal = [&](int a, int b) {
        if (px[b] == px[a])
            return false;
        const double k = double(py[b] - py[a]) / (px[b] - px[a]);
        const double lineY = k * x + s * (py[a] - k * px[a]);
        return s * px[a] + m < x && x < s * px[b] - m && std::abs(y - lineY) < (1 + k * k) * m;
    };
    auto vertical = [&](int a, int b) {
        if (py[b] == py[a])
            return false;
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
    if (c.P2X == c.P1X || c.P4X == c.P3X || c.P3Y == c.P1Y || c.P4Y == c.P2Y)
        return false;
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
    const double w = dist(c.P1X, c.P1Y, c.P2X, c.P2Y) + dist(c.P3X, c.P3Y, c.P4X, c.P4Y);
    const double h = dist(c.P1X, c.P1Y, c.P3X, c.P3Y) + dist(c.P2X, c.P2Y, c.P4X, c.P4Y);
    Label2->setText(QStringLiteral("横/縦=") + ratioText(w / h));
}

void frmMakeTrapeComp::cornerMouse(QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    const double X = e->position().x(), Y = e->position().y();
    if (event->type() == QEvent::MouseButtonRelease) {
        m_cornerDragging = false;
        showCornerRatio();
        return;
    }
    m_cornerPart = cornerPartAt(X, Y);
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeAllCursor,   Qt::SizeVerCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor};
    Picture1->setCursor(m_cornerPart >= 0 ? shapes[m_cornerPart] : Qt::ArrowCursor);
    TrapeCorners& c = m_shared.corners;
    if (event->type() == QEvent::MouseButtonPress) {
        m_cornerDragging = true;
        m_cornerDownX = X;
        m_cornerDownY = Y;
        const int32_t px[4] = {c.P1X, c.P2X, c.P3X, c.P4X};
        const int32_t py[4] = {c.P1Y, c.P2Y, c.P3Y, c.P4Y};
        if (m_cornerPart >= 0 && m_cornerPart <= 3) {
            m_cornerDownPX = px[m_cornerPart];
            m_cornerDownPY = py[m_cornerPart];
        }
        m_cornerSaved = c;
        return;
    }
    if (!m_cornerDragging)
        return;
    const double s = m_previewScale;
    const double dx = (X - m_cornerDownX) / s, dy = (Y - m_cornerDownY) / s;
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
    m_p.corners = c;
    m_previewCurrent = false;
    m_autoEstimatePending = true;
    Picture1->update();
}

// ---- handles on the preview ----

int frmMakeTrapeComp::handleAt(double X, double Y) const
{
    if (!m_frameValid)
        return -1;
    const double X0 = m_corrX0, Y0 = m_corrY0, W = m_corrW, H = m_corrH;
    const double m = m_handleMargin, r = m_slopeDotRadius;
    const double cx = X0 + W / 2, cy = Y0 + H / 2;
    const bool d = m_handleDragging;
    if (m_mode == 2) {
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
    const double W = m_corrW, H = m_corrH;
    const float gap = float(m_handleMargin / std::max(W, H) + 0.05);
    auto limit = [](double v, double lim) { return std::clamp(v, -lim, lim); };
    auto place = [this](int x, int y) {
        Text1->move(x, y);
        Text1->show();
        Text1->raise();
    };
    if (event->type() == QEvent::MouseButtonPress) {
        if (e->button() == Qt::RightButton) {
            m_gridLevel = (m_gridLevel + 1) % 9;
            timer1Tick();
            return;
        }
        if (e->button() != Qt::LeftButton)
            return;
        const int part = handleAt(X, Y);
        m_handlePart = part;
        if (part < 0)
            return;
        if (part == 8) {
            m_slopeDragging = true;
            place(int(X) + 10, int(Y));
        } else if (part == 9 || part == 10) {
            (part == 9 ? m_guideDragTL : m_guideDragBR) = true;
        } else if (part >= 4 && part <= 7) {
            m_pinDrag[part - 4] = true;
            place(int(X) + 10, int(Y));
        } else {
            place(part == 3 ? int(X) + 10 : int(X) - 60, part == 2 ? int(Y) : int(Y) - 50);
            m_aspectDownW = m_corrW;
            m_aspectDownH = m_corrH;
        }
        m_handleDragging = true;
        m_handleDownX = X;
        m_handleDownY = Y;
        m_handleDownW = m_corrW;
        m_handleDownH = m_corrH;
        m_slopeDownX = m_p.SlopeX;
        m_slopeDownY = m_p.SlopeY;
        m_guideDownX = part == 10 ? m_guide.R : m_guide.L;
        m_guideDownY = part == 10 ? m_guide.B : m_guide.T;
        return;
    }
    if (event->type() == QEvent::MouseMove) {
        m_handlePart = handleAt(X, Y);
        static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                                 Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::UpArrowCursor,
                                                 Qt::SizeFDiagCursor, Qt::SizeFDiagCursor};
        Picture2->setCursor(m_handlePart >= 0 ? shapes[m_handlePart] : Qt::ArrowCursor);
        if (!m_handleDragging)
            return;
        const double dx = X - m_handleDownX, dy = Y - m_handleDownY;
        if (m_slopeDragging) {
            m_p.SlopeX = int32_t(limit(roundHalfEven(m_slopeDownX + dx), m_slopeLimit));
            m_p.SlopeY = float(limit(m_slopeDownY + dy, m_slopeLimit));
            Text1->setText(QString::number(m_p.SlopeX) + QStringLiteral("/") + singleText(m_p.SlopeY));
            Text1->adjustSize();
            showSlopes();
        } else if (m_guideDragTL) {
            m_guide.L = std::min(std::max(float(m_guideDownX + dx / W), 0.0f), m_guide.R - gap);
            m_guide.T = std::min(std::max(float(m_guideDownY + dy / H), 0.0f), m_guide.B - gap);
        } else if (m_guideDragBR) {
            m_guide.R = std::min(std::max(float(m_guideDownX + dx / W), m_guide.L + gap), 1.0f);
            m_guide.B = std::min(std::max(float(m_guideDownY + dy / H), m_guide.T + gap), 1.0f);
        } else {
            int32_t live[4] = {m_p.PinL, m_p.PinT, m_p.PinR, m_p.PinB};
            const double lim = m_pinLimit;
            switch (m_handlePart) {
            case 1:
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
            if (m_handlePart >= 1 && m_handlePart <= 3) {
                m_corrW = std::max(m_corrW, 10);
                m_corrH = std::max(m_corrH, 10);
                const QString ratio = ratioText(double(m_corrW) / m_corrH);
                Text1->setText(ratio);
                Text1->adjustSize();
                Label2->setText(QStringLiteral("横/縦=") + ratio);
            }
        }
        m_previewCurrent = false;
        DrawCorrectionGuides();
        return;
    }
    // Release.
    m_handleDragging = false;
    Text1->hide();
    const bool movedX = X != m_handleDownX, movedY = Y != m_handleDownY;
    bool apply = false;
    bool measure = false;
    const double lim = m_pinLimit;
    if (m_slopeDragging) {
        m_slopeDragging = false;
        if (movedX || movedY) {
            m_p.SlopeX = int32_t(limit(roundHalfEven(X + m_slopeDownX - m_handleDownX), m_slopeLimit));
            m_p.SlopeY = float(limit(m_slopeDownY + Y - m_handleDownY, m_slopeLimit));
            showSlopes();
            apply = true;
        }
    } else if (m_guideDragTL || m_guideDragBR) {
        const bool tl = m_guideDragTL;
        m_guideDragTL = m_guideDragBR = false;
        if (movedX || movedY) {
            const double dx = X - m_handleDownX, dy = Y - m_handleDownY;
            if (tl) {
                m_guide.L = std::min(std::max(float(m_guideDownX + dx / W), 0.0f), m_guide.R - gap);
                m_guide.T = std::min(std::max(float(m_guideDownY + dy / H), 0.0f), m_guide.B - gap);
            } else {
                m_guide.R = std::min(std::max(float(m_guideDownX + dx / W), m_guide.L + gap), 1.0f);
                m_guide.B = std::min(std::max(float(m_guideDownY + dy / H), m_guide.T + gap), 1.0f);
            }
            measure = true;
        }
    } else if (m_pinDrag[0] || m_pinDrag[1] || m_pinDrag[2] || m_pinDrag[3]) {
        int32_t* pins[4] = {&m_p.PinL, &m_p.PinT, &m_p.PinR, &m_p.PinB};
        const int which = m_pinDrag[0] ? 0 : m_pinDrag[1] ? 1 : m_pinDrag[2] ? 2 : 3;
        for (bool& f : m_pinDrag)
            f = false;
        const bool horizontal = which == 0 || which == 2;
        if (horizontal ? movedX : movedY) {
            if (which == 0) {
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
        m_bendX = m_bendY = 0;
    } else if (m_frameValid && (m_corrH != m_aspectDownH || m_corrW != m_aspectDownW) && m_corrW > 0 && m_corrH > 0) {
        const TrapeCorners& c = m_p.corners;
        m_p.aspectX = float(m_previewScale * (double(c.P2X) - c.P1X) / m_corrW);
        m_p.aspectY = float(m_previewScale * (double(c.P3Y) - c.P1Y) / m_corrH);
        m_shared.TrapeAspectX = m_p.aspectX;
        m_shared.TrapeAspectY = m_p.aspectY;
        m_aspectDownW = m_corrW;
        m_aspectDownH = m_corrH;
        apply = true;
    }
    if (apply) {
        m_previewCurrent = false;
        Timer1->start();
        return;
    }
    if (measure && m_mode == 2) {
        m_profiles = BrightnessProfiles{};
        AddBrightnessProfiles(GetDCPixels(m_preview), m_guide, m_corrX0, m_corrY0, m_corrW, m_corrH, m_profiles);
    }
    DrawCorrectionGuides();
}

// ---- events ----

bool frmMakeTrapeComp::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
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
    if (m_settings)
        m_settings->SetSettingValue(QStringLiteral("TrapeFullOut"), m_fullOutput);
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
    if (!m_previewCurrent) {
        msgBox(QStringLiteral("「ﾌﾟﾚﾋﾞｭｰ(更新)」 ボタンをクリックしてプレビュー画像を更新してください。"),
               MsgButtons::OK, title);
        return;
    }
    const QString suffix = m_fullOutput == 1 ? QStringLiteral("-trf.jpg") : QStringLiteral("-tr.jpg");
    QString out =
        m_input.OpenAlbFolder + QLatin1Char('/') + QFileInfo(m_input.CurPicInfo.FileName).completeBaseName() + suffix;
    m_result.clear();
    QString chosen;
    if (m_chooser) {
        chosen = m_chooser(out);
    } else if (m_settings) {
        frmFileSelectBox box(*m_settings, QStringLiteral("*.jpg"), this);
        box.setFilter(QStringLiteral("jpgファイル(*.jpg)|*.jpg|全てのファイル(*.*)|*.*"));
        box.setFilterIndex(1);
        box.setInitDir(GetFolderOfPath(out));
        box.setFileCount(1);
        box.setFile(0, QFileInfo(out).fileName());
        box.setWindowTitle(QStringLiteral("補正画像を保存するフォルダとファイル名を決めてください"));
        if (QScreen* screen = this->screen()) {
            const QRect g = screen->availableGeometry();
            box.move(g.x() + (g.width() - box.width()) / 2, g.y() + (g.height() - box.height()) / 2);
        }
        box.exec();
        if (box.FileCount() > 0 && !box.File(0).isEmpty())
            chosen = box.Folder() + QLatin1Char('/') + box.File(0);
    }
    if (chosen.isEmpty() || QFileInfo(chosen).fileName().isEmpty())
        return;
    out = chosen;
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
        return;
    if (QFileInfo(out).isFile()) {
        title = QStringLiteral("台形補正画像の保存");
        if (msgBox(QStringLiteral("この画像ファイルは既に存在します。\r\n\r\nオーバーライトしてよろしいですか？"),
                   MsgButtons::OKCancel, title, MsgIcon::Information, 2) != MsgResult::OK)
            return;
    }
    repaint();
    if (m_fullOutput != 1)
        m_fullOutput = 0;
    bool ok = false;
    {
        BusyCursor busy;
        ok = makeCorrected(out);
    }
    if (!ok) {
        msgBox(QStringLiteral("台形補正画像作成でエラーを起こしました。"), MsgButtons::OK, title);
    } else {
        BusyCursor busy;
        DeleteTargetDerivedFiles(out, m_input.StockRootFolder);
        m_result = out;
    }
    accept();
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
    if (rec.PicModified) {
        source = correctedCopyPath(m_input.AlbumInfoFolder, rec.FileName, m_input.types.AviExcuteEnable);
        if (source.isEmpty()) {
            msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK,
                   QStringLiteral("台形補正ファイル作成"));
            return false;
        }
    }
    PixelArray pixels;
    {
        ImagingComponent lead;
        if (!loadCopySource(lead, source))
            return false;
        ProgressBar1->setValue(8);
        pixels = LoadImageToPixels(lead.bitmap());
    }
    ProgressBar1->setValue(10);
    TrapeParams p = m_p;
    p.corners = m_shared.corners;
    const TrapeProgress progress = [this](int v) {
        if (ProgressBar1->value() != v)
            ProgressBar1->setValue(v);
    };
    const auto out =
        m_fullOutput == 1 ? MakeTrapeCorrectedFull(pixels, p, progress) : MakeTrapeCorrected(pixels, p, progress);
    if (!out)
        return false;
    if (!writeCopyFile(PixelsToImage(*out), path, SaveFormat::Jpeg, 24, 2))
        return false;
    ProgressBar1->setValue(100);
    return true;
}

void frmMakeTrapeComp::help()
{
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
