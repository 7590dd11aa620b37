/*
 * Answers the colour and font choices by opening Qt's colour dialog or FontColourDialog modally,
 * with a cancel giving nothing.
 */
#include "platform/controls/qtchoiceservice.h"

#include "platform/controls/fontcolourdialog.h"
#include "platform/text/olecolor.h"

#include <QColorDialog>

namespace zv {

std::optional<int32_t> QtChoiceService::chooseColour(int32_t initial, const QString& title, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(oleColorToQColor(initial), parent, title);
    // QColorDialog gives an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return qColorToOleColor(chosen);
}

std::optional<FontChoice> QtChoiceService::chooseFont(const FontChoice& initial, const QString& title, QWidget* parent)
{
    FontColourDialog dialog(initial, parent);
    // An empty title leaves the dialog's own title.
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace zv
