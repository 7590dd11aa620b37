/*
 * Shows a folder chooser: a drive list, a folder list with back, up and new-folder buttons, an
 * editable box holding recently chosen folders, and a read-only field with the kind of the open
 * folder. The constructor only builds and wires the controls. load() fills them once, from
 * setVisible on the first show, so InitDir and MakeFolder set after construction still count. Each
 * move in the folder list goes through folderChanged, which updates the box, the drive and the
 * kind. openClicked fixes the result in m_chosen, and done() clears it on cancel and saves the
 * recent list on every close.
 */
#include "app/dialogs/frmDirSelectBox.h"

#include "app/dialogs/drivelistbox.h"
#include "app/dialogs/folderbuttons.h"
#include "app/dialogs/folderkind.h"
#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/recentpaths.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/pathhelpers.h"
#include "platform/prompt/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace zv {

namespace {

// Key prefix of the recent-folder list in the settings store; load() and done() both use it, so
// they read and write the same entries.
const QString kRecentPrefix = QStringLiteral("DBeforePath");

} // namespace

frmDirSelectBox::frmDirSelectBox(SettingsStore& settings, const PictureTypes& types, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_types(types)
{
    setObjectName(QStringLiteral("frmDirSelectBox"));
    setWindowTitle(QStringLiteral("DirSelectBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The design size is also the minimum, so the widths layOut gets by subtraction stay positive;
    // at 8085 twips Text2 is 8085 - 5670 = 2415 twips wide.
    setMinimumSize(twipsToPixels(8085), twipsToPixels(4935));

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    placeTwips(Drive1, 120, 120, 4575, 300);
    // Dir1 is not placed here; layOut sizes it from the dialog's current size.
    Dir1 = new FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    m_buttons = new FolderButtons(this, Dir1, QStringLiteral("フォルダ作成"));
    placeTwips(m_buttons->back(), 5040, 120, 330, 285);
    placeTwips(m_buttons->up(), 5520, 120, 330, 285);
    placeTwips(m_buttons->newFolder(), 6000, 120, 330, 285);

    Label1 = new QLabel(QStringLiteral("フォルダ名"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // With NoInsert, Enter does not add the typed text as an item, so the list holds only
    // m_recent.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the recent list: a typed path stays as typed, so 開く never takes a
    // recent sub-folder the box completed it to (the list stays behind the arrow).
    Combo1->setCompleter(nullptr);
    Label2 = new QLabel(QStringLiteral("フォルダの種類"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new TypedLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignHCenter);
    Text2->setReadOnly(true);
    const QString captions[3] = {QStringLiteral("開く"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
    }

    connect(Dir1, &FolderListBox::changed, this, &frmDirSelectBox::folderChanged);
    connect(Drive1, &DriveListBox::drivePicked, this, [this](const QString& root) {
        // An unreachable drive is undone silently.
        if (!Dir1->setPath(root))
            Drive1->setDriveOf(Dir1->path());
    });
    connect(Combo1, &QComboBox::activated, this, &frmDirSelectBox::recentPicked);
    connect(Command1[0], &QPushButton::clicked, this, &frmDirSelectBox::openClicked);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmDirSelectBox::helpClicked);
    resize(twipsToPixels(8085), twipsToPixels(4935));
}

// Only the first character is upper-cased, so "c:/x" becomes "C:/x" and "/home/x" is unchanged.
QString frmDirSelectBox::Folder() const
{
    if (m_chosen.isEmpty())
        return {};
    return m_chosen.left(1).toUpper() + m_chosen.mid(1);
}

void frmDirSelectBox::setVisible(bool visible)
{
    // load runs on the first show only, never in the constructor, so it reads the properties the
    // caller set before exec().
    if (visible && !m_loaded)
        load();
    QDialog::setVisible(visible);
}

void frmDirSelectBox::load()
{
    m_loaded = true;
    m_chosen.clear();
    // The start folder: InitDir, else the home folder (the root only when neither can be
    // shown).
    const QString home = QDir::homePath();
    const QString start = m_initDir.isEmpty() ? home : m_initDir;
    Drive1->setDriveOf(start);
    if (!Dir1->setPath(start) && !Dir1->setPath(home))
        Dir1->setPath(QStringLiteral("/"));
    // The drive is set again from the folder actually opened, since start may have failed and home
    // or the root been taken instead.
    Drive1->setDriveOf(Dir1->path());
    m_recent = RecentPaths::load(m_settings, kRecentPrefix);
    // clear() would empty the edit text, so the text is kept and put back. Index -1 means no
    // recent entry counts as picked.
    const QString shown = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(m_recent);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(shown);
    m_buttons->newFolder()->setVisible(m_makeFolder);
    layOut();
}

void frmDirSelectBox::folderChanged(const QString& folder)
{
    // m_boxText records text the dialog put in the box, so openClicked can tell it apart from text
    // the user typed.
    Combo1->setEditText(folder);
    m_boxText = folder;
    m_buttons->folderChanged();
    Drive1->setDriveOf(folder);
    int count = 0;
    // GetFolderKind fills count through its reference; the kind and the count together make the
    // shown text.
    const int kind = GetFolderKind(folder, count, m_types);
    Text2->setText(folderKindText(kind, count));
}

void frmDirSelectBox::recentPicked(int index)
{
    const QString entry = Combo1->itemText(index);
    // An entry is followed only when SafeDir gives a name, it is a directory and the list can open
    // it. Otherwise a notice replaces the text and is stored in m_boxText, so 開く treats it as not
    // typed and falls back to the open folder.
    const QString name = orvi::SafeDir(entry, orvi::kMaskHiddenFolders);
    if (!name.isEmpty() && QFileInfo(entry).isDir() && Dir1->setPath(entry)) {
        Combo1->setCurrentIndex(index);
        return;
    }
    Combo1->setCurrentIndex(-1);
    m_boxText = QStringLiteral("このフォルダは見つかりません");
    Combo1->setEditText(m_boxText);
}

void frmDirSelectBox::openClicked()
{
    // A picked recent entry that still shows in the box is the choice; a path typed in the
    // box is the choice when it names an existing folder (relative to the open folder);
    // else the folder list's open folder.
    const QString typed = Combo1->currentText().trimmed();
    const int picked = Combo1->currentIndex();
    // An entry counts as picked only while the box still shows its exact text; editing it after
    // the pick sends the text down the typed branch.
    if (picked >= 0 && Combo1->currentText() == Combo1->itemText(picked)) {
        m_chosen = GetFolderOfPath(Combo1->itemText(picked));
    } else if (!typed.isEmpty() && Combo1->currentText() != m_boxText) {
        const QString path = typedFolder(typed, Dir1->path());
        if (path.isEmpty()) {
            msgBox(QStringLiteral("フォルダ「%1」は見つかりません。").arg(typed) + QStringLiteral("\r\n\r\n") +
                       QStringLiteral("既にあるフォルダの名前を入力するか、一覧からフォルダを選んでください。"),
                   MsgButtons::OK, windowTitle(), MsgIcon::Exclamation);
            return;
        }
        m_chosen = path;
    } else {
        m_chosen = Dir1->path();
    }
    if (!m_chosen.isEmpty())
        m_recent = RecentPaths::chosen(m_recent, m_chosen);
    accept();
}

QString frmDirSelectBox::typedFolder(const QString& typed, const QString& openFolder)
{
    QString path = typed;
    // Only "~" alone or "~/…" is expanded: "~/Pictures" becomes home + "/Pictures", while "~user"
    // stays a relative name.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // absoluteFilePath leaves an absolute path as it is and resolves a relative one against the
    // open folder, or home when that is empty: "sub" with "/a" open gives "/a/sub".
    const QFileInfo info(QDir(openFolder.isEmpty() ? QDir::homePath() : openFolder).absoluteFilePath(path));
    if (!info.isDir())
        return QString();
    // cleanPath removes "." and ".." parts and repeated slashes: "/a/b/../c" becomes "/a/c".
    return QDir::cleanPath(info.absoluteFilePath());
}

void frmDirSelectBox::helpClicked()
{
    msgBox(QStringLiteral("フォルダを選択すると、\n"
                          "このプログラムで開いたことのある場合には、[フォルダの種類]に\n"
                          "「アルバムフォルダ　画像数 : **」と表示されます。\n\n"
                          "開いたことのないフォルダで画像ファイルがある場合には、\n"
                          "「画像フォルダ　画像数 : **」と表示されます。\n\n"
                          "画像の無いフォルダは、「フォルダ」と表示されます。\n\n\n"
                          "[フォルダ]の右の下向き矢印をクリックすると、以前に選択された\n"
                          "フォルダが選べます。"),
           MsgButtons::OK, windowTitle());
}

void frmDirSelectBox::done(int result)
{
    // Any result but Accepted empties the choice, so Folder() returns empty after cancel or close.
    if (result != QDialog::Accepted)
        m_chosen.clear();
    // Saved on every close; only openClicked changes the list, so a cancel writes back what load
    // read.
    RecentPaths::save(m_settings, kRecentPrefix, m_recent);
    QDialog::done(result);
}

void frmDirSelectBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmDirSelectBox::layOut()
{
    // Positions are worked out in twips from the current size, with bottom and right anchoring
    // done by subtracting from h and w. At w = 8085 the buttons' left edges are 3960, 5400 and
    // 6840, and the last, 1095 wide, ends at 7935.
    const double w = pixelsToTwips(width());
    const double h = pixelsToTwips(height());
    placeTwips(Dir1, 120, 480, int(w - 270), int(h - 1485));
    placeTwips(Label1, 240, int(h - 795), 1200, 255);
    placeTwips(Label2, 120, int(h - 375), 1300, 255);
    placeTwips(Combo1, 1440, int(h - 855), int(w - 1590), 300);
    placeTwips(Text2, 1440, int(h - 435), int(w - 5670), 320);
    for (int i = 0; i < 3; ++i)
        placeTwips(Command1[i], int(w - 4125 + 1440 * i), int(h - 435), i == 2 ? 1095 : 1335, 315);
}

} // namespace zv
