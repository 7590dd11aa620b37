#include "app/dialogs/frmActualSize.h"

#include "app/dialogs/actualsizelayout.h"
#include "app/dialogs/twips.h"
#include "platform/picturebox/picturebox.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace zv {

frmActualSize::frmActualSize(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActualSize"));
    setWindowTitle(QStringLiteral("実寸表示"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    picActualSize = new PictureBox(this);
    picActualSize->setObjectName(QStringLiteral("picActualSize"));
    picActualSize->move(0, 0);
    connect(picActualSize, &PictureBox::clicked, this, &QDialog::accept);
}

int frmActualSize::leastWidth() const
{
    // The frame's icon and close button beside the title, in the frame's (bold) font.
    constexpr int kFrameButtonsAndIcon = 100;
    QFont font = this->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(m_caption.isEmpty() ? windowTitle() : m_caption) + kFrameButtonsAndIcon;
}

void frmActualSize::setCurPicture(const QImage& picture, const QSizeF& himetricSize)
{
    m_picture = picture;
    m_himetric = himetricSize;
}

void frmActualSize::setVisible(bool visible)
{
    if (visible && !m_loaded)
        load();
    QDialog::setVisible(visible);
}

void frmActualSize::load()
{
    m_loaded = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ActualSizeLayout l = ActualSizeLayout::compute(m_himetric.width(), m_himetric.height());
    const QSize box(std::max(1, twipsToPixels(l.boxWidth)), std::max(1, twipsToPixels(l.boxHeight)));
    picActualSize->resize(box);
    picActualSize->canvas().resize(box);
    picActualSize->canvas().cls();
    if (!m_picture.isNull())
        picActualSize->paintPicture(m_picture, l.pictureLeft, l.pictureTop, l.pictureWidth, l.pictureHeight);
    // The inner area is exactly the picture box, whatever the borders; a box narrower than
    // the title bar's title and close button stands in the middle of a window wide enough
    // for them, else the window could not be closed from its frame.
    const QSize inner(std::max(box.width(), leastWidth()), box.height());
    picActualSize->move((inner.width() - box.width()) / 2, 0);
    setFixedSize(inner);
    move(twipsToPixels(m_left), twipsToPixels(m_top));
    setWindowTitle(m_caption);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zv
