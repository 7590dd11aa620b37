/*
 * Shows a test image at its own size in a fixed-size window centred on the screen, and turns mouse
 * presses into either a close or a background-colour pick. Presses on the picture label are caught
 * by the dialog's event filter and passed to pressOnPicture, which tests can also call directly.
 * Presses on the margin go to mousePressEvent. The colour reference given to the constructor is
 * written only on a right press inside the picture, and only when it did not hold -1.
 */
#include "app/web/exhibition/editor/frmPDSTestPicture.h"

#include "app/web/exhibition/editor/previewrules.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace zv {

namespace {

constexpr int kTwipsPerPixel = 15;

int px(int twips)
{
    // Rounds to the nearest pixel: 2400 twips give (2400 + 7) / 15 = 160, 135 give 9 and 15 give
    // 1.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace

frmPDSTestPicture::frmPDSTestPicture(const QImage& picture, const QString& caption, int32_t& backColour,
                                     QWidget* parent)
    : QDialog(parent), m_picture(picture), m_backColour(backColour)
{
    setObjectName(QStringLiteral("frmPDSTestPicture"));
    setWindowTitle(QStringLiteral("絵の展示ページ作成のテスト画像"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setPixmap(QPixmap::fromImage(m_picture));
    Picture1->setGeometry(0, 0, m_picture.width(), m_picture.height());
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    if (m_backColour != -1)
        Picture1->setToolTip(QStringLiteral("右クリックすると、背景色がクリックした位置の色に変わります。"));
    // The picture and a small margin, at least 2400 twips each way; centred on the screen.
    const QSize size(std::max(m_picture.width() + px(135), px(2400)), std::max(m_picture.height() + px(15), px(2400)));
    setFixedSize(size);
    if (const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // The caller's caption replaces the fixed title set at the start of the constructor.
    setWindowTitle(caption);
}

void frmPDSTestPicture::pressOnPicture(QPoint at, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        accept();
        return;
    }
    if (button != Qt::RightButton)
        return;
    // A point outside the image, which can arrive through the test entry, leaves the colour as it
    // was, but the window still closes.
    if (m_backColour != -1 && QRect(QPoint(0, 0), m_picture.size()).contains(at))
        m_backColour = RgbToPdsColour(m_picture.pixel(at));
    accept();
}

bool frmPDSTestPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        pressOnPicture(press->position().toPoint(), press->button());
        // The press is consumed here, so the dialog's own mousePressEvent never also handles a
        // press on the picture.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPDSTestPicture::mousePressEvent(QMouseEvent* event)
{
    // On the free area only the left button does anything: it closes the window.
    if (event->button() == Qt::LeftButton)
        accept();
}

} // namespace zv
