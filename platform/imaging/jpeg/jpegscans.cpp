#include "platform/imaging/jpeg/jpegscans.h"

#include "platform/imaging/jpeg/jpegbitreader.h"
#include "platform/imaging/jpeg/jpegscanblocks.h"

#include <algorithm>
#include <cstring>

namespace zv::jpeg {

const std::array<uint8_t, 64> kNaturalOrder = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

using namespace scanblocks;

// Position of the next marker other than a restart marker or a stuffed zero at or after at:
// the end of a scan's data.
size_t nextMarker(ScanBytes& bytes, size_t at)
{
    constexpr size_t kPart = size_t(256) << 10;
    for (;;) {
        size_t count = 0;
        const uint8_t* data = bytes.view(at, kPart, &count);
        if (!data || count < 2)
            return bytes.size();
        const void* found = std::memchr(data, 0xFF, count - 1);
        if (!found) {
            at += count - 1;
            continue;
        }
        const size_t i = size_t(static_cast<const uint8_t*>(found) - data);
        const uint8_t next = data[i + 1];
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return at + i;
        at += i + (next == 0xFF ? 1 : 2);
    }
}

// Whether libjpeg reads a segment after the marker (its length first): frames, tables, scans,
// restart intervals, application and comment segments. Another marker between segments stops
// its reading, as one it does not know or does not take there.
bool segmentMarker(uint8_t marker)
{
    return (marker >= 0xC0 && marker <= 0xCF) || (marker >= 0xDA && marker <= 0xDD) ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

class Reader
{
public:
    Reader(ScanBytes& bytes, const ScanHooks& hooks, ScanFrame& frame) : m_bytes(bytes), m_hooks(hooks), m_frame(frame)
    {
    }

    ScanOutcome run()
    {
        if (m_bytes.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
            return ScanOutcome::NotThisForm;
        size_t at = 2;
        for (;;) {
            // Bytes between markers, as libjpeg skips them; once a scan began, it calls them
            // corrupt (a scan's data that ended before them, or damage between segments).
            const size_t before = at;
            at = nextFf(at);
            const bool passedOver = at != before;
            while (at < m_bytes.size() && byteAt(at) == 0xFF)
                ++at;
            if (at >= m_bytes.size())
                return endedEarly();
            const uint8_t marker = byteAt(at++);
            if (marker == 0x00) {
                m_corrupt = m_corrupt || m_scanCount > 0; // a stuffed zero outside a scan: data
                continue;
            }
            if (passedOver && m_scanCount > 0)
                m_corrupt = true;
            if (marker == 0xD9) {
                if (!m_haveFrame)
                    return ScanOutcome::Damaged;
                for (const ScanComponent& c : m_frame.components)
                    if (!c.dcStarted)
                        return ScanOutcome::NotThisForm;
                if (m_hooks.index && !m_hooks.index->complete)
                    m_hooks.index->complete = true;
                m_frame.corrupt = m_corrupt;
                return ScanOutcome::Read;
            }
            if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
                continue; // no parameters
            // A marker libjpeg knows no segment of (another start of image among them) stops
            // its reading.
            if (!segmentMarker(marker))
                return ScanOutcome::Damaged;
            if (at + 2 > m_bytes.size())
                return endedEarly();
            const size_t length = size_t(byteAt(at)) << 8 | byteAt(at + 1);
            if (length < 2)
                return ScanOutcome::Damaged;
            if (at + length > m_bytes.size())
                return endedEarly();
            // A copy: the scan's data is read through the same source.
            const size_t body = length - 2;
            size_t count = 0;
            const uint8_t* from = m_bytes.view(at + 2, body, &count);
            if (body > 0 && (!from || count < body))
                return endedEarly();
            m_segment.assign(from, from + body);
            const uint8_t* segment = m_segment.data();
            at += length;
            ScanOutcome step = ScanOutcome::Read;
            switch (marker) {
            case 0xC2:
                step = readFrame(segment, body);
                break;
            case 0xC4:
                step = huffmanTables(segment, body);
                break;
            case 0xDB:
                step = quantTables(segment, body);
                break;
            case 0xDD:
                if (body != 2) // libjpeg refuses any other length
                    return ScanOutcome::Damaged;
                m_restartInterval = segment[0] << 8 | segment[1];
                break;
            case 0xDA:
                step = m_haveFrame ? scan(segment, body, &at) : ScanOutcome::Damaged;
                break;
            default:
                // Any other frame type (baseline, lossless, arithmetic, hierarchical) and DNL
                // are libjpeg's; application and comment segments are skipped.
                if ((marker >= 0xC0 && marker <= 0xCF) || marker == 0xDC)
                    return ScanOutcome::NotThisForm;
                break;
            }
            if (step != ScanOutcome::Read)
                return step;
        }
    }

private:
    uint8_t byteAt(size_t at)
    {
        size_t count = 0;
        const uint8_t* p = m_bytes.view(at, 1, &count);
        return p ? *p : 0;
    }

    // The next 0xFF at or after at, or the end.
    size_t nextFf(size_t at)
    {
        for (;;) {
            size_t count = 0;
            const uint8_t* data = m_bytes.view(at, size_t(64) << 10, &count);
            if (!data)
                return m_bytes.size();
            if (const void* found = std::memchr(data, 0xFF, count))
                return at + size_t(static_cast<const uint8_t*>(found) - data);
            at += count;
        }
    }

    bool following() const { return m_hooks.index && m_hooks.index->complete; }

    // The data ends before the end-of-image marker. Once a scan has begun, what was read stands
    // (as libjpeg shows it): a component no scan reached keeps no coefficients, and its table,
    // never latched, is any (its blocks are zero).
    ScanOutcome endedEarly()
    {
        if (!m_haveFrame || m_scanCount == 0)
            return ScanOutcome::Truncated;
        for (ScanComponent& c : m_frame.components) {
            if (c.quantLatched)
                continue;
            if (m_quantDefined[size_t(c.quantSlot)])
                c.quant = m_quant[size_t(c.quantSlot)];
            else
                c.quant.fill(1);
        }
        if (m_hooks.index)
            m_hooks.index->complete = true;
        m_frame.corrupt = m_corrupt;
        // Data that lacks only what follows its last unit (the end marker) holds the whole
        // picture: every coefficient of every component to its last bit, no scan short.
        const bool everyBit = std::all_of(m_precision.begin(), m_precision.end(), [](const auto& bits) {
            return std::all_of(bits.begin(), bits.end(), [](uint8_t low) { return low == 0; });
        });
        if (everyBit && !m_scanRanShort) {
            if (m_lastUnreadComponent < 0)
                return ScanOutcome::Read;
            m_frame.unreadCutComponent = m_lastUnreadComponent;
        }
        return ScanOutcome::EndsEarly;
    }

    ScanOutcome readFrame(const uint8_t* s, size_t n)
    {
        if (m_haveFrame)
            return ScanOutcome::Damaged;
        if (n < 6 || s[0] != 8)
            return ScanOutcome::NotThisForm;
        m_frame.height = s[1] << 8 | s[2];
        m_frame.width = s[3] << 8 | s[4];
        const int count = s[5];
        if (m_frame.width <= 0 || m_frame.height <= 0 || !(count == 1 || count == 3 || count == 4))
            return ScanOutcome::NotThisForm;
        if (n != size_t(6 + 3 * count)) // a length libjpeg refuses
            return ScanOutcome::Damaged;
        m_frame.components.clear();
        for (int i = 0; i < count; ++i) {
            ScanComponent c;
            c.id = s[6 + 3 * i];
            c.h = s[7 + 3 * i] >> 4;
            c.v = s[7 + 3 * i] & 15;
            c.quantSlot = s[8 + 3 * i];
            if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.quantSlot > 3)
                return ScanOutcome::Damaged;
            m_frame.maxH = std::max(m_frame.maxH, c.h);
            m_frame.maxV = std::max(m_frame.maxV, c.v);
            m_frame.components.push_back(std::move(c));
        }
        m_frame.mcusWide = (m_frame.width + 8 * m_frame.maxH - 1) / (8 * m_frame.maxH);
        m_frame.mcusHigh = (m_frame.height + 8 * m_frame.maxV - 1) / (8 * m_frame.maxV);
        for (ScanComponent& c : m_frame.components) {
            // Chroma sampled at a fraction that does not divide the largest is libjpeg's.
            if (m_frame.maxH % c.h || m_frame.maxV % c.v)
                return ScanOutcome::NotThisForm;
            const int64_t wide = (int64_t(m_frame.width) * c.h + m_frame.maxH - 1) / m_frame.maxH;
            const int64_t high = (int64_t(m_frame.height) * c.v + m_frame.maxV - 1) / m_frame.maxV;
            c.blocksWide = int((wide + 7) / 8);
            c.blocksHigh = int((high + 7) / 8);
            c.paddedWide = m_frame.mcusWide * c.h;
            c.paddedHigh = m_frame.mcusHigh * c.v;
        }
        std::array<uint8_t, 64> none;
        none.fill(0xFF);
        m_precision.assign(m_frame.components.size(), none);
        std::array<int8_t, 64> unscanned;
        unscanned.fill(-1);
        m_coefBits.assign(m_frame.components.size(), unscanned);
        // Every block costs at least a bit of its first scan: a file too short for its
        // blocks is cut, and its size is not worth the memory it claims.
        int64_t blocks = 0;
        for (const ScanComponent& c : m_frame.components)
            blocks += int64_t(c.blocksWide) * c.blocksHigh;
        if (uint64_t(blocks / 8) > m_bytes.size())
            return ScanOutcome::Truncated;
        if (m_hooks.frameRead && !m_hooks.frameRead(m_frame))
            return ScanOutcome::NotThisForm;
        for (ScanComponent& c : m_frame.components) {
            if (c.chosenAc && (m_hooks.index || (c.chosenAc & 1)))
                return ScanOutcome::NotThisForm;
            if (!c.wholeBlocks.isEmpty() &&
                (c.wholeBlocks.left() < 0 || c.wholeBlocks.top() < 0 || c.wholeBlocks.right() >= c.paddedWide ||
                 c.wholeBlocks.bottom() >= c.paddedHigh || int(c.wholeRows.size()) != c.wholeBlocks.height()))
                return ScanOutcome::NotThisForm;
            // Following an index, only the kept rows are parsed: their masks are enough.
            c.maskTop = following() ? c.wholeBlocks.top() : 0;
            const size_t rows = following() ? size_t(c.wholeBlocks.height()) : size_t(c.paddedHigh);
            const size_t blocks = size_t(c.paddedWide) * size_t(c.paddedHigh);
            c.chosenCount = bitCount(c.chosenAc);
            for (int k = 0, slot = 0; k < 64; ++k)
                c.chosenSlot[size_t(k)] = uint8_t(c.chosenAc >> k & 1 ? slot++ : 0);
            if ((c.keepDc && !c.dc.allocate(blocks)) ||
                ((m_hooks.readAc || c.chosenAc || c.parseAc) && !c.nonzero.allocate(size_t(c.paddedWide) * rows)) ||
                !c.chosenValues.allocate(blocks * size_t(c.chosenCount)))
                return ScanOutcome::NoMemory;
        }
        m_haveFrame = true;
        return ScanOutcome::Read;
    }

    ScanOutcome huffmanTables(const uint8_t* s, size_t n)
    {
        while (n > 0) {
            if (n < 17)
                return ScanOutcome::Damaged;
            const int kind = s[0] >> 4;
            const int slot = s[0] & 15;
            int total = 0;
            for (int i = 0; i < 16; ++i)
                total += s[1 + i];
            if (kind > 1 || slot > 3 || n < size_t(17 + total) || total > 256)
                return ScanOutcome::Damaged;
            Huffman& table = kind == 0 ? m_dcTables[size_t(slot)] : m_acTables[size_t(slot)];
            if (!table.define(s + 1, s + 17, total))
                return ScanOutcome::Damaged;
            s += 17 + total;
            n -= size_t(17 + total);
        }
        return ScanOutcome::Read;
    }

    ScanOutcome quantTables(const uint8_t* s, size_t n)
    {
        while (n > 0) {
            const int precision = s[0] >> 4;
            const int slot = s[0] & 15;
            const size_t size = precision ? 129 : 65;
            if (precision > 1 || slot > 3 || n < size)
                return ScanOutcome::Damaged;
            std::array<uint16_t, 64>& table = m_quant[size_t(slot)];
            for (size_t k = 0; k < 64; ++k)
                table[kNaturalOrder[k]] = precision ? uint16_t(s[1 + 2 * k] << 8 | s[2 + 2 * k]) : s[1 + k];
            m_quantDefined[size_t(slot)] = true;
            s += size;
            n -= size;
        }
        return ScanOutcome::Read;
    }

    // One scan's header (T.81 B.2.3, with the limits of G.1.1.1), then its data.
    ScanOutcome scan(const uint8_t* s, size_t n, size_t* at)
    {
        ++m_scanCount;
        if (n < 1)
            return ScanOutcome::Damaged;
        const int count = s[0];
        if (count < 1 || count > int(m_frame.components.size()) || n != size_t(4 + 2 * count))
            return ScanOutcome::Damaged;
        Scan scan;
        scan.ss = s[1 + 2 * count];
        scan.se = s[2 + 2 * count];
        scan.ah = s[3 + 2 * count] >> 4;
        scan.al = s[3 + 2 * count] & 15;
        const bool dc = scan.ss == 0;
        if ((dc && scan.se != 0) || (!dc && (scan.se < scan.ss || scan.se > 63 || count != 1)) || scan.al > 13 ||
            (scan.ah != 0 && scan.ah != scan.al + 1))
            return ScanOutcome::Damaged;
        for (int i = 0; i < count; ++i) {
            const int id = s[1 + 2 * i];
            const auto found = std::find_if(m_frame.components.begin(), m_frame.components.end(),
                                            [id](const ScanComponent& c) { return c.id == id; });
            if (found == m_frame.components.end() ||
                std::find(scan.components.begin(), scan.components.end(), &*found) != scan.components.end())
                return ScanOutcome::Damaged;
            // libjpeg refuses a table the scan uses that is not there (of a slot past the four
            // too), and a DC table with a symbol past 15; one it does not use is never looked at.
            const int dcSlot = s[2 + 2 * i] >> 4;
            const int acSlot = s[2 + 2 * i] & 15;
            const Huffman& dcTable = m_dcTables[size_t(dcSlot & 3)];
            const Huffman& acTable = m_acTables[size_t(acSlot & 3)];
            if ((dc && scan.ah == 0 && (dcSlot > 3 || !dcTable.defined || !dcTable.dcSymbols)) ||
                (!dc && (acSlot > 3 || !acTable.defined)))
                return ScanOutcome::Damaged;
            scan.components.push_back(&*found);
            scan.dcTables.push_back(&dcTable);
            scan.acTables.push_back(&acTable);
        }
        // Each scan is a pass over its blocks, also when passed over unread here: libjpeg's
        // road makes every pass.
        m_blockPasses += scanBlocks(scan.components);
        if (m_blockPasses > kMaxBlockPasses)
            return ScanOutcome::TooManyScans;
        for (ScanComponent* c : scan.components) {
            if (!c->quantLatched) {
                if (!m_quantDefined[size_t(c->quantSlot)])
                    return ScanOutcome::Damaged;
                c->quant = m_quant[size_t(c->quantSlot)];
                c->quantLatched = true;
            }
            if (dc && scan.ah == 0) {
                if (c->dcStarted)
                    return ScanOutcome::Damaged;
                c->dcStarted = true;
            } else if (dc && !c->dcStarted) {
                return ScanOutcome::Damaged;
            }
        }
        // libjpeg's check of the progression (start_pass_phuff_decoder): a scan that refines
        // other bits than the last scan of its coefficients gave, or detail before the first
        // DC scan, is corrupt, and read on.
        for (const ScanComponent* c : scan.components) {
            std::array<int8_t, 64>& bits = m_coefBits[size_t(c - m_frame.components.data())];
            if (!dc && bits[0] < 0)
                m_corrupt = true;
            for (int k = scan.ss; k <= scan.se; ++k) {
                if (scan.ah != std::max<int>(bits[size_t(k)], 0))
                    m_corrupt = true;
                bits[size_t(k)] = int8_t(scan.al);
            }
        }
        // The lowest bit of each coefficient any scan has given.
        for (const ScanComponent* c : scan.components) {
            std::array<uint8_t, 64>& low = m_precision[size_t(c - m_frame.components.data())];
            for (int k = scan.ss; k <= scan.se; ++k)
                low[size_t(k)] = std::min(low[size_t(k)], uint8_t(scan.al));
        }
        const size_t dataStart = *at;
        if (!dc && !m_hooks.readAc && !scan.components[0]->chosenAc && !scan.components[0]->parseAc) {
            *at = nextMarker(m_bytes, dataStart);
            m_lastUnreadComponent = *at >= m_bytes.size() ? int(scan.components[0] - m_frame.components.data()) : -1;
            return ScanOutcome::Read;
        }
        m_lastUnreadComponent = -1;
        ScanIndex* index = m_hooks.index;
        const size_t number = m_scans++;
        if (following()) {
            // Only the kept rows, from where the index says they begin.
            if (number >= index->scans.size())
                return ScanOutcome::Damaged;
            const ScanIndex::Scan& noted = index->scans[number];
            if (!(dc ? dcData(scan, nullptr, &noted) : acData(scan, nullptr, &noted)))
                return scan.outOfRange ? ScanOutcome::OutOfRange : ScanOutcome::Damaged;
            *at = noted.dataEnd;
            return ScanOutcome::Read;
        }
        ScanIndex::Scan* noting = index ? &index->scans.emplace_back() : nullptr;
        BitReader in(m_bytes, dataStart);
        const bool ok = dc ? dcData(scan, &in, nullptr) : acData(scan, &in, nullptr);
        if (ok)
            in.noteScanEnd();
        m_corrupt = m_corrupt || in.corrupt();
        m_scanRanShort = m_scanRanShort || scan.ranShort;
        // Data that ran out before the scan's last block is a cut or damaged file.
        const size_t dataEnd = nextMarker(m_bytes, in.offset());
        *at = dataEnd;
        if (noting)
            noting->dataEnd = dataEnd;
        // Data that ran out, or met a marker, before the scan's last unit left the rest of
        // the scan empty; the next marker (or the data's end) tells what follows.
        if (ok)
            return ScanOutcome::Read;
        return scan.outOfRange ? ScanOutcome::OutOfRange : ScanOutcome::Damaged;
    }

    qint64 scanBlocks(const std::vector<ScanComponent*>& components) const
    {
        if (components.size() == 1)
            return qint64(components[0]->blocksWide) * components[0]->blocksHigh;
        qint64 perMcu = 0;
        for (const ScanComponent* c : components)
            perMcu += c->h * c->v;
        return qint64(m_frame.mcusWide) * m_frame.mcusHigh * perMcu;
    }

    // Reads one unit (a block, or an MCU of several components) as libjpeg does: once the data
    // has run out (or stands at a marker) every unit is empty until a restart marker resumes
    // it; a unit that runs past the data is read with zero bits, and is the last.
    template <typename UnitFn> static bool unit(BitReader& in, Scan& scan, UnitFn read)
    {
        if (scan.insufficient)
            return true;
        if (!read())
            return false;
        if (in.overran()) {
            scan.insufficient = scan.ranShort = true;
            in.noteOverran();
        }
        return true;
    }

    // Counts the units of a restart interval; at its end, the restart marker.
    bool unitDone(BitReader& in, Scan& scan, int& untilRestart, bool last)
    {
        if (last || m_restartInterval == 0 || --untilRestart > 0)
            return true;
        untilRestart = m_restartInterval;
        scan.predictor = {};
        scan.eobRun = 0;
        if (in.restart(scan.restartNumber))
            scan.insufficient = false;
        scan.restartNumber = (scan.restartNumber + 1) & 7;
        return true;
    }

    // The rows [first, end) of a scan of `rows` rows to parse, and the reader's state at the
    // first: from the start when reading on (noting each row's state when asked), else from
    // the index's note of the first kept row.
    struct Rows
    {
        int first = 0, end = 0;
    };
    Rows rowsOf(int rows, int keptTop, int keptBottom, const ScanIndex::Scan* noted) const
    {
        if (!noted)
            return {0, rows};
        if (keptBottom < keptTop)
            return {0, 0};
        return {std::clamp(keptTop, 0, rows), std::clamp(keptBottom + 1, 0, rows)};
    }

    static void note(ScanIndex::Scan* noting, const BitReader& in, const Scan& scan, int untilRestart)
    {
        if (!noting)
            return;
        const BitState s = in.state();
        noting->rows.push_back({s.at, s.buffer, s.count, s.zeroBits, s.atMarker, scan.eobRun, untilRestart,
                                scan.predictor, scan.insufficient, scan.restartNumber});
    }

    // Runs rows [first, end) of a scan with `rows` rows: reading on with `in`, or from the
    // state noted at first.
    template <typename RowFn>
    bool eachRow(Scan& scan, BitReader* in, const ScanIndex::Scan* noted, ScanIndex::Scan* noting, int rows, Rows range,
                 RowFn row)
    {
        if (!in) {
            if (range.first >= range.end)
                return true;
            if (noted->rows.size() != size_t(rows))
                return false;
            const ScanIndex::Row& r = noted->rows[size_t(range.first)];
            BitReader from(m_bytes, BitState{r.at, r.buffer, r.count, r.zeroBits, r.atMarker});
            scan.eobRun = r.eobRun;
            scan.predictor = r.predictor;
            scan.insufficient = r.insufficient;
            scan.restartNumber = r.restartNumber;
            int untilRestart = r.untilRestart;
            for (int y = range.first; y < range.end; ++y)
                if (!row(from, y, untilRestart))
                    return false;
            return true;
        }
        int untilRestart = m_restartInterval;
        for (int y = 0; y < rows; ++y) {
            note(noting, *in, scan, untilRestart);
            if (!row(*in, y, untilRestart))
                return false;
        }
        return true;
    }

    bool dcData(Scan& scan, BitReader* in, const ScanIndex::Scan* noted)
    {
        ScanIndex::Scan* noting = in && m_hooks.index ? &m_hooks.index->scans.back() : nullptr;
        if (scan.components.size() == 1) {
            // One component alone: its blocks in rows, without the padding of whole MCUs.
            const ScanComponent& c = *scan.components[0];
            const Rows range = rowsOf(c.blocksHigh, c.wholeBlocks.top(), c.wholeBlocks.bottom(), noted);
            return eachRow(scan, in, noted, noting, c.blocksHigh, range, [&](BitReader& bits, int by, int& until) {
                for (int bx = 0; bx < c.blocksWide; ++bx)
                    if (!unit(bits, scan, [&] { return dcBlock(bits, scan, 0, bx, by); }) ||
                        !unitDone(bits, scan, until, by + 1 == c.blocksHigh && bx + 1 == c.blocksWide))
                        return false;
                return true;
            });
        }
        const ScanComponent& first = *scan.components[0];
        const Rows range =
            rowsOf(m_frame.mcusHigh, first.wholeBlocks.top() / first.v, first.wholeBlocks.bottom() / first.v, noted);
        return eachRow(scan, in, noted, noting, m_frame.mcusHigh, range, [&](BitReader& bits, int my, int& until) {
            for (int mx = 0; mx < m_frame.mcusWide; ++mx) {
                const bool ok = unit(bits, scan, [&] {
                    for (size_t k = 0; k < scan.components.size(); ++k) {
                        const ScanComponent& c = *scan.components[k];
                        for (int v = 0; v < c.v; ++v)
                            for (int h = 0; h < c.h; ++h)
                                if (!dcBlock(bits, scan, k, mx * c.h + h, my * c.v + v))
                                    return false;
                    }
                    return true;
                });
                if (!ok)
                    return false;
                if (!unitDone(bits, scan, until, my + 1 == m_frame.mcusHigh && mx + 1 == m_frame.mcusWide))
                    return false;
            }
            return true;
        });
    }

    bool acData(Scan& scan, BitReader* in, const ScanIndex::Scan* noted)
    {
        ScanIndex::Scan* noting = in && m_hooks.index ? &m_hooks.index->scans.back() : nullptr;
        ScanComponent& c = *scan.components[0];
        const bool refine = scan.ah != 0;
        const Rows range = rowsOf(c.blocksHigh, c.wholeBlocks.top(), c.wholeBlocks.bottom(), noted);
        return eachRow(scan, in, noted, noting, c.blocksHigh, range, [&](BitReader& bits, int by, int& until) {
            uint64_t* nonzero = &c.nonzero[size_t(by - c.maskTop) * size_t(c.paddedWide)];
            const bool rowWhole = by >= c.wholeBlocks.top() && by <= c.wholeBlocks.bottom() && !c.wholeBlocks.isEmpty();
            int16_t* wholeRow = rowWhole ? c.wholeRows[size_t(by - c.wholeBlocks.top())] : nullptr;
            int16_t* chosenRow =
                c.chosenCount ? &c.chosenValues[size_t(by) * size_t(c.paddedWide) * size_t(c.chosenCount)] : nullptr;
            for (int bx = 0; bx < c.blocksWide; ++bx) {
                Target target;
                if (wholeRow && bx >= c.wholeBlocks.left() && bx <= c.wholeBlocks.right())
                    target = {wholeRow + size_t(bx - c.wholeBlocks.left()) * 64, kNaturalOrder.data(), ~uint64_t(0)};
                else if (chosenRow)
                    target = {chosenRow + size_t(bx) * size_t(c.chosenCount), c.chosenSlot.data(), c.chosenAc};
                const bool ok = unit(bits, scan, [&] {
                    return refine ? acRefineBlock(bits, scan, target, nonzero[bx])
                                  : acFirstBlock(bits, scan, target, nonzero[bx]);
                });
                if (!ok || !unitDone(bits, scan, until, by + 1 == c.blocksHigh && bx + 1 == c.blocksWide))
                    return false;
            }
            return true;
        });
    }

    ScanBytes& m_bytes;
    const ScanHooks& m_hooks;
    ScanFrame& m_frame;
    bool m_haveFrame = false;
    int m_restartInterval = 0;
    size_t m_scans = 0;  // the scans read, as the index notes them
    int m_scanCount = 0; // every scan met, read or passed over
    // Of each component, the lowest bit of each coefficient (zigzag order) its scans gave;
    // 0xFF: none yet.
    std::vector<std::array<uint8_t, 64>> m_precision;
    bool m_scanRanShort = false; // a scan read ran past its data or into a marker
    bool m_corrupt = false;      // what libjpeg's decoder calls corrupt (ScanFrame::corrupt)
    // Of each component, the bit each coefficient's last scan gave (libjpeg's coef_bits); -1:
    // none yet.
    std::vector<std::array<int8_t, 64>> m_coefBits;
    int m_lastUnreadComponent = -1; // of the last scan met when passed over unread, its data to the end
    qint64 m_blockPasses = 0;
    std::vector<uint8_t> m_segment;
    std::array<Huffman, 4> m_dcTables;
    std::array<Huffman, 4> m_acTables;
    std::array<std::array<uint16_t, 64>, 4> m_quant{};
    std::array<bool, 4> m_quantDefined{};
};

} // namespace

ScanWalk walkScans(ScanBytes& bytes, qint64 limit)
{
    auto byteAt = [&bytes](size_t at) {
        size_t count = 0;
        const uint8_t* p = bytes.view(at, 1, &count);
        return p ? *p : uint8_t(0);
    };
    ScanWalk walk;
    walk.cleanEnd = bytes.size();
    if (bytes.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return walk;
    // The frame's components (id, sampling) and its MCUs, as far as the frame header tells.
    struct Component
    {
        int id, h, v;
        qint64 blocks;
    };
    std::vector<Component> components;
    std::vector<bool> scanned; // of each component, whether a scan names it
    qint64 mcus = 0;
    std::vector<uint8_t> body;
    size_t at = 2;
    for (;;) {
        if (at >= bytes.size()) {
            walk.endsEarly = true;
            break;
        }
        if (byteAt(at) != 0xFF) {
            at = nextMarker(bytes, at); // stray bytes, as libjpeg passes over them
            continue;
        }
        const size_t start = at;
        while (at < bytes.size() && byteAt(at) == 0xFF)
            ++at;
        if (at >= bytes.size()) {
            walk.endsEarly = true;
            break;
        }
        const uint8_t marker = byteAt(at++);
        if (marker == 0xD9)
            break;
        // A marker that heads no segment (stray, or one libjpeg refuses) is no cut segment.
        if (!segmentMarker(marker))
            continue;
        if (at + 2 > bytes.size()) {
            walk.endsEarly = true;
            walk.cleanEnd = start;
            break;
        }
        const size_t length = size_t(byteAt(at)) << 8 | byteAt(at + 1);
        if (length < 2)
            break; // damaged: the readers say so
        if (at + length > bytes.size()) {
            walk.endsEarly = true;
            walk.cleanEnd = start;
            break;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame || marker == 0xDA) {
            size_t count = 0;
            const uint8_t* from = bytes.view(at + 2, length - 2, &count);
            body.assign(from, from + std::min(count, length - 2));
        }
        at += length;
        if (frame && components.empty() && body.size() >= 6) {
            const int height = body[1] << 8 | body[2];
            const int width = body[3] << 8 | body[4];
            int maxH = 1, maxV = 1;
            for (size_t i = 0; i < body[5] && 8 + 3 * i < body.size(); ++i) {
                const int h = std::max(body[7 + 3 * i] >> 4, 1);
                const int v = std::max(body[7 + 3 * i] & 15, 1);
                components.push_back({body[6 + 3 * i], h, v, 0});
                maxH = std::max(maxH, h);
                maxV = std::max(maxV, v);
            }
            for (Component& c : components) {
                const qint64 wide = (qint64(width) * c.h + maxH - 1) / maxH;
                const qint64 high = (qint64(height) * c.v + maxV - 1) / maxV;
                c.blocks = ((wide + 7) / 8) * ((high + 7) / 8);
            }
            mcus = ((qint64(width) + 8 * maxH - 1) / (8 * maxH)) * ((qint64(height) + 8 * maxV - 1) / (8 * maxV));
        }
        if (marker == 0xDA) {
            ++walk.scans;
            // The blocks of the scan's components: one alone in its own rows, several in MCUs.
            const size_t count = body.empty() ? 0 : body[0];
            qint64 blocks = 0;
            qint64 perMcu = 0;
            scanned.resize(components.size());
            for (size_t i = 0; i < count && 1 + 2 * i < body.size(); ++i) {
                for (size_t k = 0; k < components.size(); ++k) {
                    if (components[k].id == body[1 + 2 * i]) {
                        blocks = components[k].blocks;
                        perMcu += components[k].h * components[k].v;
                        scanned[k] = true;
                    }
                }
            }
            walk.blockPasses += count > 1 ? mcus * perMcu : blocks;
            if (walk.blockPasses > limit)
                break;
            at = nextMarker(bytes, at);
        }
    }
    walk.everyComponentScanned = !components.empty() && scanned.size() == components.size() &&
                                 std::find(scanned.begin(), scanned.end(), false) == scanned.end();
    return walk;
}

ImageResult scanFailure(ScanOutcome outcome)
{
    switch (outcome) {
    case ScanOutcome::NoMemory:
        return ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("not enough memory for the picture's scans"));
    case ScanOutcome::TooManyScans:
        return ImageResult::failure(ImageStatus::TooLarge, tooManyScans());
    case ScanOutcome::OutOfRange:
        return ImageResult::failure(ImageStatus::NotAPicture,
                                    QStringLiteral("JPEG data is damaged: DCT coefficient out of range"));
    case ScanOutcome::Truncated:
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("JPEG data ends early"));
    default:
        return ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("JPEG data is damaged"));
    }
}

QString tooManyScans()
{
    return QStringLiteral("the JPEG's scans are too much work to decode (more than %1 million block passes)")
        .arg(kMaxBlockPasses / 1'000'000);
}

QString endsEarly()
{
    return QStringLiteral("JPEG data ends early");
}

QString dataDamaged()
{
    return QStringLiteral("JPEG data is damaged");
}

QString scanNote(ScanOutcome outcome, const ScanFrame& frame)
{
    if (frame.corrupt)
        return dataDamaged();
    return outcome == ScanOutcome::EndsEarly ? endsEarly() : QString();
}

ScanOutcome readScans(ScanBytes& bytes, const ScanHooks& hooks, ScanFrame& frame)
{
    frame = ScanFrame{};
    return Reader(bytes, hooks, frame).run();
}

} // namespace zv::jpeg
