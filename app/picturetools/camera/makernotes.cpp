/*
 * Turns a camera maker's private maker-note bytes into lens text, and finds a digital-zoom ratio.
 * DecodeMakerNoteLens picks a rule by comparing the whole Make text with kMakeRules, where the
 * first match wins. It then runs that maker's decoder over a Note, a bounds-checked view of the
 * maker-note bytes in the Exif byte order. Decoders read 12-byte directory entries or scan for
 * known texts; an out-of-range read, a zero divisor or an unshowable number throws DecodeError.
 * DecodeMakerNoteLens turns that into ok false but keeps texts already set. DecodeDigitalZoom
 * prefers the Exif tag's ratio text and falls back to a per-maker directory lookup.
 */
#include "app/picturetools/camera/makernotes.h"

#include "platform/text/cp932.h"

#include <cmath>

namespace zv {

namespace {

using exif::readTiffLong;
using exif::readTiffShort;

// Ends one decoding step: a byte read outside the maker note, a zero divisor, a value that
// cannot be shown.
struct DecodeError
{
};

// The makers' rules, keyed by letter; the Make texts are compared as bytes are written by
// the cameras, trailing blanks included.
enum class Rule { Canon, Nikon, OlympusDir, OlympusFixed, OlympusScan, Fuji, SonyA100, PanasonicL1, Pentax, Konica };

struct MakeRule
{
    const char* make;
    Rule rule;
};

// Each make is compared as a whole string, so "OLYMPUS IMAGING CORP.  " with its two blanks and
// "OLYMPUS IMAGING CORP." without them reach different rules.
constexpr MakeRule kMakeRules[] = {
    {"Canon", Rule::Canon},                          // A
    {"NIKON CORPORATION", Rule::Nikon},              // B
    {"OLYMPUS CORPORATION    ", Rule::OlympusDir},   // C
    {"OLYMPUS IMAGING CORP.  ", Rule::OlympusFixed}, // D
    {"OLYMPUS IMAGING CORP.", Rule::OlympusScan},    // E
    {"FUJIFILM", Rule::Fuji},                        // F
    {"SONY           ", Rule::SonyA100},
    {"Panasonic", Rule::PanasonicL1},
    {"PENTAX             ", Rule::Pentax}, // G for the PENTAX Q
    {"KONICA MINOLTA ", Rule::Konica},
};

// Searched for byte for byte by pentaxQ; the name that matches becomes modelName.
constexpr const char* kPentaxQLenses[] = {"01 STANDARD PRIME", "02 STANDARD ZOOM", "03 FISH-EYE", "04 TOY LENS WIDE",
                                          "05 TOY LENS TELEPHOTO"};

const QString kRangeTitle = QStringLiteral("レンズ焦点距離範囲");
const QString kInfoTitle = QStringLiteral("レンズ情報");
const QString kFocal = QStringLiteral("焦点距離:");

// Holds a reference to tags.makerNote, so a Note must not outlive the ExifTagLists it was built
// from. byte, u16, textFrom and matches all read through byte(), which throws DecodeError for any
// position outside 0..last().
class Note
{
public:
    explicit Note(const exif::ExifTagLists& tags) : m_bytes(tags.makerNote), m_intel(tags.intelOrder) {}

    // Gives -1 for an empty note, so no position passes byte()'s check.
    int64_t last() const { return int64_t(m_bytes.size()) - 1; }
    uint8_t byte(int64_t p) const
    {
        if (p < 0 || p > last())
            throw DecodeError{};
        return uint8_t(m_bytes[qsizetype(p)]);
    }
    int u16(int64_t p) const
    {
        const int a = byte(p), b = byte(p + 1);
        // In Intel order the bytes 0x34 0x12 give 0x1234; otherwise the same two bytes give
        // 0x3412.
        return m_intel ? b * 256 + a : a * 256 + b;
    }
    int32_t s32(int64_t p) const { return readTiffLong(m_intel, p, m_bytes); }
    int readShort(int64_t p) const { return readTiffShort(m_intel, p, m_bytes); }
    // Bytes from p up to the first zero byte (at most `limit` of them) as text.
    QString textFrom(int64_t p, int64_t limit = -1) const
    {
        QByteArray text;
        // A negative limit reads until a zero byte, and byte() throws if none comes before the
        // note ends. A limit such as 33 stops after 33 bytes.
        for (int64_t k = 0; limit < 0 || k < limit; ++k) {
            const uint8_t b = byte(p + k);
            if (b == 0)
                break;
            text += char(b);
        }
        return fromCp932(text);
    }
    bool matches(int64_t p, const char* text) const
    {
        // Stops at the text's terminator, not the note's end; an empty text always matches.
        for (int64_t k = 0; text[k]; ++k) {
            if (byte(p + k) != uint8_t(text[k]))
                return false;
        }
        return true;
    }

private:
    const QByteArray& m_bytes;
    bool m_intel;
};

double quotient(double n, double d)
{
    if (d == 0)
        throw DecodeError{};
    return n / d;
}

// Turns fixedText's empty result, for a non-finite or huge value, into a DecodeError.
QString shown(double value, int decimals)
{
    const QString text = fixedText(value, decimals);
    if (text.isEmpty())
        throw DecodeError{};
    return text;
}

struct Entry
{
    int tag;
    int type;
    int32_t count;
    int32_t value; // the value field as a number
};

// One 12-byte directory entry of the maker note.
Entry entryAt(const Note& note, int64_t e)
{
    // Tag and type are two-byte fields, count and value four-byte ones, all in the note's byte
    // order. Decoders use value either as the data itself or as a position of the data.
    return {note.u16(e), note.u16(e + 2), note.s32(e + 4), note.s32(e + 8)};
}

// The entry count at countAt, checked; throws when the maker note is too short or damaged.
int entryCount(const Note& note, int64_t countAt)
{
    // A note of zero or one byte counts as damaged before any count is read. More than 100 entries
    // is also damage, which bounds every loop that uses this count.
    if (note.last() <= 0)
        throw DecodeError{};
    const int n = note.u16(countAt);
    if (n > 100)
        throw DecodeError{};
    return n;
}

QString joinRange(LensVariant variant)
{
    // For example, Window gives "18.00-55.00" and Table gives "18.00 -55.00".
    return variant == LensVariant::Table ? QStringLiteral(" -") : QStringLiteral("-");
}

// The count is read outside the per-entry try, so a bad count fails the whole rule, while a
// damaged entry is only skipped. Entry values become note positions by subtracting offset.
void canon(const Note& note, int64_t offset, LensVariant variant, LensInfo& lens)
{
    const int n = entryCount(note, 0);
    for (int i = 0; i < n; ++i) {
        try {
            const Entry e = entryAt(note, 2 + 12 * int64_t(i));
            // The cap of 256 limits the name copy to 256 bytes.
            const int32_t count = std::min<int32_t>(e.count, 256);
            if (e.tag == 1 && e.type == 3) {
                const int64_t o = int64_t(e.value) - offset;
                // A tag-1 entry with fewer than 25 values, or whose data would end past the note,
                // marks the lens unknown and stops at once; later entries are not read.
                if (count < 25 || o + 52 > note.last()) {
                    lens.ok = false;
                    return;
                }
                lens.title = kRangeTitle;
                const int x = note.u16(o + 46), y = note.u16(o + 48), u = note.u16(o + 50);
                // With x 180, y 550 and u 10 read at o+46, o+48 and o+50, the Window text is
                // "18.00-55.00(mm)".
                lens.text =
                    shown(quotient(x, u), 2) + joinRange(variant) + shown(quotient(y, u), 2) + QStringLiteral("(mm)");
            } else if (e.tag == 149 && e.type == 2) {
                // The bytes up to one outside the note stay in the name.
                const int64_t o = int64_t(e.value) - offset;
                QByteArray name;
                for (int64_t k = 0; k < count; ++k) {
                    if (o + k < 0 || o + k > note.last()) {
                        // Keeps the part of the name read before the out-of-range byte, then gives
                        // up this entry.
                        lens.modelName += fromCp932(name);
                        throw DecodeError{};
                    }
                    const uint8_t b = note.byte(o + k);
                    if (b == 0)
                        break;
                    name += char(b);
                }
                // Appended, not set, so two tag-149 entries give one joined name.
                lens.modelName += fromCp932(name);
            }
        } catch (const DecodeError&) {
            // Only this entry is given up.
        }
    }
    lens.ok = true;
}

bool usable(const Entry& e, int tag, int type, int32_t maxCount)
{
    // A negative or oversized count makes the entry unusable, so it is skipped.
    return e.tag == tag && e.type == type && e.count >= 0 && e.count <= maxCount;
}

void nikon(const Note& note, LensInfo& lens)
{
    const int n = entryCount(note, 18);
    for (int i = 0; i < n; ++i) {
        const Entry e = entryAt(note, 20 + 12 * int64_t(i));
        if (!usable(e, 132, 5, 2000))
            continue;
        // The value plus 10 is used as a note position, with no offset subtracted. Eight signed
        // four-byte numbers follow there as four numerator/denominator pairs.
        const int64_t o = int64_t(e.value) + 10;
        double v[8];
        for (int k = 0; k < 8; ++k)
            v[k] = note.s32(o + 4 * k);
        // Pairs 180/10, 550/10, 35/10 and 56/10 give "焦点距離:18.00-55.00(mm)  F3.5-F5.6". A zero
        // denominator throws, and the whole rule fails.
        lens.text = kFocal + shown(quotient(v[0], v[1]), 2) + QLatin1Char('-') + shown(quotient(v[2], v[3]), 2) +
                    QStringLiteral("(mm)  F") + shown(quotient(v[4], v[5]), 1) + QStringLiteral("-F") +
                    shown(quotient(v[6], v[7]), 1);
        lens.title = kInfoTitle;
        // Only the first usable entry is used. With none, ok is still true and the texts stay
        // empty.
        break;
    }
    lens.ok = true;
}

void olympusDirectory(const Note& note, int64_t offset, LensInfo& lens)
{
    const int n = entryCount(note, 8);
    for (int i = 0; i < n; ++i) {
        const Entry e = entryAt(note, 10 + 12 * int64_t(i));
        if (!usable(e, 8208, 7, 2000))
            continue;
        // o is the value field of the equipment directory's shortest-focal-length entry; the
        // longest focal length is the next entry's value, 12 bytes on (the two bytes right
        // after the first value are the unused half of its field).
        const int64_t o = int64_t(e.value) + 130 - offset;
        lens.text = kFocal + QString::number(note.readShort(o)) + QStringLiteral(" -") +
                    QString::number(note.readShort(o + 12)) + QStringLiteral("(mm)");
        lens.title = kInfoTitle;
        break;
    }
    lens.ok = true;
}

void olympusFixed(const Note& note, LensInfo& lens)
{
    if (note.last() <= 0)
        throw DecodeError{};
    // Entries start at 20 when bytes 8 and 9 are both 73, and at 16 otherwise.
    const int64_t first = note.byte(8) == 73 && note.byte(9) == 73 ? 20 : 16;
    // No count is read: up to 100 entries are tried. One running past the note's end throws, so
    // the rule ends with ok false unless a match came first.
    for (int i = 0; i < 100; ++i) {
        const int64_t at = first + 12 * int64_t(i);
        const Entry e = entryAt(note, at);
        if (!usable(e, 519, 3, 2000))
            continue;
        // The first number is this entry's value field; the second is read at at + 20, the value
        // field of the next entry.
        lens.text = kFocal + QString::number(e.value) + QStringLiteral(" -") + QString::number(note.s32(at + 20)) +
                    QStringLiteral("(mm)");
        lens.title = kInfoTitle;
        break;
    }
    lens.ok = true;
}

void olympusScan(const Note& note, LensInfo& lens)
{
    // Scans every position from 12 for "OLYMPUS ". A match counts only when "M." follows at once,
    // or when " Lens" plus a zero byte starts 10 to 74 bytes after it; the text from "OLYMPUS " to
    // its zero byte then becomes the lens text.
    for (int64_t p = 12; p < note.last(); ++p) {
        if (!note.matches(p, "OLYMPUS "))
            continue;
        bool found = note.matches(p + 8, "M.");
        for (int64_t j = p + 10; !found && j <= p + 74; ++j)
            found = note.matches(j, " Lens") && note.byte(j + 5) == 0;
        if (found) {
            lens.text = note.textFrom(p);
            lens.title = kInfoTitle;
            break;
        }
    }
    lens.ok = true;
}

void fuji(const Note& note, LensVariant variant, LensInfo& lens)
{
    const int n = entryCount(note, 12);
    for (int i = 0; i < n; ++i) {
        const Entry e = entryAt(note, 14 + 12 * int64_t(i));
        const bool wide = usable(e, 5124, 5, 2000);
        const bool tele = usable(e, 5125, 5, 2000);
        if (!wide && !tele)
            continue;
        // Both entries give a numerator/denominator pair at a note position taken straight from
        // the value field.
        const double mm = quotient(note.s32(e.value), note.s32(int64_t(e.value) + 4));
        // The wide end starts the text with its join, e.g. "18.00-", and the tele end appends
        // "55.00(mm)" and stops. If the tele entry comes first, the text holds only its own part,
        // with no join.
        if (wide) {
            lens.text = shown(mm, 2) + joinRange(variant);
            continue;
        }
        lens.text += shown(mm, 2) + QStringLiteral("(mm)");
        lens.title = kRangeTitle;
        break;
    }
    lens.ok = true;
}

void pentaxQ(const Note& note, LensInfo& lens)
{
    // The scan starts 1024 bytes in and stops 128 before the end. A note of 1152 bytes or fewer is
    // never searched and gives ok true with no text.
    for (int64_t p = 1024; p <= note.last() - 128; ++p) {
        for (const char* name : kPentaxQLenses) {
            if (!note.matches(p, name))
                continue;
            lens.title = kInfoTitle;
            lens.modelName = QString::fromLatin1(name);
            // The lens text starts at the first zero byte that is followed by a non-zero byte,
            // within 65 bytes of the name's start, and takes up to 33 bytes. Without such a pair
            // the text stays empty.
            for (int64_t j = 0; j <= 64; ++j) {
                if (note.byte(p + j) == 0 && note.byte(p + j + 1) != 0) {
                    lens.text = note.textFrom(p + j + 1, 33);
                    break;
                }
            }
            lens.ok = true;
            return;
        }
    }
    lens.ok = true;
}

bool sameText(const QString& a, const char* b, Qt::CaseSensitivity cs)
{
    return a.compare(QLatin1String(b), cs) == 0;
}

} // namespace

QString fixedText(double value, int decimals)
{
    // Returns empty for NaN, infinities and magnitudes of 10^15 or more, which shown() turns into
    // a decode failure.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return {};
    QString text = QString::number(value, 'f', decimals);
    // For example, -0.004 with 2 decimals prints as "-0.00"; that reads back as 0, so the sign is
    // dropped, giving "0.00".
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text.remove(0, 1); // no "-0.00"
    return text;
}

LensInfo DecodeMakerNoteLens(const exif::ExifTagLists& tags, LensVariant variant)
{
    LensInfo lens;
    // Table mode compares Make, Model and Software with case; Window mode ignores case, so "canon"
    // matches only there.
    const Qt::CaseSensitivity cs = variant == LensVariant::Table ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const MakeRule* found = nullptr;
    for (const MakeRule& r : kMakeRules) {
        if (sameText(tags.make, r.make, cs)) {
            found = &r;
            break;
        }
    }
    // An unknown Make returns ok false with all texts empty, and no maker-note byte is read.
    if (!found)
        return lens;
    const Note note(tags);
    try {
        switch (found->rule) {
        case Rule::Canon:
            canon(note, tags.makerNoteOffset, variant, lens);
            break;
        case Rule::Nikon:
            nikon(note, lens);
            break;
        case Rule::OlympusDir:
            olympusDirectory(note, tags.makerNoteOffset, lens);
            break;
        case Rule::OlympusFixed:
            olympusFixed(note, lens);
            break;
        case Rule::OlympusScan:
            olympusScan(note, lens);
            break;
        case Rule::Fuji:
            fuji(note, variant, lens);
            break;
        case Rule::SonyA100:
            // Nothing is decoded for these makers: ok is true only for the single model and
            // software pair named, and no text is set.
            lens.ok = sameText(tags.model, "DSLR-A100", cs) && sameText(tags.software, "DSLR-A100 v1.00", cs);
            break;
        case Rule::PanasonicL1:
            lens.ok = sameText(tags.model, "DMC-L1", cs) && sameText(tags.software, "Ver.1.0  ", cs);
            break;
        case Rule::Pentax:
            if (sameText(tags.model, "PENTAX Q           ", cs))
                pentaxQ(note, lens);
            else
                lens.ok = true;
            break;
        case Rule::Konica:
            lens.ok = true;
            break;
        }
    } catch (const DecodeError&) {
        lens.ok = false;
    }
    return lens;
}

namespace {

// The zoom ratio of the Exif tag: "1" for 0/n and a text without "/", the text itself for
// any other ratio; nothing when the ratio cannot be computed.
std::optional<QString> exifZoom(const QString& t)
{
    // An empty text means the tag is absent, so the maker note is tried next.
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    // A text without "/" counts as no zoom. "0/100" also gives "1" and "3/2" is returned as
    // written, while "1/0" or unparsable parts give nothing.
    if (slash < 0)
        return QStringLiteral("1");
    bool okN = false, okD = false;
    const float n = t.left(slash).trimmed().toFloat(&okN);
    const float d = t.mid(slash + 1).trimmed().toFloat(&okD);
    if (!okN || !okD || d == 0)
        return std::nullopt;
    const float r = n / d;
    if (!std::isfinite(r))
        return std::nullopt;
    return r == 0 ? QStringLiteral("1") : t;
}

struct ZoomRule
{
    int64_t countAt;
    int64_t firstAt;
    int tag;
    int type;
};

QString makerZoom(const exif::ExifTagLists& tags)
{
    auto starts = [&](const QString& text, const char* prefix) {
        return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    std::optional<ZoomRule> rule;
    // Make is matched by prefix without case. Only these makers have a zoom rule; all others give
    // "".
    if (starts(tags.make, "MINOLTA"))
        rule = ZoomRule{0, 2, 516, 5};
    else if (starts(tags.make, "OLYMPUS") || starts(tags.make, "SEIKO EPSON"))
        rule = ZoomRule{8, 10, 516, 5};
    else if (starts(tags.make, "Casio"))
        rule = ZoomRule{0, 2, 10, 4};
    else if (starts(tags.make, "NIKON")) {
        // Only the first four characters of Model are compared, so any model that starts with one
        // of these names qualifies.
        const QString model = tags.model.left(4);
        for (const char* m : {"E700", "E800", "E900", "E910", "E950"}) {
            if (starts(model, m) && model.size() == 4)
                rule = ZoomRule{8, 10, 10, 5};
        }
        for (const char* m : {"E990", "E995"}) {
            if (starts(model, m) && model.size() == 4)
                rule = ZoomRule{0, 2, 134, 5};
        }
    }
    if (!rule)
        return {};
    const Note note(tags);
    try {
        const int n = entryCount(note, rule->countAt);
        for (int i = 0; i < n; ++i) {
            const Entry e = entryAt(note, rule->firstAt + 12 * int64_t(i));
            if (!usable(e, rule->tag, rule->type, 1000))
                continue;
            // Type 4 holds the ratio in the value field itself: 65536 gives "1" and 65537 gives
            // "2". Anything else ends the search with "".
            if (rule->type == 4)
                return e.value == 65536 ? QStringLiteral("1") : e.value == 65537 ? QStringLiteral("2") : QString();
            // Other rules point at a rational. A zero numerator means no zoom; otherwise, e.g., 3
            // and 2 give "3/2".
            const int64_t o = int64_t(e.value) - tags.makerNoteOffset;
            const int32_t num = note.s32(o);
            if (num == 0)
                return QStringLiteral("1");
            return QString::number(num) + QLatin1Char('/') + QString::number(note.s32(o + 4));
        }
    } catch (const DecodeError&) {
    }
    // A damaged note, or an entry read out of range, gives "" instead of passing the error to the
    // caller.
    return {};
}

} // namespace

QString DecodeDigitalZoom(const exif::ExifTagLists& tags)
{
    // The Exif tag's ratio wins whenever it can be computed; the maker note is read only when the
    // tag is absent or its ratio is bad.
    if (const auto zoom = exifZoom(tags.exif.value(41988)))
        return *zoom;
    return makerZoom(tags);
}

} // namespace zv
