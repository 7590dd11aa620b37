#pragma once
// The print maker's files in its work folder PrintMaker3 of the data folder: the print
// list (PrintInfo.afi), the three user print sizes (UserPrintSize.afi) and the settings
// (PrintCondition.afi), each the information-file signature followed by the binary record
// layout. Readers fall back silently (empty list, the table's user rows, the defaults) on a
// missing folder or file, a foreign signature or any damage; writers go through a
// temporary file renamed into place and return false on failure (LastMakerWriteFailure says
// why). UI thread.

#include "app/foundation/makerautosave.h"
#include "app/foundation/printtables.h"
#include "app/printing/makerlist.h"
#include "control/base/readtexts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

struct PrintCondition
{
    int16_t SizeNo = 5;
    int16_t TitleDisp = 1, CommentDisp = 1, DateDisp = 1, TimeDisp = 1, NengoDisp = 1, WeekDisp = 1;
    int16_t TitlePoint = 14, CommentPoint = 12, DatePoint = 12;
    int32_t TitleColor = 0xFFFFFF, CommentColor = 0xFFFFFF, DateColor = 0xFFFFFF;
    int16_t TitleBold = 1, CommentBold = 0, DateBold = 0;
    float TextShift = 2;
    int16_t AspectTrim = 1;
    float MaxOverScan = 1.2f;
    float PicSpace = 2;
    int16_t CuttingLine = 1;
    float CutMargin = 2;

    bool operator==(const PrintCondition&) const = default;
};

struct PrintMakerPaths
{
    QString PrintFolder;     // <data folder>/PrintMaker3
    QString PrintInfoFolder; // PrintFolder/sFolder (hidden)
    QString PrintInfoPath;
    QString UserPrintSizePath;
    QString PrintConditionPath;

    static PrintMakerPaths forDataFolder(const QString& dataFolder);
    // Creates the work folder (made normal when hidden) and its hidden information folder;
    // when one cannot be made, why names it with the system's reason.
    bool prepare(QString* why = nullptr) const;
};

// The three user sizes, with the bytes their names were read with (see orvi::ReadTexts): a
// name with a damaged byte is written back as it was read, so the file can always be saved.
struct UserPrintSizeTable : std::array<PrintSizeEntry, 3>
{
    orvi::ReadTexts readTexts{};
};

void ReadPrintInfo(const PrintMakerPaths& paths, PrintList& list);
bool WritePrintInfo(const PrintMakerPaths& paths, const PrintList& list, QString* why = nullptr);
// The files' bodies (what follows the signature): Parse* answers false for a damaged body and
// leaves the value as it was; *Bytes answers nothing when a text cannot be stored.
bool ParsePrintInfo(const QByteArray& body, PrintList& list);
std::optional<QByteArray> PrintInfoBytes(const PrintList& list);
bool ParseUserPrintSizes(const QByteArray& body, UserPrintSizeTable& user);
std::optional<QByteArray> UserPrintSizeBytes(const UserPrintSizeTable& user);
// Reads the three records into user and copies them into print-size rows 12 to 14; the
// fallback copies the rows as they stand into user.
void ReadUserPrintSizes(const PrintMakerPaths& paths, UserPrintSizeTable& user, PrintTables& tables);
bool WriteUserPrintSizes(const PrintMakerPaths& paths, const UserPrintSizeTable& user, QString* why = nullptr);
void ReadPrintCondition(const PrintMakerPaths& paths, PrintCondition& cond);
bool WritePrintCondition(const PrintMakerPaths& paths, const PrintCondition& cond, QString* why = nullptr);
// The three files as they would be written now, for a write beside the window.
std::vector<MakerFileWrite> PrintMakerFileWrites(const PrintMakerPaths& paths, const PrintList& list,
                                                 const UserPrintSizeTable& user, const PrintCondition& cond);

} // namespace zv
