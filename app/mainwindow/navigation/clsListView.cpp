/*
 * Keeps the three album lists in memory between ListOpen and ListClose, reading and writing them
 * whole through ListInfoFile, and keeps a numbered thumbnail copy per entry in each list's own
 * folder. AddList is the main way in: it matches the album by folder, then either refreshes that
 * entry (updateListEntry) or inserts a new one (insertListEntry), each of which places the entry,
 * hands out a copy number and copies the thumbnail. Every change sets m_changed, which
 * SaveListInfo clears only after a successful write. Gets and lets refuse to act while the lists
 * are not opened or the indices are out of range.
 */
#include "app/mainwindow/navigation/clsListView.h"

#include "app/mainwindow/navigation/albumfolderpath.h"
#include "control/base/olevariant.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/comparedates.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace zv {

namespace {

const QString kListInfoFile = QStringLiteral("ListInfo.afi");

// A list index is valid in 0 .. kListItemMax-1; the same check guards every public method that
// takes ItemNo.
bool validItem(int ItemNo)
{
    return ItemNo >= 0 && ItemNo < kListItemMax;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

void removeIfPresent(const QString& path)
{
    if (exists(path))
        removeFile(path);
}

// Orders texts in the Japanese locale with letter case ignored; ReOrder sorts folders and titles
// with it.
QCollator textOrder()
{
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// The list folder is fixed here from the data folder given now; later changes to the data folder
// do not move it.
clsListView::clsListView(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_listFolder(childPath(dataFolder, QStringLiteral("ListFolder3")))
{
}

clsListView::~clsListView() = default;

QString clsListView::listFile() const
{
    return childPath(m_listFolder, kListInfoFile);
}

QString clsListView::thumbFolder(int ItemNo) const
{
    return childPath(m_listFolder, QStringLiteral("ListThumbFolder-%1").arg(ItemNo));
}

// Gives the copy's path without extension, with the number padded to two digits (7 gives
// "Thumbnail-07"); it is empty for a bad list or for a number outside 0 .. kListNmax-1, including
// the -1 FreeListThumbNo gives when all numbers are taken.
QString clsListView::thumbTarget(int ItemNo, int number) const
{
    if (!validItem(ItemNo) || number < 0 || number >= kListNmax)
        return QString();
    return childPath(thumbFolder(ItemNo), QStringLiteral("Thumbnail-%1").arg(number, 2, 10, QLatin1Char('0')));
}

QString clsListView::listThumbPath(int ItemNo, int ListNo) const
{
    if (!validEntry(ItemNo, ListNo))
        return QString();
    return thumbTarget(ItemNo, m_lists.entries[ItemNo][ListNo].ThumbFileNo);
}

// Requires the lists to be opened, so every get returns its empty value and every let does nothing
// between ListClose and the next successful ListOpen.
bool clsListView::validEntry(int ItemNo, int ListNo) const
{
    return m_opened && validItem(ItemNo) && ListNo >= 0 && ListNo < m_lists.count[ItemNo];
}

ListEntry* clsListView::entry(int ItemNo, int ListNo)
{
    return validEntry(ItemNo, ListNo) ? &m_lists.entries[ItemNo][ListNo] : nullptr;
}

int clsListView::ListN(int ItemNo) const
{
    return m_opened && validItem(ItemNo) ? m_lists.count[ItemNo] : 0;
}

// The lets share one rule: store only a value that differs, and only then mark a change.
#define ZV_LIST_GET(Type, Name, empty)                                                                                 \
    Type clsListView::Name(int ItemNo, int ListNo) const                                                               \
    {                                                                                                                  \
        return validEntry(ItemNo, ListNo) ? Type(m_lists.entries[ItemNo][ListNo].Name) : empty;                        \
    }

ZV_LIST_GET(QString, AlbFolder, QString())
ZV_LIST_GET(QString, AlbTitle, QString())
ZV_LIST_GET(double, AlbDate, 0.0)
ZV_LIST_GET(int, PicN, 0)
ZV_LIST_GET(QString, ThumbnailFileName, QString())
ZV_LIST_GET(int, ThumbL, 0)
ZV_LIST_GET(int, ThumbT, 0)
ZV_LIST_GET(int, ThumbW, 0)
ZV_LIST_GET(int, ThumbH, 0)
ZV_LIST_GET(int, ThumbFileNo, 0)
#undef ZV_LIST_GET

void clsListView::setAlbFolder(int ItemNo, int ListNo, const QString& value)
{
    // The value must also pass orvi::isStorableText; a text the list file could not store is
    // dropped without a change or an error.
    if (ListEntry* e = entry(ItemNo, ListNo);
        e && !sameAlbumFolder(e->AlbFolder, value) && orvi::isStorableText(value)) {
        e->AlbFolder = value;
        m_changed = true;
    }
}

void clsListView::setAlbTitle(int ItemNo, int ListNo, const QString& value)
{
    // A title exactly: a correction of letter case is the user's edit.
    if (ListEntry* e = entry(ItemNo, ListNo); e && e->AlbTitle != value && orvi::isStorableText(value)) {
        e->AlbTitle = value;
        m_changed = true;
    }
}

void clsListView::setThumbnailFileName(int ItemNo, int ListNo, const QString& value)
{
    if (ListEntry* e = entry(ItemNo, ListNo);
        e && !sameAlbumFolder(e->ThumbnailFileName, value) && orvi::isStorableText(value)) {
        e->ThumbnailFileName = value;
        m_changed = true;
    }
}

// The date is compared exactly as a double, so any difference at all marks a change.
void clsListView::setAlbDate(int ItemNo, int ListNo, double value)
{
    if (ListEntry* e = entry(ItemNo, ListNo); e && e->AlbDate != value) {
        e->AlbDate = value;
        m_changed = true;
    }
}

// Values are narrowed to int16_t before comparing and storing, so two ints that narrow to the same
// 16-bit value count as equal and leave the flag alone.
#define ZV_LIST_LET_INT(Name)                                                                                          \
    void clsListView::set##Name(int ItemNo, int ListNo, int value)                                                     \
    {                                                                                                                  \
        if (ListEntry* e = entry(ItemNo, ListNo); e && e->Name != int16_t(value)) {                                    \
            e->Name = int16_t(value);                                                                                  \
            m_changed = true;                                                                                          \
        }                                                                                                              \
    }

ZV_LIST_LET_INT(PicN)
ZV_LIST_LET_INT(ThumbL)
ZV_LIST_LET_INT(ThumbT)
ZV_LIST_LET_INT(ThumbW)
ZV_LIST_LET_INT(ThumbH)
#undef ZV_LIST_LET_INT

void clsListView::ListOpen()
{
    // The message is set first so that ErrOccur carries it, and it is cleared again only on
    // success.
    m_ErrMsg = QStringLiteral("ListOpen Error");
    ListInfoFile::Status status = ListInfoFile::Status::Ok;
    // When orvi::SafeDir gives an empty result for the list folder, no load is tried and the lists
    // open with what m_lists already holds.
    if (!orvi::SafeDir(m_listFolder, orvi::kMaskHiddenFolders).isEmpty())
        status = ListInfoFile::load(listFile(), m_lists);
    // On a failed load m_opened stays false, so the lists remain closed and all gets return empty
    // values.
    if (status != ListInfoFile::Status::Ok) {
        emit ErrOccur(m_ErrMsg);
        return;
    }
    m_changed = false;
    m_opened = true;
    m_ErrMsg.clear();
}

void clsListView::ListClose()
{
    m_ErrMsg = QStringLiteral("ListClose Error");
    // An unchanged list is not written. On a failed save the lists stay opened and still changed,
    // so a later ListClose or UpdateSaveListInfo can write them again.
    if (m_changed && !SaveListInfo()) {
        emit ErrOccur(m_ErrMsg);
        return;
    }
    m_opened = false;
    m_ErrMsg.clear();
}

void clsListView::UpdateSaveListInfo(bool Intense)
{
    // Intense forces a write even when nothing changed; a closed list is never written.
    if (!m_opened || !(m_changed || Intense))
        return;
    if (!SaveListInfo())
        emit ErrOccur(m_ErrMsg);
}

bool clsListView::SaveListInfo()
{
    if (ListInfoFile::save(listFile(), m_lists) != ListInfoFile::Status::Ok)
        return false;
    m_changed = false;
    return true;
}

// Gives the lowest copy number no entry of the list uses, scanning all numbers against all entries
// (at most 32 by 32 steps), or -1 when every number is taken.
int clsListView::FreeListThumbNo(int ItemNo) const
{
    for (int number = 0; number < kListNmax; ++number) {
        bool used = false;
        for (int i = 0; i < m_lists.count[ItemNo] && !used; ++i)
            used = m_lists.entries[ItemNo][i].ThumbFileNo == number;
        if (!used)
            return number;
    }
    return -1;
}

// The album's small thumbnail "<base>j.jpg" is preferred and copied to the entry's .jpg; otherwise
// the older "<base>.bmp" is copied to .bmp. The copy of the other type is removed first, so one
// number never holds both.
void clsListView::CopyListThumbnail(const QString& thumbnailBase, int ItemNo, int number)
{
    const QString target = thumbTarget(ItemNo, number);
    if (target.isEmpty())
        return;
    const QString jpg = target + QStringLiteral(".jpg");
    const QString bmp = target + QStringLiteral(".bmp");
    const QString smallThumb = thumbnailBase + QStringLiteral("j.jpg");
    const QString oldThumb = thumbnailBase + QStringLiteral(".bmp");
    bool copied = true;
    if (!thumbnailBase.isEmpty() && exists(smallThumb)) {
        removeIfPresent(bmp);
        copied = copyFile(smallThumb, jpg, true).ok();
    } else if (!thumbnailBase.isEmpty() && exists(oldThumb)) {
        removeIfPresent(jpg);
        copied = copyFile(oldThumb, bmp, true).ok();
    } else {
        copied = false;
    }
    // With no source or a failed copy both files are removed, so the card shows no picture rather
    // than an older album's.
    if (!copied) {
        removeIfPresent(bmp);
        removeIfPresent(jpg);
    }
}

void clsListView::DeleteListThumbnail(int ItemNo, int number)
{
    const QString target = thumbTarget(ItemNo, number);
    if (!target.isEmpty())
        removeIfPresent(target + QStringLiteral(".jpg"));
}

// Each pass j swaps in any later entry for which CompareDates(entries[j], entries[k]) is negative,
// so slot j ends with an entry no later one beats under that test; ReOrder's "AlbDate" order uses
// the same sign.
void clsListView::sortNewestFirst(int ItemNo)
{
    auto& entries = m_lists.entries[ItemNo];
    const int n = m_lists.count[ItemNo];
    for (int j = 0; j < n; ++j)
        for (int k = j; k < n; ++k)
            if (orvi::CompareDates(entries[j].AlbDate, entries[k].AlbDate) < 0)
                std::swap(entries[j], entries[k]);
}

void clsListView::AddList(int ItemNo, const QString& sNewAlbFolder, const QString& sNewAlbTitle, double dNewAlbDate,
                          int iNewPicN, const QString& sNewThumbnailFileName, int iNewThumbL, int iNewThumbT,
                          int iNewThumbW, int iNewThumbH, bool ThumbChange, bool NoOderChange,
                          const orvi::ReadTexts& readBytes)
{
    if (!validItem(ItemNo))
        return;
    // The texts are checked against readBytes as well, so a text the list file cannot hold is
    // still accepted when the album's read bytes can stand in for it.
    if (!orvi::isStorableText(sNewAlbFolder, &readBytes) || !orvi::isStorableText(sNewAlbTitle, &readBytes) ||
        !orvi::isStorableText(sNewThumbnailFileName, &readBytes))
        return;
    ListEntry wanted;
    wanted.AlbFolder = sNewAlbFolder;
    wanted.AlbTitle = sNewAlbTitle;
    wanted.AlbDate = dNewAlbDate;
    wanted.PicN = int16_t(iNewPicN);
    wanted.ThumbnailFileName = sNewThumbnailFileName;
    wanted.ThumbL = int16_t(iNewThumbL);
    wanted.ThumbT = int16_t(iNewThumbT);
    wanted.ThumbW = int16_t(iNewThumbW);
    wanted.ThumbH = int16_t(iNewThumbH);
    // A damaged text read from the album's file keeps the album's read bytes in the entry.
    for (const QString& text : {wanted.AlbFolder, wanted.AlbTitle, wanted.ThumbnailFileName})
        wanted.readTexts.keepFrom(readBytes, text);

    // Albums are matched by sameAlbumFolder, so each album has at most one entry per list.
    const auto& entries = m_lists.entries[ItemNo];
    for (int i = 0; i < m_lists.count[ItemNo]; ++i)
        if (sameAlbumFolder(entries[i].AlbFolder, sNewAlbFolder)) {
            updateListEntry(ItemNo, i, wanted, ThumbChange, NoOderChange);
            return;
        }
    insertListEntry(ItemNo, wanted);
}

void clsListView::updateListEntry(int ItemNo, int found, const ListEntry& wanted, bool ThumbChange, bool NoOderChange)
{
    auto& entries = m_lists.entries[ItemNo];
    ListEntry& e = entries[found];
    // The entry is rewritten only when some shown value differs or ThumbChange asks for a fresh
    // thumbnail copy.
    const bool baseDiffers = !sameAlbumFolder(e.ThumbnailFileName, wanted.ThumbnailFileName);
    const bool dateDiffers = e.AlbDate != wanted.AlbDate;
    const bool update = e.AlbTitle != wanted.AlbTitle || e.PicN != wanted.PicN || dateDiffers || baseDiffers ||
                        e.ThumbL != wanted.ThumbL || e.ThumbT != wanted.ThumbT || e.ThumbW != wanted.ThumbW ||
                        e.ThumbH != wanted.ThumbH || ThumbChange;
    if (update) {
        // Only in the recent list is the stored folder text replaced; other lists keep the text
        // they had even though sameAlbumFolder matched it.
        if (ItemNo == 1)
            e.AlbFolder = wanted.AlbFolder;
        e.AlbTitle = wanted.AlbTitle;
        e.AlbDate = wanted.AlbDate;
        e.PicN = wanted.PicN;
        // The old copy is removed before the new base is copied under the same number, because
        // CopyListThumbnail on its own would leave the old .jpg in place when the new album has no
        // thumbnail.
        if (baseDiffers)
            DeleteListThumbnail(ItemNo, e.ThumbFileNo);
        e.ThumbnailFileName = wanted.ThumbnailFileName;
        e.ThumbL = wanted.ThumbL;
        e.ThumbT = wanted.ThumbT;
        e.ThumbW = wanted.ThumbW;
        e.ThumbH = wanted.ThumbH;
        // The album's bytes now, before those the entry held.
        orvi::ReadTexts read = wanted.readTexts;
        read.keepAll(e.readTexts);
        e.readTexts = read;
        // The entry keeps its copy number; only the file under that number is replaced.
        CopyListThumbnail(e.ThumbnailFileName, ItemNo, e.ThumbFileNo);
    }
    // The recent list brings the album to the top; the newest list keeps its date order.
    if (ItemNo == 1 && !NoOderChange)
        std::rotate(entries.begin(), entries.begin() + found, entries.begin() + found + 1);
    else if (ItemNo == 2 && update && dateDiffers)
        sortNewestFirst(ItemNo);
    // The change is marked even without an update, since the entry may have moved.
    m_changed = true;
}

void clsListView::insertListEntry(int ItemNo, const ListEntry& wanted)
{
    auto& entries = m_lists.entries[ItemNo];
    int& count = m_lists.count[ItemNo];
    // New albums go to the top, in the newest list before the first album not newer.
    int position = 0;
    // In the newest list the position is the first entry for which CompareDates(entry, new date)
    // is 0 or less, or the end of the list when there is none.
    if (ItemNo == 2) {
        position = count;
        for (int j = 0; j < count; ++j)
            if (orvi::CompareDates(entries[j].AlbDate, wanted.AlbDate) <= 0) {
                position = j;
                break;
            }
    }
    m_changed = true;
    // An album that would land past the last place in a full newest list is not added, though the
    // change is still marked.
    if (position >= kListNmax)
        return;
    // With room, count grows and the rotation brings the empty slot at the old end to the
    // position: count 3, position 1 gives count 4, slot 3 moved to 1, and entries 1 and 2 moved to
    // 2 and 3. In a full list count stays 32, so the last entry is moved to the position and
    // overwritten; its copy number then becomes free.
    if (count < kListNmax)
        ++count;
    // Entries from the position on move down one; in a full list the last one drops out.
    std::rotate(entries.begin() + position, entries.begin() + count - 1, entries.begin() + count);
    ListEntry& e = entries[position];
    e = wanted;
    // The new entry's number is cleared first so that FreeListThumbNo, which scans this slot too,
    // does not count the number copied from wanted as taken. The other entries hold at most 31
    // numbers, so one of the 32 is always free here.
    e.ThumbFileNo = -1;
    e.ThumbFileNo = int16_t(FreeListThumbNo(ItemNo));
    CopyListThumbnail(e.ThumbnailFileName, ItemNo, e.ThumbFileNo);
}

void clsListView::RemoveList(int ItemNo, int RemListNo)
{
    if (!validItem(ItemNo) || RemListNo < 0 || RemListNo >= m_lists.count[ItemNo])
        return;
    auto& entries = m_lists.entries[ItemNo];
    int& count = m_lists.count[ItemNo];
    // The removed entry is rotated to the end and reset, the rest close up, and its copy number
    // becomes free; its copy file is left in place.
    std::rotate(entries.begin() + RemListNo, entries.begin() + RemListNo + 1, entries.begin() + count);
    entries[count - 1] = ListEntry();
    --count;
    m_changed = true;
}

void clsListView::DeleteAllList(int ItemNo)
{
    if (!validItem(ItemNo))
        return;
    m_lists.entries[ItemNo].fill(ListEntry());
    m_lists.count[ItemNo] = 0;
    // Failures to delete a copy are passed over: the list is empty either way, and a
    // copy left behind is overwritten when its number is given out again.
    QList<DirEntry> files;
    if (dirList(childPath(thumbFolder(ItemNo), QStringLiteral("*.*")), Attr::Hidden, files).ok())
        for (const DirEntry& f : files)
            removeFile(childPath(thumbFolder(ItemNo), f.name));
    m_changed = true;
}

void clsListView::SwapList(int ItemNo, int PullNo, int InsNo)
{
    if (PullNo == InsNo || !validItem(ItemNo))
        return;
    const int count = m_lists.count[ItemNo];
    if (PullNo < 0 || PullNo >= count || InsNo < 0 || InsNo >= count)
        return;
    auto& entries = m_lists.entries[ItemNo];
    // The entry is moved, not exchanged. Pull 1 to Ins 3 turns A B C D E into A C D B E; Pull 3 to
    // Ins 1 turns it into A D B C E.
    if (PullNo < InsNo)
        std::rotate(entries.begin() + PullNo, entries.begin() + PullNo + 1, entries.begin() + InsNo + 1);
    else
        std::rotate(entries.begin() + InsNo, entries.begin() + PullNo, entries.begin() + PullNo + 1);
    m_changed = true;
}

void clsListView::ReOrder(int ItemNo, const QString& Category, bool Reverse)
{
    if (!validItem(ItemNo))
        return;
    m_changed = true;
    auto& entries = m_lists.entries[ItemNo];
    const int n = m_lists.count[ItemNo];
    const QCollator order = textOrder();
    // An album without a title is sorted by its folder text instead.
    auto titleKey = [](const ListEntry& e) { return e.AlbTitle.isEmpty() ? e.AlbFolder : e.AlbTitle; };
    std::function<int(const ListEntry&, const ListEntry&)> compare;
    if (sameText(Category, QStringLiteral("AlbDate")))
        compare = [](const ListEntry& a, const ListEntry& b) { return -int(orvi::CompareDates(a.AlbDate, b.AlbDate)); };
    else if (sameText(Category, QStringLiteral("AlbFolder")))
        compare = [&](const ListEntry& a, const ListEntry& b) { return order.compare(a.AlbFolder, b.AlbFolder); };
    else if (sameText(Category, QStringLiteral("AlbTitle")))
        compare = [&](const ListEntry& a, const ListEntry& b) { return order.compare(titleKey(a), titleKey(b)); };
    else
        return;
    // compare > 0: the entry at i belongs after the one at j in the order asked for.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int c = compare(entries[i], entries[j]);
            // An exchange sort over at most 32 entries; Reverse swaps on the opposite sign, which
            // turns the order around.
            if (Reverse ? c < 0 : c > 0)
                std::swap(entries[i], entries[j]);
        }
}

} // namespace zv
