// frmBookShelf: the shelf commands that search the disks: renewing the shown shelf, and
// the shelf settings with the opening of the shelves they name.

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/bookshelf/frmBookShelfDialog.h"
#include "app/foundation/pathhelpers.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zv {

using namespace shelfwindow;

namespace {

// What a shelf position held before the settings dialog, to tell whether it changed.
struct ShelfSnapshot
{
    // Compared field by field with the live shelf in shvesChanged; an empty root marks a position
    // that held no open shelf when the snapshot was taken.
    QString root, order, name;
    int titleDisp = 1;
    bool cancelled = false;
};
using ShelfSnapshots = std::array<ShelfSnapshot, 5>;

// Shows the shelf number counted from 1 (shelfNo 0 shows as 1) and returns true only when the user
// answers OK.
bool confirmRenewal(int shelfNo)
{
    const QString text = QString::number(shelfNo + 1) + QStringLiteral(" 番の本棚情報を再検索して更新します。") +
                         kCrLf + kCrLf + QStringLiteral("アルバム数が多い場合にはある程度時間がかかります。") + kCrLf +
                         QStringLiteral("途中で中止したい場合にはこのボタンをもう一度クリック") + kCrLf +
                         QStringLiteral("してください。") + kCrLf +
                         QStringLiteral("中止した場合にはそれまでに検索されたアルバムのみしか") + kCrLf +
                         QStringLiteral("表示されません。") + kCrLf + kCrLf +
                         QStringLiteral("本棚更新を実行してよろしいですか？");
    return msgBox(text, MsgButtons::OKCancel, QStringLiteral("本棚情報更新"), MsgIcon::None, 2) == MsgResult::OK;
}

// Each position's shelf as it is now, opened first where it is closed; the state's root
// folders follow the shelves.
ShelfSnapshots snapshotShelves(BookShelfWindowState& state)
{
    ShelfSnapshots snapshot;
    // Covers all five positions whether in use or not; positions at or past BookShelfN keep a
    // default snapshot and get their root cleared.
    for (int p = 0; p < 5; ++p) {
        const int slot = state.ShelfInstanceNos[size_t(p)];
        clsBookShelf* shelf = p < state.BookShelfN ? shelfInSlot(state, slot) : nullptr;
        if (shelf && !shelf->BookShelfOpened())
            shelf->BookShelfOpen(slot, QString(), QString(), QString(), true, -1);
        if (shelf && shelf->BookShelfOpened()) {
            snapshot[size_t(p)] = {shelf->BookShelfRootFolder(), shelf->BookOrder(), shelf->BookShelfName(),
                                   shelf->BookShelfTitleDisp(), shelf->ProcessCanceled()};
            // Writes the state's root folders before the settings dialog is built from m_state, so
            // the dialog sees the roots of the shelves as they are now.
            state.ShelfRootFolders[size_t(p)] = shelf->BookShelfRootFolder();
        } else {
            state.ShelfRootFolders[size_t(p)].clear();
        }
    }
    return snapshot;
}

// True when no position is in use any more, or a position differs from its snapshot.
bool shelvesChanged(const BookShelfWindowState& state, const ShelfSnapshots& snapshot)
{
    // An emptied shelf list always counts as a change, so that ShowChangedShelves resets the shelf
    // number and the pages.
    if (state.BookShelfN == 0)
        return true;
    for (int p = 0; p < 5; ++p) {
        const int slot = state.ShelfInstanceNos[size_t(p)];
        const ShelfSnapshot& before = snapshot[size_t(p)];
        bool changed = false;
        // A position in use with a slot outside 0 to 4 falls to the else branch and is judged only
        // by its old root.
        if (p < state.BookShelfN && slot >= 0 && slot < 5) {
            const clsBookShelf* shelf = shelfInSlot(state, slot);
            // A snapshot taken from a cancelled shelf counts as changed even when every recorded
            // field still matches.
            changed = !shelf || before.cancelled || shelf->BookShelfName() != before.name ||
                      shelf->BookOrder() != before.order || shelf->BookShelfRootFolder() != before.root ||
                      shelf->BookShelfTitleDisp() != before.titleDisp;
        } else {
            // An unused position changed only if it held an open shelf before.
            changed = !before.root.isEmpty();
        }
        if (changed)
            return true;
    }
    return false;
}

// Shelves that no position keeps, by slot or by name and root, lose their files.
void closeDroppedShelves(const BookShelfWindowState& state, const ShelfSettingsResult& result)
{
    // Walks slots rather than positions, so a shelf in a slot that no position names any more is
    // also reached.
    for (int slot = 0; slot < 5; ++slot) {
        clsBookShelf* shelf = shelfInSlot(state, slot);
        if (!shelf || !shelf->BookShelfOpened())
            continue;
        bool kept = false, same = false;
        for (int p = 0; p < result.BookShelfN; ++p) {
            // kept and same are gathered over all positions independently: a shelf stays open only
            // when some position names its slot and some position, not necessarily the same one,
            // has its root and name.
            kept = kept || result.ShelfInstanceNos[size_t(p)] == slot;
            same = same || (result.ShelfRootFolders[size_t(p)] == shelf->BookShelfRootFolder() &&
                            result.ShelfNames[size_t(p)] == shelf->BookShelfName());
        }
        // The shelf's files are deleted first, then the shelf is closed.
        if (!kept || !same) {
            shelf->DeleteBookShelf();
            shelf->BookShelfClose();
        }
    }
}

} // namespace

// Polls the shelf returned by shelfOf every 300 ms, while events are processed, and moves the bar
// to 100 times its fraction done; the timer stops itself once the shelf is null, no search runs,
// or the fraction reaches 0.996.
void frmBookShelf::FollowSearchProgress(QTimer& progress, const std::function<const clsBookShelf*()>& shelfOf)
{
    progress.setInterval(300);
    // The timer is captured by reference, so it must outlive the connection; both callers use a
    // local QTimer that ends, and with it the connection, when they return.
    connect(&progress, &QTimer::timeout, this, [this, &progress, shelfOf] {
        const clsBookShelf* shelf = shelfOf();
        // For example PercentDone 0.5 shows 50; at 0.996 or above the timer stops instead of
        // showing a value.
        if (shelf && shelf->SearchDoing() && shelf->PercentDone() < 0.996)
            ProgressBar1->setValue(int(100 * shelf->PercentDone()));
        else
            progress.stop();
    });
    progress.start();
}

// Pairs with ShowCommandEnded: the wait cursor pushed here is popped there, so each call needs its
// partner or the cursor stays overridden.
void frmBookShelf::ShowCommandRunning(int button, const QString& panel, const QString& stopCaption, int progress)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setPanel(0, panel);
    cmdShelfControl[size_t(button)]->setText(stopCaption);
    setBack(cmdShelfControl[size_t(button)], kStopColour);
    // The bar's starting value: the renewal passes 5, the settings command 0.
    ProgressBar1->setValue(progress);
    ProgressBar1->show();
}

void frmBookShelf::ShowCommandEnded(int button, const QString& caption)
{
    cmdShelfControl[size_t(button)]->setText(caption);
    // An empty colour string takes the button's stop colour off again.
    setBack(cmdShelfControl[size_t(button)], QString());
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
}

void frmBookShelf::RenewShelf()
{
    // m_shelfCommand is -1 when idle, 0 for the renewal and 1 for the settings command; the
    // renewal runs only when idle or when it is itself the running command.
    if (m_state.BookShelfN == 0 || (m_shelfCommand != -1 && m_shelfCommand != 0))
        return;
    clsBookShelf* shelf = shownShelf();
    // A press that arrives while the renewal is still running only asks the shown shelf to cancel
    // its search.
    if (m_shelfBusy) {
        if (shelf)
            shelf->setProcessCancel(true);
        return;
    }
    if (!shelf)
        return;
    m_shelfCommand = 0;
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    m_shelfBusy = true;
    // The root is detected again first; the renewal needs both the folder ready and the detection
    // succeeded.
    shelf->RootFolderDetect();
    const QString root = shelf->BookShelfRootFolder();
    if (IsFolderReady(root) && shelf->RootFolderDetected()) {
        if (confirmRenewal(m_state.BookShelfNo))
            RunRenewal(*shelf);
    } else {
        msgBox(GetDriveName(root) + QStringLiteral(" ドライブが準備されていません。"), MsgButtons::OK,
               QStringLiteral("本棚情報更新"));
    }
    // Resets the flags also when the user declines or the drive is not ready; RunRenewal resets
    // them too.
    m_shelfBusy = false;
    m_shelfCommand = -1;
}

void frmBookShelf::RunRenewal(clsBookShelf& shelf)
{
    ShowCommandRunning(0, QStringLiteral("本棚情報更新中"), QStringLiteral("更新中断"), 5);
    QTimer progress;
    FollowSearchProgress(progress, [&shelf] { return &shelf; });
    // Clears a cancel flag left by an earlier press, so the new search is not stopped at once.
    shelf.setProcessCancel(false);
    // Searches again in the shelf's current order.
    shelf.RenewalBookShelfInfo(shelf.BookOrder());
    progress.stop();
    // The window is marked idle before the shelf is shown again through cmdShelfNo_Click.
    m_shelfBusy = false;
    m_shelfCommand = -1;
    cmdShelfNo_Click(m_state.BookShelfNo);
    ShowCommandEnded(0, QStringLiteral("更新"));
}

void frmBookShelf::EditShelfSettings()
{
    // Refused while a renewal runs or while a command other than this one is active.
    if (m_shelfBusy || (m_shelfCommand != -1 && m_shelfCommand != 1))
        return;
    // m_watchSlot holds the slot OpenShelfPosition is opening at the moment.
    if (m_settingBusy) {
        // A second press stops the search of the shelf being opened.
        if (clsBookShelf* shelf = shelfInSlot(m_state, m_watchSlot))
            shelf->setProcessCancel(true);
        return;
    }
    m_shelfCommand = 1;
    if (m_memory.AlbumSearch.AlbumSearchActive)
        endAlbumSearch();
    // When the window went from no shelves to some, the first shelf is shown at the end.
    const int before = m_state.BookShelfN;
    m_settingBusy = true;
    // Taken before the dialog is built, because snapshotShelves also sets the root folders in
    // m_state that the dialog reads.
    const ShelfSnapshots snapshot = snapshotShelves(m_state);
    frmBookShelfDialog dialog(m_state, m_memory.LastShelfBrowseFolder, this);
    dialog.exec();
    // A cancelled dialog changes no shelf; only the busy flags are reset below.
    if (!dialog.ShelfDialogCancelled()) {
        ShowCommandRunning(1, QStringLiteral("ｱﾙﾊﾞﾑ作成"), QStringLiteral("作成中止"), 0);
        OpenShelves(dialog.result());
        ProgressBar1->hide();
        if (shelvesChanged(m_state, snapshot))
            ShowChangedShelves();
        ShowCommandEnded(1, QStringLiteral("設定"));
    }
    m_settingBusy = false;
    m_shelfCommand = -1;
    if (before == 0 && m_state.BookShelfN > 0)
        cmdShelfNo_Click(0);
}

void frmBookShelf::ShowChangedShelves()
{
    // With no positions left, the shelf number, the page table and the current page go back to
    // their start.
    if (m_state.BookShelfN == 0) {
        m_state.BookShelfNo = 0;
        m_pages = ShelfPageTable();
        m_memory.CurPageNo = 0;
    }
    // Keeps the shelf number inside 0 to BookShelfN - 1; for example with 2 shelves a number of 3
    // becomes 0.
    if (m_state.BookShelfNo >= m_state.BookShelfN || m_state.BookShelfNo < 0)
        m_state.BookShelfNo = 0;
    m_shelfCommand = -1;
    cmdShelfNo_Click(m_state.BookShelfNo);
}

void frmBookShelf::OpenShelves(const ShelfSettingsResult& result)
{
    m_state.BookShelfN = result.BookShelfN;
    m_state.ShelfInstanceNos = result.ShelfInstanceNos;
    m_state.ShelfRootFolders = result.ShelfRootFolders;
    // Dropped shelves lose their files before any position is opened.
    closeDroppedShelves(m_state, result);
    QTimer progress;
    // One timer serves every position: the lambda follows m_watchSlot, which each
    // OpenShelfPosition call moves to its own slot.
    FollowSearchProgress(progress, [this] { return shelfInSlot(m_state, m_watchSlot); });
    for (int p = 0; p < result.BookShelfN; ++p)
        OpenShelfPosition(result, p);
    progress.stop();
}

void frmBookShelf::OpenShelfPosition(const ShelfSettingsResult& result, int p)
{
    const int slot = result.ShelfInstanceNos[size_t(p)];
    clsBookShelf* shelf = shelfInSlot(m_state, slot);
    if (!shelf)
        return;
    ProgressBar1->setValue(1);
    // Set before opening, so that a second settings press cancels this shelf and the timer follows
    // it.
    m_watchSlot = slot;
    const QString& root = result.ShelfRootFolders[size_t(p)];
    const QString& name = result.ShelfNames[size_t(p)];
    const QString& order = result.ShelfOrders[size_t(p)];
    const int titleDisp = result.ShelfTitleDisps[size_t(p)];
    // A shelf that stays open takes the new order and title switch.
    if (shelf->BookShelfOpened() && !shelf->ProcessCanceled()) {
        if (shelf->BookShelfRootFolder() == root && shelf->BookShelfName() == name &&
            shelf->BookOrder().compare(order, Qt::CaseInsensitive) != 0)
            shelf->BookReOrder(order);
        if (shelf->BookShelfTitleDisp() != titleDisp)
            shelf->setBookShelfTitleDisp(titleDisp);
    }
    // An empty root opens nothing; a shelf that is open and not cancelled is kept, while a
    // cancelled one is closed and opened again.
    if (root.isEmpty() || (shelf->BookShelfOpened() && !shelf->ProcessCanceled()))
        return;
    setPanel(0, QStringLiteral("本棚－") + QString::number(p + 1) + QStringLiteral(" ｵｰﾌﾟﾝ"));
    if (shelf->BookShelfOpened())
        shelf->BookShelfClose();
    // Clears a cancel left from the previous shelf's second press, so this open is not stopped at
    // once.
    shelf->setProcessCancel(false);
    shelf->BookShelfOpen(slot, name, root, order, true, titleDisp);
    if (!shelf->BookShelfOpened())
        msgBox(QStringLiteral("本棚オープンでエラーを起こしました。"), MsgButtons::OK, QStringLiteral("本棚オープン"));
}

} // namespace zv
