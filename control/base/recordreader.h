#pragma once
// Reads the items of the binary record layout of the information files from a byte
// buffer, in order from offset 0. The reader never reads past the end of its buffer:
// an item that does not fit, a count that runs past the end, or an unknown variant tag
// makes it fail. Failure is sticky: every later read returns a zero value and ok()
// stays false, so a record can be read field by field and checked once.
// Given a ReadTexts, the reader keeps there the bytes of every text (variants included)
// that would not be written back as it was read.

#include "control/base/orviexport.h"
#include "control/base/readtexts.h"
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>

namespace orvi {

class ORVI_EXPORT RecordReader
{
public:
    // Keeps a (shared, not copied) reference to the bytes.
    explicit RecordReader(QByteArray data) : m_data(std::move(data)) {}

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Where the texts read from now on keep their bytes; nullptr keeps none.
    void keepTextsIn(ReadTexts* texts) { m_kept = texts; }
    ReadTexts* keptTextsIn() const { return m_kept; }

    int16_t readInt16();
    int32_t readInt32();
    bool readBool(); // 0 is false, any other value true
    float readSingle();
    double readDouble();
    double readDate() { return readDouble(); }
    QByteArray readFixed(qsizetype length);  // a text of fixed length, its bare bytes
    QString readFixedText(qsizetype length); // the same as CP932 text
    QString readText();                      // 2-byte byte count, then CP932 bytes
    QVariant readVariant();                  // 2-byte tag, then the value (see olevariant.h)

private:
    const char* take(qsizetype n);

    QByteArray m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
    ReadTexts* m_kept = nullptr;
};

} // namespace orvi
