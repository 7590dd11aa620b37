#pragma once
// Line and value handling shared by the text information files' readers and writer:
// lines in CP932 ended by CR LF, values found by separators, and the conversions of
// value texts to numbers, booleans and dates.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvi {
class ReadTexts;
}

namespace orvi::infotext {

// The lines of a file's bytes (CP932). A line ends at CR LF or at a CR alone; a final
// line without an ending is a line too. A bare LF stays inside its line.
QStringList splitLines(const QByteArray& bytes);

// The same lines as their bytes, so that a record can keep the bytes its values were read
// with (a CR is never part of a CP932 character).
QList<QByteArray> splitLineBytes(const QByteArray& bytes);

// Keeps in `read` the bytes `value`, a part of `line`, was read with from `lineBytes` (the
// line's bytes), where CP932 would write it otherwise (a byte that is no character). The
// value is found by its characters wherever it stands in the line (after a ":" or a
// full-width colon alike).
void keepReadBytes(orvi::ReadTexts& read, const QString& value, const QString& line, const QByteArray& lineBytes);

// The text after the first marker; the whole line when it has none.
QString valueAfter(const QString& line, QChar marker);

// A line scanned character by character: a marker records its position, a comma takes the
// text between the last marker and itself as a value, and the text after the last
// marker up to the end of the line is the last value.
struct ListValues
{
    QStringList atCommas;
    QString last;
};
ListValues scanList(const QString& line, QChar marker);

// Conversions as the original's locale-aware ones: blanks around are allowed, numbers
// may have a fraction (rounded half to even) and must fit the type.
std::optional<int16_t> toInt16(const QString& text);
std::optional<int32_t> toInt32(const QString& text);
std::optional<float> toSingle(const QString& text);
// "True"/"False" in any case, or a number (0 false, any other true).
std::optional<bool> toBool(const QString& text);
std::optional<double> toDate(const QString& text);

QString boolText(bool value);

// Stores a value text, converted, into one field; false when it does not convert. The
// overloads convert by the field's type; dates have their own name. A Take refers to its
// field and is used while the field lives.
using Take = std::function<bool(const QString& text)>;
Take into(QString& field);
Take into(int16_t& field);
Take into(int32_t& field);
Take into(float& field);
Take into(bool& field);
Take intoDate(double& field);

// What the commas of a list line beyond the fields named for them take.
enum class ExtraCommas {
    RepeatLast, // each overwrites the last field named for commas
    Ignored,
};

// Stores a scanned list line: the value of the n-th comma into atCommas[n], later commas
// as extra says, and the line's last value into last. Values are converted when reached;
// false at the first that does not convert (the fields stored before keep their values).
bool takeList(const ListValues& values, const QList<Take>& atCommas, ExtraCommas extra, const Take& last);

} // namespace orvi::infotext
