// The left pane's album lists: the tab press, the cards with their scroll bar and menu,
// and the header's clear and reorder commands.
#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

namespace zv {

namespace {

// Pixel width of the list's vertical scroll bar, fixed in buildCards.
constexpr int kListBarWidth = 17; // vsbListView

} // namespace

// Builds the stack's second page, with the album list view and its scroll bar side by side in one
// row. The context gives the view pointers into the window's settings and state, so the view works
// on those fields in place. The open-folder lambda reads the folder at each call, so it sees an
// album opened later.
void frmMainLeftPane::buildCards()
{
    const AppFolders& f = m_window.folders();
    auto* cards = new QWidget(m_stack);
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(0);
    AlbumListView::Context ctx;
    ctx.lists = m_window.ListObj();
    ctx.drawn = &m_window.shellState().m_ListDrawn;
    ctx.focus = &m_window.openAlbum().m_ListFocusNo;
    ctx.hn = &m_window.settings().m_ListViewHN;
    ctx.titleDisp = &m_window.settings().mnuFileListTitleDispChecked;
    ctx.openFolder = [this] { return m_window.openAlbum().OpenAlbFolder; };
    ctx.myDocumentsPath = f.MyDocumentsPath;
    ctx.openAlbum = [this](const QString& folder, bool newMake) { return openAlbum(folder, newMake); };
    m_listView = new AlbumListView(ctx, cards);
    m_listView->setMouseTracking(true);
    m_scroll = new QScrollBar(Qt::Vertical, cards);
    m_scroll->setObjectName(QStringLiteral("vsbListView"));
    // The range tops out at 32767, the largest int16_t, so the cast into WheelListPos below never
    // wraps.
    m_scroll->setRange(0, 32767);
    m_scroll->setSingleStep(163);
    m_scroll->setPageStep(1638);
    m_scroll->setFixedWidth(kListBarWidth);
    // Keeping the size while hidden stops the list view from widening over the bar's 17 pixels
    // whenever the bar is hidden.
    QSizePolicy keep = m_scroll->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_scroll->setSizePolicy(keep);
    // Each move of the bar scrolls the view and stores the same value as the wheel's list
    // position.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_listView->setScrollFromBar(value);
        m_window.shellState().wheel.WheelListPos = int16_t(value);
    });
    // Stretch 1 gives the view all the width left beside the fixed-width bar.
    cardRow->addWidget(m_listView, 1);
    cardRow->addWidget(m_scroll);
    m_stack->addWidget(cards);
}

void frmMainLeftPane::buildCardPopup()
{
    // The card menu: only the list removal while no picture move is pending here.
    m_listPopup = new QMenu(m_listView);
    m_listPopup->setObjectName(QStringLiteral("mnuFolderTreeEdit"));
    QAction* del = m_listPopup->addAction(QStringLiteral("このリストを削除(&D)"));
    del->setObjectName(QStringLiteral("mnuDelList"));
    // The list index is the current tab less one (tab 1 gives list 0, tab 2 gives list 1), so the
    // tree tab or a missing list object shows no menu. The card number is kept in m_ListPopupNo
    // because the action's triggered signal carries no card.
    connect(m_listView, &AlbumListView::cardMenuRequested, this, [this, del](int n, QPoint at) {
        const int list = m_window.settings().m_ListIndexNo - 1;
        if (list < 0 || !m_window.ListObj())
            return;
        m_ListPopupNo = n;
        del->setText(QStringLiteral("リスト削除 : ") + m_window.ListObj()->AlbFolder(list, n));
        m_listPopup->popup(at);
    });
    // The removal runs through the navigation's commands and does nothing while no navigation is
    // attached.
    connect(del, &QAction::triggered, this, [this] {
        if (m_navigation)
            m_navigation->commands().mnuDelList_Click(m_ListPopupNo);
    });
}

// The list view's way of opening a card's album; without a navigation or with an empty folder it
// reports kNothingOpened and opens nothing.
int frmMainLeftPane::openAlbum(const QString& folder, bool newMake)
{
    if (!m_navigation || folder.isEmpty())
        return AlbumOpening::kNothingOpened;
    return m_navigation->opening().OpenAlbum(folder, newMake, false, false);
}

// A press on one of the four tabs, with index 0 the tree and 1 to 3 the album lists; any other
// index is ignored before any state changes.
void frmMainLeftPane::cmdListItem_MouseDown(int index, Qt::MouseButton button)
{
    if (index < 0 || index > 3)
        return;
    MainSettings& s = m_window.settings();
    s.m_ListIndexNo = index;
    // Only the pressed tab gets the light blue button colour, and the others go back to the
    // application palette's colour, which clears the previous highlight.
    for (int i = 0; i < 4; ++i) {
        QPalette p = m_tabs[i]->palette();
        p.setColor(QPalette::Button,
                   i == index ? QColor(0xC0, 0xC0, 0xFF) : QApplication::palette().color(QPalette::Button));
        m_tabs[i]->setPalette(p);
    }
    m_header->setText(QString::fromUtf8(kTabCaptions[index]));
    // The tree's refresh has a tree to refresh only on its own tab.
    if (QMenu* view = m_window.menus().menu(QStringLiteral("mnuView")))
        if (auto* refresh = view->findChild<QAction*>(QStringLiteral("mnuTreeRedfresh")))
            refresh->setEnabled(index == 0);
    // The tree tab shows stack page 0 and, with an album open, reveals its folder; tabs 1 to 3 all
    // share page 1, the list view.
    if (index == 0) {
        m_stack->setCurrentIndex(0);
        if (m_window.ORVI1().AlbOpened())
            m_tree->RevealFolderInTree(m_window.openAlbum().OpenAlbFolder);
        return;
    }
    m_stack->setCurrentIndex(1);
    // With the pane body hidden and list display off, the page switches but the view is neither
    // given the tab nor focused.
    if (!m_body->isVisible() && !s.m_ListDisplay)
        return;
    if (button == Qt::RightButton && index == 1 && m_window.ListObj()) {
        const QString prompt = QStringList{QStringLiteral("お気に入りアルバムの順序を変更できます。"),
                                           QString(),
                                           QStringLiteral("1 : 日付の新しい順"),
                                           QStringLiteral("2 : 日付の古い順"),
                                           QStringLiteral("3 : アルバム名の正順"),
                                           QStringLiteral("4 : アルバム名の逆順"),
                                           QString(),
                                           QStringLiteral("番号を入力して下さい。")}
                                   .join(QStringLiteral("\r\n"));
        // The box is asked again after any answer that is not a whole number from 1 to 4, and an
        // empty answer returns without giving the view the tab. Answers 1 and 2 sort by AlbDate
        // and 3 and 4 by AlbFolder, and an even answer sets the flag: 4 gives AlbFolder with true.
        for (;;) {
            const QString answer = inputBox(prompt, QStringLiteral("順序変更"), QStringLiteral("1"));
            if (answer.isEmpty())
                return;
            bool ok = false;
            const int n = answer.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 4)
                continue;
            m_window.ListObj()->ReOrder(0, n <= 2 ? QStringLiteral("AlbDate") : QStringLiteral("AlbFolder"),
                                        n == 2 || n == 4);
            // List 0 is the favourites (tab 1 less one); its drawn mark is cleared after the
            // reorder.
            m_window.shellState().m_ListDrawn[0] = 0;
            break;
        }
    }
    m_listView->setTab(index);
    m_listView->setFocus();
}

// Hovering the header stops tmrListOff and gives the header the tooltip of the current tab; a tab
// outside 0..3 keeps the old tooltip.
void frmMainLeftPane::lblListView_MouseMove()
{
    if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff")))
        off->stop();
    static const char* const tips[] = {"ｸﾘｯｸすると更新できます。", "ｸﾘｯｸすると順番変更ができます",
                                       "ｸﾘｯｸするとｸﾘｱｰできます", "ｸﾘｯｸするとｸﾘｱｰできます"};
    const int tab = m_window.settings().m_ListIndexNo;
    if (tab >= 0 && tab <= 3)
        m_header->setToolTip(QString::fromUtf8(tips[tab]));
}

// A right press asks before refreshing on the tree tab only (default button 2) and does nothing on
// other tabs. A left press refreshes the tree at once, clears tabs 2 and 3, and reorders tab 1
// when a list object exists.
void frmMainLeftPane::lblListView_MouseDown(Qt::MouseButton button)
{
    const int tab = m_window.settings().m_ListIndexNo;
    if (button == Qt::RightButton) {
        if (tab == 0 && msgBox(QStringLiteral("最新の情報に更新しますか？"), MsgButtons::OKCancel,
                               QStringLiteral("フォルダツリー"), MsgIcon::None, 2) == MsgResult::OK)
            refreshTree();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (tab == 0) {
        refreshTree();
    } else if (tab == 2 || tab == 3) {
        clearShownList();
    } else if (tab == 1 && m_window.ListObj()) {
        reorderFavourites();
    }
}

void frmMainLeftPane::clearShownList()
{
    // Clearing triggers the mnuFileListClear menu action, so it runs the same command as the menu;
    // it does nothing if the menus have no such item.
    if (QAction* a = m_window.menus().item(QStringLiteral("mnuFileListClear")))
        a->trigger();
}

// The favourites' header click: asks for an order (or the clearing) until a valid number
// or a cancel.
void frmMainLeftPane::reorderFavourites()
{
    const QString title = QStringLiteral("お気に入りリストの順番変更/クリアー");
    const QString prompt = QStringList{QStringLiteral("順番を変更しますか？"),
                                       QString(),
                                       QStringLiteral("以下のカテゴリーから選んで、その番号を入力してください。"),
                                       QString(),
                                       QStringLiteral("1:日付順(遅い順)"),
                                       QStringLiteral("2:日付順(早い順)"),
                                       QStringLiteral("3:フォルダ名順(正順)"),
                                       QStringLiteral("4:フォルダ名順(逆順)"),
                                       QStringLiteral("5:アルバムタイトル順(正順)"),
                                       QStringLiteral("6:アルバムタイトル順(逆順)"),
                                       QString(),
                                       QStringLiteral("7:リストクリアー"),
                                       QString(),
                                       QString()}
                               .join(QStringLiteral("\r\n"));
    // Each answer becomes the next default, so after a rejected entry the box shows what was
    // typed. The first default "0" is out of range if accepted unchanged.
    QString last = QStringLiteral("0");
    for (;;) {
        const QString answer = inputBox(prompt, title, last);
        if (answer.isEmpty())
            return;
        last = answer;
        bool ok = false;
        const int n = answer.trimmed().toInt(&ok);
        // A non-number and an out-of-range number get different messages, and both ask again.
        if (!ok) {
            msgBox(QStringLiteral("数値を入力してください。"), MsgButtons::OK, title);
            continue;
        }
        if (n < 1 || n > 7) {
            msgBox(QStringLiteral("指定の範囲の数値を入力してください。"), MsgButtons::OK, title);
            continue;
        }
        if (n == 7) {
            clearShownList();
            return;
        }
        // Answers 1 to 6 map in pairs to one category through n - 1, and an even answer sets the
        // flag: 5 gives AlbTitle with false and 6 gives AlbTitle with true.
        static const char* const categories[] = {"AlbDate",   "AlbDate",  "AlbFolder",
                                                 "AlbFolder", "AlbTitle", "AlbTitle"};
        m_window.ListObj()->ReOrder(0, QString::fromLatin1(categories[n - 1]), n % 2 == 0);
        m_window.shellState().m_ListDrawn[0] = 0;
        // Unlike the reorder on the tab press, this gives the view the favourites tab again
        // afterwards.
        m_listView->setTab(1);
        return;
    }
}

} // namespace zv
