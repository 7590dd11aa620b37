#pragma once
// The font dialog with a text colour: Qt's font chooser (face, style, size, underline and
// strike-out) beside a colour button that opens the colour dialog. Modal (exec()).

#include "platform/controls/choiceservice.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

namespace zv {

class FontColourDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FontColourDialog(const FontChoice& initial, QWidget* parent = nullptr);

    // The choice as it stands in the dialog.
    FontChoice choice() const;
    void setColour(int32_t colour);

private:
    void showColour();

    FontChoice m_initial;
    int32_t m_colour;
    QFontDialog* m_fonts;
    QPushButton* m_colourButton;
};

} // namespace zv
