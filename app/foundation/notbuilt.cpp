/*
 * Builds the "not built yet" text from a command name, and showNotBuilt shows it in an OK box
 * titled with that name.
 */
#include "app/foundation/notbuilt.h"

#include "platform/prompt/prompt.h"

namespace zv {

QString notBuiltText(const QString& name)
{
    return name + QStringLiteral("は、このバージョンにはまだ組み込まれていません。");
}

void showNotBuilt(const QString& name)
{
    msgBox(notBuiltText(name), MsgButtons::OK, name);
}

} // namespace zv
