#pragma once
// The blocks of a progressive JPEG's scans, one at a time (T.81 G.1.2): a DC value or its next
// bit, a band of AC values at a precision, or the next bit of a band, into what the component
// keeps of the block. The scan reader's own (jpegscans.cpp), inline for its loops.

#include "platform/imaging/jpeg/jpegbitreader.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::jpeg::scanblocks {

inline int extend(int value, int size)
{
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

inline uint64_t bandBits(int from, int to)
{
    if (from > to || from > 63)
        return 0;
    const uint64_t upTo = to >= 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1;
    return upTo & ~((uint64_t(1) << from) - 1);
}

// std::popcount, without the library call it becomes on a processor of no popcnt.
inline int bitCount(uint64_t v)
{
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return int((v * 0x0101010101010101u) >> 56);
}

// One scan's parameters and the running state of its decoding.
struct Scan
{
    std::vector<ScanComponent*> components;
    std::vector<const Huffman*> dcTables;
    std::vector<const Huffman*> acTables;
    int ss = 0, se = 0, ah = 0, al = 0;
    std::array<int, 4> predictor{};
    int eobRun = 0;
    bool outOfRange = false;   // a DC value left the range of an int
    bool insufficient = false; // the data ran out or stands at a marker: units read as empty
    int restartNumber = 0;     // the restart marker expected next
    bool ranShort = false;     // a unit of it ran past the data, or stood at a marker
};

// Where a block's AC coefficients go: its 64 (slot: the natural order), a few of them, or none.
struct Target
{
    int16_t* at = nullptr;
    const uint8_t* slot = nullptr; // zigzag index to place in at
    uint64_t mask = 0;             // the zigzag indexes kept
};

// Where block (bx, by) of a component keeps its coefficients, if it does.
inline int16_t* wholeBlockAt(const ScanComponent& c, int bx, int by)
{
    if (bx < c.wholeBlocks.left() || bx > c.wholeBlocks.right() || by < c.wholeBlocks.top() ||
        by > c.wholeBlocks.bottom())
        return nullptr;
    return c.wholeRows[size_t(by - c.wholeBlocks.top())] + size_t(bx - c.wholeBlocks.left()) * 64;
}

// Inlined into the loops over MCUs, where a call costs more than its work.
[[gnu::always_inline]] inline bool dcBlock(BitReader& in, Scan& scan, size_t k, int bx, int by)
{
    ScanComponent& c = *scan.components[k];
    int16_t* coefficients = wholeBlockAt(c, bx, by);
    int16_t* dc = c.keepDc ? &c.dc[size_t(by) * size_t(c.paddedWide) + size_t(bx)] : nullptr;
    if (scan.ah != 0) {
        if (in.bit()) {
            if (coefficients)
                coefficients[0] = int16_t(coefficients[0] | (1 << scan.al));
            if (dc)
                *dc = int16_t(*dc | (1 << scan.al));
        }
        return true;
    }
    const int size = in.decode(*scan.dcTables[k]);
    if (size < 0 || size > 15)
        return false;
    const int diff = size ? extend(in.bits(size), size) : 0;
    // A sum beyond an int is refused as libjpeg refuses it; within, the value is libjpeg's:
    // shifted as unsigned and cut to 16 bits.
    int& predictor = scan.predictor[k];
    if ((predictor >= 0 && diff > INT_MAX - predictor) || (predictor < 0 && diff < INT_MIN - predictor)) {
        scan.outOfRange = true;
        return false;
    }
    predictor += diff;
    const auto value = int16_t(uint32_t(predictor) << scan.al);
    if (coefficients)
        coefficients[0] = value;
    if (dc)
        *dc = value;
    return true;
}

// A block of a first AC scan (T.81 G.1.2.2): a band of coefficients at a reduced precision, or a
// part of a run of blocks with none.
inline bool acFirstBlock(BitReader& in, Scan& scan, const Target& into, uint64_t& nonzero)
{
    if (scan.eobRun > 0) {
        --scan.eobRun;
        return true;
    }
    const Huffman& table = *scan.acTables[0];
    for (int k = scan.ss; k <= scan.se; ++k) {
        const int rs = in.decode(table);
        if (rs < 0)
            return false;
        const int r = rs >> 4;
        const int s = rs & 15;
        if (s) {
            k += r;
            // A run past the band (damaged data) lands where libjpeg's decoder puts it: its
            // order table goes on past the last coefficient with the last one.
            const int z = std::min(k, 63);
            const int value = extend(in.bits(s), s) * (1 << scan.al);
            nonzero |= uint64_t(1) << z;
            if (into.mask >> z & 1)
                into.at[into.slot[z]] = int16_t(value);
        } else if (r == 15) {
            k += 15;
        } else {
            scan.eobRun = (1 << r) + in.bits(r) - 1;
            break;
        }
    }
    return true;
}

// A block of an AC refinement scan (T.81 G.1.2.3): one more bit of each coefficient already
// nonzero, and the coefficients that become nonzero at this precision. Where none of its
// nonzero coefficients is kept, it only passes over their bits.
inline bool acRefineBlock(BitReader& in, Scan& scan, const Target& into, uint64_t& nonzero)
{
    const int p1 = 1 << scan.al;
    const int m1 = -p1;
    auto correct = [&](int16_t& c) {
        if ((c & p1) == 0)
            c = int16_t(c >= 0 ? c + p1 : c + m1);
    };
    auto refine = [&](uint64_t which) {
        if (into.mask == ~uint64_t(0)) {
            for (; which; which &= which - 1)
                if (in.bit())
                    correct(into.at[into.slot[std::countr_zero(which)]]);
            return;
        }
        if (!(which & into.mask)) {
            in.skip(bitCount(which));
            return;
        }
        for (; which; which &= which - 1) {
            const int k = std::countr_zero(which);
            if (in.bit() && (into.mask >> k & 1))
                correct(into.at[into.slot[k]]);
        }
    };
    int k = scan.ss;
    if (scan.eobRun == 0) {
        const Huffman& table = *scan.acTables[0];
        for (; k <= scan.se; ++k) {
            const int rs = in.decode(table);
            if (rs < 0)
                return false;
            const int r = rs >> 4;
            const int s = rs & 15;
            int value = 0;
            if (s) {
                // A size other than 1 is damage libjpeg reads on past as 1.
                value = in.bit() ? p1 : m1;
            } else if (r != 15) {
                scan.eobRun = (1 << r) + in.bits(r);
                break;
            }
            // Past r of the coefficients still zero, refining those already nonzero on the way,
            // to the next zero one: where the new value goes (or the last of a run of 16).
            uint64_t zeros = ~nonzero & bandBits(k, scan.se);
            for (int i = 0; i < r && zeros; ++i)
                zeros &= zeros - 1;
            const int target = zeros ? std::countr_zero(zeros) : scan.se + 1;
            refine(nonzero & bandBits(k, target - 1));
            k = target;
            if (value) {
                const int z = std::min(k, 63); // past the band, as in the first scans
                nonzero |= uint64_t(1) << z;
                if (into.mask >> z & 1)
                    into.at[into.slot[z]] = int16_t(value);
            }
        }
    }
    if (scan.eobRun > 0) {
        refine(nonzero & bandBits(k, scan.se));
        --scan.eobRun;
    }
    return true;
}

} // namespace zv::jpeg::scanblocks
