#pragma once
// What the round-trip targets compare: the values read from a file and those its first save
// reads back. Floating-point numbers are compared by their bits (a NaN or a -0 read is the
// one written), variants by their stored type and value; the bytes a record's texts were read
// with are no part of its value.

#include "control/base/albuminfo.h"
#include "control/base/olevariant.h"
#include "control/base/pictureinfo.h"

#include <QVariant>

#include <cstring>
#include <iterator>
#include <type_traits>

namespace zv::fuzz {

inline void require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

template <typename T> bool sameBits(const T& a, const T& b)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline bool sameVariant(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double)
        return sameBits(a.value<double>(), b.value<double>());
    if (a.typeId() == QMetaType::Float)
        return sameBits(a.value<float>(), b.value<float>());
    if (a.typeId() == qMetaTypeId<orvi::OleDate>())
        return sameBits(a.value<orvi::OleDate>().value, b.value<orvi::OleDate>().value);
    return a == b;
}

// Compares the fields of floating point and the variants by bits, then the rest with ==.
inline bool sameRecord(orvi::PictureInfo a, orvi::PictureInfo b)
{
    if (!sameBits(a.ModifiedDate, b.ModifiedDate) || !sameBits(a.TakeDate, b.TakeDate) ||
        !sameVariant(a.OpPicInfo0, b.OpPicInfo0) || !sameVariant(a.OpPicInfo1, b.OpPicInfo1) ||
        !sameVariant(a.OpPicInfo2, b.OpPicInfo2) || !sameVariant(a.OpPicInfo3, b.OpPicInfo3))
        return false;
    for (orvi::PictureInfo* p : {&a, &b}) {
        p->ModifiedDate = p->TakeDate = 0;
        p->OpPicInfo0 = p->OpPicInfo1 = p->OpPicInfo2 = p->OpPicInfo3 = QVariant();
    }
    return a == b;
}

inline bool sameRecord(orvi::AlbumInfo a, orvi::AlbumInfo b)
{
    if (!sameBits(a.AlbDate, b.AlbDate) || !sameVariant(a.ExAlbInfo0, b.ExAlbInfo0) ||
        !sameVariant(a.ExAlbInfo1, b.ExAlbInfo1))
        return false;
    for (orvi::AlbumInfo* p : {&a, &b}) {
        p->AlbDate = 0;
        p->ExAlbInfo0 = p->ExAlbInfo1 = QVariant();
    }
    return a == b;
}

// True when both hold as many elements and `same` holds for each pair.
template <typename List, typename Same> bool sameEach(const List& a, const List& b, Same same)
{
    if (std::size(a) != std::size(b))
        return false;
    for (size_t i = 0; i < size_t(std::size(a)); ++i) {
        if (!same(a[i], b[i]))
            return false;
    }
    return true;
}

// Records 0..count-1 of two tables.
template <typename Table> bool sameRecords(const Table& a, const Table& b, int count)
{
    for (int i = 0; i < count && i < int(std::size(a)) && i < int(std::size(b)); ++i) {
        if (!sameRecord(a[size_t(i)], b[size_t(i)]))
            return false;
    }
    return true;
}

} // namespace zv::fuzz
