#pragma once
// Line and value handling shared by the text information files' readers and writer:
// lines in CP932 ended by CR LF, values found by separators, and the conversions of
// value texts to numbers, booleans and dates.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvi::infotext {

// The lines of a file's bytes (CP932). A line ends at CR LF or at a CR alone; a final
// line without an ending is a line too. A bare LF stays inside its line.
QStringList splitLines(const QByteArray& bytes);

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

} // namespace orvi::infotext
