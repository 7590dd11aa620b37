/*
 * Maps QVariant values to OLE variant type tags, turns values of other types into tagged ones,
 * checks that texts fit the record writer's byte limit in CP932, and renders tagged values as
 * display text. storableVariant and variantText both depend on variantTag; storableVariant also
 * depends on isStorableText.
 */
#include "control/base/olevariant.h"

#include "control/base/readtexts.h"
#include "control/base/recordwriter.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace orvi {

std::optional<uint16_t> variantTag(const QVariant& value)
{
    // An invalid variant is Empty and a nullptr one Null; any type not listed has no tag, which
    // storableVariant takes as the sign to convert.
    if (!value.isValid())
        return kVtEmpty;
    const int id = value.typeId();
    if (id == QMetaType::Nullptr)
        return kVtNull;
    if (id == QMetaType::Short)
        return kVtI2;
    if (id == QMetaType::Int)
        return kVtI4;
    if (id == QMetaType::Float)
        return kVtR4;
    if (id == QMetaType::Double)
        return kVtR8;
    if (id == qMetaTypeId<OleCurrency>())
        return kVtCurrency;
    if (id == qMetaTypeId<OleDate>())
        return kVtDate;
    if (id == QMetaType::QString)
        return kVtText;
    if (id == QMetaType::Bool)
        return kVtBool;
    if (id == QMetaType::UChar)
        return kVtUI1;
    return std::nullopt;
}

std::optional<QVariant> storableVariant(const QVariant& value)
{
    QVariant stored = value;
    if (!variantTag(value)) {
        switch (value.typeId()) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UShort:
        case QMetaType::Long:
        // Untagged integers become int when they fit 32 bits, else double: qlonglong 5000000000
        // becomes the double 5e9, uint 7 the int 7.
        case QMetaType::LongLong: {
            const qlonglong v = value.toLongLong();
            stored = v >= INT32_MIN && v <= INT32_MAX ? QVariant::fromValue<int>(int(v)) : QVariant(double(v));
            break;
        }
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong v = value.toULongLong();
            stored = v <= qulonglong(INT32_MAX) ? QVariant::fromValue<int>(int(v)) : QVariant(double(v));
            break;
        }
        default: {
            QString text;
            // Any other type must convert to a string, or the value cannot be stored.
            if (!QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<QString>(), &text))
                return std::nullopt;
            stored = text;
            break;
        }
        }
    }
    // Strings, given or converted, must still encode within the byte limit.
    if (stored.typeId() == QMetaType::QString && !isStorableText(stored.toString()))
        return std::nullopt;
    return stored;
}

bool isStorableText(const QString& text, const ReadTexts* read)
{
    // Bytes kept from reading take the place of encoding, so a text read with bytes CP932 would
    // write otherwise is measured by those bytes; a text that does not encode fails.
    if (const QByteArray* bytes = read ? read->bytesOf(text) : nullptr)
        return bytes->size() <= RecordWriter::kMaxTextBytes;
    const std::optional<QByteArray> bytes = zv::toCp932(text);
    return bytes && bytes->size() <= RecordWriter::kMaxTextBytes;
}

bool isEmptyVariant(const QVariant& value)
{
    // An empty string counts as empty like an invalid variant; a Null variant does not.
    return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

namespace {
// Reals in their shortest exact-enough form, exponent written "E+20" as the
// original number display did.
QString realText(double v, int digits)
{
    QString t = QString::number(v, 'g', digits);
    // Example: 1e20 as a double gives "1E+20".
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    return t;
}

QString currencyText(int64_t scaled)
{
    const bool negative = scaled < 0;
    // The magnitude is taken in unsigned arithmetic so the most negative value does not overflow.
    // Example with scale 10000: -12345 gives "-1.2345", 15000 gives "1.5" and 20000 gives "2".
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    QString t = QString::number(magnitude / 10000);
    if (const uint64_t frac = magnitude % 10000) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        t += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + t : t;
}
} // namespace

QString variantText(const QVariant& value)
{
    const auto tag = variantTag(value);
    if (!tag)
        return value.toString();
    switch (*tag) {
    case kVtEmpty:
    case kVtNull:
        return {};
    case kVtR4:
        return realText(value.value<float>(), 7);
    case kVtR8:
        return realText(value.toDouble(), 15);
    case kVtCurrency:
        return currencyText(value.value<OleCurrency>().scaled);
    case kVtDate:
        return zv::dateValueText(value.value<OleDate>().value);
    case kVtBool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case kVtUI1:
        // A byte is shown as its number, not as a character.
        return QString::number(value.value<uchar>());
    default:
        return value.toString();
    }
}

} // namespace orvi
