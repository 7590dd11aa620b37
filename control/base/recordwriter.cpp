/*
 * Appends little-endian items to m_data. Failures go through fail, which records only the first
 * error. Later writes still append, so the buffer holds a usable record only while ok() is true.
 * Texts use the bytes the bound ReadTexts kept, and otherwise a fresh CP932 encoding.
 */
#include "control/base/recordwriter.h"

#include "control/base/olevariant.h"
#include "platform/text/cp932.h"

#include <QtEndian>

#include <cstring>

namespace orvi {

namespace {
template <typename T> void appendLittleEndian(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}
} // namespace

void RecordWriter::fail(Error e)
{
    // The first error stays; later ones are ignored.
    if (m_error == Error::None)
        m_error = e;
}

void RecordWriter::writeInt16(int16_t value)
{
    appendLittleEndian(m_data, value);
}

void RecordWriter::writeInt32(int32_t value)
{
    appendLittleEndian(m_data, value);
}

void RecordWriter::writeBool(bool value)
{
    // true is stored as -1, all sixteen bits set.
    writeInt16(value ? -1 : 0);
}

void RecordWriter::writeSingle(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(m_data, bits);
}

void RecordWriter::writeDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(m_data, bits);
}

void RecordWriter::writeFixed(const QByteArray& bytes)
{
    m_data.append(bytes);
}

void RecordWriter::writeText(const QString& text)
{
    // Kept bytes come first, before any CP932 attempt. So an unchanged text holding U+FFFD from a
    // damaged byte is written back with its original bytes.
    if (const QByteArray* read = m_read ? m_read->bytesOf(text) : nullptr) {
        appendLittleEndian(m_data, uint16_t(read->size()));
        m_data.append(*read);
        return;
    }
    const auto bytes = zv::toCp932(text);
    // On failure nothing is appended, not even the count.
    if (!bytes) {
        fail(Error::NotEncodable);
        return;
    }
    // 65,535 is the largest byte count the 2-byte count holds.
    if (bytes->size() > kMaxTextBytes) {
        fail(Error::TooLong);
        return;
    }
    appendLittleEndian(m_data, uint16_t(bytes->size()));
    m_data.append(*bytes);
}

void RecordWriter::writeVariant(const QVariant& value)
{
    const auto tag = variantTag(value);
    if (!tag) {
        fail(Error::UnsupportedVariant);
        return;
    }
    // The tag goes first. For empty and null nothing follows it.
    appendLittleEndian(m_data, *tag);
    switch (*tag) {
    case kVtI2:
        writeInt16(value.value<short>());
        break;
    case kVtI4:
        writeInt32(value.value<int>());
        break;
    case kVtR4:
        writeSingle(value.value<float>());
        break;
    case kVtR8:
        writeDouble(value.value<double>());
        break;
    case kVtCurrency:
        appendLittleEndian(m_data, value.value<OleCurrency>().scaled);
        break;
    case kVtDate:
        writeDouble(value.value<OleDate>().value);
        break;
    case kVtText:
        // Text variants go through writeText, so they also use kept bytes and can fail the same
        // ways.
        writeText(value.toString());
        break;
    case kVtBool:
        writeBool(value.toBool());
        break;
    case kVtUI1:
        m_data.append(char(value.value<uchar>()));
        break;
    default: // empty and null carry no value
        break;
    }
}

} // namespace orvi
