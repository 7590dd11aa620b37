#include "app/dialogs/frmActualSize.h"

#include "app/dialogs/actualsizelayout.h"
#include "app/dialogs/twips.h"
#include "platform/picturebox/picturebox.h"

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
    // The inner area is exactly the picture box, whatever the borders.
    setFixedSize(box);
    move(twipsToPixels(m_left), twipsToPixels(m_top));
    setWindowTitle(m_caption);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zv
