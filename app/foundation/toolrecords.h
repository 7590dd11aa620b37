#pragma once
// The records handed to the tool dialogs: copies of the open album's records taken out
// of the control before a dialog opens, and written back through the control's
// properties after it closes. The tool dialogs never call the control themselves.
// frmMain owns one ToolRecords; the procedures take the control by reference. Nothing
// clears the arrays between uses: entries beyond a use's count keep older contents.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

namespace orvi {
class IORVI;
}

namespace zv {

struct ToolRecords
{
    orvi::PictureInfo CurPicInfo;
    orvi::AlbumInfo TableAlbum;
    orvi::PictureTable TablePics{};
    int SelPicN = 0;
    std::array<int16_t, orvi::kMaxPictures> SelPicNos{};
    orvi::PictureTable SelPics{};
    orvi::AlbumInfo SelAlbum;
    orvi::AlbumInfo AlbumRecord;
    orvi::PictureTable AlbumPics{};
};

// The copies and write-backs. Every one reads the control's properties field by field;
// without an open album the getters give empty records.
class ToolRecordProcedures
{
public:
    explicit ToolRecordProcedures(orvi::IORVI& control) : m_control(control) {}

    orvi::PictureInfo GetPictureRecord(int picNo);
    orvi::AlbumInfo GetAlbumRecord();
    // True when an album is open and all its records were copied.
    bool GetAllRecords(orvi::AlbumInfo& album, orvi::PictureTable& pictures);
    void LoadCurrentPictureRecord(ToolRecords& records, int picNo);
    void LoadTableRecords(ToolRecords& records);
    // True when at least one value was written back (or one picture renamed).
    bool SaveTableRecords(const ToolRecords& records);
    // The same from copies of the table's records (a table still open hands them over).
    bool SaveTableRecords(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures);
    // The album's and its pictures' titles and comments where they differ; true when one was
    // written. The control saves them a few seconds later, as a title typed in the main window.
    bool SaveAlbumTexts(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures);
    void BuildSelectedRecords(int n, const int16_t* picNos, orvi::AlbumInfo& album, orvi::PictureTable& pictures);
    void GetAllPictureRecords(orvi::PictureTable& pictures);
    void PutBackPictureRecords(const orvi::PictureTable& pictures);

    // The hourglass around a rename (the window sets it; tests leave it empty).
    std::function<void(bool busy)> busyPointer;

private:
    // The table's album fields, then one picture's fields, written where they differ from
    // the open album; true when any was written.
    bool saveAlbumFields(const orvi::AlbumInfo& t);
    bool savePictureFields(int16_t i, const orvi::PictureInfo& p);
    // Their titles and comments alone.
    bool saveAlbumTexts(const orvi::AlbumInfo& t);
    bool savePictureTexts(int16_t i, const orvi::PictureInfo& p);

    orvi::IORVI& m_control;
};

// Renames and resizes records of pictures that do not fit the box (w x h pixels) and
// clears the processing of resized or corrected ones; resized[i] tells which were.
void PrepareResizedRecords(int n, orvi::PictureTable& pictures, int boxWidth, int boxHeight,
                           std::array<bool, orvi::kMaxPictures>& resized);
// Appends the source album's records to the target's (the caller keeps the total within 300).
void AppendPictureRecords(orvi::AlbumInfo& target, orvi::PictureTable& targetPics, const orvi::AlbumInfo& source,
                          const orvi::PictureTable& sourcePics);

} // namespace zv
