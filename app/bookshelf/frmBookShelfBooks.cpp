// frmBookShelf: what a press on a book does: open the album, preview it, take it off the
// shelf or give it a new title.

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBook.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/foundation/albumfiles.h"
#include "app/foundation/typedtext.h"
#include "control/base/albuminfofiles.h"
#include "control/base/olevariant.h"
#include "control/base/pathhelpers.h"
#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/screentwips.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/jislookalike.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

namespace zv {

using namespace shelfwindow;

namespace {

const QString kEditTitle = QStringLiteral("アルバムタイトル編集");

// The title the user types for the book: nullopt when nothing is to change or the title
// cannot be stored; empty to remove the title.
std::optional<QString> askBookTitle(const QString& current)
{
    // A single blank of either width removes the title.
    const auto toStore = [&current](const QString& answer) -> std::optional<QString> {
        if (answer.isEmpty())
            return std::nullopt;
        const QString title = answer == QStringLiteral(" ") || answer == QStringLiteral("\u3000") ? QString() : answer;
        // Exactly: a correction of letter case is a change.
        if (title == current)
            return std::nullopt;
        return title;
    };
    // A title the shelf's files cannot hold is refused naming its characters, and comes back
    // as typed.
    const std::optional<QString> title =
        toStore(AskStorableText(InputBoxRequest{QStringLiteral("アルバムタイトル変更"),
                                                QStringLiteral("現在のアルバムタイトル : ") + current + kCrLf + kCrLf +
                                                    QStringLiteral("新しいアルバムタイトルを入力してください"),
                                                current},
                                QStringLiteral("アルバムタイトル"), TypedKind::FreeText, kEditTitle, toStore));
    if (!title)
        return std::nullopt;
    return toWindowsLookAlikes(*title);
}

// The album open in the main window gets its new title from the main window after the
// bookshelf has closed; false when that album may not be changed.
bool handOverOpenAlbumTitle(BookShelfWindowState& state, const QString& title)
{
    if (state.AlbumOpenMode == QStringLiteral("ReadOnly")) {
        msgBox(QStringLiteral("このアルバムはリードオンリーまたは") + kCrLf +
                   QStringLiteral("テンポラリーモードで開かれていますので、") + kCrLf + kCrLf +
                   QStringLiteral("タイトルを変更できません。"),
               MsgButtons::OK, kEditTitle);
        return false;
    }
    state.ShelfAlbTitleChanged = true;
    state.ShelfNewAlbTitle = title;
    return true;
}

// Writes the title into the information of an album that is not open; false, after a
// message, when the album has none, cannot be written or is marked not to be edited.
bool saveClosedAlbumTitle(const QString& folder, const QString& title)
{
    orvi::AlbumInfo album;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool oldAlbum = false;
    if (orvi::OpenAlbumInfo(folder, album, *pictures, oldAlbum) <= 0) {
        msgBox(QStringLiteral("このフォルダにはアルバム情報が無いので、") + kCrLf + kCrLf +
                   QStringLiteral("タイトルを変更できません。"),
               MsgButtons::OK, kEditTitle);
        return false;
    }
    if (!orvi::IsFolderWritable(folder)) {
        msgBox(QStringLiteral("このアルバムのドライブは書き込みできませんので、") + kCrLf + kCrLf +
                   QStringLiteral("変更できません。"),
               MsgButtons::OK, kEditTitle);
        return false;
    }
    if (album.ReadOnlyAlb) {
        msgBox(QStringLiteral("このアルバムは編集不可に設定されていますので、") + kCrLf + kCrLf +
                   QStringLiteral("タイトルを変更できません。"),
               MsgButtons::OK, kEditTitle);
        return false;
    }
    album.AlbTitle = title;
    if (!SaveAlbumInfo(folder, album, *pictures)) {
        msgBox(QStringLiteral("アルバム情報編集でエラーを起こしました。"), MsgButtons::OK, kEditTitle);
        return false;
    }
    return true;
}

} // namespace

void frmBookShelf::picShelf_MouseDown(int button, int shift, double x, double y)
{
    clsBookShelf* shelf = shownShelf();
    if (m_shelfBusy || m_settingBusy || !shelf)
        return;
    shelf->RootFolderDetect();
    if (!shelf->RootFolderDetected()) {
        msgBox(QStringLiteral("ディスクが抜かれたか、フォルダが移動されていて、") + kCrLf +
                   QStringLiteral("アルバムが見つかりません。"),
               MsgButtons::OK, QStringLiteral("本棚からアルバムを開く"));
        return;
    }
    const int page = m_memory.CurPageNo;
    int left = 0, top = 0;
    const int b = page >= 0 && page < m_pages.PageN() ? HitTestBook(x, y, m_colN, m_rowN, m_pages.PageFirstBookNo[page],
                                                                    m_pages.PageBookN[page], left, top)
                                                      : -1;
    if (button == 1) {
        if (b >= 0)
            finishWithAlbum(shelf->AlbFolder(b));
        else
            dropAlbumChoice();
        return;
    }
    if (button != 2)
        return;
    if (shift & 1) {
        if (b >= 0)
            RemoveBook(b);
    } else if (shift & 2) {
        if (b >= 0)
            RetitleBook(b);
    } else if (b >= 0) {
        PreviewBook(b, x, y);
    } else {
        dropAlbumChoice();
    }
}

void frmBookShelf::RemoveBook(int bookNo)
{
    clsBookShelf* shelf = shownShelf();
    const ShelfBookFacts& book = m_books[bookNo];
    const QString text = QStringLiteral("アルバムフォルダ名 : ") + book.AlbFolder + kCrLf +
                         QStringLiteral("アルバム日付 : ") + dateValueText(book.AlbDate) + kCrLf +
                         QStringLiteral("写真枚数 : ") + QString::number(book.PicN) + kCrLf + kCrLf +
                         QStringLiteral("このアルバムを本棚から削除しますか？");
    if (msgBox(text, MsgButtons::YesNo, QStringLiteral("アルバムを本棚から削除"), MsgIcon::None, 2) != MsgResult::Yes)
        return;
    shelf->BookDelete(bookNo);
    ReshowPages();
}

void frmBookShelf::RetitleBook(int bookNo)
{
    clsBookShelf* shelf = shownShelf();
    const std::optional<QString> title = askBookTitle(shelf->AlbTitle(bookNo));
    if (!title)
        return;
    const QString folder = shelf->AlbFolder(bookNo);
    if (!QFileInfo(folder).isDir()) {
        msgBox(QStringLiteral("アルバムがありません。"), MsgButtons::OK, QStringLiteral("アルバムタイトル変更"));
        return;
    }
    const bool changed = folder == m_state.OpenAlbFolder ? handOverOpenAlbumTitle(m_state, *title)
                                                         : saveClosedAlbumTitle(folder, *title);
    if (!changed)
        return;
    shelf->setAlbTitle(bookNo, *title);
    ReshowPages();
}

void frmBookShelf::PreviewBook(int bookNo, double x, double y)
{
    clsBookShelf* shelf = shownShelf();
    const QString folder = shelf->AlbFolder(bookNo);
    BookPreviewInput input;
    input.OpenAlbumRequest = folder;
    input.BookPreviewPicInfoNo = shelf->PicInfoNo(bookNo);
    // The preview's corner goes to the mouse point on the screen.
    const QPoint global = picShelf->mapToGlobal(QPointF(x, y)).toPoint();
    const double tpp = screenTwipsPerPixel();
    input.BookPreviewX = int32_t(std::lround(global.x() * tpp));
    input.BookPreviewY = int32_t(std::lround(global.y() * tpp));
    input.StockRootFolder = m_state.StockRootFolder;
    input.OpenAlbFolder = m_state.OpenAlbFolder;
    input.AlbumInfoFolder = m_state.AlbumInfoFolder;
    m_state.OpenAlbumRequest = folder;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the preview resets it once loaded
    frmBook preview(input, this);
    preview.exec();
    if (preview.BookPreviewOpen())
        finishWithAlbum(folder);
    else
        dropAlbumChoice();
}

} // namespace zv
