#pragma once
// The page maker's list edits: adding the pictures handed over by the main window,
// deleting entries (with their copies), deleting everything, moving an entry, and putting
// a text area in an entry's place or taking an entry out. Titles and comments belong to
// page numbers and stay where they are. Each list position may have an entry image
// (EntryThumbPath) that moves with its entry, but only onto a free name; index 300 is the
// parking name while an entry moves. UI thread (the adding asks through the prompt service).

#include "app/printing/makerlist.h"
#include "app/printing/pagemaker/pagemakerfiles.h"

namespace zv {

void AddSelectedPicturesToPageList(PageList& list, PageTexts& texts, const PicturesToAdd& pictures,
                                   const PageMakerPaths& paths, const QString& dataFolder);

// Entries a..b (0-based, inclusive) leave the list; their copies are deleted.
void DeletePageEntries(PageList& list, PageTexts& texts, int a, int b, const PageMakerPaths& paths);
// Every entry, title, comment and text area, and every file of the work folder. The message
// of the files that could not go, or empty.
QString DeleteAllPageEntries(PageList& list, PageTexts& texts, const PageMakerPaths& paths);
void MovePageListEntry(PageList& list, PageTexts& texts, int from, int to, const PageMakerPaths& paths);

// A new text area (a copy of area) at position p, the entries from p on one place later.
// False, and nothing changed, when the list is full or p is not an entry.
bool InsertTextArea(PageList& list, PageTexts& texts, int p, const PageTextArea& area, const PageMakerPaths& paths);
// The entry at p leaves the list (a picture keeps its copy in the work folder).
void RemovePageEntry(PageList& list, PageTexts& texts, int p, const PageMakerPaths& paths);

// The entry is a text area: its picture record has no file name.
inline bool IsTextArea(const PageList& list, int k)
{
    return list.PagePics[size_t(k)].FileName.isEmpty();
}

} // namespace zv
