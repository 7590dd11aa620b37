#pragma once
// The operations on the HTML page maker's entry list and its work album: deleting entries
// with their files, clearing everything, numbering and restoring the names to create,
// inserting a text area, moving an entry, and appending the pictures chosen in the main
// window with copies of their files. Every change keeps the five tables aligned. UI thread
// (messages and questions go through the prompt service).

#include "app/foundation/makerpictures.h"
#include "app/web/htmlmaker/htmlrecords.h"

#include <functional>

namespace zv {

void DeletePhotoEntries(HtmlEntryList& list, int first, int last, const QString& workAlbumFolder);
void ClearPhotoEntries(HtmlEntryList& list, const QString& workAlbumFolder);
// name + 001.jpg, 002.jpg ... over the pictures in list order; text areas keep theirs.
void NumberCreateNames(HtmlEntryList& list, const QString& name);
void RestoreCreateNames(HtmlEntryList& list);
// A new text area (TextAreaDefault, inserted at now) at index; the full-list message and no
// change when 300 entries are in use. True when inserted.
bool InsertHtmlTextArea(HtmlEntryList& list, int index, double now);
void MovePhotoEntry(HtmlEntryList& list, int from, int to);

// The outcome of checking a name to create typed for entry `entry` (or a numbering answer).
enum class CreateNameCheck { Accepted, BadName, Duplicate };
// A typed name to create: one portable file name whose base name makes a writable text
// file (probed in the data folder), used by no other entry (ignoring case) and not the work
// file of another entry. Nothing existing is written or deleted by the check.
CreateNameCheck CheckCreateName(const HtmlEntryList& list, int entry, const QString& name, const QString& dataFolder);
// A numbering answer: name + "001.jpg" must pass as a file name.
bool CheckNumberingName(const QString& name, const QString& dataFolder);

struct HtmlPicturesToAdd
{
    int SelPicN = 0;
    const orvi::PictureTable* SelPics = nullptr;
    MakerPictureSource source;
};

// Appends the chosen pictures, at the window's start-up, with copies of their files
// and thumbnails in the work album; progress(percent) while it runs. Returns PicturesAdded:
// true when the list grew.
bool AddChosenPictures(HtmlEntryList& list, const HtmlPicturesToAdd& pictures, const HtmlMakerPaths& paths,
                       const QString& dataFolder, const std::function<void(int)>& progress = {});

} // namespace zv
