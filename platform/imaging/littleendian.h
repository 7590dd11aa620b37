#pragma once
// Appending little-endian words to a byte array, the order the Windows picture formats and
// GIF store their numbers in. Values wider than the word keep their low bits.

#include <QByteArray>
#include <QtEndian>

namespace zv::le {

inline void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace zv::le
