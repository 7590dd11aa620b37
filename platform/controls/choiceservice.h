#pragma once
// The colour and font choices: the system's colour dialog opened on a colour, and a font
// dialog that also chooses the text colour. One service is installed for the process
// (QtChoiceService by default); tests install a ScriptedChoices that answers from a
// queue. Colours are &HBBGGRR values; a system colour handed in opens the dialog on the
// colour it stands for, and the answer is always a plain colour. UI thread.

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace zv {

struct FontChoice
{
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    int32_t colour = 0;
    bool operator==(const FontChoice&) const = default;
};

class ChoiceService
{
public:
    virtual ~ChoiceService() = default;
    // The chosen colour; nothing when the user cancelled.
    virtual std::optional<int32_t> chooseColour(int32_t initial, const QString& title, QWidget* parent) = 0;
    // The chosen font and colour; nothing when the user cancelled. A face the platform shows
    // under another family (the Japanese gothic faces) comes back under its own name when
    // the user kept it.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& title, QWidget* parent) = 0;
};

ChoiceService& choices();
// Installs a service (not owned); nullptr returns to the Qt dialogs.
void setChoiceService(ChoiceService* service);

// The colour dialog as most windows use it: Cancel keeps the colour handed in.
int32_t chooseColourOrKeep(int32_t initial, const QString& title = {}, QWidget* parent = nullptr);

} // namespace zv
