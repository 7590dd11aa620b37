// Feeds arbitrary bytes to the internal trash's reader (TrashInfo.afi) and checks the round
// trip: a table that reads is written again, the written file reads back as what was read
// (the entries in use), and writing that gives the same bytes; the readable text copy is made, a damaged text in it
// with the bytes it was read with, unless a text breaks its lines.
#include "app/foundation/trashinfofile.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = TrashInfoFile::decode(bytes);
    if (!read)
        return 0;
    const auto written = TrashInfoFile::encode(read->TrashN, read->TrashNos, read->Entries);
    if (!written)
        __builtin_trap(); // a trash read from its file must always be saveable
    const auto again = TrashInfoFile::decode(*written);
    if (!again || again->TrashN != read->TrashN || again->TrashNos != read->TrashNos)
        __builtin_trap();
    for (int i = 0; i < read->TrashN; ++i) {
        const TrashEntry &a = read->Entries[size_t(i)], &b = again->Entries[size_t(i)];
        if (a.OriginFolder != b.OriginFolder || !fuzz::sameRecord(a.PicInfo, b.PicInfo))
            __builtin_trap();
    }
    const auto rewritten = TrashInfoFile::encode(again->TrashN, again->TrashNos, again->Entries);
    if (!rewritten || *rewritten != *written)
        __builtin_trap();
    const auto text = TrashInfoFile::text(QStringLiteral("/t/TextTarshInfo.txt"), 45000.5, read->TrashN, read->TrashNos,
                                          read->Entries);
    bool lineBreak = false;
    for (int i = 0; i < read->TrashN; ++i) {
        const TrashEntry& e = read->Entries[size_t(i)];
        const orvi::PictureInfo& p = e.PicInfo;
        for (const QString* t : {&e.OriginFolder, &p.FileName, &p.FileType, &p.Title, &p.Comment})
            lineBreak = lineBreak || t->contains(QLatin1Char('\n'));
    }
    if (!text && !lineBreak)
        __builtin_trap(); // one damaged byte never keeps the readable copy from being written
    return 0;
}
