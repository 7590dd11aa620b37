/*
 * Hands out the stored signature as text or bytes, and accepts a signature read from a file by its
 * leading compared characters only, ignoring case.
 */
#include "control/base/signature.h"

#include "platform/text/textcompare.h"

namespace orvi {

namespace {
constexpr char kSignature[] = "Zendravolist 98 By Velmoran        ";
static_assert(sizeof kSignature - 1 == kSignatureLength);
} // namespace

QString signatureText()
{
    return QString::fromLatin1(kSignature, kSignatureLength);
}

QByteArray signatureBytes()
{
    return QByteArray(kSignature, kSignatureLength);
}

bool signatureMatches(const QString& text)
{
    // A text shorter than the compared prefix fails at once, before any view of it is taken.
    if (text.size() < kSignatureCompared)
        return false;
    static const QString compared = QString::fromLatin1(kSignature, kSignatureCompared);
    return zv::equalsIgnoreCase(QStringView(text).left(kSignatureCompared), compared);
}

} // namespace orvi
