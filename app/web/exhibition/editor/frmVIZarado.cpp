// The editor window itself: its command row, its loading and unloading, the tab switch and
// the input box of the tables' bulk changes. The tabs are in the frmVIZarado*.cpp beside it.
#include "app/web/exhibition/editor/frmVIZarado.h"

#include "app/foundation/typedtext.h"

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/enterkey.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/pageopener.h"
#include "app/foundation/pathhelpers.h"
#include "app/web/exhibition/editor/frmPDSLogo.h"
#include "app/web/exhibition/editor/frmVIZaradoParts.h"
#include "app/web/exhibition/editor/pdssitebuilder.h"
#include "app/web/exhibition/editor/vizaradologic.h"
#include "app/web/exhibition/records/pdsinfofile.h"
#include "control/base/derivednames.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

using vizarado::kTwipsPerPixel;
using vizarado::px;
// Used for the window title, for the autosave's name and for the question shown by newSettings.
const QString kCaption = QStringLiteral("絵の展示ページ作成");

} // namespace

// The widgets are built first because the hand-back reads Text4 and the autosave reads m_records.
// Both helpers are created before Form_Load, which loads the settings and only then starts them,
// so neither runs against records that are not yet loaded.
frmVIZarado::frmVIZarado(VIZaradoInput& input, PdsSiteBuilder& builder, QWidget* parent)
    : QDialog(parent), m_in(input), m_builder(builder), m_records(std::make_unique<PdsRecords>())
{
    setObjectName(QStringLiteral("frmVIZarado"));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildWindow();
    KeepEnterInTextBoxes(this);
    m_autosave = new MakerAutoSave(
        kCaption,
        [this]() -> std::vector<MakerFileWrite> {
            // After the unload, after a delete-all (whose file Form_Unload removes) or without a
            // settings folder, the empty list leaves the disk untouched.
            if (m_unloaded || m_DeleteAll || m_in.AlbSFolder.isEmpty())
                return {};
            const PdsAlbum a = album();
            MakerFileWrite file{{a.AlbSFolder, a.AlbSFolder},
                                PdsInfoPath(a.AlbSFolder),
                                QStringLiteral("絵の展示ページの設定"),
                                {},
                                {},
                                false};
            // When the bytes cannot be made, the write still goes out, with an empty body and with
            // file.refusal filled in by PdsInfoBytesNow.
            if (auto bytes = PdsInfoBytesNow(*m_records, a, &file.refusal))
                file.body = std::move(*bytes);
            return {file};
        },
        this);
    m_handBack = new AlbumRecordsHandBack(
        [this](orvi::AlbumInfo& album, orvi::PictureTable& pictures) {
            // false tells the hand-back there is nothing to give, once the window is unloaded or
            // when it has no album records.
            if (m_unloaded || !m_in.records)
                return false;
            album = m_in.records->AlbumRecord;
            pictures = m_in.records->AlbumPics;
            // A title still being typed in the picture table counts as the picture's (the box
            // stays open as it is).
            if (Text4->isVisible() && m_FrameGridCol == 11 && m_FrameGridRow >= 0 &&
                m_FrameGridRow < std::min<int>(album.PicN, orvi::kMaxPictures))
                pictures[size_t(m_FrameGridRow)].Title =
                    StoredFormOf(withoutUnstorableCharacters(Text4->text(), TypedKind::FreeText), TypedKind::FreeText);
            return true;
        },
        m_in.shared ? m_in.shared->AlbumTextsTyped : AlbumRecordsHandBack::Write(), this);
    Form_Load();
}

frmVIZarado::~frmVIZarado() = default;

// The result points into the caller's records instead of holding its own copy, so it must not
// outlive m_in.records. With no records, both pointers are null.
PdsAlbum frmVIZarado::album() const
{
    PdsAlbum a;
    a.AlbumRecord = m_in.records ? &m_in.records->AlbumRecord : nullptr;
    a.AlbumPics = m_in.records ? &m_in.records->AlbumPics : nullptr;
    a.AlbSFolder = m_in.AlbSFolder;
    a.PdsBaseFolder = m_in.PdsBaseFolder;
    return a;
}

// The page, frame and comment tabs: a grid filling the tab, with a hidden list that
// drops down over a cell for choosing its value.
void vizarado::placeValueList(QListWidget& list, const QRect& cell)
{
    // The list is sized to its widest entry and to at most eight rows. It is never narrower than
    // the cell and is at least 120 twips taller than it. It is then pulled back inside its parent
    // when it would run past the right or bottom edge.
    constexpr int kMostRowsShown = 8;
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(list.font());
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(list.item(i)->text()));
    // The row height comes from the first row's size hint and is never below the font's height. An
    // empty list uses the font height and is sized for zero rows.
    const int rowH = list.count() > 0 ? std::max(list.sizeHintForRow(0), fm.height()) : fm.height();
    const int rows = std::min<int>(list.count(), kMostRowsShown);
    const int frame = 2 * list.frameWidth();
    // Room for a scroll bar is added only when the entries outnumber the eight rows shown.
    const int bar = list.count() > rows ? list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // The entries' own margins on both sides.
    const int margins = 2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    QRect place(cell.topLeft(), QSize(std::max(cell.width(), widest + margins + bar + frame),
                                      std::max(cell.height() + px(120), rows * rowH + frame)));
    if (const QWidget* area = list.parentWidget()) {
        // The max keeps the left edge at 0 or more when the list is wider than its parent: a list
        // 300 wide in a parent 200 wide gets moveRight(max(299, 199)), which places it at 0..299.
        if (place.right() >= area->width())
            place.moveRight(std::max(place.width() - 1, area->width() - 1));
        if (place.bottom() >= area->height())
            place.moveBottom(std::max(place.height() - 1, area->height() - 1));
    }
    list.setGeometry(place);
}

// Widens each non-flexible column until its header fits in three lines, then takes the width added
// back from the flexible columns in equal shares, leaving none of them below 1200.
void vizarado::widenForHeaders(FlexGrid& grid, const std::vector<int>& flexible)
{
    constexpr int kMostHeaderLines = 3;
    constexpr double kLineSlack = 180; // a full-width character: lines break between characters
    constexpr double kLeastFlexible = 1200;
    double taken = 0;
    for (int c = 0; c < grid.cols(); ++c) {
        if (std::find(flexible.begin(), flexible.end(), c) != flexible.end())
            continue;
        const double whole = grid.textColWidth(grid.textMatrix(0, c));
        // For a header 3000 wide the need is min(3000, 1000 + 180) = 1180, so a column 1000 wide
        // grows by 180. For a short header the whole width can be the smaller value.
        const double need = std::ceil(std::min(whole, whole / kMostHeaderLines + kLineSlack));
        if (need > grid.colWidth(c)) {
            taken += need - grid.colWidth(c);
            grid.setColWidth(c, need);
        }
    }
    if (flexible.empty())
        return;
    // The share is rounded up, so together the flexible columns give up at least what was taken:
    // 361 taken over two columns gives 181 each. The 1200 floor can leave the grid wider than it
    // was before.
    const double each = std::ceil(taken / double(flexible.size()));
    for (int c : flexible)
        grid.setColWidth(c, std::max(kLeastFlexible, grid.colWidth(c) - each));
}

// The list is a child of the tab, not of the grid, so placeValueList keeps it inside the tab's
// area. It starts hidden, and tabClicked hides it again on every tab change.
QWidget* frmVIZarado::gridTab(FlexGrid*& grid, const QString& gridName, QListWidget*& list, const QString& listName)
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = new FlexGrid(tab);
    grid->setObjectName(gridName);
    layout->addWidget(grid);
    list = new QListWidget(tab);
    list->setObjectName(listName);
    list->hide();
    return tab;
}

void frmVIZarado::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const char* captions[] = {"新規作成", "HTMLページ作成", "閉じる", "ヘルプ", "全情報削除"};
    // Button i's click calls Command1_Click(i), so the order of the captions fixes the command
    // numbers: 0 new settings, 1 build, 2 close, 3 help, 4 delete all.
    for (int i = 0; i < 5; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Not auto-default, so Enter pressed in the dialog does not fire one of these buttons.
        Command1[size_t(i)]->setAutoDefault(false);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        top->addWidget(Command1[size_t(i)]);
    }
    Check1 = new QCheckBox(QStringLiteral("自動調"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("ここにチェックがあるとコメントのレイアウトが自動的に調整されます"));
    // The check box writes straight into the records, and the next save or autosave stores the
    // value.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { m_records->PdsInfo.AutoCommentLayout = on ? 1 : 0; });
    top->addWidget(Check1);
    Text7 = new TypedLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    Text7->setReadOnly(true);
    top->addWidget(Text7, 1);
    layout->addLayout(top);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildSettingsTab(), QStringLiteral("全体設定"));
    SSTab1->addTab(buildPageTab(), QStringLiteral("サムネールページ"));
    SSTab1->addTab(buildFrameTab(), QStringLiteral("表示ページ"));
    SSTab1->addTab(buildCommentTab(), QStringLiteral("表示ページコメントレイアウト"));
    // tabClicked fills a grid on the first visit to its tab and refits it on later visits.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmVIZarado::tabClicked);
    layout->addWidget(SSTab1, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    // Hidden until a build: runBuild shows the bar and endBuild hides it again.
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
}

void frmVIZarado::Form_Load()
{
    PdsAlbum a = album();
    // A return of 1 from LoadPdsInfo replaces the records with the default settings.
    if (LoadPdsInfo(*m_records, a) == 1)
        SetDefaultPdsSettings(*m_records, a);
    // What a killed run of this window left in the folders it writes: the settings file's
    // folder and the album folder (logos); in the test site and the site, only where their
    // records prove the folders the builds' own.
    for (const QString& folder : {m_in.AlbSFolder, m_in.OpenAlbFolder})
        if (QDir::isAbsolutePath(folder))
            removeLeftovers(folder);
    // Without a work folder the test root stays empty, isAbsolutePath rejects it, and nothing is
    // cleaned there.
    const QString testRoot = m_in.WorkFolderPath.isEmpty() ? QString() : testRootFolder();
    for (const QString& root : {testRoot, m_records->PdsInfo.RootFolder})
        if (QDir::isAbsolutePath(root))
            RemoveMadeLeftovers(WholeFolderScope(root));
    resize(px(10965), px(7530));

    int w = m_in.ScreenWidthPx, h = m_in.ScreenHeightPx;
    // When the caller gives no screen size, it comes from the window's screen, then the primary
    // screen, then a fixed 1280 x 1024.
    if (w <= 0 || h <= 0) {
        const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        const QSize size = screen ? screen->size() : QSize(1280, 1024);
        w = size.width();
        h = size.height();
    }
    m_ScreenClass = ScreenClassFor(w, h);

    ShowPdsSettings(true);
    // The grids are filled lazily, on the first visit to their tabs.
    m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
    if (m_in.session) {
        m_in.session->PdsLastRootFolder = m_records->PdsInfo.RootFolder;
        m_in.session->PdsLastTopLink = m_records->PdsInfo.TopLinkFile;
    }
    // -1 matches no tab, so the first tab change always refills.
    m_LastTab = -1;
    showTotal();
    if (m_in.shared)
        m_in.shared->PdsAlbumEdited = false;
    m_LogoSaved = false;
    m_TestSiteMade = false;
    // From here each change reaches the disk within seconds.
    m_autosave->start();
    m_handBack->start();
}

void frmVIZarado::showTotal()
{
    Text7->setText(TotalSizeText(m_records->PdsInfo.TotalSiteBytes));
}

QString frmVIZarado::testRootFolder() const
{
    return childPath(m_in.WorkFolderPath, QStringLiteral("TestRootFolder"));
}

namespace {

const QString kTestPageTitle = QStringLiteral("確認ページ");

} // namespace

// Gives true when the check finds neither foreign files nor an unrecorded folder, or when the user
// lets the files of an unrecorded folder go to the trash. Foreign files get one chance to be
// trashed and are then checked again. Each refusal shows its reason, if there is one, and gives
// false.
bool frmVIZarado::testRootIsOurs() const
{
    MadeCheck check = CheckMadeFiles(WholeFolderScope(testRootFolder()));
    QString why;
    // Everything refused in one question (a chmod -R of the work folder refuses every file the
    // test pages made): moved to the desktop trash on the user's word, the rest is looked at again.
    if (check.state == MadeCheck::Foreign) {
        if (!AskToTrashRefused(check, kTestPageTitle, &why)) {
            if (!why.isEmpty())
                msgBox(why, MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
            return false;
        }
        check = CheckMadeFiles(WholeFolderScope(testRootFolder()));
    }
    if (check.state == MadeCheck::Foreign) {
        msgBox(MadeRefusalText(check), MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
        return false;
    }
    // Any state other than Foreign or Unrecorded passes; an unrecorded test root passes only after
    // the user's consent.
    if (check.state != MadeCheck::Unrecorded || AskToTrashUnrecorded(check, {testRootFolder()}, kTestPageTitle, &why))
        return true;
    if (!why.isEmpty())
        msgBox(why, MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
    return false;
}

void frmVIZarado::recordTestRoot(const MadeNotes& made) const
{
    // A test root that was never made has nothing to record. A failure to record is shown, not
    // returned.
    if (!QFileInfo(testRootFolder()).isDir())
        return;
    if (const QString why = RecordMadeFiles(WholeFolderScope(testRootFolder()), made); !why.isEmpty())
        msgBox(why, MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
}

QString frmVIZarado::pdstpr_pn()
{
    return zv::pdstpr_pn(*m_records, album());
}

// Every close passes through here. When the save fails and the user answers No, the window stays
// open. A delete-all skips the save because Form_Unload removes the settings file.
void frmVIZarado::done(int result)
{
    // A close whose save failed keeps the window and every edit; the next close tries again.
    if (!m_unloaded && !m_DeleteAll && !saveSettings(QStringLiteral("パラメータ保存"), true))
        return;
    Form_Unload();
    QDialog::done(result);
}

void frmVIZarado::Form_Unload()
{
    // Runs only once. The flag also makes the autosave and hand-back callbacks return nothing,
    // even before they are stopped.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_autosave->stop();
    m_handBack->stop();
    // The test site goes, what its record names only.
    if (m_TestSiteMade && !m_in.WorkFolderPath.isEmpty()) {
        const MadeScope scope = WholeFolderScope(testRootFolder());
        const MadeCheck check = CheckMadeFiles(scope);
        // Foreign files in the test root are named and left in place, and an unrecorded test root
        // is left alone.
        if (check.state == MadeCheck::Foreign) {
            msgBox(MadeRefusalText(check), MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
        } else if (check.state != MadeCheck::Unrecorded) {
            // Leftovers of killed runs go first, then the recorded files. The folder itself is
            // removed only when every file could be deleted.
            RemoveMadeLeftovers(scope);
            QString failed;
            if (const FsResult removed = DeleteMadeFiles(scope, check, &failed); removed.ok())
                removeFolder(scope.folder);
            else
                msgBox(QStringLiteral("確認ページのファイルを削除できませんでした。\r\n") +
                           failureNaming(failed, removed, QStringLiteral("\r\n")),
                       MsgButtons::OK, kTestPageTitle, MsgIcon::Exclamation);
        }
    }
    const QString path = PdsInfoPath(m_in.AlbSFolder);
    // The settings file is removed only after a delete-all, and only after the autosave has
    // stopped, so no later write can bring it back.
    if (m_DeleteAll && !path.isEmpty() && QFileInfo::exists(path)) {
        QFile::remove(path);
    }
}

bool frmVIZarado::saveSettings(const QString& title, bool closing)
{
    // A write of the same file beside the window lands first, never over this one.
    const MakerAutoSave::Hold hold(m_autosave);
    bool edited = false;
    QString why;
    // SavePdsInfo returns 0 on success and sets edited itself.
    const bool saved = SavePdsInfo(*m_records, album(), edited, &why) == 0;
    // The shared flag is raised whenever SavePdsInfo reports an edit, including when the save then
    // fails.
    if (edited && m_in.shared)
        m_in.shared->PdsAlbumEdited = true;
    if (saved)
        return true;
    const QString text = QStringLiteral("パラメータを保存中にエラーを起こしました。") + kCrLf + kCrLf + why;
    if (!closing) {
        msgBox(text, MsgButtons::OK, title, MsgIcon::Exclamation);
        return false;
    }
    // When closing, Yes lets the close go on without saving, while No keeps the window and its
    // edits.
    return msgBox(text + kCrLf + kCrLf + QStringLiteral("変更を保存せずに閉じますか？"), MsgButtons::YesNo, title,
                  MsgIcon::Exclamation, 2) == MsgResult::Yes;
}

void frmVIZarado::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a grid that is visible and already filled is refitted to the new size. Grids not yet
    // filled wait for their tabs.
    if (SSTab1 && SSTab1->currentIndex() == 1 && m_PageGridFilled)
        FillPageGrid(true);
    if (SSTab1 && SSTab1->currentIndex() == 2 && m_FrameGridFilled)
        FillFrameGrid(true);
    if (SSTab1 && SSTab1->currentIndex() == 3 && m_CommentGridFilled)
        FillCommentGrid(true);
}

// ---- Command row -------------------------------------------------------------------

void frmVIZarado::Command1_Click(int index)
{
    switch (index) {
    case 0:
        newSettings();
        return;
    case 1:
        buildSite();
        return;
    case 2:
        // Cleared so that done saves the settings and Form_Unload keeps the settings file.
        m_DeleteAll = false;
        reject(); // the unload saves the settings
        return;
    case 3: {
        const QString help = childPath(m_in.ProgramFolder, QStringLiteral("VIZaradoHelp.htm"));
        if (m_in.opener && m_in.opener->openPage(help)) {
            endBuild();
        } else {
            showPage(help);
        }
        return;
    }
    case 4:
        deleteAllSettings();
        return;
    default:
        return;
    }
}

void frmVIZarado::newSettings()
{
    // The question is asked only when a settings file already exists. The defaults replace the
    // records in memory and reach the disk with the next save or autosave.
    const QString path = PdsInfoPath(m_in.AlbSFolder);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        const QString question = QStringLiteral("既に作成情報ファイルが存在しますが、") + kCrLf +
                                 QStringLiteral("クリアーしてもよろしいですか？");
        if (msgBox(question, MsgButtons::OKCancel, kCaption, MsgIcon::Information, 2) != MsgResult::OK)
            return;
    }
    SSTab1->setCurrentIndex(0);
    SetDefaultPdsSettings(*m_records, album());
    ShowPdsSettings(true);
    // The pages were recomputed: the tables are filled anew with their pictures.
    m_PageGridFilled = m_FrameGridFilled = m_CommentGridFilled = false;
}

void frmVIZarado::deleteAllSettings()
{
    const QString question = QStringLiteral("この絵の展示ページ作成ツールで編集した") + kCrLf +
                             QStringLiteral("全情報を削除しますか？") + kCrLf + kCrLf +
                             QStringLiteral("この削除を実行すると最初にこのツールを") + kCrLf +
                             QStringLiteral("開く前の状態に戻ります。");
    if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("絵の展示情報削除"), MsgIcon::Information, 2) ==
        MsgResult::OK) {
        // Set before reject so that done skips the save and Form_Unload deletes the file.
        m_DeleteAll = true;
        reject(); // the unload deletes the file
    }
}

void frmVIZarado::buildSite()
{
    PdsSettings& s = m_records->PdsInfo;
    if (!rootFolderReady())
        return;
    bool build = true;
    // With files already present, Yes rebuilds, No shows the existing page without building, and
    // Cancel does nothing. Without such files the build runs at once.
    if (HasExistingSiteFiles(s.RootFolder)) {
        const QString question = QStringLiteral("以前に作成されたファイルが存在しますが、") + kCrLf +
                                 QStringLiteral("クリアーして再作成してよろしいですか？") + kCrLf + kCrLf +
                                 QStringLiteral("「いいえ」をクリックした場合には、既存のHTMLファイルが表示されます。");
        const MsgResult answer =
            msgBox(question, MsgButtons::YesNoCancel, QStringLiteral("再作成確認"), MsgIcon::None, 2);
        if (answer == MsgResult::Cancel)
            return;
        build = answer == MsgResult::Yes;
    }
    // A failed build shows no page. endBuild still resets the tab, the bar and the window size.
    if (build && !runBuild()) {
        endBuild();
        return;
    }
    // The page shown is thumbnail page 0, named by the builder from the file prefix.
    showPage(childPath(s.RootFolder, m_builder.ThumbnailPageFileName(s.FilePrefix, 0)));
    endBuild();
}

// Offers to make a missing root folder; false when the build goes no further.
bool frmVIZarado::rootFolderReady()
{
    const PdsSettings& s = m_records->PdsInfo;
    if (QFileInfo(s.RootFolder).isDir())
        return true;
    const QString question = s.RootFolder + kCrLf + QStringLiteral("のフォルダは存在しません。作成してよろしいですか?");
    if (msgBox(question, MsgButtons::OKCancel, QStringLiteral("フォルダ作成確認"), MsgIcon::None, 2) != MsgResult::OK)
        return false;
    // An empty root folder is left to the check, which names it.
    if (!s.RootFolder.isEmpty() && !MakeSiteRootFolder(s.RootFolder)) {
        // Called here because buildSite returns on false without its own endBuild.
        endBuild();
        return false;
    }
    return true;
}

// The checks, the save and the builder's three steps; false when one of them stopped.
bool frmVIZarado::runBuild()
{
    ProgressBar1->setValue(0);
    // The size is kept only when the bar is first shown, so repeated builds keep the size from
    // before the first one, which endBuild restores.
    if (ProgressBar1->isHidden())
        m_sizeBeforeBuild = size();
    ProgressBar1->show();
    // The build runs here, on the window's thread: the place of a question box just
    // closed is painted now, not after the build.
    repaint();
    m_WrittenBytes = 0;
    // A failed check or save sets ok to false, and the && chain below then skips all three builder
    // steps. Each step runs only when the one before it succeeded.
    bool ok = CheckPdsParameters(*m_records);
    if (ok)
        ok = saveSettings(QStringLiteral("HTMLページ作成"));
    const PdsAlbum a = album();
    PdsBuildContext context = buildContext(a);
    context.progress = [this](int percent) {
        // Percentages outside 0..100 are clamped. repaint paints at once, because the build keeps
        // the thread busy and queued paints would have to wait.
        ProgressBar1->setValue(std::clamp(percent, 0, 100));
        ProgressBar1->repaint();
    };
    ok = ok && m_builder.MakeSiteImages(context) && m_builder.CopySiteResources(context) &&
         m_builder.MakeSitePages(context);
    if (!ok)
        return false;
    m_WrittenBytes = context.WrittenBytes;
    // Clamped, so a site larger than INT32_MAX bytes is stored as INT32_MAX.
    m_records->PdsInfo.TotalSiteBytes = int32_t(std::min<int64_t>(m_WrittenBytes, INT32_MAX));
    return true;
}

PdsBuildContext frmVIZarado::buildContext(const PdsAlbum& a)
{
    PdsBuildContext context;
    context.records = m_records.get();
    // The context keeps only the address of a, so it is valid only while the caller's PdsAlbum
    // lives, as it does in runBuild.
    context.album = &a;
    context.ScreenClass = m_ScreenClass;
    context.OpenAlbFolder = m_in.OpenAlbFolder;
    context.AlbumInfoFolder = m_in.AlbumInfoFolder;
    context.ProgramFolder = m_in.ProgramFolder;
    return context;
}

void frmVIZarado::endBuild()
{
    // Returns to the settings tab and shows the new total.
    SSTab1->setCurrentIndex(0);
    showTotal();
    ProgressBar1->hide();
    // A window the bar made taller goes back to its size: no empty band stays below the tabs.
    if (m_sizeBeforeBuild.isValid()) {
        // The layout first drops the space of the now-hidden bar, so the old size can then be set
        // without an empty band below the tabs.
        layout()->activate();
        resize(m_sizeBeforeBuild);
    }
    m_sizeBeforeBuild = QSize();
}

// The page goes to the desktop's browser; without one, to the program's own browser
// window, which opens beside the editor without blocking it.
void frmVIZarado::showPage(const QString& path)
{
    if (m_in.opener && m_in.opener->openPage(path))
        return;
    BrowserRequest request;
    request.BrowserURL = path;
    request.BrowserToolsShown = true;
    request.BrowserWidth = 0;
    frmBrowser::showPage(m_browser, request, this);
}

void frmVIZarado::Command4_Click(int index)
{
    // Refuses a logo when the album cannot be written or is opened read-only or temporary, and
    // when the pictures plus the logos made so far reach kMaxPictures. Otherwise it runs the logo
    // maker, stores the logo's picture number and file in the settings, and closes the editor.
    const orvi::AlbumInfo& rec = m_in.records->AlbumRecord;
    QString reason;
    if (!QFileInfo(m_in.OpenAlbFolder).isDir() || !QFileInfo(m_in.OpenAlbFolder).isWritable())
        reason = QStringLiteral("このアルバムは書き込みできないドライブです。");
    else if (rec.ReadOnlyAlb)
        reason = QStringLiteral("このアルバムは書き込み禁止に設定されています。");
    else if (m_in.AlbumOpenMode == QLatin1String("ReadOnly"))
        reason = QStringLiteral("このアルバムはリードオンリーで開かれています。");
    else if (m_in.AlbumOpenMode == QLatin1String("Temporary"))
        reason = QStringLiteral("このアルバムはテンポラリーオープンされています。");
    const QString title = QStringLiteral("ロゴファイル作成");
    if (!reason.isEmpty()) {
        msgBox(reason + kCrLf + QStringLiteral("ロゴファイルは作成できません。"), MsgButtons::OK, title);
        return;
    }
    // With PicN 10 and 2 logos already made, 12 is counted against the limit.
    if (rec.PicN + (m_in.shared ? m_in.shared->PdsLogoN : 0) >= orvi::kMaxPictures) {
        msgBox(QStringLiteral("このアルバムには画像枚数が ") + QString::number(orvi::kMaxPictures) +
                   QStringLiteral(" あり、") + kCrLf + QStringLiteral("このプログラムの制限数を超えるので、") + kCrLf +
                   QStringLiteral("ロゴファイルは作成できません。"),
               MsgButtons::OK, title);
        return;
    }
    LogoInput logo;
    logo.ThumbDispSel = index == 0;
    logo.SaveFolder = m_in.OpenAlbFolder;
    logo.PicN = rec.PicN;
    logo.PdsLogoN = m_in.shared ? &m_in.shared->PdsLogoN : nullptr;
    QString saved;
    {
        frmPDSLogo maker(logo, this);
        // A hook set by tests replaces exec, so the maker can be driven without a modal loop.
        if (m_logoMakerHook)
            m_logoMakerHook(maker);
        else
            maker.exec();
        if (!maker.Saved())
            return;
        // Read inside the block, because the maker is destroyed at its end.
        saved = maker.SaveFileName();
    }
    // The logo becomes a picture of the album once the album is opened again: new files
    // are added at its end.
    const int16_t number = int16_t(rec.PicN + (m_in.shared ? m_in.shared->PdsLogoN : 1));
    PdsSettings& s = m_records->PdsInfo;
    if (index == 0) {
        s.ThumbLogoPicNo = number;
        s.ThumbLogoFile = saved;
    } else {
        s.DispLogoPicNo = number;
        s.DispLogoFile = saved;
    }
    m_LogoSaved = true;
    m_DeleteAll = false;
    reject(); // the unload saves the settings with the new logo
}

void frmVIZarado::tabClicked(int index)
{
    // Choosing the current tab again does nothing. On a real change, every drop-down list and the
    // cell editor close, and the new tab's grid is filled, with the wait cursor shown only on its
    // first fill.
    if (index != m_LastTab) {
        List1->hide();
        List2->hide();
        Text4->hide();
        List3->hide();
        if (index == 0) {
            ShowPdsSettings(false);
        } else if (index == 1) {
            if (m_PageGridFilled) {
                FillPageGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillPageGrid(false);
                QApplication::restoreOverrideCursor();
            }
        } else if (index == 2) {
            if (m_FrameGridFilled) {
                FillFrameGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillFrameGrid(false);
                QApplication::restoreOverrideCursor();
            }
        } else if (index == 3) {
            if (m_CommentGridFilled) {
                FillCommentGrid(true);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                FillCommentGrid(false);
                QApplication::restoreOverrideCursor();
            }
        }
    }
    // Recorded after the switch, so the next call can tell a real change from a repeat.
    m_LastTab = index;
}

InputBoxRequest frmVIZarado::bulkRequest(const QString& prompt, const QString& title, const QString& defaultText)
{
    const int tab = SSTab1->currentIndex();
    // Tabs 2 and 3 use their own grids. Every other tab, the settings tab included, uses the page
    // grid.
    FlexGrid* g = tab == 2 ? MSFlexGrid2 : tab == 3 ? MSFlexGrid3 : MSFlexGrid1;
    BulkBoxPlace place;
    const QPoint origin = g->mapToGlobal(QPoint(0, 0));
    // BulkInputPosition works in twips: screen pixels are multiplied by kTwipsPerPixel, so a grid
    // at x 100 gives 1500. The cell values are passed on from the grid as it gives them.
    place.gridLeft = origin.x() * kTwipsPerPixel;
    place.gridTop = origin.y() * kTwipsPerPixel;
    place.cellLeft = g->cellLeft();
    place.cellTop = g->cellTop();
    place.cellWidth = g->cellWidth();
    place.cellHeight = g->cellHeight();
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    place.workRight = (work.x() + work.width()) * kTwipsPerPixel;
    place.workBottom = (work.y() + work.height()) * kTwipsPerPixel;
    // The page tab leaves screenWidth as BulkBoxPlace sets it.
    if (tab != 1 && screen)
        place.screenWidth = screen->geometry().width() * kTwipsPerPixel;
    return InputBoxRequest{title, prompt, defaultText, BulkInputPosition(place)};
}

QString frmVIZarado::bulkInput(const QString& prompt, const QString& title, const QString& defaultText)
{
    return inputBox(bulkRequest(prompt, title, defaultText));
}

QString frmVIZarado::bulkText(const QString& prompt, const QString& title, const QString& defaultText,
                              const QString& field, const QString& caption)
{
    // Same placement as bulkInput, but AskStorableText checks the typed text as free text for the
    // named field.
    return AskStorableText(bulkRequest(prompt, title, defaultText), field, TypedKind::FreeText, caption);
}

} // namespace zv
