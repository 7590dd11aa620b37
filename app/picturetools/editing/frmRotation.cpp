/*
 * Runs the rotation dialog. It builds the preview square, an angle scroll bar with tick marks, the
 * option buttons, the mirror and trim boxes, a margin-colour combo and an angle entry, loads the
 * handed-in rotation values into them, and re-renders the preview after every change. Each control
 * handler updates m_angle, m_fliped, m_triming or m_backColor and then calls
 * RenderRotationPreview, which draws from m_base, the picture scaled by LayoutRotationForm. While
 * m_ready is false (the constructor's loading and each layout pass), handlers change state but do
 * not render. Execute packs the state through rotationResult, Cancel stores the cancelled angle,
 * and both close with accept.
 */
#include "app/picturetools/editing/frmRotation.h"

#include "app/dialogs/typedfield.h"
#include "app/picturetools/editing/previewsquare.h"
#include "control/pictures/trimrect.h"
#include "platform/controls/choiceservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/olecolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace zv {

namespace {

const QString kFreeTip = QStringLiteral(
    "コントロールキーを押しながら画像をクリックすると、ポイントされた位置の色がバックカラーにセットできます。");
// Also bounds the preview size in LayoutRotationForm: at height 419, the square side is ((419 -
// 48) / 2) * 2 = 370.
constexpr int kMinClientHeight = 419;

// Maps a margin-colour combo index to a colour: 0 gives the form colour, 1 and 2 give fixed
// colours, and any other index keeps the current one; colourChosen deals with index 3 itself.
int32_t colourIndexValue(int index, int32_t current)
{
    switch (index) {
    case 0:
        return kFormColour;
    case 1:
        return 0xFFFFFF;
    case 2:
        return 0;
    default:
        return current;
    }
}

} // namespace

frmRotation::frmRotation(const PictureEditInput& input, QWidget* parent) : QDialog(parent), m_input(input)
{
    setObjectName(QStringLiteral("frmRotation"));
    m_result = input.rotation;
    setWindowTitle(QString(9, QChar(0x3000)) + QStringLiteral("写 真 回 転") + QChar(0x3000) +
                   QStringLiteral("写真番号 : ") + QString::number(input.FocusPicNo + 1));

    Shape1 = new PreviewSquare(true, this);
    connect(Shape1, &PreviewSquare::previewPressed, this, &frmRotation::previewPressed);
    // A click beside the preview frame doubles the hairline divisions (2, 4, … 32, then 2 again)
    // and re-renders.
    connect(Shape1, &PreviewSquare::besidePressed, this, [this] {
        m_divs = nextHairlineDivs(m_divs);
        RenderRotationPreview();
    });
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // Angles are in hundredths of a degree (formatAngle scales by 0.01), so one step is 0.1
    // degree, one page is 1 degree and the range spans ±180 degrees.
    VScroll1->setRange(-18000, 18000);
    VScroll1->setSingleStep(10);
    VScroll1->setPageStep(100);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        // Skipping before m_angle is set means the constructor's setValue and layout passes cannot
        // overwrite the loaded angle.
        if (!m_ready)
            return;
        m_angle = value;
        Text1->setText(formatAngle(m_angle));
        RenderRotationPreview();
    });

    // Tick marks beside the scroll bar at -180, -90, 0, 90 and 180 degrees.
    for (int k = 0; k < 5; ++k) {
        Line3[k] = new QFrame(this);
        Line3[k]->setObjectName(QStringLiteral("Line3_%1").arg(k));
        Line3[k]->setFrameShape(QFrame::HLine);
    }
    fraControl = new QWidget(this);
    fraControl->setObjectName(QStringLiteral("fraControl"));
    const char* captions[] = {"実行", "ｷｬﾝｾﾙ", "ヘルプ"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), fraControl);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setGeometry(i * 78, 0, 74, 28);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmRotation::execute);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        m_result.RotationAngle = kRotationCancelled;
        accept();
    });
    connect(Command1[2], &QPushButton::clicked, this, &frmRotation::help);

    fraAngle = new QGroupBox(QStringLiteral("回転角度"), fraControl);
    fraAngle->setObjectName(QStringLiteral("fraAngle"));
    fraAngle->setGeometry(0, 40, 230, 300);
    const char* options[] = {"右→", "左←", "180度↓", "角度調整", "元に戻す"};
    for (int i = 0; i < 5; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), fraAngle);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(12, 22 + i * 26, 110, 22);
        // Only the button that turns on reports, so the button switching off in the exclusive
        // group does not run optionClicked a second time.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optionClicked(AngleOption(i));
        });
    }
    Check2 = new QCheckBox(QStringLiteral("鏡像反転"), fraAngle);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(124, 22, 100, 22);
    connect(Check2, &QCheckBox::clicked, this, &frmRotation::mirrorClicked);
    Label2 = new QLabel(QStringLiteral("回転角度"), fraAngle);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(124, 100, 100, 20);
    Text1 = new TypedLineEdit(QStringLiteral("0.0"), fraAngle);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(124, 122, 80, 24);
    Text1->installEventFilter(this);
    Check1 = new QCheckBox(QStringLiteral("余白取りﾄﾘﾐﾝｸﾞ"), fraAngle);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(12, 170, 200, 22);
    connect(Check1, &QCheckBox::clicked, this, &frmRotation::trimClicked);
    Label1 = new QLabel(QStringLiteral("余白ｶﾗｰ"), fraAngle);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 204, 80, 20);
    Combo1 = new QComboBox(fraAngle);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(12, 226, 150, 24);

    // Loading: the dialog's state, then the controls (their handlers run, unrendered).
    m_angle = input.rotation.RotationAngle;
    m_fliped = input.rotation.RotationFliped;
    m_triming = input.rotation.RotationTriming;
    m_backColor = input.rotation.RotationTrimBackColor;
    // The full picture serves as the preview base until LayoutRotationForm replaces it with a
    // scaled copy.
    m_base = input.CurPicture.image();
    Check2->setChecked(m_fliped);
    Combo1->addItems(
        {QStringLiteral("ﾌｫｰﾑの色"), QStringLiteral("白"), QStringLiteral("黒"), QStringLiteral("色指定")});
    m_picking = true;
    // A stored colour selects its own entry; any colour other than the three fixed ones selects
    // the fourth, colour-choosing entry.
    Combo1->setCurrentIndex(m_backColor == kFormColour ? 0 : m_backColor == 0xFFFFFF ? 1 : m_backColor == 0 ? 2 : 3);
    m_picking = false;
    connect(Combo1, &QComboBox::activated, this, &frmRotation::colourChosen);
    Check1->setChecked(m_triming);
    Text1->setText(formatAngle(m_angle));
    // The scroll bar's handler ignores this value because m_ready is still false; m_angle was
    // already loaded.
    VScroll1->setValue(m_angle);
    // Runs optionClicked through selectOption, so the enabled states of trim, combo and scroll bar
    // match the loaded angle; no rendering happens yet.
    selectOption(optionForAngle(m_angle));

    resize(690, kMinClientHeight + 30);
    setMinimumSize(560, kMinClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Shape1->setToolTip(QStringLiteral("枠の外側をクリックするとヘアラインが細かくなります"));
    // m_ready must be set first, because LayoutRotationForm returns early without it; that layout
    // pass also renders the first preview.
    m_ready = true;
    LayoutRotationForm();
}

const QImage& frmRotation::previewBitmap() const
{
    return Shape1->preview();
}

AngleOption frmRotation::currentOption() const
{
    // If no button is checked, the result falls back to Reset.
    for (int i = 0; i < 5; ++i)
        if (Option1[i]->isChecked())
            return AngleOption(i);
    return AngleOption::Reset;
}

void frmRotation::selectOption(AngleOption option)
{
    QRadioButton* button = Option1[int(option)];
    // setChecked on a button that is already checked emits no toggled signal, so optionClicked is
    // called directly to keep the angle and enabled states in step.
    if (button->isChecked())
        optionClicked(option);
    else
        button->setChecked(true);
}

void frmRotation::showAngle()
{
    Text1->setText(formatAngle(m_angle));
    // Blocking keeps the scroll bar's handler from re-rendering or re-setting m_angle when the
    // value is mirrored into it from code.
    const QSignalBlocker block(VScroll1);
    VScroll1->setValue(m_angle);
}

void frmRotation::optionClicked(AngleOption option)
{
    // Free keeps the current angle, so the preview already shows it; only the fixed options
    // re-render below.
    m_angle = angleForOption(option, m_angle);
    const bool free = option == AngleOption::Free;
    Check1->setEnabled(free);
    // The margin colour applies only to untrimmed free angles, because trimming cuts the margins
    // away.
    Combo1->setEnabled(free && !Check1->isChecked());
    VScroll1->setEnabled(free);
    showAngle();
    if (!m_ready)
        return;
    Shape1->setToolTip(free ? kFreeTip : QString());
    if (!free)
        RenderRotationPreview();
}

void frmRotation::angleEntered()
{
    // For example, "-180" parses to 18000 and selects Half, whose optionClicked renders. "12.5"
    // gives 1250, which is Free; optionClicked does not render Free, so it is rendered here. Text
    // that fails to parse leaves all state unchanged.
    if (const auto angle = parseAngleEntry(Text1->text())) {
        m_angle = *angle;
        const AngleOption option = optionForAngle(m_angle);
        selectOption(option);
        showAngle();
        if (option == AngleOption::Free && m_ready)
            RenderRotationPreview();
    }
    // Rewrites the field in the two-decimal form, which also restores the current angle after
    // rejected text.
    Text1->setText(formatAngle(m_angle));
}

void frmRotation::mirrorClicked()
{
    m_fliped = Check2->isChecked();
    const AngleOption option = currentOption();
    // For example, with Right at 9000, ticking the mirror box gives -9000, and the Left button is
    // checked with signals blocked so that optionClicked does not run again.
    m_angle = angleAfterMirror(option, m_angle);
    if (option == AngleOption::Right || option == AngleOption::Left) {
        const QSignalBlocker a(Option1[0]);
        const QSignalBlocker b(Option1[1]);
        Option1[option == AngleOption::Right ? 1 : 0]->setChecked(true);
    }
    showAngle();
    if (m_ready)
        RenderRotationPreview();
}

void frmRotation::trimClicked()
{
    m_triming = Check1->isChecked();
    // The combo is usable only while trimming is off and the trim box is enabled, that is, only in
    // Free mode.
    Combo1->setEnabled(!m_triming && Check1->isEnabled());
    if (m_ready)
        RenderRotationPreview();
}

void frmRotation::colourChosen(int index)
{
    if (m_picking)
        return;
    // The colour-choosing entry opens the colour dialog only once the window is ready.
    if (index == 3) {
        if (!m_ready)
            return;
        m_backColor = chooseColourOrKeep(m_backColor, QString(), this);
    } else {
        m_backColor = colourIndexValue(index, m_backColor);
    }
    RenderRotationPreview();
}

void frmRotation::previewPressed(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    // Colour picking works only with Ctrl held and only in Free mode, the only mode in which
    // margins keep a colour.
    if (!(modifiers & Qt::ControlModifier) || currentOption() != AngleOption::Free)
        return;
    m_picking = true;
    // Switches the combo to the colour-choosing entry before the pixel is checked, so a click
    // outside the bitmap still leaves that entry selected.
    Combo1->setCurrentIndex(3);
    m_picking = false;
    const QImage& shown = Shape1->preview();
    if (!shown.valid(pixel))
        return;
    const QColor c = shown.pixelColor(pixel);
    // Packs the colour with red in the low byte, green in the middle byte and blue in the high
    // byte, the order that the rendering passes to oleColorToQColor.
    m_backColor = c.red() | (c.green() << 8) | (c.blue() << 16);
    RenderRotationPreview();
}

bool frmRotation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Return or Enter commits the typed angle and is consumed, so it does not reach the
            // dialog's default button.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                angleEntered();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Deferred so that selectAll runs after the line edit has handled the release itself,
            // leaving the whole entry selected.
            QTimer::singleShot(0, Text1, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRotation::mousePressEvent(QMouseEvent* event)
{
    // A press on the dialog background also advances the hairline divisions.
    m_divs = nextHairlineDivs(m_divs);
    RenderRotationPreview();
    QDialog::mousePressEvent(event);
}

void frmRotation::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutRotationForm();
}

void frmRotation::LayoutRotationForm()
{
    if (!m_ready)
        return;
    // Cleared during layout so that handlers reached from the geometry changes below do not render
    // midway.
    m_ready = false;
    const int h = std::max(height(), kMinClientHeight);
    // Rounds the square side down to an even number: at the initial height of 449, s = 400, so the
    // scroll bar sits at x 416, the controls at x 440 and the minimum width is 684.
    const int s = ((h - 48) / 2) * 2;
    Shape1->setGeometry(8, 24, s, s);
    VScroll1->setGeometry(s + 16, 8, 17, s + 32);
    for (int k = 0; k < 5; ++k)
        Line3[k]->setGeometry(s + 9, 25 + k * (s - 2) / 4, 7, 1);
    fraControl->setGeometry(s + 40, 8, 236, 360);
    setMinimumWidth(s + 284);
    const int t = std::max(1, s - 12);
    const QImage& picture = m_input.CurPicture.image();
    if (!picture.isNull()) {
        ImagingComponent lead;
        lead.setBitmap(picture);
        // The base is scaled so that its diagonal is t pixels, which keeps any rotation inside the
        // square. For a 4000 x 3000 picture with t = 388, the diagonal is 5000 and the base
        // becomes 310 x 233. If the resize fails, the previous base is kept.
        const QSize fit = diagonalFit(t, picture.width(), picture.height());
        if (fit.isValid() && lead.resize(fit.width(), fit.height()).ok())
            m_base = lead.bitmap();
    }
    m_ready = true;
    RenderRotationPreview();
}

void frmRotation::RenderRotationPreview()
{
    if (m_base.isNull())
        return;
    ImagingComponent lead;
    lead.setBitmap(m_base);
    // Mirroring and corrections act on the unrotated bitmap, whose size is recorded so the
    // trimming rectangle can be computed for the rotated one.
    if (m_fliped)
        lead.mirror();
    applyCorrections(lead, m_input.compen, 128);
    m_previewWidth = lead.bitmapWidth();
    m_previewHeight = lead.bitmapHeight();
    if (m_angle != 0)
        lead.rotate(m_angle, oleColorToQColor(m_backColor, palette()));
    const int bw = lead.bitmapWidth();
    const int bh = lead.bitmapHeight();
    // The red trimming rectangle is drawn only in Free mode, the only mode in which the trim box
    // is enabled.
    if (Check1->isEnabled() && m_triming) {
        const QRectF r = orvi::InscribedTrimRect(m_previewWidth, m_previewHeight, m_angle, bw, bh);
        lead.setPenColour(QColor(255, 0, 0));
        lead.drawRectangle(r.left(), r.top(), r.width(), r.height());
    }
    lead.setPenColour(palette().color(QPalette::Active, QPalette::Highlight));
    // m_divs parts need m_divs - 1 lines per axis: with 2, one line crosses each axis at its
    // middle.
    for (int k = 1; k < m_divs; ++k) {
        const double x = double(bw) * k / m_divs - 1;
        const double y = double(bh) * k / m_divs - 1;
        lead.drawLine(x, 0, x, bh);
        lead.drawLine(0, y, bw, y);
    }
    Shape1->setPreview(lead.bitmap());
}

void frmRotation::execute()
{
    // Uses the check boxes' own states; rotationResult then drops trimming and the margin colour
    // at quarter-turn angles.
    m_result = rotationResult(m_angle, Check2->isChecked(), Check1->isChecked(), m_backColor);
    accept();
}

void frmRotation::help()
{
    const QStringList lines = {
        QStringLiteral("「角度調整」を選ぶと縦のスクロールバーで自由な"),
        QStringLiteral("角度に回転が出来ます。"),
        QString(),
        QStringLiteral("「余白取りトリミング」を選ぶと回転したときに"),
        QStringLiteral("赤い線の位置で余白を切り落とすことが出来ます。"),
        QStringLiteral("切り落さない場合には余白部分の色を変えることが"),
        QStringLiteral("出来ます。"),
        QStringLiteral("コントロールキーを押しながら画面をクリックする"),
        QStringLiteral("ことでクリック位置の色にセットすることもできます。"),
        QString(),
        QStringLiteral("回転角度を直接書き込んでも回転角を決めることが"),
        QStringLiteral("出来ます。角度を入力してリターンキーを押すと"),
        QStringLiteral("画像が回転します。"),
        QString(),
        QStringLiteral("精密に回転角度を調整したい場合には、画面を最大"),
        QStringLiteral("表示にしてください。ただし応答は遅くなります。"),
        QString(),
        QStringLiteral("なお、これらの操作では元画像ファイルは変更され"),
        QStringLiteral("ませんので、何時でも元に戻せます。"),
    };
    // The help lines are joined with CRLF into one message box.
    msgBox(lines.join(QStringLiteral("\r\n")), MsgButtons::OK, QStringLiteral("写真回転"));
}

} // namespace zv
