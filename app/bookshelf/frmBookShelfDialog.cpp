/*
 * Builds the modal shelf-settings window: five rows, each with a shelf name, a root folder, an
 * order list and a title switch, filled from the positions in use. The row widgets live in four
 * parallel five-slot arrays indexed by row, and rows() reads them back as ShelfSettingsRow values.
 * The browse button fills one row from a folder picker and updates the folder shared between runs.
 * OK runs its checks in a fixed order: storable text, CheckShelfRows, missing fixed-drive folders,
 * then the empty result. Only when all pass does it store the result, clear the cancelled flag and
 * accept; Cancel and closing leave the dialog cancelled.
 */
#include "app/bookshelf/frmBookShelfDialog.h"

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/folderlisting.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "control/base/olevariant.h"
#include "platform/prompt/prompt.h"
#include "platform/text/jislookalike.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv {

namespace {

using shelfwindow::shelfInSlot;

// Serves as both the window title and the caption of the refusals raised by the storable-text
// checks.
const QString kTitle = QStringLiteral("本棚の設定");

// A root that is a whole fixed disk or network share: its own mount point.
bool isWholeDrive(const QString& root)
{
    // The type must be one of the two accepted values, and the mount name must be non-empty. The
    // mount is trimmed the same way callers trim the root, so the two forms compare equal only
    // when the root is the mount itself.
    const DriveFacts drive = GetDriveInfo(root);
    const QString mount = GetDriveName(root);
    return (drive.driveType == 2 || drive.driveType == 3) && !mount.isEmpty() && TrimmedShelfRoot(mount) == root;
}

// Takes no arguments so it can be connected straight to clicked; Qt drops the signal's bool.
void showSettingsHelp()
{
    msgBox(
        QStringLiteral("本棚は最大５つまで設定できます。") + kCrLf + kCrLf +
            QStringLiteral("「参照」をクリックするとフォルダを探すことができます。本棚名とルートフォルダが同一で") +
            kCrLf + QStringLiteral("あれば同一の本棚とみなされます。") + kCrLf +
            QStringLiteral("本棚名はステータスバーに表示されます。") + kCrLf + kCrLf +
            QStringLiteral("本棚に並ぶ順序は、日時順、アルバム名順、写真枚数順、ファイル容量順を選ぶことができます。") +
            kCrLf + kCrLf + QStringLiteral("同一ルートフォルダで並ぶ順序のみ変えた本棚を作ることも出来ます。"),
        MsgButtons::OK, QStringLiteral("本棚設定"));
}

} // namespace

// Both references are kept, so the dialog must not outlive the state or the string. The browse
// button overwrites lastBrowseFolder, so the next dialog starts its picker where this one ended.
frmBookShelfDialog::frmBookShelfDialog(BookShelfWindowState& state, QString& lastBrowseFolder, QWidget* parent)
    : QDialog(parent), m_state(state), m_lastBrowseFolder(lastBrowseFolder)
{
    setObjectName(QStringLiteral("frmBookShelfDialog"));
    setWindowTitle(kTitle);
    // The size is fixed because every widget below is placed by absolute pixel geometry.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(652, 358);
    // Most controls are 21 pixels high; only the row number and the bottom buttons pass a height.
    auto place = [](QWidget* w, int x, int y, int width, int height = 21) { w->setGeometry(x, y, width, height); };
    place(new QLabel(QStringLiteral("本棚番号"), this), 8, 16, 60);
    auto* heading = new QLabel(QStringLiteral("本棚名／本棚のルートフォルダ"), this);
    heading->setAlignment(Qt::AlignCenter);
    place(heading, 64, 16, 441);
    place(new QLabel(QStringLiteral("配列順序"), this), 552, 16, 65);
    for (int r = 0; r < 5; ++r) {
        // Rows are 56 pixels apart, with the name box at top and the folder box at top + 24. For r
        // = 4, top is 264 and the folder box spans 288 to 309.
        const int top = 40 + 56 * r;
        auto* no = new QLabel(QString::number(r + 1), this);
        no->setObjectName(QStringLiteral("lblNo(%1)").arg(r));
        QFont f = no->font();
        f.setPointSizeF(14.25);
        no->setFont(f);
        place(no, 8, top + 8, 16, 25);
        place(new QLabel(QStringLiteral("本棚名"), this), 24, top, 41);
        place(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ"), this), 24, top + 24, 41);
        auto* name = new TypedLineEdit(this);
        name->setObjectName(QStringLiteral("txtBookShelfName(%1)").arg(r));
        place(name, 64, top, 441);
        auto* root = new TypedLineEdit(this);
        root->setObjectName(QStringLiteral("txtBookShelfRootFolder(%1)").arg(r));
        place(root, 64, top + 24, 441);
        auto* del = new QPushButton(QStringLiteral("削除"), this);
        del->setObjectName(QStringLiteral("cmdDelete(%1)").arg(r));
        // With auto-default off, Enter in a text box does not press Delete or Browse; only OK is
        // the default.
        del->setAutoDefault(false);
        place(del, 504, top, 41);
        // r is captured by value, so each button reports its own row.
        connect(del, &QPushButton::clicked, this, [this, r] { cmdDelete_Click(r); });
        auto* search = new QPushButton(QStringLiteral("参照"), this);
        search->setObjectName(QStringLiteral("cmdSearch(%1)").arg(r));
        search->setAutoDefault(false);
        place(search, 504, top + 24, 41);
        connect(search, &QPushButton::clicked, this, [this, r] { cmdSearch_Click(r); });
        auto* order = new QComboBox(this);
        order->setObjectName(QStringLiteral("cmbOrder(%1)").arg(r));
        // The item positions are the order indexes that ShelfOrderIndex gives and that rows()
        // hands on.
        order->addItems({QStringLiteral("日時"), QStringLiteral("アルバム名"), QStringLiteral("写真枚数"),
                         QStringLiteral("写真ﾌｧｲﾙ容量")});
        place(order, 552, top, 89);
        auto* title = new QCheckBox(QStringLiteral("タイトル表示"), this);
        title->setObjectName(QStringLiteral("chkTitleDisp(%1)").arg(r));
        // Checked by default, so a row with no shelf reports title display 1.
        title->setChecked(true);
        place(title, 552, top + 24, 95);
        // Every slot of all four arrays is filled here; ShowShelvesInUse and rows() dereference
        // them without a check.
        txtBookShelfName[size_t(r)] = name;
        txtBookShelfRootFolder[size_t(r)] = root;
        cmbOrder[size_t(r)] = order;
        chkTitleDisp[size_t(r)] = title;
    }
    struct Button
    {
        const char* name;
        const char* caption;
        int x;
    };
    // The x value also identifies each button in the loop below, so changing an x changes which
    // handler it gets.
    const Button buttons[3] = {
        {"OKButton", "OK", 160}, {"CancelButton", "キャンセル", 256}, {"HelpButton", "ヘルプ", 352}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        // Below the fifth row's folder box, which ends at 309.
        place(button, b.x, 322, 81, 25);
        // 160 is OK, 256 is Cancel (reject leaves m_cancelled true), and anything else is Help.
        if (b.x == 160) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, &frmBookShelfDialog::OKButton_Click);
        } else if (b.x == 256)
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(button, &QPushButton::clicked, this, &showSettingsHelp);
    }
    // Called last because it writes into the widgets created above.
    ShowShelvesInUse();
}

void frmBookShelfDialog::ShowShelvesInUse()
{
    // Position p maps to a slot through ShelfInstanceNos. A slot without a shelf is skipped, and
    // its row stays blank with the defaults.
    for (int p = 0; p < m_state.BookShelfN && p < 5; ++p) {
        const int slot = m_state.ShelfInstanceNos[size_t(p)];
        clsBookShelf* shelf = shelfInSlot(m_state, slot);
        if (!shelf)
            continue;
        txtBookShelfRootFolder[size_t(p)]->setText(shelf->BookShelfRootFolder());
        txtBookShelfName[size_t(p)]->setText(shelf->BookShelfName());
        cmbOrder[size_t(p)]->setCurrentIndex(ShelfOrderIndex(shelf->BookOrder()));
        // Normalises the shelf's own value, so any non-zero switch, such as 2, is stored back as
        // 1.
        shelf->setBookShelfTitleDisp(shelf->BookShelfTitleDisp() == 0 ? 0 : 1);
        chkTitleDisp[size_t(p)]->setChecked(shelf->BookShelfTitleDisp() == 1);
    }
}

QList<ShelfSettingsRow> frmBookShelfDialog::rows() const
{
    QList<ShelfSettingsRow> list;
    // Always five entries in row order, with roots trimmed and the title switch as 0 or 1.
    for (size_t r = 0; r < 5; ++r)
        list << ShelfSettingsRow{txtBookShelfName[r]->text(), TrimmedShelfRoot(txtBookShelfRootFolder[r]->text()),
                                 cmbOrder[r]->currentIndex(), chkTitleDisp[r]->isChecked() ? 1 : 0};
    return list;
}

void frmBookShelfDialog::cmdDelete_Click(int row)
{
    // Only the name and root are cleared; the row's order and title switch keep their values.
    txtBookShelfName[size_t(row)]->clear();
    txtBookShelfRootFolder[size_t(row)]->clear();
}

void frmBookShelfDialog::cmdSearch_Click(int row)
{
    // Without a store no picker can be built, so the button does nothing.
    if (!m_state.Store)
        return;
    frmDirSelectBox box(*m_state.Store, m_state.Types, this);
    box.setWindowTitle(QStringLiteral("本棚のルートフォルダ選択"));
    box.setMakeFolder(false);
    // The start folder comes from the root stored for this row in the state, not from the text
    // box. When that root is empty, the last browsed folder is used.
    const QString current = m_state.ShelfRootFolders[size_t(row)];
    box.setInitDir(current.isEmpty() ? m_lastBrowseFolder : current);
    box.exec();
    // Assigned before the empty check, so an empty pick also empties the remembered folder.
    m_lastBrowseFolder = box.Folder();
    if (m_lastBrowseFolder.isEmpty())
        return;
    const QString root = TrimmedShelfRoot(m_lastBrowseFolder);
    // The shelf file must hold the root: a folder it cannot is refused as it is picked.
    if (!StorableTypedText(QString::number(row + 1) + QStringLiteral(" 番目のルートフォルダ"), root,
                           TypedKind::FileName, kTitle))
        return;
    // Written before the whole-drive test, so a refused drive still shows in the row. OK refuses
    // it again through CheckShelfRows with isWholeDrive.
    txtBookShelfRootFolder[size_t(row)]->setText(root);
    if (isWholeDrive(root)) {
        msgBox(QStringLiteral("固定ディスクの場合とネッワークの場合は、ドライブ全体を") + kCrLf +
                   QStringLiteral("本棚のルートフォルダにすることは出来ません。") + kCrLf +
                   QStringLiteral("フォルダ毎に行ってください。"),
               MsgButtons::OK, QStringLiteral("ルートフォルダチェック"));
        return;
    }
    bool noIdentity = false;
    const QString volume = GetRemovableVolumeName(root, noIdentity);
    const QString problem = QStringLiteral("アルバム名決定の問題点");
    // Only a warning: the method goes on to name the row.
    if (noIdentity) {
        msgBox(QString::number(row + 1) + QStringLiteral("番の本棚は、リムーバブルドライブであり、ボリウムラベルが") +
                   kCrLf + QStringLiteral("ありませんので、ディスクを交換したときにディスクの区別がつきません。") +
                   kCrLf + kCrLf +
                   QStringLiteral("もしも出来るなら、ルートフォルダーをドライブのルートでなく、その後の") + kCrLf +
                   QStringLiteral("フォルダを指定してください。") + kCrLf + kCrLf +
                   QStringLiteral("出来ない場合には、同一ドライブに２枚のボリウムラベルの無いディスクが") + kCrLf +
                   QStringLiteral("あった場合には同じディスクと認識されてしまいます。") + kCrLf + kCrLf +
                   QStringLiteral("ボリウムラベルを付けるには、ツリービューでドライブを右クリックしてくだ") + kCrLf +
                   QStringLiteral("さい。"),
               MsgButtons::OK, problem);
    }
    // A volume name, when one is returned, becomes the shelf name. Otherwise the folder's last
    // name is used and selected so it can be typed over.
    if (!volume.isEmpty()) {
        txtBookShelfName[size_t(row)]->setText(volume);
        msgBox(QString::number(row + 1) + QStringLiteral("番の本棚は、リムーバブルドライブであり、ディレクトリーが") +
                   kCrLf + QStringLiteral("ありませんので、ディスクを交換したときにディスクの区別がつきませんので、") +
                   kCrLf + QStringLiteral("ディスクのボリウムラベルをアルバム名にしました。") + kCrLf + kCrLf +
                   QStringLiteral("ディスクを確認するためにこのアルバム名が使われますので、アルバム名を") + kCrLf +
                   QStringLiteral("変更しないでください。"),
               MsgButtons::OK, problem);
    } else {
        txtBookShelfName[size_t(row)]->setText(GetLastFolderName(root));
        txtBookShelfName[size_t(row)]->setFocus();
        txtBookShelfName[size_t(row)]->selectAll();
    }
}

void frmBookShelfDialog::OKButton_Click()
{
    for (int slot = 0; slot < 5; ++slot) {
        BookShelfAccess* shelf = m_state.BookShelfObj[size_t(slot)];
        // Each existing slot object not yet opened is opened with its slot number before any
        // check. This happens even when OK then returns without accepting.
        if (shelf && !shelf->BookShelfOpened())
            shelf->BookShelfOpen(slot, QString(), QString(), QString(), true, -1);
    }
    QList<ShelfSettingsRow> list = rows();
    // Names are stored in the shelf file: they must fit its text form.
    for (int r = 0; r < list.size(); ++r) {
        const QString row = QString::number(r + 1);
        const auto name =
            StorableTypedText(row + QStringLiteral(" 番目の本棚名"), list[r].name, TypedKind::FreeText, kTitle);
        if (!name || !StorableTypedText(row + QStringLiteral(" 番目のルートフォルダ"), list[r].root,
                                        TypedKind::FileName, kTitle))
            return;
        list[r].name = *name;
    }
    const QString refusal = CheckShelfRows(list, isWholeDrive);
    if (!refusal.isEmpty()) {
        // The caption is chosen from the refusal text itself: a message starting with the
        // fixed-disk phrase gets the root-folder-check caption.
        const bool drive = refusal.startsWith(QStringLiteral("固定ディスク"));
        msgBox(refusal, MsgButtons::OK, drive ? QStringLiteral("ルートフォルダチェック") : kTitle);
        return;
    }
    for (int r = 0; r < list.size(); ++r) {
        const QString& root = list[r].root;
        // Only non-empty roots on a fixed drive that are not ready are asked about; other roots
        // pass without a question.
        if (root.isEmpty() || !IsFixedDrive(root) || IsFolderReady(root))
            continue;
        const QString text = QString::number(r + 1) + QStringLiteral(" 番目のルートフォルダ") + kCrLf + kCrLf +
                             QLatin1Char('"') + root + QLatin1Char('"') + kCrLf + kCrLf +
                             QStringLiteral("は見つかりませんでした。") + kCrLf + kCrLf +
                             QStringLiteral("このまま進めますか？。");
        // Any answer but OK abandons the whole OK, not just this row.
        if (msgBox(text, MsgButtons::OKCancel, kTitle, MsgIcon::None, 2) != MsgResult::OK)
            return;
    }
    QList<ShelfInUse> old;
    for (int p = 0; p < m_state.BookShelfN && p < 5; ++p) {
        const int slot = m_state.ShelfInstanceNos[size_t(p)];
        const clsBookShelf* shelf = shelfInSlot(m_state, slot);
        // A slot without a shelf still gets an entry with empty strings, so old keeps one entry
        // per position in use.
        old << (shelf ? ShelfInUse{slot, shelf->BookShelfName(), shelf->BookShelfRootFolder(), shelf->BookOrder()}
                      : ShelfInUse{slot, QString(), QString(), QString()});
    }
    const ShelfSettingsResult result = AssignShelfSlots(list, old);
    // The confirmation appears only when no shelf remains; declining keeps the dialog open.
    if (result.BookShelfN == 0 && msgBox(QStringLiteral("ルートフォルダーが一つも設定されていませんが、") + kCrLf +
                                             QStringLiteral("本棚をすべて削除してよろしいですか？"),
                                         MsgButtons::OKCancel, kTitle, MsgIcon::None, 2) != MsgResult::OK)
        return;
    // This is the only path that sets the result and marks the dialog as not cancelled.
    m_result = result;
    m_cancelled = false;
    accept();
}

} // namespace zv
