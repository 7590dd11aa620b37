#pragma once
// The entropy-coded data of a progressive, Huffman-coded JPEG of 8-bit samples in one, three or
// four components, read scan by scan into as much of each 8 x 8 block as the caller keeps. libjpeg
// reads such a file only by holding every coefficient of the whole picture; here the caller
// chooses: the DC value of every block (a picture at an eighth), the whole coefficients of a
// rectangle of blocks (a part at full size), a few chosen coefficients of every block (the
// chroma of an eighth), and for the other blocks only which coefficients are nonzero, which a refining scan needs to
// parse its data. A first reading can note where each row of every scan starts (ScanIndex), so that a later reading of
// the same bytes parses only the rows it keeps. Thread-safe (no shared state).

#include "platform/imaging/imageresult.h"
#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace zv::jpeg {

// The zigzag order of a block's coefficients in the data: entry k is the natural (row-major)
// position of the k-th coefficient.
extern const std::array<uint8_t, 64> kNaturalOrder;

// A zeroed array of fresh pages, in huge pages where the system gives them: the masks of a
// huge picture are tens of megabytes, which page by page cost more in faults than in use.
template <typename T> class ZeroedArray
{
public:
    ZeroedArray() = default;
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;
    ZeroedArray(ZeroedArray&& other) noexcept { swap(other); }
    ZeroedArray& operator=(ZeroedArray&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~ZeroedArray() { reset(); }

    // False when the system has no memory for it.
    bool allocate(size_t count)
    {
        reset();
        if (count == 0)
            return true;
        void* memory = ::mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        ::madvise(memory, count * sizeof(T), MADV_HUGEPAGE);
        m_data = static_cast<T*>(memory);
        m_size = count;
        return true;
    }
    // Hands the memory over (to be given back with munmap of size() elements).
    T* release()
    {
        T* data = m_data;
        m_data = nullptr;
        m_size = 0;
        return data;
    }
    void reset()
    {
        if (m_data)
            ::munmap(m_data, m_size * sizeof(T));
        m_data = nullptr;
        m_size = 0;
    }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    size_t size() const { return m_size; }

private:
    void swap(ZeroedArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

    T* m_data = nullptr;
    size_t m_size = 0;
};

struct ScanComponent
{
    int id = 0;
    int h = 1, v = 1;                   // sampling factors
    int quantSlot = 0;                  // the quantisation table it names
    int blocksWide = 0, blocksHigh = 0; // the blocks that carry picture
    int paddedWide = 0, paddedHigh = 0; // with those that fill the last row and column of MCUs
    bool dcStarted = false;             // its first DC scan was read
    bool quantLatched = false;          // its table was taken at its first scan, as libjpeg does
    std::array<uint16_t, 64> quant{};   // in natural order

    // What is kept, set up by the caller when the frame is read (ScanHooks::frameRead):
    bool keepDc = false;             // the DC coefficient of every block, into dc (paddedWide a row)
    ZeroedArray<int16_t> dc;         // sized by the reader when keepDc
    QRect wholeBlocks;               // blocks whose 64 coefficients are kept (none when empty)
    std::vector<int16_t*> wholeRows; // a row of wholeBlocks.width() zeroed blocks (natural order) a kept row
    // Which AC coefficients of each block are nonzero (bit k: the k-th in zigzag order),
    // paddedWide a row from block row maskTop on; sized by the reader when AC scans are read
    // (only for the kept rows when a complete index is followed).
    ZeroedArray<uint64_t> nonzero;
    int maskTop = 0;
    // Its AC scans are parsed (into `nonzero` alone) even when ScanHooks::readAc is false.
    bool parseAc = false;
    // A few AC coefficients of every block (bit k of chosenAc: the k-th in zigzag order), in
    // `chosenValues`: chosenCount a block in the order of the bits, paddedWide blocks a row. Such a
    // component's AC scans are read even when ScanHooks::readAc is false. Not with an index.
    uint64_t chosenAc = 0;
    ZeroedArray<int16_t> chosenValues;    // sized by the reader
    int chosenCount = 0;                  // set by the reader
    std::array<uint8_t, 64> chosenSlot{}; // set by the reader: zigzag index to place in a block's chosenValues
};

struct ScanFrame
{
    int width = 0, height = 0;
    int maxH = 1, maxV = 1;
    int mcusWide = 0, mcusHigh = 0;
    std::vector<ScanComponent> components;
    // Set with ScanOutcome::EndsEarly where the data ends inside a scan passed over unread
    // (ScanHooks::readAc false) and every other scan gave its all: the component of that scan,
    // whose AC scans (ScanComponent::parseAc) tell whether the picture is whole. Else -1.
    int unreadCutComponent = -1;
    // Set with ScanOutcome::Read or EndsEarly where, before the data ran out, the data was
    // corrupt where libjpeg's decoder says so and reads on: a code no table has, data before a
    // marker, a restart marker out of place, a scan's bits out of order, bits wanted past a
    // marker. Only scans that are read (or parsed) can tell.
    bool corrupt = false;
};

// Where each row of each scan's data begins (a row of blocks, or of MCUs in a scan of several
// components), with the decoder's state there, and where each scan's data ends.
struct ScanIndex
{
    struct Row
    {
        size_t at = 0;
        uint64_t buffer = 0;
        int count = 0, zeroBits = 0;
        bool atMarker = false;
        int eobRun = 0, untilRestart = 0;
        std::array<int, 4> predictor{};
        bool insufficient = false; // the data ran out, or stands at a marker: units read as empty
        int restartNumber = 0;     // the restart marker expected next
    };
    struct Scan
    {
        size_t dataEnd = 0;
        std::vector<Row> rows;
    };
    std::vector<Scan> scans;
    bool complete = false; // every scan read to the end-of-image marker
};

struct ScanHooks
{
    bool readAc = true; // false: AC scans are passed over unread (only DC values wanted)
    // Called once the frame header is read, to set up what each component keeps; false stops
    // the reading as of a form not read here.
    std::function<bool(ScanFrame&)> frameRead;
    // When given: filled as the scans are read if not complete; if complete (from a reading of
    // the same bytes), only the rows of the kept blocks are parsed, every component keeping
    // whole rows of blocks, the same rows of MCUs.
    ScanIndex* index = nullptr;
};

// The work a picture's scans may cost: each scan is a pass over every block of its
// components, so the blocks of all the scans added up. An encoder's progressive script of
// about ten scans costs ten passes; a 12-megapixel photo written with 200 scans costs about
// 56 million; a 14000 x 14000 file of 694 scans over 500 million, which kept a view busy for
// minutes. Past this, a file is refused from its markers, before any decoding.
constexpr qint64 kMaxBlockPasses = qint64(256) << 20;

enum class ScanOutcome {
    Read,         // every scan read up to the end-of-image marker, or up to the data's end where
                  // only that marker is missing (every coefficient given to its last bit)
    EndsEarly,    // the data ends before its end-of-image marker, after the first scan began,
                  // with part of the picture missing: what
                  // was read is kept, the rest left as libjpeg leaves it (no coefficients: grey)
    NotThisForm,  // not progressive Huffman 8-bit in one, three or four components, or a form here unread
    Truncated,    // the file ends before its first scan, or is too short for its blocks
    Damaged,      // data or headers not as the standard has them
    NoMemory,     // the system gave no memory for what is kept
    TooManyScans, // the scans cost more than kMaxBlockPasses
    OutOfRange,   // a DC value beyond what the decoder holds (libjpeg refuses such a file too)
};

ScanOutcome readScans(ScanBytes& bytes, const ScanHooks& hooks, ScanFrame& frame);

// What the markers of a JPEG tell without decoding its data, walked up to its end-of-image
// marker (or its end).
struct ScanWalk
{
    int scans = 0;
    qint64 blockPasses = 0; // the blocks each scan covers, added up (stops past the limit)
    bool endsEarly = false; // the data ends before the end-of-image marker
    // Where the data ends cleanly: before a marker segment the data cuts, else its end. libjpeg
    // reads a cut segment's missing bytes as end-of-image markers and fails on it; the scan
    // reader stops before it.
    size_t cleanEnd = 0;
    // Every component of the frame is named by a scan whose header the data holds: in a file
    // that is not progressive, where each scan gives its components whole, each has its scan.
    bool everyComponentScanned = false;
};
ScanWalk walkScans(ScanBytes& bytes, qint64 limit = kMaxBlockPasses);

// The failure that an outcome other than Read, EndsEarly or NotThisForm gives, with its reason.
ImageResult scanFailure(ScanOutcome outcome);
// The reason given for a file whose scans cost more than kMaxBlockPasses, on every road.
QString tooManyScans();
// The reason a picture is incomplete (ImageLoad::incomplete) when its data ends early.
QString endsEarly();
// The reason a picture is incomplete when the decoder finds its data corrupt and reads on past
// the damage (ScanFrame::corrupt, ErrorManager::corrupt). It comes before endsEarly().
QString dataDamaged();
// The note (ImageLoad::incomplete) of a reading that gave `outcome` (Read or EndsEarly).
QString scanNote(ScanOutcome outcome, const ScanFrame& frame);

} // namespace zv::jpeg
