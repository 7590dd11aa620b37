/*
 * Offers a dialog for drawing a trimming rectangle over the current picture's working copy,
 * constraining it by one of five modes, previewing the cut and writing it as a JPEG file. TrimArea
 * only paints a background image and the rectangle; frmMakeTrimming filters the area's mouse
 * events and the Enter key in its entry fields. m_rect is held in working-copy pixels, m_view maps
 * it to area coordinates, and the position fields show the values multiplied by TrimPicScale.
 * Every change ends in reapply, which enforces the mode on the rectangle and refreshes the fields;
 * LayoutTrimmingForm refits the area and redraws it. execute confirms the file name, checks the
 * target and writes the copy, and only after a successful write are the choices recorded in
 * m_kept.
 */
#include "app/picturetools/editing/frmMakeTrimming.h"

#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/copytarget.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/editing/trimmedcopy.h"
#include "control/base/derivednames.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"
#include "platform/threads/workprogress.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <functional>

namespace zv {

// The work area: the working copy (or the preview) as its background and the rectangle.
class TrimArea : public QWidget
{
public:
    // Mouse tracking lets hover moves reach the filter so the cursor can change, and ClickFocus
    // lets a FocusOut end a drag.
    explicit TrimArea(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture1"));
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    // Drawn unscaled at backgroundAt; the dialog scales it beforehand.
    QImage background;
    QPointF backgroundAt;
    // In the area's own coordinates, not in working-copy pixels.
    QRectF box; // empty: no rectangle

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Fills the whole area first, so the margins around a centred image get the button colour.
        p.fillRect(rect(), palette().color(QPalette::Button));
        if (!background.isNull())
            p.drawImage(backgroundAt.toPoint(), background);
        if (!box.isEmpty()) {
            p.setPen(QColor(0, 0, 255));
            p.drawRect(box);
        }
    }
};

namespace {

// Short name for clampToInt16, used wherever a double becomes a rectangle coordinate.
int N(double v)
{
    return clampToInt16(v);
}

// Returns the first item whose integer value equals value. Otherwise a value from 10 to 2400 is
// appended, and any other value gives the fallback's index. With the width list, 500 is appended,
// while 5 selects "640".
int selectNumber(QComboBox* box, int value, int fallback)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).toInt() == value)
            return i;
    if (value >= 10 && value <= 2400) {
        box->addItem(QString::number(value));
        return box->count() - 1;
    }
    return box->findText(QString::number(fallback));
}

} // namespace

frmMakeTrimming::frmMakeTrimming(const TrimInput& input, TrimKept& kept, SettingsStore* settings, QWidget* parent)
    : QDialog(parent), m_input(input), m_kept(kept), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMakeTrimming"));
    setWindowTitle(QStringLiteral("トリミングファイル作成"));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    Picture1 = new TrimArea(this);
    // The dialog watches the area's mouse and focus events itself, in eventFilter.
    Picture1->installEventFilter(this);
    const char* commands[] = {"実 行", "ｷｬﾝｾﾙ", "ヘルプ"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(commands[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmMakeTrimming::execute);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmMakeTrimming::help);

    Frame1 = new QGroupBox(QStringLiteral("ﾄﾘﾐﾝｸﾞ条件"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->resize(300, 330);
    const char* options[] = {"通常トリミング", "横/縦比 固定", "横幅固定", "高さ固定", "大きさ固定"};
    const char* labels[] = {"横/縦比", "出力幅ｻｲｽﾞ", "出力高さｻｲｽﾞ", "出力画像ｻｲｽﾞ"};
    int y = 20;
    // Option i from 1 upward owns Combo2[i - 1], so a mode's list is always Combo2[mode - 1]; the
    // note line goes in before option 2.
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            auto* note = new QLabel(QStringLiteral("------ 以下出力固定(倍率変化) ----"), Frame1);
            note->setGeometry(8, y, 280, 18);
            y += 22;
        }
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(8, y + (i == 0 ? 0 : 18), 130, 22);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                selectMode(i);
        });
        if (i >= 1) {
            auto* label = new QLabel(QString::fromUtf8(labels[i - 1]), Frame1);
            label->setGeometry(140, y, 150, 16);
            Combo2[i - 1] = new QComboBox(Frame1);
            Combo2[i - 1]->setObjectName(QStringLiteral("Combo2_%1").arg(i - 1));
            Combo2[i - 1]->setEditable(true);
            Combo2[i - 1]->setEnabled(false);
            Combo2[i - 1]->setGeometry(140, y + 16, 150, 24);
            // An editable list box's keys reach its text line.
            Combo2[i - 1]->lineEdit()->installEventFilter(this);
            // activated fires only on a user choice, so the setCurrentIndex calls during loading
            // do not apply an entry.
            connect(Combo2[i - 1], &QComboBox::activated, this, [this, i] { applyEntry(i - 1); });
        }
        // Option 0 has no list beneath it and takes 28 pixels; each other option with its label
        // and list takes 46.
        y += i == 0 ? 28 : 46;
    }
    auto* position = new QLabel(QStringLiteral("トリミング位置"), Frame1);
    position->setGeometry(8, y, 120, 18);
    const char* tips[] = {"左", "上", "幅", "高さ"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(tips[i]), Frame1);
        label->setGeometry(8 + i * 70, y + 20, 30, 18);
        Text2[i] = new TypedLineEdit(Frame1);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setToolTip(QString::fromUtf8(tips[i]));
        Text2[i]->setGeometry(8 + i * 70, y + 38, 62, 24);
        // The position fields act on Enter, through eventFilter.
        Text2[i]->installEventFilter(this);
    }
    auto* mag = new QLabel(QStringLiteral("倍率%"), Frame1);
    mag->setGeometry(8, y + 70, 50, 18);
    Label6 = new QLabel(Frame1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setGeometry(60, y + 70, 80, 18);
    // The frame is sized to what it holds, and placeControls places everything below it from its
    // height.
    Frame1->resize(300, y + 96);

    const char* toggles[] = {"トリミングエリア", "プレビュー"};
    for (int i = 0; i < 2; ++i) {
        Command3[i] = new QPushButton(QString::fromUtf8(toggles[i]), this);
        Command3[i]->setObjectName(QStringLiteral("Command3_%1").arg(i));
        connect(Command3[i], &QPushButton::clicked, this, [this, i] {
            // The chosen button is highlighted and the other is cleared, then the area is redrawn
            // in the chosen view.
            m_previewShown = i == 1;
            Command3[i]->setStyleSheet(QStringLiteral("background-color: palette(midlight)"));
            Command3[1 - i]->setStyleSheet(QString());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            LayoutTrimmingForm();
            QApplication::restoreOverrideCursor();
        });
    }
    auto* fileLabel = new QLabel(QStringLiteral("トリミング画像ファイル名"), this);
    fileLabel->setObjectName(QStringLiteral("Label2"));
    const char* fileButtons[] = {"ﾘｾｯﾄ", "参照"};
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new QPushButton(QString::fromUtf8(fileButtons[i]), this);
        Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    }
    // For a ReadOnly album that has a last trimmed file, Reset goes back to that file; otherwise
    // it goes back to the default name.
    connect(Command2[0], &QPushButton::clicked, this, [this] {
        m_outFile = m_input.TrimAlbOpenMode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0 &&
                            !m_kept.LastTrimFile.isEmpty()
                        ? m_kept.LastTrimFile
                        : m_defaultFile;
        Text1->setText(m_outFile);
    });
    connect(Command2[1], &QPushButton::clicked, this, &frmMakeTrimming::browse);
    Text1 = new TypedLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Enter in the name field runs typedName.
    Text1->installEventFilter(this);

    // Loading: the kept values, the lists, the name, the rectangle.
    m_mode = std::clamp(kept.LastTrimMode, 0, 4);
    m_aspectText = kept.LastTrimAspect;
    m_outWidth = kept.LastTrimWidth;
    m_outHeight = kept.LastTrimHeight;
    m_sizeText = kept.LastTrimSize;
    m_rect = {kept.LastTrimRect[0], kept.LastTrimRect[1], kept.LastTrimRect[2], kept.LastTrimRect[3]};

    fillAspectList();
    fillSizeLists();
    chooseStartFile();
    chooseStartRect();
    showPosition();

    resize(880, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QWidget::rect().center());
    QApplication::restoreOverrideCursor();
    // Cleared before the layout and selectMode, because applyEntry does nothing while loading.
    m_loading = false;
    LayoutTrimmingForm();
    // Checking a button that is already checked emits no toggled, so selectMode is called directly
    // in that case.
    if (Option1[m_mode]->isChecked())
        selectMode(m_mode);
    else
        Option1[m_mode]->setChecked(true);
}

void frmMakeTrimming::fillAspectList()
{
    // The kept ratio is chosen in the list, or added to it when it is a ratio of its own.
    Combo2[0]->addItems({QStringLiteral("4/3(通常ﾊﾟｿｺﾝ画面)"), QStringLiteral("3/4(縦通常ﾊﾟｿｺﾝ画面)"),
                         QStringLiteral("127/89(写真Lサイズ)"), QStringLiteral("89/127(縦長写真Lｻｲｽﾞ)"),
                         QStringLiteral("253/89(写真ﾊﾟﾉﾗﾏｻｲｽﾞ)"), QStringLiteral("89/253(縦写真ﾊﾟﾉﾗﾏｻｲｽﾞ)"),
                         QStringLiteral("16/9(ﾊｲﾋﾞｼﾞｮﾝｻｲｽﾞ)"), QStringLiteral("9/16(縦ﾊｲﾋﾞｼﾞｮﾝｻｲｽﾞ)")});
    // When several items match, the last one wins; an empty kept text matches none.
    int aspectIndex = -1;
    for (int i = 0; i < Combo2[0]->count(); ++i)
        if (!m_aspectText.isEmpty() && Combo2[0]->itemText(i).compare(m_aspectText, Qt::CaseInsensitive) == 0)
            aspectIndex = i;
    if (aspectIndex < 0) {
        // A kept ratio that is not listed is added only when it parses to a positive value.
        const double r = ParseAspectRatio(m_aspectText).value;
        if (r > 0) {
            Combo2[0]->addItem(m_aspectText);
            aspectIndex = Combo2[0]->count() - 1;
            m_aspect = r;
        } else {
            // Text that cannot be parsed selects the first item and leaves m_aspect unchanged.
            aspectIndex = 0;
        }
    } else {
        // The ratio is read from the item's text through entryText, with a floor of 0.1.
        m_aspect = std::max(0.1, ParseAspectRatio(entryText(m_aspectText)).value);
    }
    Combo2[0]->setCurrentIndex(aspectIndex);
    // An empty kept text takes the current item's entry text, so the saved value is never empty
    // after loading.
    if (m_aspectText.isEmpty())
        m_aspectText = entryText(Combo2[0]->currentText());
}

void frmMakeTrimming::fillSizeLists()
{
    Combo2[1]->addItems({"40", "80", "160", "320", "640", "1024", "1280"});
    Combo2[1]->setCurrentIndex(selectNumber(Combo2[1], m_outWidth, 640));
    // The member follows the item actually selected, so a kept width of 5 becomes 640.
    m_outWidth = Combo2[1]->currentText().toInt();
    Combo2[2]->addItems({"30", "60", "120", "240", "480", "768", "960"});
    Combo2[2]->setCurrentIndex(selectNumber(Combo2[2], m_outHeight, 480));
    m_outHeight = Combo2[2]->currentText().toInt();
    Combo2[3]->addItems({QStringLiteral("40,30"), QStringLiteral("80,60"), QStringLiteral("160,120"),
                         QStringLiteral("320,240"), QStringLiteral("640,480(VGA)"), QStringLiteral("800,600(SVGA)"),
                         QStringLiteral("1024,768(XVGA)"), QStringLiteral("1280,960"), QStringLiteral("30,40"),
                         QStringLiteral("60,80"), QStringLiteral("120,160"), QStringLiteral("240,320"),
                         QStringLiteral("480,640(縦VGA)"), QStringLiteral("600,800(縦SVGA)"),
                         QStringLiteral("768,1024(縦XVGA)"), QStringLiteral("960,1280")});
    const TrimSizeEntry kept4 = ParseTrimSize(m_sizeText);
    // A size that parses sets the fixed-size dimensions even if it is not selected below.
    if (kept4.width >= 1) {
        m_sizeWidth = kept4.width;
        m_sizeHeight = kept4.height;
    }
    int sizeIndex = Combo2[3]->findText(m_sizeText);
    if (sizeIndex < 0 && kept4.width >= 1) {
        Combo2[3]->addItem(m_sizeText);
        sizeIndex = Combo2[3]->count() - 1;
    }
    // Nothing matched, so index 4, "640,480(VGA)", is chosen.
    if (sizeIndex < 0)
        sizeIndex = 4;
    Combo2[3]->setCurrentIndex(sizeIndex);
    if (m_sizeText.isEmpty())
        m_sizeText = entryText(Combo2[3]->currentText());
    // In size mode the rectangle's ratio follows the fixed output size: 640x480 gives 1.333.
    if (m_mode == kTrimSize && m_sizeHeight > 0)
        m_aspect = double(m_sizeWidth) / m_sizeHeight;
}

void frmMakeTrimming::chooseStartFile()
{
    // Albums that keep nothing of their own propose the folder of the last trimmed file.
    m_defaultFile = defaultTrimFile(m_input.OpenAlbFolder, m_input.CurPicInfo.FileName);
    m_outFile = m_defaultFile;
    // For Temporary and ReadOnly albums, the default file name is placed in the folder of the last
    // trimmed file.
    const bool keepsElsewhere =
        m_input.TrimAlbOpenMode.compare(QStringLiteral("Temporary"), Qt::CaseInsensitive) == 0 ||
        m_input.TrimAlbOpenMode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0;
    if (keepsElsewhere && !m_kept.LastTrimFile.isEmpty())
        m_outFile = GetFolderOfPath(m_kept.LastTrimFile) + QLatin1Char('/') + QFileInfo(m_defaultFile).fileName();
    Text1->setText(m_outFile);
}

// The kept rectangle is used only when it lies inside the working copy and the working copy either
// has the kept size or a kept size within 20 to 80 percent of the current one. For a 1000x800
// copy, a kept 600x500 qualifies; otherwise defaultTrimRect is used.
void frmMakeTrimming::chooseStartRect()
{
    m_workWidth = m_input.CurPicture.image().width();
    m_workHeight = m_input.CurPicture.image().height();
    const double ww = m_workWidth, wh = m_workHeight;
    const bool sizeKept = m_kept.LastTrimWorkWidth >= 0.2 * ww && m_kept.LastTrimWorkWidth <= 0.8 * ww &&
                          m_kept.LastTrimWorkHeight >= 0.2 * wh && m_kept.LastTrimWorkHeight <= 0.8 * wh;
    const bool inside = m_rect.width > 0 && m_rect.height > 0 && m_rect.left >= 0 && m_rect.top >= 0 &&
                        m_rect.left + m_rect.width <= m_workWidth && m_rect.top + m_rect.height <= m_workHeight;
    // The kept rectangle suits a working copy of the size it was made on.
    const bool sameWork = m_kept.LastTrimWorkWidth == m_workWidth && m_kept.LastTrimWorkHeight == m_workHeight;
    if (!((sizeKept || sameWork) && inside))
        m_rect = defaultTrimRect(m_workWidth, m_workHeight);
}

double frmMakeTrimming::minSide() const
{
    // A minimum of 60 in displayed units, converted to working pixels: a scale of 0.5 gives 120. A
    // scale of zero or less is treated as 1.
    return 60.0 / (m_input.TrimPicScale > 0 ? m_input.TrimPicScale : 1.0);
}

TrimConstraints frmMakeTrimming::constraints() const
{
    // Bundles the mode, ratio, working-copy bounds and minimum side for resizeTrimRect.
    return {m_mode, m_aspect, m_workWidth, m_workHeight, minSide()};
}

// Bundles the output sizes that the mode fixes, used for the magnification, the preview and the
// write.
TrimOutput frmMakeTrimming::output() const
{
    return {m_mode, m_outWidth, m_outHeight, m_sizeWidth, m_sizeHeight};
}

QString frmMakeTrimming::magnificationText() const
{
    return Label6->text();
}

void frmMakeTrimming::setRect(const TrimRect& rect)
{
    m_rect = rect;
    reapply();
}

// Shows the rectangle in displayed units, truncated: left 100 at scale 2.5 shows 250. A
// magnification above 2.0 is shown in red.
void frmMakeTrimming::showPosition()
{
    const double s = m_input.TrimPicScale;
    const int values[] = {m_rect.left, m_rect.top, m_rect.width, m_rect.height};
    for (int i = 0; i < 4; ++i)
        Text2[i]->setText(QString::number(qint64(values[i] * s)));
    const double mag = trimMagnification(output(), m_rect, s);
    Label6->setText(QString::number(mag * 100, 'f', 2));
    Label6->setStyleSheet(mag > 2.0 ? QStringLiteral("color: #FF0000") : QStringLiteral("color: #000000"));
}

void frmMakeTrimming::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Resizes during the constructor are skipped; the constructor lays out once at the end.
    if (!m_loading)
        LayoutTrimmingForm();
}

void frmMakeTrimming::LayoutTrimmingForm()
{
    const int frameWidth = Frame1->width();
    // The area takes the width left of the frame, at least 425 pixels: a width of 880 with a
    // 300-pixel frame gives 564.
    const int areaW = std::max(425, width() - (frameWidth + 16));
    const int areaH = std::max(425, height());
    Picture1->setGeometry(0, 0, areaW, areaH);
    placeControls(areaW + 8, frameWidth);
    // The minimum side and the clamp are applied on every layout, so both views draw a valid
    // rectangle.
    if (m_rect.width < minSide())
        m_rect.width = N(minSide());
    if (m_rect.height < minSide())
        m_rect.height = N(minSide());
    m_rect = clampTrimRect(m_rect, m_workWidth, m_workHeight);
    if (!m_previewShown)
        showWorkPicture(areaW, areaH);
    else
        showTrimPreview(areaW, areaH);
}

void frmMakeTrimming::placeControls(int x, int frameWidth)
{
    for (int i = 0; i < 3; ++i)
        Command1[i]->setGeometry(x + i * 98, 8, 90, 28);
    Frame1->move(x, 44);
    int y = 44 + Frame1->height() + 8;
    Command3[0]->setGeometry(x, y, 140, 26);
    Command3[1]->setGeometry(x + 148, y, 140, 26);
    y += 34;
    // The label is found by its object name, since no member keeps it.
    findChild<QLabel*>(QStringLiteral("Label2"))->setGeometry(x, y, 160, 20);
    Command2[0]->setGeometry(x + 164, y - 2, 60, 24);
    Command2[1]->setGeometry(x + 228, y - 2, 60, 24);
    Text1->setGeometry(x, y + 26, frameWidth, 24);
    // The height needed to keep the controls below the frame visible.
    setMinimumHeight(y + 58);
}

void frmMakeTrimming::showWorkPicture(int areaW, int areaH)
{
    // The working copy, made smaller to fit the area when it does not, centred, under the
    // rectangle.
    const QImage& work = m_input.CurPicture.image();
    double drawW = m_workWidth, drawH = m_workHeight;
    // A copy that fits is shown at zoom 1. Otherwise it is fitted by its ratio: 2000x1000 in a
    // 564x560 area gives 564x282 at top 139 and zoom 0.282.
    if (!(m_workWidth < areaW && m_workHeight < areaH) && m_workWidth > 0 && m_workHeight > 0) {
        const double r = double(m_workWidth) / m_workHeight;
        if (r >= double(areaW) / areaH) {
            drawW = areaW;
            drawH = areaW / r;
        } else {
            drawH = areaH;
            drawW = areaH * r;
        }
    }
    m_view.left = (areaW - drawW) / 2;
    m_view.top = (areaH - drawH) / 2;
    m_view.zoom = m_workWidth > 0 ? drawW / m_workWidth : 1;
    Picture1->background =
        work.isNull() ? QImage() : work.scaled(int(drawW), int(drawH), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Picture1->backgroundAt = QPointF(int(m_view.left), int(m_view.top));
    DrawTrimRect();
}

void frmMakeTrimming::showTrimPreview(int areaW, int areaH)
{
    // The part inside the rectangle at its output size, made smaller when it does not fit.
    const QImage& work = m_input.CurPicture.image();
    // The preview starts at the output size and is fitted with the rectangle's own ratio when it
    // reaches the area's edge.
    const QSize out = trimOutputSize(output(), m_rect.width, m_rect.height);
    double w = out.width(), h = out.height();
    if ((w >= areaW || h >= areaH) && m_rect.height > 0) {
        const double r = double(m_rect.width) / m_rect.height;
        if (r >= double(areaW) / areaH) {
            w = areaW;
            h = areaW / r;
        } else {
            h = areaH;
            w = areaH * r;
        }
    }
    // Cut in working-copy pixels, then scaled to the preview size.
    const QImage part = work.copy(m_rect.left, m_rect.top, m_rect.width, m_rect.height);
    Picture1->background = part.isNull() || w < 1 || h < 1
                               ? QImage()
                               : part.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Picture1->backgroundAt = QPointF(int((areaW - w) / 2), int((areaH - h) / 2));
    // No rectangle is drawn over the preview.
    Picture1->box = QRectF();
    Picture1->update();
}

void frmMakeTrimming::DrawTrimRect()
{
    // The preview has no rectangle to draw.
    if (m_previewShown)
        return;
    // Maps working pixels to the area: x = left + zoom * m_rect.left.
    Picture1->box = QRectF(m_view.left + m_view.zoom * m_rect.left, m_view.top + m_view.zoom * m_rect.top,
                           m_rect.width * m_view.zoom, m_rect.height * m_view.zoom);
    Picture1->update();
}

void frmMakeTrimming::ResizeTrimRect(int part, double x, double y)
{
    // The mouse movement is converted to working pixels and applied to the rectangle as it was at
    // the start of the drag, so repeated moves do not add up.
    const double dx = (x - m_dragX) / m_view.zoom;
    const double dy = (y - m_dragY) / m_view.zoom;
    m_rect = resizeTrimRect(part, m_dragRect, dx, dy, constraints());
    DrawTrimRect();
    showPosition();
}

// Resizes with zero movement: m_dragX equals the x passed in, so the current mode's constraints
// are applied to the rectangle as it stands.
void frmMakeTrimming::reapply()
{
    m_dragRect = m_rect;
    m_dragX = m_rect.left * m_view.zoom;
    m_dragY = m_rect.top * m_view.zoom;
    ResizeTrimRect(6, m_dragX, m_dragY);
    // The ratio-locked modes may have grown the rectangle past the picture.
    m_rect = clampTrimRect(m_rect, m_workWidth, m_workHeight);
    showPosition();
}

void frmMakeTrimming::selectMode(int mode)
{
    m_mode = mode;
    // The aspect mode takes its ratio from the kept text; size mode takes it from the fixed size.
    if (mode == kTrimAspect) {
        const double r = ParseAspectRatio(entryText(m_aspectText)).value;
        if (r > 0)
            m_aspect = r;
    } else if (mode == kTrimSize && m_sizeHeight > 0) {
        m_aspect = double(m_sizeWidth) / m_sizeHeight;
    }
    for (int i = 0; i < 4; ++i)
        Combo2[i]->setEnabled(i == mode - 1);
    if (mode >= 1) {
        // applyEntry reapplies and redraws on success; when the entry does not parse, the
        // rectangle is left unchanged.
        applyEntry(mode - 1);
        return;
    }
    reapply();
    if (m_previewShown)
        LayoutTrimmingForm();
    else
        DrawTrimRect();
}

bool frmMakeTrimming::applyEntry(int index)
{
    // Returns false during loading, so the constructor's list setup has no effect on the
    // rectangle.
    if (m_loading)
        return false;
    const QString text = entryText(Combo2[index]->currentText());
    switch (index) {
    case 0: {
        const TrimEntry e = ParseAspectRatio(text);
        // A parse message is shown even when a value was also returned; a value of 0 or less is
        // rejected and the old values stay.
        if (!e.message.isEmpty())
            msgBox(e.message, MsgButtons::OK, QStringLiteral("アスペクト比決定"));
        if (e.value <= 0)
            return false;
        m_aspectText = text;
        m_aspect = e.value;
        break;
    }
    case 1:
    case 2: {
        // The flag is true for the width list and false for the height list.
        const TrimEntry e = ParseOutputLength(text, index == 1);
        if (!e.message.isEmpty())
            msgBox(e.message, MsgButtons::OK, QStringLiteral("トリミング条件"));
        if (e.value <= 0)
            return false;
        (index == 1 ? m_outWidth : m_outHeight) = int(e.value);
        break;
    }
    default: {
        const TrimSizeEntry e = ParseTrimSize(text);
        if (!e.message.isEmpty())
            msgBox(e.message, MsgButtons::OK, QStringLiteral("トリミングサイズ決定"));
        if (e.width < 1)
            return false;
        m_sizeText = text;
        m_sizeWidth = e.width;
        m_sizeHeight = e.height;
        // The rectangle's ratio follows the size: "640,480" gives 1.333.
        m_aspect = double(e.width) / e.height;
        break;
    }
    }
    reapply();
    if (m_previewShown)
        LayoutTrimmingForm();
    else
        DrawTrimRect();
    // True only when the entry was accepted and applied.
    return true;
}

void frmMakeTrimming::positionEntered(int index)
{
    // Input that is not a number is ignored.
    const std::optional<double> v = TypedDecimal(Text2[index]->text());
    if (!v)
        return;
    const auto value = roundToInt16(*v);
    // Left and top must be between 0 and 2400, and width and height between 10 and 2400, in
    // displayed units; anything else is ignored.
    if (!value || *value > 2400 || *value < (index < 2 ? 0 : 10))
        return;
    // Converts displayed units back to working pixels by dividing by the scale.
    const int working = N(*value / m_input.TrimPicScale);
    const bool locked = m_mode == kTrimAspect || m_mode == kTrimSize;
    switch (index) {
    case 0:
        m_rect.left = working;
        break;
    case 1:
        m_rect.top = working;
        break;
    case 2:
        m_rect.width = working;
        // The ratio-locked modes keep the ratio: a width of 400 with 4/3 gives a height of 300.
        if (locked)
            m_rect.height = N(working / m_aspect);
        break;
    default:
        m_rect.height = working;
        if (locked)
            m_rect.width = N(working * m_aspect);
        break;
    }
    // A typed place or size may carry the rectangle past the picture: keep it inside.
    m_rect = clampTrimRect(m_rect, m_workWidth, m_workHeight);
    reapply();
    LayoutTrimmingForm();
}

void frmMakeTrimming::areaMouse(QEvent* event)
{
    // The preview has no rectangle to drag.
    if (m_previewShown)
        return;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        m_dragX = at.x();
        m_dragY = at.y();
        // The rectangle is saved at press time, because ResizeTrimRect measures from it.
        m_dragRect = m_rect;
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            ResizeTrimRect(m_dragPart, at.x(), at.y());
        } else {
            // When no button is held, the part under the pointer is remembered for the next drag
            // and chooses the cursor; shapes has one entry for each part from 0 to 9.
            m_dragPart = hitTestTrimRect(at.x(), at.y(), m_rect, m_view);
            static const Qt::CursorShape shapes[] = {
                Qt::ArrowCursor,   Qt::SizeFDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor,
                Qt::SizeVerCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};
            Picture1->setCursor(shapes[m_dragPart]);
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        Picture1->setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
}

bool frmMakeTrimming::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1) {
        // The area's events go on to the default handling after they are used here, and leaving
        // the area or losing focus ends a drag.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
            event->type() == QEvent::MouseButtonRelease)
            areaMouse(event);
        else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave)
            m_dragging = false;
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in an entry field is consumed after it is applied, so it goes no further.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < 4; ++i) {
                if (watched == Combo2[i]->lineEdit()) {
                    applyEntry(i);
                    return true;
                }
                if (watched == Text2[i]) {
                    positionEntered(i);
                    return true;
                }
            }
            if (watched == Text1) {
                typedName();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMakeTrimming::typedName()
{
    QString text = Text1->text();
    // Trailing line breaks are removed, and an empty name is ignored.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return;
    // Only a .jpg name is allowed; when the user declines the change, the previous name is put
    // back.
    if (!hasJpgExtension(text)) {
        if (msgBox(QStringLiteral("拡張子は\"jpg\"以外は使えません。") + kCrLf +
                       QStringLiteral("拡張子を変更してもよろしいですか？"),
                   MsgButtons::YesNo, QStringLiteral("保存ファイル名")) != MsgResult::Yes) {
            Text1->setText(m_outFile);
            return;
        }
        text = withJpgExtension(text);
    }
    // An existing file must be confirmed before it is overwritten, and refusing restores the
    // previous name.
    if (QFileInfo(text).isFile() &&
        msgBox(QStringLiteral("このファイルは既に存在します。") + kCrLf +
                   QStringLiteral("オーバーライトしてよろしいですか？") + kCrLf +
                   QStringLiteral("オーバーライトすると以前のファイルは") + kCrLf + QStringLiteral("失われます。"),
               MsgButtons::OKCancel, QStringLiteral("保存ファイル名"), MsgIcon::None, 2) != MsgResult::OK) {
        Text1->setText(m_outFile);
        return;
    }
    m_outFile = text;
    Text1->setText(m_outFile);
}

void frmMakeTrimming::browse()
{
    // Cleared first, so execute goes on only after a name is chosen and confirmed here.
    m_fileAccepted = false;
    QString path;
    if (m_chooser) {
        // A chooser that has been set replaces the file box; with neither a chooser nor a store,
        // no name is chosen.
        path = m_chooser(m_outFile);
    } else if (m_settings) {
        frmFileSelectBox box(*m_settings, QStringLiteral("*.jpg"), this);
        box.setFilter(QStringLiteral("jpgファイル(*.jpg)|*.jpg|全てのファイル(*.*)|*.*"));
        box.setFilterIndex(1);
        box.setInitDir(GetFolderOfPath(m_outFile));
        box.setFileCount(1);
        box.setFile(0, QFileInfo(m_outFile).fileName());
        box.setWindowTitle(QStringLiteral("トリミングファイルを保存するフォルダとファイル名を決めてください"));
        box.exec();
        if (box.FileCount() > 0 && !box.File(0).isEmpty())
            path = box.Folder() + QLatin1Char('/') + box.File(0);
    }
    if (path.isEmpty())
        return;
    path = withDefaultJpg(path);
    if (!hasJpgExtension(path)) {
        if (msgBox(QStringLiteral("拡張子は\"jpg\"以外は使えません。") + kCrLf +
                       QStringLiteral("拡張子を変更してもよろしいですか？"),
                   MsgButtons::YesNo, QStringLiteral("保存ファイル名")) != MsgResult::Yes)
            return;
        path = withJpgExtension(path);
    }
    // Declining the overwrite still puts the name in the field but leaves m_fileAccepted false, so
    // execute stops.
    if (QFileInfo(path).isFile() &&
        msgBox(QStringLiteral("このファイル") + kCrLf + kCrLf + QStringLiteral("  ") + path + kCrLf + kCrLf +
                   QStringLiteral("は既に存在します。") + kCrLf + kCrLf +
                   QStringLiteral("オーバーライトしてよろしいですか？") + kCrLf + kCrLf +
                   QStringLiteral("オーバーライトすると以前のファイルは失われます。"),
               MsgButtons::OKCancel, QStringLiteral("オーバーライト確認"), MsgIcon::Information, 2) != MsgResult::OK) {
        m_outFile = path;
        Text1->setText(path);
        return;
    }
    m_fileAccepted = true;
    m_outFile = path;
    Text1->setText(path);
}

void frmMakeTrimming::execute()
{
    // The current mode's entry is applied before the rectangle is taken, so a value typed without
    // Enter still counts.
    if (m_mode >= 1)
        applyEntry(m_mode - 1);
    else
        reapply();
    // The name is asked for on every run, and a cancel ends the run.
    browse();
    if (!m_fileAccepted)
        return;
    m_outFile = Text1->text();
    if (!checkTrimTarget())
        return;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor restores the cursor on both the failure return and the normal end of the
        // block.
        struct Restore
        {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (!writeTrimmedCopy())
            return;
    }
    // The choices are recorded only after a successful write.
    m_kept.LastTrimMode = m_mode;
    m_kept.LastTrimAspect = m_aspectText;
    m_kept.LastTrimWidth = m_outWidth;
    m_kept.LastTrimHeight = m_outHeight;
    m_kept.LastTrimSize = m_sizeText;
    m_kept.LastTrimWorkWidth = m_workWidth;
    m_kept.LastTrimWorkHeight = m_workHeight;
    m_result = m_outFile;
    m_kept.LastTrimFile = m_outFile;
    accept();
}

bool frmMakeTrimming::checkTrimTarget() const
{
    // The target check uses the album's open mode, picture count and stock root along with the
    // path.
    CopyTargetInput target;
    target.targetPath = m_outFile;
    target.title = QStringLiteral("トリミング");
    target.readOnlyHint =
        QStringLiteral("トリミングファイルの保存先は書き込みできるドライブ/フォルダを選んでください。");
    target.openAlbFolder = m_input.OpenAlbFolder;
    target.nonStockOpen = m_input.TrimNonStockOpen;
    target.openMode = m_input.TrimAlbOpenMode;
    target.picN = m_input.TrimAlbPicN;
    target.stockRootFolder = m_input.StockRootFolder;
    target.types = PictureTypes{m_input.PicExt, m_input.AviExcuteEnable};
    return CheckCopyTarget(target);
}

bool frmMakeTrimming::writeTrimmedCopy()
{
    // The rectangle cut from the full-size picture, resized in the size modes, written as
    // JPEG; the derived files of an older picture of that name go. The picture may be huge:
    // the copy is made beside the window, which keeps painting.
    const QString source = copySourcePath(m_input.OpenAlbFolder, m_input.AlbumInfoFolder, m_input.TrimSrcFileName,
                                          m_input.TrimSrcPicModified, m_input.AviExcuteEnable);
    // The rectangle is kept before writing, so it is remembered even when the write fails.
    m_kept.LastTrimRect[0] = m_rect.left;
    m_kept.LastTrimRect[1] = m_rect.top;
    m_kept.LastTrimRect[2] = m_rect.width;
    m_kept.LastTrimRect[3] = m_rect.height;
    // Converts the working-copy rectangle to full-size pixels using TrimPicScale.
    const TrimRect full = fullSizeRect(m_rect, m_input.TrimPicScale);
    const TrimOutput out = output();
    const QString path = m_outFile;
    TrimmedCopy made;
    bool written = false;
    // Without a progress callback from the caller, a function that does nothing is used.
    const std::function<void(double)> show = m_input.ShowSaveProgress ? m_input.ShowSaveProgress : [](double) {};
    show(0);
    const QList<bool> ran = runWindowJobsShowing(
        1,
        [&](int) {
            {
                // The part read from the file takes most of the time, the encode the rest.
                const ProgressStep part(0, 0.6);
                made = makeTrimmedCopy(source, full, out);
            }
            const ProgressStep part(0.6, 1);
            written = !made.image.isNull() && writeCopyFile(made.image, path, SaveFormat::Jpeg, 24, 2);
            return true;
        },
        show);
    show(-1);
    if (!ran.value(0)) // the program ends
        return false;
    if (!made.failure.isEmpty()) {
        msgBox(made.failure, MsgButtons::OK, QStringLiteral("トリミング画像ファイル保存"), MsgIcon::Exclamation);
        return false;
    }
    // The output size is worked out from the cut actually made; in width or height mode the free
    // side is kept as it was written.
    const QSize size = trimOutputSize(out, made.cut.width, made.cut.height);
    if (m_mode == kTrimWidth)
        m_outHeight = size.height();
    else if (m_mode == kTrimHeight)
        m_outWidth = size.width();
    // A failed write or a failed removal of the old derived files shows the same error, and the
    // dialog stays open.
    if (!written || !DeleteTargetDerivedFiles(m_outFile, m_input.StockRootFolder)) {
        msgBox(QStringLiteral("ファイル保存でエラーを起こしました。") + kCrLf +
                   QStringLiteral("ファイル名が適切かどうか確認して、") + kCrLf +
                   QStringLiteral("やり直してください。"),
               MsgButtons::OK, QStringLiteral("トリミング画像ファイル保存"));
        return false;
    }
    return true;
}

void frmMakeTrimming::help()
{
    const QStringList lines = {
        QStringLiteral("先ず「トリミング条件」を決めてください。"),
        QString(),
        QStringLiteral("「通常トリミング」が自由にトリミング位置を決められる方法です。"),
        QString(),
        QStringLiteral("「横/縦比固定」ではトリミングエリアを横に変えると縦方向も変化し、"),
        QStringLiteral("常に横/縦比が設定値になります。"),
        QString(),
        QStringLiteral("---- 出力固定----以下では、"),
        QStringLiteral("拡大または縮小して出力画像のサイズが一定になります。"),
        QStringLiteral("この場合は「倍率」の数値を参考にしてください。倍率が100%を越えると"),
        QStringLiteral("画質が劣化します。"),
        QString(),
        QStringLiteral("「横幅固定」「高さ固定」「大きさ固定」の３つが選べます。"),
        QString(),
        QStringLiteral("それぞれの固定された数値はリストから選ぶことも出来ますし、キー入力"),
        QStringLiteral("することも出来ます。"),
        QStringLiteral("トリミング位置もキー入力することが出来ます。(倍率は入力できません)"),
        QString(),
        QStringLiteral("「プレビュー」ボタンをクリックするとトリミングされた出力画像が表示"),
        QStringLiteral("されます。"),
        QString(),
        QStringLiteral("満足なトリミング画像が得られましたら、ファイル名を「参照」ボタン"),
        QStringLiteral("またはキー入力で決めてください。"),
        QString(),
        QStringLiteral("最後に「実行」ボタンを押してください。"),
    };
    // Shows the usage text in a message box, with lines joined by CRLF.
    msgBox(lines.join(kCrLf), MsgButtons::OK, QStringLiteral("トリミング画像ファイル作成"));
}

} // namespace zv
