#pragma once
// The stored rows of a run-length BMP (8 or 4 bits a pixel) one at a time, straight from the
// file: a first walk over the codes notes where each row's codes begin, so that any row is
// then decoded from its own codes alone, in any order. A 14000 x 14000 picture of a megabyte
// takes a note of each row and one row of pixels, never the whole picture, and every walk
// reads each byte of the file about once. Thread-safe (no shared state).

#include <QIODevice>

#include <vector>

namespace zv::bmp {

class RunLengthRows
{
public:
    // Walks the codes from dataStart to the end of the device for a picture of width x
    // height stored rows (fourBit: RLE4, else RLE8).
    RunLengthRows(QIODevice* device, qint64 dataStart, int width, int height, bool fourBit);

    // The stored rows, from the first in the file, that the codes cover whole: those before the
    // row where an end-of-picture mark stands (that row too) or where the codes end. Codes that
    // end inside a literal run or a delta leave their row uncovered; codes that end between two
    // codes of the last row cover it when its pixels are all placed (a writer may leave out the
    // last row's marks).
    int heldRows() const { return m_held; }
    // Whether the codes cover every row, as a decoder places its pixels.
    bool coversRows() const { return m_held == int(m_rows.size()); }
    // The stored row in which the file ends between or inside its codes, some of its pixels
    // placed (the row heldRows(), whose readRow tells how many); -1 when the codes stop at a
    // mark or cover every row.
    int cutRow() const { return m_cutRow; }
    // Whether the device failed to give bytes it holds.
    bool failed() const { return m_failed; }

    // The palette indexes of the stored row `stored` (0: the first in the file) into
    // `indexes` (width of them): 0 where the codes place none (the rest of a row after its
    // end-of-row mark, pixels and rows a delta jumps over, rows after the end-of-picture
    // mark; a caller shows the rows from heldRows() on as missing); pixels placed beyond the row's end are dropped, and
    // a delta moves at most to the last column and the last row. `decided` (when given) is
    // the columns from the first that the file's bytes decide: the width, but in the row where
    // the codes end, where the pixels from the last one placed on are not the file's to tell.
    // False when the device fails.
    bool readRow(int stored, unsigned char* indexes, int* decided = nullptr);

    // The memory a reader of this size holds (its notes and its window on the file).
    static qint64 bytesFor(int width, int height);

private:
    // The file's bytes from a position, through a window of them.
    int next();
    bool skip(qint64 count);
    void jumpTo(qint64 position);
    bool load(qint64 from);

    struct RowStart
    {
        qint64 offset = -1; // where the row's codes begin; -1: no code reaches the row
        int x = 0;          // the column its first code places at
    };

    QIODevice* m_device;
    qint64 m_end;
    int m_width;
    bool m_fourBit;
    std::vector<RowStart> m_rows;
    int m_held = 0;
    int m_cutRow = -1;
    bool m_failed = false;
    QByteArray m_window;
    qint64 m_windowStart = 0;
    qint64 m_at = 0;
};

} // namespace zv::bmp
