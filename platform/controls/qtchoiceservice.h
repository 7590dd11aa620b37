#pragma once
// The colour and font choices through Qt's dialogs (QColorDialog, and FontColourDialog).

#include "platform/controls/choiceservice.h"

namespace zv {

class QtChoiceService : public ChoiceService
{
public:
    std::optional<int32_t> chooseColour(int32_t initial, const QString& title, QWidget* parent) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial, const QString& title, QWidget* parent) override;
};

} // namespace zv
