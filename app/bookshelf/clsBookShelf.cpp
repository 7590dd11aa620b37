/*
 * Implements one shelf's header and book accessors and its open, root check, save and close.
 * m_opened gates every accessor, so a closed shelf answers 0, false or empty and ignores setters.
 * Each setter marks m_changed only when the value really differs; loading or saving the shelf file
 * clears it. Each operation puts its own message into m_errorMsg at its start and clears it on
 * success, so a failure leaves that message behind. BookShelfOpen must come first: it reads the
 * slot's shelf file or builds the table by searching the root folder, and BookShelfClose saves the
 * shelf if it changed.
 */
#include "app/bookshelf/clsBookShelf.h"

#include "app/bookshelf/bookfiles.h"
#include "app/bookshelf/bookshelffile.h"
#include "app/foundation/folderlisting.h"
#include "control/base/olevariant.h"
#include "platform/text/textcompare.h"

#include <QFile>

namespace zv {

namespace {

// Messages that stay in ErrorMsg when open, close or save stops part-way.
const QString kOpenError = QStringLiteral("本棚オープンでエラーを起こしました。");
const QString kCloseError = QStringLiteral("本棚クローズでエラーを起こしました。");
const QString kSaveError = QStringLiteral("本棚情報更新保存でエラーを起こしました。");

} // namespace

// The table always holds kBookMax records; BookN counts the used ones at the front, and the rest
// stay default records. m_places stays empty until BookShelfOpen knows the slot.
clsBookShelf::clsBookShelf(BookShelfPlacesOf placesOf) : m_placesOf(std::move(placesOf))
{
    m_books.resize(kBookMax);
}

BookShelfFactory clsBookShelf::factory(BookShelfPlacesOf placesOf)
{
    // The slot argument is ignored: each object learns its slot from BookShelfOpen. Every call
    // makes a new object with its own copy of placesOf.
    return [placesOf](int) -> std::unique_ptr<BookShelfAccess> { return std::make_unique<clsBookShelf>(placesOf); };
}

// --- Header ---

int clsBookShelf::BookShelfInstanceNo() const
{
    return m_opened ? m_header.BookShelfInstanceNo : 0;
}

QString clsBookShelf::BookShelfName() const
{
    return m_opened ? m_header.BookShelfName : QString();
}

void clsBookShelf::setBookShelfName(const QString& name)
{
    // A change of letter case alone is neither stored nor marked: "Travel" to "travel" leaves the
    // shelf unchanged.
    if (m_opened && !equalsIgnoreCase(name, m_header.BookShelfName)) {
        m_header.BookShelfName = name;
        m_changed = true;
    }
}

QString clsBookShelf::BookShelfRootFolder() const
{
    return m_opened ? m_header.BookShelfRootFolder : QString();
}

QString clsBookShelf::BookShelVolumeName() const
{
    return m_opened ? m_header.BookShelVolumeName : QString();
}

int clsBookShelf::BookN() const
{
    return m_opened ? m_header.BookN : 0;
}

int32_t clsBookShelf::BookShelfTotalPicN() const
{
    return m_opened ? m_header.BookShelfTotalPicN : 0;
}

QString clsBookShelf::BookOrder() const
{
    return m_opened ? m_header.BookOrder : QString();
}

int clsBookShelf::BookShelfTitleDisp() const
{
    return m_opened ? m_header.BookShelfTitleDisp : 0;
}

void clsBookShelf::setBookShelfTitleDisp(int titleDisp)
{
    if (m_opened && titleDisp != m_header.BookShelfTitleDisp) {
        // Unlike BookShelfOpen, which accepts only 0..2, this setter takes any value and narrows
        // it to 16 bits.
        m_header.BookShelfTitleDisp = int16_t(titleDisp);
        m_changed = true;
    }
}

// --- Books ---

template <typename T> void clsBookShelf::letBook(int bookNo, T BookInfo::*field, const T& value)
{
    // Compares with ==, so setting the same value again does not mark the shelf. An invalid number
    // or a closed shelf is ignored. The int setters narrow their value to int16_t before it gets
    // here.
    if (validBook(bookNo) && !(m_books[bookNo].*field == value)) {
        m_books[bookNo].*field = value;
        m_changed = true;
    }
}

void clsBookShelf::letBookText(int bookNo, QString BookInfo::*field, const QString& value)
{
    // A title or comment is compared exactly: a correction of letter case is the user's edit.
    const bool text = field == &BookInfo::AlbTitle || field == &BookInfo::AlbComment;
    // Folder and thumbnail paths ignore case, so "D:/Pics" replacing "d:/pics" counts as no
    // change.
    if (validBook(bookNo) &&
        (text ? m_books[bookNo].*field != value : !equalsIgnoreCase(m_books[bookNo].*field, value))) {
        m_books[bookNo].*field = value;
        m_changed = true;
    }
}

void clsBookShelf::letBookVariant(int bookNo, QVariant BookInfo::*field, const QVariant& value)
{
    // Variants are compared by their text with case ignored, so an integer 5 replacing the string
    // "5" is not stored.
    if (validBook(bookNo) && !equalsIgnoreCase(orvi::variantText(m_books[bookNo].*field), orvi::variantText(value))) {
        m_books[bookNo].*field = value;
        m_changed = true;
    }
}

QString clsBookShelf::AlbFolder(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].AlbFolder : QString();
}
void clsBookShelf::setAlbFolder(int bookNo, const QString& folder)
{
    letBookText(bookNo, &BookInfo::AlbFolder, folder);
}
QString clsBookShelf::ThumbnailFileName(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbnailFileName : QString();
}
void clsBookShelf::setThumbnailFileName(int bookNo, const QString& base)
{
    letBookText(bookNo, &BookInfo::ThumbnailFileName, base);
}
int clsBookShelf::ThumbFileNo(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbFileNo : 0;
}

QString clsBookShelf::GetBookShelfThumbPath(int bookNo) const
{
    // An empty extension gives the copy's path without an extension; ThumbFileNo picks its name
    // inside the shelf folder.
    return validBook(bookNo) ? BookFiles::thumbCopy(m_places.ShelfFolder, m_books[bookNo].ThumbFileNo, QString())
                             : QString();
}
int clsBookShelf::PicInfoNo(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].PicInfoNo : 0;
}
void clsBookShelf::setPicInfoNo(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::PicInfoNo, int16_t(value));
}
int clsBookShelf::ThumbL(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbL : 0;
}
void clsBookShelf::setThumbL(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::ThumbL, int16_t(value));
}
int clsBookShelf::ThumbT(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbT : 0;
}
void clsBookShelf::setThumbT(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::ThumbT, int16_t(value));
}
int clsBookShelf::ThumbW(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbW : 0;
}
void clsBookShelf::setThumbW(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::ThumbW, int16_t(value));
}
int clsBookShelf::ThumbH(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ThumbH : 0;
}
void clsBookShelf::setThumbH(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::ThumbH, int16_t(value));
}
QString clsBookShelf::AlbTitle(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].AlbTitle : QString();
}
void clsBookShelf::setAlbTitle(int bookNo, const QString& title)
{
    letBookText(bookNo, &BookInfo::AlbTitle, title);
}
QString clsBookShelf::AlbComment(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].AlbComment : QString();
}
void clsBookShelf::setAlbComment(int bookNo, const QString& comment)
{
    letBookText(bookNo, &BookInfo::AlbComment, comment);
}
double clsBookShelf::AlbDate(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].AlbDate : 0;
}
void clsBookShelf::setAlbDate(int bookNo, double date)
{
    letBook<double>(bookNo, &BookInfo::AlbDate, date);
}
int clsBookShelf::PicN(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].PicN : 0;
}
void clsBookShelf::setPicN(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::PicN, int16_t(value));
}
int32_t clsBookShelf::TotalSize(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].TotalSize : 0;
}
int clsBookShelf::IndexPicNo(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].IndexPicNo : 0;
}
void clsBookShelf::setIndexPicNo(int bookNo, int value)
{
    letBook<int16_t>(bookNo, &BookInfo::IndexPicNo, int16_t(value));
}
bool clsBookShelf::ReadOnlyAlb(int bookNo) const
{
    return validBook(bookNo) && m_books[bookNo].ReadOnlyAlb;
}
void clsBookShelf::setReadOnlyAlb(int bookNo, bool value)
{
    letBook<bool>(bookNo, &BookInfo::ReadOnlyAlb, value);
}
QVariant clsBookShelf::ExAlbInfo0(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ExAlbInfo0 : QVariant();
}
void clsBookShelf::setExAlbInfo0(int bookNo, const QVariant& value)
{
    letBookVariant(bookNo, &BookInfo::ExAlbInfo0, value);
}
QVariant clsBookShelf::ExAlbInfo1(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo].ExAlbInfo1 : QVariant();
}
void clsBookShelf::setExAlbInfo1(int bookNo, const QVariant& value)
{
    letBookVariant(bookNo, &BookInfo::ExAlbInfo1, value);
}
BookInfo clsBookShelf::Book(int bookNo) const
{
    return validBook(bookNo) ? m_books[bookNo] : BookInfo();
}

// --- Opening, checking, saving, closing ---

void clsBookShelf::BookShelfOpen(int slot, const QString& name, const QString& rootFolder, const QString& bookOrder,
                                 bool folderCheck, int titleDisplay)
{
    // A second open does nothing: no reload, no root check and no reorder.
    if (m_opened)
        return;
    m_errorMsg = kOpenError;
    // Clears only the open and detection flags; header fields written before the failure stay.
    auto fail = [this] {
        m_rootFolderDetected = false;
        m_opened = false;
    };
    // A value outside 0..2, such as the default -1, keeps the current one. A shelf file read below
    // replaces the whole header, so this value and the slot number last only when the shelf is
    // built anew.
    if (titleDisplay >= 0 && titleDisplay <= 2)
        m_header.BookShelfTitleDisp = int16_t(titleDisplay);
    m_header.BookShelfInstanceNo = int16_t(slot);
    // Only slots 0..4 exist, and without placesOf no shelf file can be found.
    if (slot < 0 || slot > 4 || !m_placesOf)
        return fail();
    m_places = m_placesOf(slot);

    bool buildAnew = false;
    if (LoadBookShelfInfo()) {
        // The loaded books are kept only when both texts match ignoring case and the last search
        // was not stopped. A root given as "/mnt/a/" against a stored "/mnt/a" differs and forces
        // a rebuild. Empty name and root together mean "open whatever was saved".
        const bool same = equalsIgnoreCase(name, m_header.BookShelfName) &&
                          equalsIgnoreCase(rootFolder, m_header.BookShelfRootFolder) && !m_processCanceled;
        if (!same && !(name.isEmpty() && rootFolder.isEmpty())) {
            m_header.BookShelfName = name;
            m_header.BookShelfRootFolder = rootFolder;
            buildAnew = true;
        }
    } else {
        // With no shelf file there is nothing to fall back on, so both texts are required.
        if (name.isEmpty() || rootFolder.isEmpty())
            return fail();
        m_header.BookShelfName = name;
        m_header.BookShelfRootFolder = rootFolder;
        m_header.BookOrder = bookOrder.isEmpty() ? QStringLiteral("AlbDate") : bookOrder;
        buildAnew = true;
    }

    if (buildAnew) {
        if (!SearchAlbumFolders())
            return fail();
        // The volume name recorded here is what NewBookAdd later checks an album's drive against.
        m_header.BookShelVolumeName = GetDriveInfo(m_header.BookShelfRootFolder).volumeName;
        // A shelf built anew is saved at once.
        if (!SortBooks(m_header.BookOrder) || !SaveBookShelfInfo())
            return fail();
    } else if (!bookOrder.isEmpty() && !equalsIgnoreCase(bookOrder, m_header.BookOrder)) {
        // A loaded shelf asked for another order is re-sorted in memory and only marked changed;
        // it is written at the next save or close.
        BookReOrder(bookOrder);
    }

    // Also rejects a loaded file whose name or root is empty.
    if (m_header.BookShelfRootFolder.isEmpty() || m_header.BookShelfName.isEmpty()) {
        m_errorMsg = kOpenError;
        return fail();
    }
    m_opened = true;
    // Without folderCheck, RootFolderDetected keeps whatever it last held.
    if (folderCheck)
        RootFolderDetect();
    m_errorMsg.clear();
}

void clsBookShelf::RootFolderDetect()
{
    if (!m_opened)
        return;
    const QString& root = m_header.BookShelfRootFolder;
    // The root must be ready, and the volume name found for it must be empty or equal the shelf
    // name ignoring case.
    bool detected = !root.isEmpty() && !m_header.BookShelfName.isEmpty() && IsFolderReady(root);
    if (detected) {
        bool noIdentity = false;
        const QString volume = GetRemovableVolumeName(root, noIdentity);
        detected = volume.isEmpty() || equalsIgnoreCase(volume, m_header.BookShelfName);
    }
    m_rootFolderDetected = detected;
}

void clsBookShelf::UpdateSaveBookShelfInfo(bool intense)
{
    // A running search holds a half-built table; the search's own caller saves it.
    if (!m_opened || m_searchDoing || !(m_changed || intense))
        return;
    // A failed save keeps the message and leaves m_changed set, so the next call tries again.
    m_errorMsg = kSaveError;
    if (SaveBookShelfInfo())
        m_errorMsg.clear();
}

void clsBookShelf::BookShelfClose()
{
    if (!m_opened)
        return;
    m_errorMsg = kCloseError;
    // When the save fails the shelf stays open and ErrorMsg holds the close message.
    if (m_changed && !SaveBookShelfInfo())
        return;
    m_opened = false;
    m_errorMsg.clear();
}

bool clsBookShelf::LoadBookShelfInfo()
{
    BookShelfFile::Content content;
    // Any status other than Read leaves the current header and table untouched.
    if (BookShelfFile::load(m_places.ShelfInfoFile, content) != BookShelfFile::ReadStatus::Read)
        return false;
    m_header = content.header;
    m_books = std::move(content.books);
    m_processCanceled = content.processCanceled;
    m_changed = false;
    return true;
}

bool clsBookShelf::SaveBookShelfInfo()
{
    BookShelfFile::Content content;
    content.header = m_header;
    content.books = m_books;
    content.processCanceled = m_processCanceled;
    // m_changed is cleared only after the file was written.
    if (!BookShelfFile::save(m_places.ShelfInfoFile, content))
        return false;
    m_changed = false;
    return true;
}

} // namespace zv
