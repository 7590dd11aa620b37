#pragma once
// StockInfoFile: the stock table's file "StockInfo.afi" in a stock root, and the older
// table of the older root. Layout, little-endian, texts in CP932:
//   35-byte signature, capacity (2), rows in use (2), `capacity` rows of FolderName
//   (counted text), DateCreated (8), DriveType (2), SerialNumber (4), VolumeName
//   (counted text), FolderNo (2) -- a blank row is 20 bytes -- then TotalStockSize as a
//   variant. The older table's rows are VolumeName, FolderName, FolderNo.
// Files are written through a temporary file renamed into place; readers never read past
// the file's end. A row whose texts CP932 cannot hold is written as a blank row.
// UI thread only.

#include "control/base/controlstate.h"
#include "control/base/orviexport.h"
#include "control/base/stockentry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace orvi {

class StockInfoFile
{
public:
    static inline const QString kFileName = QStringLiteral("StockInfo.afi");

    // What a stock table file holds.
    struct Table
    {
        int16_t capacity = 0;
        int16_t count = 0;
        QList<StockEntry> rows; // `capacity` rows
        QVariant total;
        ReadTexts totalTexts{}; // the bytes a text total was read with, as a row keeps its own
    };
    // A row of the older table.
    struct OldEntry
    {
        QString VolumeName;
        QString FolderName;
        int16_t FolderNo = 0;
        ReadTexts readTexts{}; // the bytes its texts were read with (see StockEntry)
    };
    struct OldTable
    {
        int16_t capacity = 0;
        int16_t count = 0;
        QList<OldEntry> rows;
        QVariant total;
        ReadTexts totalTexts{};
    };

    // The bytes of a table, and a table from bytes (nothing for a foreign signature or a
    // damaged file; `partial` then receives the complete rows read before the damage).
    ORVI_EXPORT static std::optional<QByteArray> encode(const Table& table);
    ORVI_EXPORT static std::optional<Table> decode(const QByteArray& bytes, Table* partial = nullptr);
    static std::optional<QByteArray> encodeOld(const OldTable& table);
    static std::optional<OldTable> decodeOld(const QByteArray& bytes);

    // ReadStockInfo: reads folder/StockInfo.afi into the control's table. The table keeps
    // its capacity StockNMax; rows beyond it are not taken, a stored count above it is cut
    // to it. False for a missing folder or file, a foreign signature (table unchanged) or a
    // damaged file (the complete rows read before the damage are kept).
    static bool ReadStockInfo(StockState& state, const QString& folder);

    // SaveStockInfo: makes the folder (visible) when needed and writes the table; false on
    // any failure (the callers do not report it). The first save over a table that could
    // not be read keeps that file as "StockInfo.afi.damaged-<date>" (a lost one leaves an
    // empty "StockInfo.afi.lost-<date>"); while such a mark lies in the root, later reads
    // count the root as damaged too (rows kept), so that no stock folder on disk is ever
    // taken for a stray, reused or emptied.
    static bool SaveStockInfo(StockState& state, const QString& folder);

    // The older table of a root; nothing when the root, the file or its signature is
    // missing or the file is damaged.
    static std::optional<OldTable> readOld(const QString& folder);
    static bool saveOld(const OldTable& table, const QString& folder);

    // True when the file can hold the row's texts unaltered (CP932, within their counts).
    // A row that it cannot hold is written blank, so no path or label that would lose its
    // row that way is ever given to one.
    ORVI_EXPORT static bool rowStorable(const StockEntry& row);

    // True when the stock table of `folder` was read successfully with this state, or
    // written successfully without an earlier failed read (a damaged table, or a missing one
    // beside stock folders). Stock clean-up deletes stray folders only then, so that a
    // damaged table can never cost the stock-kept albums their information.
    static bool trustedThisRun(const StockState& state, const QString& folder);
};

} // namespace orvi
