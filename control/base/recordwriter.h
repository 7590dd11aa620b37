#pragma once
// Writes the items of the binary record layout of the information files into a byte
// buffer, packed one after another. A text that CP932 cannot hold, a text longer than
// its 2-byte count allows, or a variant without a stored form makes the writer fail
// (sticky, like RecordReader): nothing is ever stored altered. Given the ReadTexts of
// the record being written, a text read from the file and not changed since is written
// with the bytes it was read with, and so is a text the record copied from another record
// with that record's read bytes (see ReadTexts).

#include "control/base/orviexport.h"
#include "control/base/readtexts.h"
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace orvi {

class ORVI_EXPORT RecordWriter
{
public:
    enum class Error { None, NotEncodable, TooLong, UnsupportedVariant };

    bool ok() const { return m_error == Error::None; }
    Error error() const { return m_error; }
    const QByteArray& data() const { return m_data; }
    // The texts the record being written was read with; nullptr for none.
    void useReadTexts(const ReadTexts* texts) { m_read = texts; }
    const ReadTexts* readTextsUsed() const { return m_read; }

    void writeInt16(int16_t value);
    void writeInt32(int32_t value);
    void writeBool(bool value); // 0 or -1
    void writeSingle(float value);
    void writeDouble(double value);
    void writeDate(double value) { writeDouble(value); }
    void writeFixed(const QByteArray& bytes); // bare bytes, no count
    void writeText(const QString& text);      // 2-byte byte count, then CP932 bytes
    void writeVariant(const QVariant& value); // 2-byte tag, then the value (see olevariant.h)

    static constexpr int kMaxTextBytes = 0xFFFF;

private:
    void fail(Error e);

    QByteArray m_data;
    Error m_error = Error::None;
    const ReadTexts* m_read = nullptr;
};

} // namespace orvi
