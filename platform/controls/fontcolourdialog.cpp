/*
 * Builds a modal font dialog from Qt's font chooser, embedded as a child widget, with a colour
 * button whose swatch shows the text colour. The constructor loads the initial FontChoice into the
 * chooser and keeps the colour apart in m_colour, which setColour changes and repaints. choice()
 * reads the chooser and m_colour back into a FontChoice.
 */
#include "platform/controls/fontcolourdialog.h"

#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

FontColourDialog::FontColourDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_colour(qColorToOleColor(oleColorToQColor(initial.colour))),
      m_fonts(new QFontDialog(this)), m_colourButton(new QPushButton(this))
{
    // As a plain widget without buttons or a native dialog, the chooser can sit in this dialog's
    // layout and share its OK and Cancel.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont font(fontFamilyFor(initial.name));
    font.setPointSizeF(initial.size > 0 ? initial.size : 9.0);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikethru);
    m_fonts->setCurrentFont(font);

    m_colourButton->setObjectName(QStringLiteral("cmdColor"));
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(oleColorToQColor(m_colour), this, QStringLiteral("色の選択"));
        // An invalid colour means the colour dialog was cancelled; the old colour stays.
        if (chosen.isValid())
            setColour(qColorToOleColor(chosen));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("色:"), this));
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    setWindowTitle(QStringLiteral("フォント"));
    showColour();
}

void FontColourDialog::setColour(int32_t colour)
{
    m_colour = colour;
    showColour();
}

void FontColourDialog::showColour()
{
    QPixmap swatch(40, 14);
    swatch.fill(oleColorToQColor(m_colour));
    m_colourButton->setIcon(QIcon(swatch));
    m_colourButton->setIconSize(swatch.size());
}

FontChoice FontColourDialog::choice() const
{
    const QFont font = m_fonts->currentFont();
    FontChoice out;
    // The chooser shows the family fontFamilyFor maps the name to, so an unchanged family gives
    // back the name handed in rather than that family.
    out.name = font.family() == fontFamilyFor(m_initial.name) ? m_initial.name : font.family();
    // pointSizeF is not above 0 when the font's size is not set in points; the initial size is
    // kept then.
    out.size = font.pointSizeF() > 0 ? font.pointSizeF() : m_initial.size;
    out.bold = font.bold();
    out.italic = font.italic();
    out.underline = font.underline();
    out.strikethru = font.strikeOut();
    out.colour = m_colour;
    return out;
}

} // namespace zv
