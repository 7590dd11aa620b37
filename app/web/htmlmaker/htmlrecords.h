#pragma once
// The HTML page maker's work area: the page settings record, the text-area record, the
// entry list (pictures and text areas in page order, five parallel tables of 300) and the
// work album HtmlMaker3/originalbum of the data folder with its hidden sFolder holding the
// thumbnails and the two work files HtmlCondition.afi and HtmlInfo.afi. The files keep the
// binary record layout byte for byte; they are written whole through a temporary file and
// a rename, and a file that is missing, foreign, short or damaged reads as the defaults or
// an empty list. UI thread.

#include "app/foundation/makerautosave.h"
#include "control/base/pictureinfo.h"
#include "control/base/readtexts.h"

#include "platform/fs/fsresult.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

namespace zv {

constexpr int kMaxHtmlEntries = 300;

inline constexpr int32_t rgb(int r, int g, int b)
{
    return int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

struct HtmlPageCondition
{
    QString PageFolder, PageName, RootLink, PrevPageLink, NextPageLink;
    int32_t DispWidth = 1024, DispHeight = 768;
    int16_t FrameUse = 1;
    int16_t HSpace = 40, VSpace = 150, FHSpace = 120, FVSpace = 80;
    int32_t BackColor = rgb(236, 233, 216);
    int32_t ThumbWidth = 160, ThumbHeight = 120;
    int16_t ThumbsPerRow = 4, ThumbRows = 1, ThumbBorder = 1, ThumbCellpadding = 0;
    QString ThumbPageNo;
    int16_t ThumbTitleDisp = 1, ThumbTitleFontPoint = 10;
    int32_t ThumbTitleColor = 0;
    int16_t ThumbTitleBold = 0;
    QString PageTitle, PageComment;
    int16_t PageTitleFontPoint = 12;
    int32_t PageTitleColor = 0;
    int16_t PageTitleBold = 1;
    int16_t PageCommentFontPoint = 10;
    int32_t PageCommentColor = 0;
    int16_t PageCommentBold = 0;
    int16_t SpareInt1 = 11;
    int32_t SpareColor1 = rgb(236, 233, 216);
    int16_t SpareInt2 = 0;
    int32_t SpareColor2 = rgb(236, 233, 216);
    int16_t FullFramePage = 1, DispTextInner = 1, StyleSheet = 0, DispTriming = 0;
    float OverScan = 1.1f;
    int16_t JpgLevel = 70, DispBorder = 0, DispCellpadding = 0;
    int16_t DispTitle = 1, DispComment = 1, DispDate = 1, DispTime = 0;
    int16_t DispTitleFontPoint = 12;
    int32_t DispTitleColor = 0xFFFFFF;
    int16_t DispTitleBold = 1;
    int16_t DispCommentFontPoint = 10;
    int32_t DispCommentColor = 0xFFFFFF;
    int16_t DispCommentBold = 0;
    int16_t DispDateFontPoint = 10;
    int32_t DispDateColor = 0xFFFFFF;
    int16_t DispDateBold = 0;
    int16_t DispNengo = 1, DispWeek = 1;
    std::array<QVariant, 5> ExCondition{QVariant::fromValue<short>(0), QVariant::fromValue<short>(0),
                                        QVariant::fromValue<short>(0), QVariant::fromValue<short>(0),
                                        QVariant::fromValue<short>(0)};
    // The bytes the texts were read with, so that a damaged one is saved as it was read.
    orvi::ReadTexts readTexts{};

    bool operator==(const HtmlPageCondition&) const = default;
};

struct HtmlTextArea
{
    QString Text;
    QString FontName;
    int16_t FontSize = 0, FontBold = 0, FontItalic = 0, FontUnderline = 0, FontStrikethru = 0;
    int32_t ForeColor = 0, BackColor = 0;
    int16_t HAlign = 0, VAlign = 0, Padding = 0;
    std::array<QVariant, 5> ExTextArea{};

    bool operator==(const HtmlTextArea&) const = default;
    // The maker's default text area (TextAreaDefault).
    static HtmlTextArea defaults();
};

// The entry list; entries 0..EntryN-1 are in use. An entry is a text area exactly when its
// picture record's FileName is empty.
struct HtmlEntryList
{
    int EntryN = 0;
    orvi::PictureTable EntryPics{};
    std::array<QString, kMaxHtmlEntries> EntrySourceFolders;
    std::array<QString, kMaxHtmlEntries> EntrySourceFiles;
    std::array<QString, kMaxHtmlEntries> EntryCreateNames;
    std::array<HtmlTextArea, kMaxHtmlEntries> EntryTextAreas;
    // The bytes the names and text areas were read with (the pictures keep their own).
    orvi::ReadTexts readTexts{};

    bool isTextArea(int i) const { return EntryPics[size_t(i)].FileName.isEmpty(); }
    void clearEntry(int i);
    void clearAll();
    // Copies entry from into slot to (all five values).
    void copyEntry(int from, int to);
};

struct HtmlMakerPaths
{
    QString HtmlMakerFolder;   // <data folder>/HtmlMaker3
    QString WorkAlbumFolder;   // HtmlMakerFolder/originalbum
    QString WorkSFolder;       // WorkAlbumFolder/sFolder (hidden)
    QString HtmlInfoPath;      // WorkSFolder/HtmlInfo.afi
    QString HtmlConditionPath; // WorkSFolder/HtmlCondition.afi

    static HtmlMakerPaths forDataFolder(const QString& dataFolder);
    // Creates the maker folder and the work album (made normal when hidden) and the work
    // album's sFolder, hidden. What a killed re-edit left in the maker folder goes first: its
    // unfinished copy, and the work album it was replacing goes back to its name when the new
    // one had not come. False when a folder cannot be made.
    bool prepare() const;
};

// A file or folder that could not be written or read, named by its path, and the reason.
QString HtmlFileFailure(const QString& path, const QString& reason);
QString HtmlFileFailure(const QString& path, const FsResult& result);

// True when a name from the entry list may touch the disk: one portable file name.
bool IsHtmlEntryName(const QString& name);

// The stored forms (after the signature).
QByteArray HtmlConditionBytes(const HtmlPageCondition& cond);
QByteArray HtmlInfoBytes(const HtmlEntryList& list);
// False when the bytes cannot be a record of ours (short, damaged, a count outside 0..300,
// a name in use that breaks the name rule); out is then unchanged.
bool ParseHtmlCondition(const QByteArray& body, HtmlPageCondition& out);
bool ParseHtmlInfo(const QByteArray& body, HtmlEntryList& out);

// The readers fall back to the defaults and to an empty list (EntryN 0, tables untouched).
void LoadHtmlCondition(const HtmlMakerPaths& paths, HtmlPageCondition& cond);
void LoadHtmlInfo(const HtmlMakerPaths& paths, HtmlEntryList& list);
bool SaveHtmlCondition(const HtmlMakerPaths& paths, const HtmlPageCondition& cond, QString* why = nullptr);
bool SaveHtmlInfo(const HtmlMakerPaths& paths, const HtmlEntryList& list, QString* why = nullptr);
// The two files as they would be written now, for a write beside the window.
MakerFileWrite HtmlConditionWrite(const HtmlMakerPaths& paths, const HtmlPageCondition& cond);
MakerFileWrite HtmlInfoWrite(const HtmlMakerPaths& paths, const HtmlEntryList& list);

// Starts a new page: default settings, every entry empty, and the files of the work album
// and of its sFolder deleted (the folders stay).
void ResetHtmlWorkArea(const HtmlMakerPaths& paths, HtmlPageCondition& cond, HtmlEntryList& list);

} // namespace zv
