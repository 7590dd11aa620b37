#pragma once
// The page maker's files in its work folder PageMaker3 of the data folder: the page list
// with its page titles, page comments and text areas (PageInfo.afi) and the settings
// (PageCondition.afi), each the information-file signature followed by the binary record
// layout. Readers fall back silently (an empty list, the default settings) on a missing
// folder or file, a foreign signature, a list count outside 0 to 300 or any damage; writers
// go through a temporary file renamed into place and return false on failure
// (LastMakerWriteFailure says why). UI thread.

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

// One text area standing in a photo's place. Zero values are the emptied record; a new
// text area starts from NewPageTextArea().
struct PageTextArea
{
    QString Text; // may hold line breaks
    QString FontName;
    int16_t FontSize = 0;
    int16_t FontBold = 0, FontItalic = 0, FontUnderline = 0, FontStrikethru = 0;
    int32_t ForeColor = 0;
    int32_t BackColor = 0;
    int16_t VertAlign = 0;   // 0 top, 1 centre, 2 bottom
    int16_t LineSpace = 0;   // twips between lines
    int16_t AroundSpace = 0; // twips kept free inside the area's edge

    bool operator==(const PageTextArea&) const = default;
};

// The values of a text area when it is inserted: 10-point black text on white, centred,
// 0.5 mm between lines and 2 mm around.
PageTextArea NewPageTextArea();

// The settings, stored field by field without gaps (94 bytes).
struct PageCondition
{
    int16_t LayoutNo = 3; // row of the page-layout table ("V6")
    int16_t V12XN = 3, V12YN = 4, H12XN = 4, H12YN = 3;
    int16_t TextPosition = 2; // 0 inside the photo, 1 outside, 2 outside with the date inside
    int16_t TitleDisp = 1, CommentDisp = 1, DateDisp = 1, TimeDisp = 1, NengoDisp = 1, WeekDisp = 1;
    int16_t TitlePoint = 12, CommentPoint = 10, DatePoint = 10;
    int32_t TitleColor = 0, CommentColor = 0, DateColor = 0xFFFFFF;
    int16_t TitleBold = 1, CommentBold = 0, DateBold = 0;
    int16_t AspectTrim = 1;
    float OuterMargin = 5; // mm
    float TextShift = 2;   // percent
    float MaxOverScan = 1.2f;
    float PicSpace = 2; // mm
    int16_t PageTitleDisp = 1, PageTitlePoint = 16;
    int32_t PageTitleColor = 0;
    int16_t PageTitleBold = 1;
    int16_t PageCommentDisp = 1, PageCommentPoint = 14;
    int32_t PageCommentColor = 0;
    int16_t PageCommentBold = 0;
    int16_t BindMargin = 0;
    int16_t BindSide = 0; // 0 left, 1 right, 2 top, 3 bottom
    float BindWidth = 25; // mm from the paper's edge

    bool operator==(const PageCondition&) const = default;
};

// The list of the page maker's window: pictures and text areas together. An entry whose
// picture record has an empty FileName is a text area.
struct PageList
{
    int PageN = 0;
    std::array<QString, kMaxMakerEntries> PageAlbFolders;
    std::array<QString, kMaxMakerEntries> PageFileNames; // the picture's name in its album
    orvi::PictureTable PagePics{};                       // FileName: the work name
    // The bytes the folder and file names were read with (the pictures keep their own).
    orvi::ReadTexts readTexts{};
};

// What the page maker keeps for the whole run, beside the list: per page a title and a
// comment (index = page number - 1), per entry its text area.
struct PageTexts
{
    std::array<QString, kMaxMakerEntries> PageTitles;
    std::array<QString, kMaxMakerEntries> PageComments;
    std::array<PageTextArea, kMaxMakerEntries> PageTextAreas;
    // The bytes the titles, comments and text areas were read with.
    orvi::ReadTexts readTexts{};
};

struct PageMakerPaths
{
    QString PageFolder;     // <data folder>/PageMaker3
    QString PageInfoFolder; // PageFolder/sFolder (hidden)
    QString PageInfoPath;
    QString PageConditionPath;

    static PageMakerPaths forDataFolder(const QString& dataFolder);
    // Creates the work folder (made normal when hidden) and its hidden information folder;
    // when one cannot be made, why names it with the system's reason.
    bool prepare(QString* why = nullptr) const;
    // The image of the entry at list position n: PageMkerThumb-007.bmp for 7.
    QString EntryThumbPath(int n) const;
};

// Reads the list, titles, comments and text areas. The picture and text-area records are
// emptied before they are read; when the file cannot be read the list is empty
// (PageN 0) and everything else keeps what it held.
void ReadPageInfo(const PageMakerPaths& paths, PageList& list, PageTexts& texts);
bool WritePageInfo(const PageMakerPaths& paths, const PageList& list, const PageTexts& texts, QString* why = nullptr);
// The file's body (what follows the signature): false for a damaged one, which leaves both
// as they were; nothing when a text cannot be stored.
bool ParsePageInfo(const QByteArray& body, PageList& list, PageTexts& texts);
std::optional<QByteArray> PageInfoBytes(const PageList& list, const PageTexts& texts);

// Reads the settings (or sets the defaults) and gives the page-layout rows "V12" and
// "H12" the user grids.
void ReadPageCondition(const PageMakerPaths& paths, PageCondition& cond, PrintTables& tables);
bool WritePageCondition(const PageMakerPaths& paths, const PageCondition& cond, QString* why = nullptr);
// The two files as they would be written now, for a write beside the window.
std::vector<MakerFileWrite> PageMakerFileWrites(const PageMakerPaths& paths, const PageList& list,
                                                const PageTexts& texts, const PageCondition& cond);
// Every setting to its default, and the user grids to match.
void SetPageMakerDefaults(PageCondition& cond, PrintTables& tables);
// Rows 4 ("V12") and 9 ("H12") of the page-layout table take the user grids.
void ApplyUserGrids(const PageCondition& cond, PrintTables& tables);

} // namespace zv
