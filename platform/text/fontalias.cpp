#include "platform/text/fontalias.h"

#include "platform/text/textcompare.h"

namespace zv {

namespace {

struct Alias
{
    const char16_t* face;
    bool fixed;
};

// Both the full-width Japanese spelling and the Latin one of each face.
constexpr Alias kAliases[] = {
    {u"ＭＳ Ｐゴシック", false}, {u"MS PGothic", false}, {u"MS UI Gothic", false},
    {u"ＭＳ ゴシック", true},    {u"MS Gothic", true},
};

} // namespace

QString fontFamilyFor(const QString& face)
{
    const QString trimmed = face.trimmed();
    for (const Alias& a : kAliases) {
        if (equalsIgnoreCase(trimmed, QString::fromUtf16(a.face)))
            return a.fixed ? QStringLiteral("Noto Sans Mono CJK JP") : QStringLiteral("Noto Sans CJK JP");
    }
    return face;
}

} // namespace zv
