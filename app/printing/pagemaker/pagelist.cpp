/*
 * Edits the page maker's list in place by index, working across the parallel arrays of PageList
 * and the text areas of PageTexts, while titles and comments stay with their page numbers. Entries
 * shift with copyEntry, and slots left behind are cleared with emptyEntry. Each shift also renames
 * the entry's image file so it follows its entry. Because a rename never overwrites, an entry
 * moving over an occupied name keeps its old image name. PageN changes last, once the arrays are
 * settled.
 */
#include "app/printing/pagemaker/pagelist.h"

#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"

#include <algorithm>

namespace zv {

namespace {

// Moves the image of index from to the name of index to, only onto a free name.
void moveImage(const PageMakerPaths& paths, int from, int to)
{
    const QString source = paths.EntryThumbPath(from);
    const QString target = paths.EntryThumbPath(to);
    // Both checks stop the rename from replacing another position's image and skip a position that
    // has no image file.
    if (!pathExists(target) && isRegularFile(source))
        renameNoReplace(source, target);
}

// Copies slot from onto slot to in the three list arrays and the text area; titles and comments
// are not touched.
void copyEntry(PageList& list, PageTexts& texts, int to, int from)
{
    list.PageAlbFolders[size_t(to)] = list.PageAlbFolders[size_t(from)];
    list.PageFileNames[size_t(to)] = list.PageFileNames[size_t(from)];
    list.PagePics[size_t(to)] = list.PagePics[size_t(from)];
    texts.PageTextAreas[size_t(to)] = texts.PageTextAreas[size_t(from)];
}

// Resets slot k to the emptied state: a default picture record, whose empty FileName makes
// IsTextArea true, and a zeroed text area.
void emptyEntry(PageList& list, PageTexts& texts, int k)
{
    list.PageAlbFolders[size_t(k)].clear();
    list.PageFileNames[size_t(k)].clear();
    list.PagePics[size_t(k)] = orvi::PictureInfo{};
    texts.PageTextAreas[size_t(k)] = PageTextArea{};
}

} // namespace

void AddSelectedPicturesToPageList(PageList& list, PageTexts& texts, const PicturesToAdd& pictures,
                                   const PageMakerPaths& paths, const QString& dataFolder)
{
    // The shared adder gets the list's arrays, this maker's label and a callback, because it does
    // not hold PageTexts itself; the callback resets a slot's text area.
    const MakerEntries entries{list.PageN,
                               list.PageAlbFolders,
                               list.PageFileNames,
                               list.PagePics,
                               QStringLiteral("ページメーカー"),
                               [&texts](int k) { texts.PageTextAreas[size_t(k)] = PageTextArea{}; }};
    AddPicturesToMakerEntries(entries, pictures, paths.PageFolder, dataFolder);
}

void DeletePageEntries(PageList& list, PageTexts& texts, int a, int b, const PageMakerPaths& paths)
{
    // Clamping trims the range to existing entries; an empty list makes b -1, so the call does
    // nothing.
    a = std::max(a, 0);
    b = std::min(b, list.PageN - 1);
    if (a > b)
        return;
    const int n = b - a + 1;
    const int oldN = list.PageN;
    // Only picture entries have copies in the work folder; text areas are skipped.
    for (int k = a; k <= b; ++k) {
        if (!IsTextArea(list, k))
            DeleteEntryFiles(paths.PageFolder, list.PagePics[size_t(k)].FileName);
    }
    // Example: PageN 10, a 2, b 4 gives n 3; entries 5 to 9 move to 2 to 6, slots 7 to 9 are
    // emptied and PageN becomes 7.
    for (int k = a; k + n < oldN; ++k) {
        copyEntry(list, texts, k, k + n);
        moveImage(paths, k + n, k);
    }
    for (int k = oldN - n; k < oldN; ++k)
        emptyEntry(list, texts, k);
    list.PageN = oldN - n;
}

QString DeleteAllPageEntries(PageList& list, PageTexts& texts, const PageMakerPaths& paths)
{
    QStringList names;
    for (int k = 0; k < list.PageN; ++k) {
        if (!IsTextArea(list, k))
            names << list.PagePics[size_t(k)].FileName;
    }
    QStringList own{paths.PageInfoPath, paths.PageConditionPath};
    for (int k = 0; k <= kMaxMakerEntries; ++k) // the last one is the slot a move passes through
        own << paths.EntryThumbPath(k);
    // The picture names and the page maker's own files go to DeleteMakerFiles, and its message
    // about files that stayed is returned as is.
    const QString failed = DeleteMakerFiles(paths.PageFolder, names, own);
    // Every slot of the arrays is emptied, not only the first PageN, so no stale text area, title
    // or comment survives beyond the end.
    for (int k = 0; k < kMaxMakerEntries; ++k) {
        emptyEntry(list, texts, k);
        texts.PageTitles[size_t(k)].clear();
        texts.PageComments[size_t(k)].clear();
    }
    list.PageN = 0;
    return failed;
}

void MovePageListEntry(PageList& list, PageTexts& texts, int from, int to, const PageMakerPaths& paths)
{
    if (from < 0 || to < 0 || from >= list.PageN || to >= list.PageN || from == to)
        return;
    // The moving entry is saved first, because the shift below overwrites slot from.
    const QString folder = list.PageAlbFolders[size_t(from)];
    const QString name = list.PageFileNames[size_t(from)];
    const orvi::PictureInfo pic = list.PagePics[size_t(from)];
    const PageTextArea area = texts.PageTextAreas[size_t(from)];
    // Its image goes to the parking name, so slot from's name is free for the neighbour that
    // slides into it.
    moveImage(paths, from, kMaxMakerEntries);
    // Example: from 2, to 5 copies 3, 4 and 5 onto 2, 3 and 4, renaming their images the same way;
    // then the saved entry and its parked image land at 5.
    if (from < to) {
        for (int i = from; i < to; ++i) {
            copyEntry(list, texts, i, i + 1);
            moveImage(paths, i + 1, i);
        }
    } else {
        for (int i = from; i > to; --i) {
            copyEntry(list, texts, i, i - 1);
            moveImage(paths, i - 1, i);
        }
    }
    list.PageAlbFolders[size_t(to)] = folder;
    list.PageFileNames[size_t(to)] = name;
    list.PagePics[size_t(to)] = pic;
    texts.PageTextAreas[size_t(to)] = area;
    moveImage(paths, kMaxMakerEntries, to);
}

bool InsertTextArea(PageList& list, PageTexts& texts, int p, const PageTextArea& area, const PageMakerPaths& paths)
{
    // p may equal PageN, which appends the text area at the end.
    if (list.PageN >= kMaxMakerEntries || p < 0 || p > list.PageN)
        return false;
    // The loop walks down from the end, so each entry is copied into the slot past it before that
    // slot is overwritten; p's image moves to p+1, leaving p with none.
    for (int k = list.PageN; k > p; --k) {
        copyEntry(list, texts, k, k - 1);
        moveImage(paths, k - 1, k);
    }
    // Emptying first clears the copied picture record, so the slot reads as a text area.
    emptyEntry(list, texts, p);
    texts.PageTextAreas[size_t(p)] = area;
    ++list.PageN;
    return true;
}

void RemovePageEntry(PageList& list, PageTexts& texts, int p, const PageMakerPaths& paths)
{
    if (p < 0 || p >= list.PageN)
        return;
    // Only the image at p is deleted here; a picture's copy in the work folder stays.
    const QString image = paths.EntryThumbPath(p);
    if (isRegularFile(image))
        removeFile(image);
    // Later entries move up one place; the last slot, now a duplicate, is emptied.
    for (int k = p; k <= list.PageN - 2; ++k) {
        copyEntry(list, texts, k, k + 1);
        moveImage(paths, k + 1, k);
    }
    emptyEntry(list, texts, list.PageN - 1);
    --list.PageN;
}

} // namespace zv
