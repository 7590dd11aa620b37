/*
 * Keeps the process's one installed choice service, with Qt's dialogs as the fallback when none is
 * installed; the colour helper turns a cancel into the colour handed in.
 */
#include "platform/controls/choiceservice.h"

#include "platform/controls/qtchoiceservice.h"

namespace zv {

namespace {

ChoiceService* g_installed = nullptr;

} // namespace

ChoiceService& choices()
{
    if (g_installed)
        return *g_installed;
    // Built on first use, and only when no service is installed.
    static QtChoiceService qt;
    return qt;
}

void setChoiceService(ChoiceService* service)
{
    g_installed = service;
}

int32_t chooseColourOrKeep(int32_t initial, const QString& title, QWidget* parent)
{
    return choices().chooseColour(initial, title, parent).value_or(initial);
}

} // namespace zv
