/*
 * Builds the main window's menu bar by walking one static table in order, keeping a stack of the
 * menus now open so that nested submenus attach to their parent. Each menu, item and named
 * separator is stored under its table name in two hashes, which item(), menu() and mru() read
 * afterwards. A menu's own action also goes into the item hash, so item() finds menus as well as
 * items.
 */
#include "app/mainwindow/shell/mainmenus.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zv {

namespace {

// One row of the menu table: a menu opens with kind '>' and closes with '<'; '-' is a
// separator (a named one when it has a name); 'c' a checkable item; 'h' a hidden and
// disabled item.
struct Row
{
    // One of '>', '<', '-', 'c', 'h' or 'i'; any kind other than the first three falls to the
    // constructor's default case and becomes an item, 'i' being a plain, non-checkable one.
    char kind;
    // Key for the lookup hashes and the objectName; it is empty on closing rows and unnamed
    // separators, which are not stored.
    const char* name;
    // UTF-8 text shown in the menu, where "&" marks the access key; the MRU rows start with an
    // empty caption.
    const char* caption;
};

// Order matters: each '>' must be matched by a later '<', and every other row must come while at
// least one menu is open, since the constructor adds it to the innermost open menu. Nesting such
// as mnuEditAllName inside mnuAlbum comes only from this order.
const Row kMenuTable[] = {
    {'>', "mnuFile", "ﾌｧｲﾙ(&F)"},
    {'i', "mnuFileNew", "新規アルバム作成(&N)..."},
    {'i', "mnuFileOpen", "アルバムを開く(&O)..."},
    {'i', "mnuFileClose", "アルバムを閉じる(&C)"},
    {'i', "mnuFileReOpen", "アルバム再オープン(&R)"},
    {'-', "", ""},
    {'i', "mnuFileBookShelf", "本棚を開く(&B)..."},
    {'c', "mnuFileListTitleDisp", "リストにアルバムタイトルを表示(&A)"},
    {'i', "mnuFileListClear", "開いているｱﾙﾊﾞﾑﾘｽﾄをｸﾘｱｰ(&L)"},
    {'-', "", ""},
    {'i', "mnuFileAddPicture", "アルバムに写真追加(&A)..."},
    {'i', "mnuFileScanner", "スキャナー使用写真追加(&S)..."},
    {'i', "mnuAlbumMove", "開いているアルバムを移動(&M)..."},
    {'i', "mnuAlbumCopy", "開いているアルバムをコピー(&H)..."},
    {'i', "mnuPicSend", "選択写真をコピー(&D)..."},
    {'i', "mnuFileSend", "選択写真の元画像をコピー(&E)..."},
    {'-', "", ""},
    {'i', "mnuFilePrintMaker", "プリントメーカー(&P)..."},
    {'i', "mnuFilePagemaker", "ページメーカー(&A)..."},
    {'i', "mnuFileTestPrint", "テスト印刷..."},
    {'i', "mnuFilePrintArea", "印刷余白設定..."},
    {'-', "", ""},
    {'i', "mnuFileTrashBox", "ゴミ箱を開く(&W)..."},
    {'i', "mnuFileSystem", "システム設定(&F)..."},
    {'-', "mnuFileBar8", ""},
    {'i', "mnuFileMRU1", ""},
    {'i', "mnuFileMRU2", ""},
    {'i', "mnuFileMRU3", ""},
    {'i', "mnuFileMRU4", ""},
    {'i', "mnuFileMRU5", ""},
    {'-', "", ""},
    {'i', "mnuFileExit", "終了(&X)"},
    {'<', "", ""},

    {'>', "mnuAlbum", "アルバム編集(&A)"},
    {'i', "mnuAlbumFolderRename", "アルバム名(ﾌｫﾙﾀﾞ)変更(&A)..."},
    {'i', "mnuChangeAlbDate", "アルバム日付の変更(&D)..."},
    {'i', "mnuChangeAlbTitle", "アルバムタイトル変更(&T)..."},
    {'i', "mnuChangeAlbComment", "アルバムコメント変更(&N)..."},
    {'i', "mnuMatchToIndexDate", "ｱﾙﾊﾞﾑ日付をｲﾝﾃﾞｯｸｽ画像に合わせる(&I)..."},
    {'-', "", ""},
    {'i', "mnuEditOrder", "写真順番一斉変更(&O)..."},
    {'>', "mnuEditAllName", "写真ファイル名一斉変更(&F)"},
    {'i', "mnuEditAllNameChange", "番号入りファイル名に変更(&C)..."},
    {'i', "mnuEditDateFileName", "日付入りファイル名に変更(&D)..."},
    {'i', "mnuEditAllNameBack", "ファイル名を元に戻す(&R)..."},
    {'<', "", ""},
    {'i', "mnuEditDateAll", "撮影日時一斉変更(&K)..."},
    {'-', "", ""},
    {'i', "mnuAlbumResize", "サイズ変換されたアルバム作成(&S)..."},
    {'>', "mnuAlbumEdit", "アルバム編集設定(&E)"},
    {'i', "mnuAlbumEditDisable", "編集不可に設定(&E)..."},
    {'i', "mnuAlbumEditEnable", "編集可能に設定する(&D)..."},
    {'<', "", ""},
    {'i', "mnuAlbumDelete", "アルバム情報削除(&I)..."},
    {'-', "mnuAlbumBar6", ""},
    {'i', "mnuAlbumAllThumb", "ルートフォルダーを指定して、アルバムの一括作成..."},
    {'i', "mnuAlbumQuit", "一括作成の途中中止"},
    {'<', "", ""},

    {'>', "mnuEdit", "編集(&E)"},
    {'i', "mnuEditAllSelect", "すべて選択(&A)"},
    {'i', "mnuEditAllRelese", "すべて開放(&B)"},
    {'-', "", ""},
    {'i', "mnuEditFavorits", "お気に入りアルバムに追加(&V)"},
    {'i', "mnuEditIndex", "インデックス写真に指定(&I)"},
    {'i', "mnuEditPropaty", "写真情報表示(&E)..."},
    {'i', "mnuEditDate", "撮影日時編集(&D)..."},
    {'i', "mnuEditTitle", "タイトル編集(&T)..."},
    {'i', "mnuEditComment", "コメント編集(&C)..."},
    {'>', "mnuEditFileName", "写真フィル名変更(&F)"},
    {'i', "mnuChangeFileName", "ファイル名変更(&C)..."},
    {'i', "mnuBackFileName", "ファイル名を元に戻す(&R)..."},
    {'<', "", ""},
    {'-', "", ""},
    {'>', "mnuEditMoveToAnotherFolder", "他のアルバに移動/コピー設定(&M)"},
    {'i', "mnuEditMoveSetMove", "選択写真を他のアルバムに移動に設定(&M)"},
    {'i', "mnuEditMoveSetCopy", "選択写真を他のアルバムにコピーに設定(&C)"},
    {'i', "mnuEditReleseSet", "移動/コピー設定解除(&R)"},
    {'i', "mnuEditMoveMove", "選択写真を他のアルバムに移動(&M)"},
    {'i', "mnuEditMoveCopy", "選択写真を他のアルバムにコピー(&C)"},
    {'<', "", ""},
    {'>', "mnuEditMove", "アルバム内で移動(&S)"},
    {'i', "mnuEditCut", "アルバム内移動写真に設定(切り取り)(&C)"},
    {'i', "mnuEditPaste", "ここに移動(貼り付け)(&P)"},
    {'<', "", ""},
    {'-', "", ""},
    {'i', "mnuEditRotation", "写真回転(&R)..."},
    {'i', "mnuEditCompen", "画質補正(&G)..."},
    {'i', "mnuAlbumTrimming", "トリミングファイル作成(&K)..."},
    {'i', "mnuEditTrapezoid", "台形補正画像作成(&M)..."},
    {'i', "mnuEditShrink", "縮小画像作成(&H)..."},
    {'>', "mnuEditOverScan", "オーバースキャン(&O)"},
    {'i', "mnuDoOverScan", "オーバースキャンする(&E)..."},
    {'i', "mnuNonOverScan", "オーバースキャンしない(&D)..."},
    {'<', "", ""},
    {'>', "mnuEditDispFileName", "ファイル名表示(&N)"},
    {'i', "mnuDispFileName", "ファイル名を表示する(&E)..."},
    {'i', "mnuNoDispFileName", "ファイル名を表示しない(&D)..."},
    {'<', "", ""},
    {'>', "mnuViewDate", "日時表示(&Y)"},
    {'i', "mnuDispDate", "日時を表示する(&E)..."},
    {'i', "mnuNoDispDate", "日時を表示しない(&D)..."},
    {'<', "", ""},
    {'i', "mnuEditWall", "ﾌｫｰｶｽ写真を壁紙に設定(&W)..."},
    {'-', "", ""},
    {'i', "mnuEditTableList", "写真情報一覧(&L)..."},
    {'i', "mnuEditCameraCondition", "カメラ撮影情報一覧(&U)..."},
    {'i', "mnuEditCameraConditionSel", "カメラ撮影情報一覧[選択画像のみ](&X)..."},
    {'-', "", ""},
    {'>', "mnuEditDelete", "写真削除(&G)"},
    {'i', "mnuEditDeleteInAlb", "写真削除(内部ゴミ箱移動)(&I)..."},
    {'i', "mnuEditDeleteSys", "写真削除(ｼｽﾃﾑのｺﾞﾐ箱移動)(&S)..."},
    {'<', "", ""},
    {'<', "", ""},

    {'>', "mnuView", "表示(&V)"},
    {'c', "mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)"},
    {'c', "mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)"},
    {'i', "mnuViewListDisplay", "アルバムリスト表示(&I)"},
    {'c', "mnuBigThumb", "大きなｻﾑﾈｰﾙ使用(&B)"},
    {'c', "mnuViewFileName", "ファイル名表示(&F)"},
    {'-', "", ""},
    {'i', "mnuViewStart", "スライドショースタート(&S)"},
    {'i', "mnuViewCurrent", "フォーカス写真からのスライドショースタート(&C)"},
    {'i', "mnuViewSelected", "選択写真のスライドショースタート(&E)"},
    {'i', "mnuViewBack", "前スライド(&R)"},
    {'i', "mnuViewNext", "次スライド(&N)"},
    {'i', "mnuViewPause", "スライドショー一時停止(&P)"},
    {'i', "mnuViewQuit", "スライドショ－終了(&Q)"},
    {'-', "", ""},
    {'i', "mnuViewDisplay", "表示画面設定(&D)..."},
    {'<', "", ""},

    {'>', "mnuToolS", "ﾂｰﾙ(&T)"},
    {'i', "mnuToolPrintMaker", "プリントメーカー(&P)..."},
    {'>', "mnuToolsHomePage", "ホームページ作成(&H)..."},
    {'i', "mnuToolsNewPhotopage", "新規HTMLページ作成(&N)..."},
    {'i', "mnuToolsPhotopage", "継続HTMLページ編集(&H)..."},
    {'<', "", ""},
    {'i', "mnuVIZarado", "絵の展示ページ作成(&D)..."},
    {'i', "mnuMakeDiskBackup", "ディスクバックアップ作成(&B)"},
    {'i', "mnuAlbInfoBtoAconvert", "アルバム情報B→A変換"},
    {'h', "mnuToolsOptions", "ｵﾌﾟｼｮﾝ-RegistClear"},
    {'h', "mnuOptionSerialNo", "シリアルナンバー"},
    {'<', "", ""},

    {'>', "mnuHelp", "ﾍﾙﾌﾟ(&H)"},
    {'i', "mnuHelpGaiyo", "使い方概要(&E)..."},
    {'i', "mnuHelpHawtoUse", "プログラム説明(&C)..."},
    {'i', "mnuViewWebBrowser", "作者のホームページ(&W)..."},
    {'-', "", ""},
    {'i', "mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    {'<', "", ""},
};

} // namespace

MainMenus::MainMenus(QMainWindow& window)
{
    // Stack of open menus, innermost last; when it is empty, the next '>' goes on the menu bar.
    QList<QMenu*> open;
    for (const Row& row : kMenuTable) {
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        switch (row.kind) {
        case '>': {
            // A top-level menu when nothing is open, otherwise a submenu of the innermost open
            // one; e.g. mnuEditAllName lands inside mnuAlbum because mnuAlbum has not been closed
            // yet.
            QMenu* menu = open.isEmpty() ? window.menuBar()->addMenu(caption) : open.last()->addMenu(caption);
            menu->setObjectName(name);
            // Naming the menuAction too lets code that looks up actions by objectName reach the
            // submenu's entry in its parent.
            menu->menuAction()->setObjectName(name);
            m_menus.insert(name, menu);
            m_items.insert(name, menu->menuAction());
            open.append(menu);
            break;
        }
        case '<':
            // Pops only the innermost menu, so the rows after a submenu's '<' go back into its
            // parent.
            open.removeLast();
            break;
        case '-': {
            QAction* sep = open.last()->addSeparator();
            // Unnamed separators are added but not stored, so only named ones such as mnuFileBar8
            // and mnuAlbumBar6 can be looked up.
            if (!name.isEmpty()) {
                sep->setObjectName(name);
                m_items.insert(name, sep);
            }
            break;
        }
        default: {
            QAction* action = open.last()->addAction(caption);
            action->setObjectName(name);
            // Only 'c' rows are checkable; 'i' and 'h' rows get false.
            action->setCheckable(row.kind == 'c');
            // 'h' rows stay in the menu but are neither visible nor enabled, so they can be
            // reached only by name.
            if (row.kind == 'h') {
                action->setVisible(false);
                action->setEnabled(false);
            }
            // QHash::insert replaces an earlier entry of the same name, so each name must be
            // unique for its action to stay reachable.
            m_items.insert(name, action);
            break;
        }
        }
    }
}

// Builds the item name from the index, e.g. 3 gives "mnuFileMRU3"; an index outside 1..5 matches
// no row, and item() returns nullptr.
QAction* MainMenus::mru(int index) const
{
    return item(QStringLiteral("mnuFileMRU%1").arg(index));
}

} // namespace zv
