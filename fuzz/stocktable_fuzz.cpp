// Feeds arbitrary bytes to the stock table's readers, StockInfo.afi and the older table, and
// checks each round trip: a table that reads is written again (a damaged byte in a row or in
// a text total included), the written table reads back as what was read, and writing that
// gives the same bytes.
#include "control/base/signature.h"
#include "control/stock/stockinfofile.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>

using namespace orvi;
using zv::fuzz::require;
using zv::fuzz::sameBits;
using zv::fuzz::sameVariant;

namespace {

bool sameRows(const QList<StockEntry>& a, const QList<StockEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        StockEntry x = a[i], y = b[i];
        if (!sameBits(x.DateCreated, y.DateCreated))
            return false;
        x.DateCreated = y.DateCreated = 0;
        if (!(x == y))
            return false;
    }
    return true;
}

bool sameRows(const QList<StockInfoFile::OldEntry>& a, const QList<StockInfoFile::OldEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].VolumeName != b[i].VolumeName || a[i].FolderName != b[i].FolderName || a[i].FolderNo != b[i].FolderNo)
            return false;
    }
    return true;
}

template <typename Table> bool same(const Table& a, const Table& b)
{
    return a.capacity == b.capacity && a.count == b.count && sameRows(a.rows, b.rows) && sameVariant(a.total, b.total);
}

// The first save is the bytes read after the signature (which is written as the program's
// own), unless a row read a damaged text (the bytes its first text of a value was read with
// stand for every text of that value) or the total is a boolean (any value other than 0 reads
// as true, written as -1).
template <typename Table> bool bytesComeBack(const Table& read, const QByteArray& bytes, const QByteArray& written)
{
    for (const auto& row : read.rows) {
        if (!row.readTexts.isEmpty())
            return true;
    }
    return read.total.typeId() == QMetaType::Bool ||
           (written.left(kSignatureLength) == signatureBytes() &&
            written.mid(kSignatureLength) == bytes.mid(kSignatureLength, written.size() - kSignatureLength));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto read = StockInfoFile::decode(bytes)) {
        const auto written = StockInfoFile::encode(*read);
        require(written.has_value() && bytesComeBack(*read, bytes, *written)); // a table that reads always saves
        const auto back = StockInfoFile::decode(*written);
        require(back && same(*read, *back));
        const auto rewritten = StockInfoFile::encode(*back);
        require(rewritten && *rewritten == *written);
    }
    if (const auto read = StockInfoFile::decodeOld(bytes)) {
        const auto written = StockInfoFile::encodeOld(*read);
        require(written.has_value() && bytesComeBack(*read, bytes, *written));
        const auto back = StockInfoFile::decodeOld(*written);
        require(back && same(*read, *back));
        const auto rewritten = StockInfoFile::encodeOld(*back);
        require(rewritten && *rewritten == *written);
    }
    return 0;
}
