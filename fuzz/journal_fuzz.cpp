// Feeds arbitrary bytes to the operation journal's reader and checks the round trip: a journal
// that reads is written again (nothing read can make the write fail), the written journal
// reads back as what was read, and writing that gives the same bytes. (The first write is no
// copy of the bytes read: JSON's spacing, key order and number forms are the writer's own.)
#include "app/foundation/journal/operationjournal.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>

using namespace zv;
using zv::fuzz::require;
using zv::fuzz::sameBits;

namespace {

bool same(const JournalPicture& a, const JournalPicture& b)
{
    return a.name == b.name && a.dest == b.dest && a.trashNo == b.trashNo;
}

bool same(const JournalFile& a, const JournalFile& b)
{
    return a.from == b.from && a.to == b.to && a.picture == b.picture && a.derived == b.derived && a.aside == b.aside &&
           a.asideSize == b.asideSize;
}

bool same(const JournalAlbum& a, const JournalAlbum& b)
{
    return a.folder == b.folder && a.destination == b.destination && a.destinationExisted == b.destinationExisted &&
           sameBits(a.created, b.created) && a.savedName == b.savedName && a.saved == b.saved &&
           a.ownInfo == b.ownInfo && a.records == b.records;
}

bool same(const orvi::PictureInfo& a, const orvi::PictureInfo& b)
{
    return zv::fuzz::sameRecord(a, b);
}

template <typename T> bool sameList(const QList<T>& a, const QList<T>& b)
{
    return zv::fuzz::sameEach(a, b, [](const T& x, const T& y) { return same(x, y); });
}

bool same(const OperationJournal& a, const OperationJournal& b)
{
    return a.kind == b.kind && a.phase == b.phase && a.sourceFolder == b.sourceFolder &&
           a.sourceInfoFolder == b.sourceInfoFolder && a.targetFolder == b.targetFolder &&
           a.targetInfoFolder == b.targetInfoFolder && sameList(a.pictures, b.pictures) &&
           sameList(a.records, b.records) && sameList(a.files, b.files) && sameList(a.albums, b.albums) &&
           a.madeFolder.path == b.madeFolder.path && a.madeFolder.identity == b.madeFolder.identity;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = OperationJournal::decode(bytes);
    if (!read)
        return 0;
    const QByteArray written = read->encode();
    require(!written.isEmpty()); // a journal that reads can always be written again
    const auto back = OperationJournal::decode(written);
    require(back && same(*read, *back));
    require(back->encode() == written);
    return 0;
}
