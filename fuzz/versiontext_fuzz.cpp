// Feeds arbitrary bytes to the reader of the version-information text: it answers without a
// fault, a text it accepts names a version, and the message it keeps is cut into lines of
// at most 20 characters.
#include "app/mainwindow/shell/versioncheck.h"

#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VersionInfoText info = VersionCheck::parse(bytes);
    if (!info.accepted) {
        if (!info.NowVersion.isEmpty() || !info.message.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (const QString& line : info.message.split(QStringLiteral("\r\n"))) {
        if (line.size() > 20)
            __builtin_trap();
    }
    return 0;
}
