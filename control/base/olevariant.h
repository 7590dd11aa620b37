#pragma once
// The variant values of the information files. A variant keeps its OLE Automation type
// tag through read and write, so it is held in a QVariant of one fixed type per tag:
//   0 empty    -> invalid QVariant          1 null     -> QVariant::fromValue(nullptr)
//   2 int16    -> short                     3 int32    -> int
//   4 single   -> float                     5 double   -> double
//   6 currency -> OleCurrency               7 date     -> OleDate
//   8 text     -> QString                   11 boolean -> bool
//   17 byte    -> uchar
// Any other QVariant type has no stored form.

#include "control/base/orviexport.h"
#include <QMetaType>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace orvi {

class ReadTexts;

// Currency: a 64-bit integer counting ten-thousandths.
struct OleCurrency
{
    int64_t scaled = 0;
    bool operator==(const OleCurrency&) const = default;
};

// A date value (days from 1899-12-30) held as a variant of the date type.
struct OleDate
{
    double value = 0;
    bool operator==(const OleDate&) const = default;
};

// OLE Automation variant type numbers used in the binary record layout.
enum VariantTag : uint16_t {
    kVtEmpty = 0,
    kVtNull = 1,
    kVtI2 = 2,
    kVtI4 = 3,
    kVtR4 = 4,
    kVtR8 = 5,
    kVtCurrency = 6,
    kVtDate = 7,
    kVtText = 8,
    kVtBool = 11,
    kVtUI1 = 17,
};

// The tag of a value, or nothing when the value has no stored form.
ORVI_EXPORT std::optional<uint16_t> variantTag(const QVariant& value);

// The value in a form the record layout stores: a value with a tag as it is; other
// integers as int32 when they fit, else as double; other values that convert to text as
// text. Nothing when there is no such form, or when the text is longer than its 2-byte
// count allows or holds characters CP932 cannot hold.
ORVI_EXPORT std::optional<QVariant> storableVariant(const QVariant& value);

// True when a text fits a counted text of the record layout: CP932 holds every character,
// or the text is one `read` holds (the record's own read texts, written with their read
// bytes), and its bytes fit the 2-byte count.
ORVI_EXPORT bool isStorableText(const QString& text, const ReadTexts* read = nullptr);

// True for the values the readers count as empty: an empty variant or an empty text.
ORVI_EXPORT bool isEmptyVariant(const QVariant& value);

// The text form of a value, as the text information file writes it: empty for empty
// and null, digits for numbers, "True"/"False", the date text for dates.
ORVI_EXPORT QString variantText(const QVariant& value);

} // namespace orvi

Q_DECLARE_METATYPE(orvi::OleCurrency)
Q_DECLARE_METATYPE(orvi::OleDate)
