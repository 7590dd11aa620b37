// Feeds arbitrary bytes to the makers' own information files and checks the round trip: the
// first byte chooses the file (the print list, the user print sizes, the page list, the HTML
// page settings or the HTML entry list), the rest is its body. A body that reads is written
// again (a damaged byte in a text never makes the maker's save fail), the written body reads
// back as what was read, and writing that gives the same bytes; a body that does not read leaves the values untouched.
#include "app/printing/pagemaker/pagemakerfiles.h"
#include "app/printing/printmaker/printmakerfiles.h"
#include "app/web/htmlmaker/htmlrecords.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

using namespace zv;

namespace {

struct PageFiles
{
    PageList list;
    PageTexts texts;
};

// Each compares every field of the file; floating point and variants by their bits.
using fuzz::sameBits;
using fuzz::sameRecords;
using fuzz::sameVariant;

template <typename Array> bool sameVariants(const Array& a, const Array& b)
{
    return fuzz::sameEach(a, b, sameVariant);
}

bool same(const PrintList& a, const PrintList& b)
{
    return a.PrintN == b.PrintN && a.PrintAlbFolders == b.PrintAlbFolders && a.PrintFileNames == b.PrintFileNames &&
           sameRecords(a.PrintPics, b.PrintPics, kMaxMakerEntries) && a.PrintCopies == b.PrintCopies &&
           a.PrintedCopies == b.PrintedCopies;
}

bool same(const UserPrintSizeTable& a, const UserPrintSizeTable& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || !sameBits(a[i].Width, b[i].Width) || !sameBits(a[i].Height, b[i].Height) ||
            a[i].PerPage != b[i].PerPage)
            return false;
    }
    return true;
}

bool same(const PageFiles& a, const PageFiles& b)
{
    return a.list.PageN == b.list.PageN && a.list.PageAlbFolders == b.list.PageAlbFolders &&
           a.list.PageFileNames == b.list.PageFileNames &&
           sameRecords(a.list.PagePics, b.list.PagePics, kMaxMakerEntries) &&
           a.texts.PageTitles == b.texts.PageTitles && a.texts.PageComments == b.texts.PageComments &&
           a.texts.PageTextAreas == b.texts.PageTextAreas;
}

bool same(HtmlPageCondition a, HtmlPageCondition b)
{
    if (!sameBits(a.OverScan, b.OverScan) || !sameVariants(a.ExCondition, b.ExCondition))
        return false;
    a.OverScan = b.OverScan = 0;
    a.ExCondition = b.ExCondition = {};
    return a == b;
}

bool same(const HtmlEntryList& a, const HtmlEntryList& b)
{
    if (a.EntryN != b.EntryN || !sameRecords(a.EntryPics, b.EntryPics, kMaxHtmlEntries) ||
        a.EntrySourceFolders != b.EntrySourceFolders || a.EntrySourceFiles != b.EntrySourceFiles ||
        a.EntryCreateNames != b.EntryCreateNames)
        return false;
    for (size_t i = 0; i < a.EntryTextAreas.size(); ++i) {
        HtmlTextArea x = a.EntryTextAreas[i], y = b.EntryTextAreas[i];
        if (!sameVariants(x.ExTextArea, y.ExTextArea))
            return false;
        x.ExTextArea = y.ExTextArea = {};
        if (!(x == y))
            return false;
    }
    return true;
}

// Reads the body into a fresh value; false (the value untouched) when it does not read.
template <typename Value, typename Parse> std::unique_ptr<Value> parsed(const QByteArray& body, Parse parse)
{
    auto value = std::make_unique<Value>();
    return parse(body, *value) ? std::move(value) : nullptr;
}

// The save-after-read property of one file: encode(parse(body)) exists, reads back as what
// was read, and encodes again to the same bytes. (The bytes themselves may differ from the
// body's: a boolean reads any non-zero value as true and is written as -1.)
template <typename Value, typename Parse, typename Encode>
void roundTrip(const QByteArray& body, Parse parse, Encode encode)
{
    const auto value = parsed<Value>(body, parse);
    if (!value)
        return;
    const std::optional<QByteArray> written = encode(*value);
    if (!written)
        __builtin_trap(); // what the maker read it must be able to save
    const auto again = parsed<Value>(*written, parse);
    if (!again || !same(*value, *again))
        __builtin_trap();
    const std::optional<QByteArray> rewritten = encode(*again);
    if (!rewritten || *rewritten != *written)
        __builtin_trap();
}

std::optional<QByteArray> nonEmpty(const QByteArray& bytes)
{
    return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0: {
        // A body that does not read leaves the list as it was.
        const auto untouched = std::make_unique<PrintList>();
        untouched->PrintN = 7;
        if (!ParsePrintInfo(body, *untouched) && untouched->PrintN != 7)
            __builtin_trap();
        roundTrip<PrintList>(body, ParsePrintInfo, PrintInfoBytes);
        break;
    }
    case 1:
        roundTrip<UserPrintSizeTable>(body, ParseUserPrintSizes, UserPrintSizeBytes);
        break;
    case 2:
        roundTrip<PageFiles>(
            body, [](const QByteArray& b, PageFiles& f) { return ParsePageInfo(b, f.list, f.texts); },
            [](const PageFiles& f) { return PageInfoBytes(f.list, f.texts); });
        break;
    case 3:
        roundTrip<HtmlPageCondition>(body, ParseHtmlCondition,
                                     [](const HtmlPageCondition& c) { return nonEmpty(HtmlConditionBytes(c)); });
        break;
    default:
        roundTrip<HtmlEntryList>(body, ParseHtmlInfo,
                                 [](const HtmlEntryList& l) { return nonEmpty(HtmlInfoBytes(l)); });
        break;
    }
    return 0;
}
