/*
 * Decodes little-endian items from the buffer. Every read passes through take, the one bounds
 * check. A failed take clears m_ok, after which each typed read returns zero or an empty value.
 * Texts are decoded as CP932 and, when a ReadTexts is bound, their bytes are offered to it.
 */
#include "control/base/recordreader.h"

#include "control/base/olevariant.h"
#include "platform/text/cp932.h"

#include <QtEndian>

#include <cstring>

namespace orvi {

const char* RecordReader::take(qsizetype n)
{
    // Comparing n with size minus pos, rather than pos plus n with size, cannot overflow. Once
    // m_ok is false every later take fails.
    if (!m_ok || n < 0 || n > m_data.size() - m_pos) {
        m_ok = false;
        return nullptr;
    }
    const char* p = m_data.constData() + m_pos;
    m_pos += n;
    return p;
}

int16_t RecordReader::readInt16()
{
    const char* p = take(2);
    return p ? qFromLittleEndian<int16_t>(p) : 0;
}

int32_t RecordReader::readInt32()
{
    const char* p = take(4);
    return p ? qFromLittleEndian<int32_t>(p) : 0;
}

bool RecordReader::readBool()
{
    // Any nonzero value is true, so the writer's -1 and a stored 1 both read as true.
    return readInt16() != 0;
}

float RecordReader::readSingle()
{
    const char* p = take(4);
    if (!p)
        return 0;
    const uint32_t bits = qFromLittleEndian<uint32_t>(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double RecordReader::readDouble()
{
    const char* p = take(8);
    if (!p)
        return 0;
    const uint64_t bits = qFromLittleEndian<uint64_t>(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QByteArray RecordReader::readFixed(qsizetype length)
{
    const char* p = take(length);
    return p ? QByteArray(p, length) : QByteArray();
}

QString RecordReader::readFixedText(qsizetype length)
{
    return zv::fromCp932(readFixed(length));
}

QString RecordReader::readText()
{
    // The count is read unsigned: the writer stores at most 65,535 bytes.
    const auto count = uint16_t(readInt16());
    // A count of 0 gives an empty text without failing.
    const QByteArray bytes = readFixed(count);
    QString text = zv::fromCp932(bytes);
    // keep drops bytes that re-encode to themselves, so only texts that would come back altered
    // are stored.
    if (m_kept)
        m_kept->keep(text, bytes);
    return text;
}

QVariant RecordReader::readVariant()
{
    const auto tag = uint16_t(readInt16());
    // If the tag itself could not be read, nothing more is taken.
    if (!m_ok)
        return {};
    switch (tag) {
    case kVtEmpty:
        return {};
    case kVtNull:
        return QVariant::fromValue(nullptr);
    case kVtI2:
        return QVariant::fromValue<short>(readInt16());
    case kVtI4:
        return QVariant::fromValue<int>(readInt32());
    case kVtR4:
        return QVariant::fromValue<float>(readSingle());
    case kVtR8:
        return QVariant::fromValue<double>(readDouble());
    case kVtCurrency: {
        // Currency is read as a raw 64-bit integer, the same bits the writer appends.
        const char* p = take(8);
        return p ? QVariant::fromValue(OleCurrency{qFromLittleEndian<int64_t>(p)}) : QVariant();
    }
    case kVtDate:
        return QVariant::fromValue(OleDate{readDouble()});
    case kVtText:
        return QVariant::fromValue<QString>(readText());
    case kVtBool:
        return QVariant::fromValue<bool>(readInt16() != 0);
    case kVtUI1: {
        const char* p = take(1);
        return p ? QVariant::fromValue<uchar>(uchar(*p)) : QVariant();
    }
    // An unknown tag leaves no way to know the value's size, so the reader fails and stays failed.
    default:
        m_ok = false;
        return {};
    }
}

} // namespace orvi
