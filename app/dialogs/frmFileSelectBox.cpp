/*
 * Runs a file chooser that collects its options through setters and applies them in load() on
 * first show: it parses the filter string into descriptions and patterns, starts in InitDir or the
 * current folder, and reads the recent paths from the settings. Drive, folder and file type
 * changes all end in fillFiles, which lists the folder through the current pattern into whichever
 * of the two list widgets MultiSelect picks. Selecting files writes their names into m_files and
 * the name box; Open passes the selection and the typed text to FileOpenRules and accepts only
 * when that chose something. done() empties the results unless Open accepted, and it always saves
 * the recent list; layOut places the controls again on every resize.
 */
#include "app/dialogs/frmFileSelectBox.h"

#include "app/dialogs/drivelistbox.h"
#include "app/dialogs/folderbuttons.h"
#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/recentpaths.h"
#include "app/dialogs/twips.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace zv {

namespace {

// Key prefix for the recent-path entries in the settings store.
const QString kRecentPrefix = QStringLiteral("FBeforePath");

} // namespace

// Widgets are built here but not filled; load() does that on first show. Only the drive box,
// folder buttons and Help get fixed positions, because layOut places the rest according to the
// dialog's size.
frmFileSelectBox::frmFileSelectBox(SettingsStore& settings, const QString& picFilePattern, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_picFilePattern(picFilePattern)
{
    setObjectName(QStringLiteral("frmFileSelectBox"));
    setWindowTitle(QStringLiteral("FileSelectBox"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(twipsToPixels(9750), twipsToPixels(5310));

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    placeTwips(Drive1, 120, 120, 4575, 300);
    Dir1 = new FolderListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // Two lists exist, one with single and one with extended selection; both start hidden and load
    // shows only the one MultiSelect picks, so MultiSelect must be set before the first show.
    for (int i = 0; i < 2; ++i) {
        File1[i] = new QListWidget(this);
        File1[i]->setObjectName(QStringLiteral("File1(%1)").arg(i));
        File1[i]->setSelectionMode(i == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        File1[i]->hide();
        connect(File1[i], &QListWidget::itemSelectionChanged, this, &frmFileSelectBox::selectionChanged);
    }
    m_buttons = new FolderButtons(this, Dir1, QStringLiteral("フォルダ名確認"));
    placeTwips(m_buttons->back(), 5160, 120, 330, 285);
    placeTwips(m_buttons->up(), 5640, 120, 330, 285);
    placeTwips(m_buttons->newFolder(), 6120, 120, 330, 285);

    const QString captions[3] = {QStringLiteral("開く"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        // With no default button, Enter in the name box is handled only through its returnPressed
        // connection.
        Command1[i]->setAutoDefault(false);
    }
    placeTwips(Command1[2], 8160, 120, 1335, 285);
    Label1 = new QLabel(QStringLiteral("ファイル名"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // NoInsert keeps typed names out of the drop-down, which holds only the recent paths.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = new QLabel(QStringLiteral("ファイルの種類"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Started by load only when FolderFix is set; when it fires, applyFolderFix locks navigation
    // after the dialog has appeared.
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);

    connect(Dir1, &FolderListBox::changed, this, &frmFileSelectBox::folderChanged);
    connect(Drive1, &DriveListBox::drivePicked, this, &frmFileSelectBox::drivePicked);
    connect(Combo2, &QComboBox::activated, this, &frmFileSelectBox::fileTypeChosen);
    // Enter in the name box acts like the Open button.
    connect(Combo1->lineEdit(), &QLineEdit::returnPressed, this, &frmFileSelectBox::openClicked);
    connect(Command1[0], &QPushButton::clicked, this, &frmFileSelectBox::openClicked);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmFileSelectBox::helpClicked);
    connect(Timer1, &QTimer::timeout, this, &frmFileSelectBox::applyFolderFix);
    resize(twipsToPixels(9750), twipsToPixels(5310));
}

void frmFileSelectBox::drivePicked(const QString& root)
{
    // A drive that cannot be read puts the list back on the folder's drive.
    if (!Dir1->setPath(root))
        Drive1->setDriveOf(Dir1->path());
}

void frmFileSelectBox::fileTypeChosen(int index)
{
    showTypeFromStart();
    // When the index is out of range, the pattern and the file list stay as they were.
    if (index >= 0 && index < m_filters.patterns.size()) {
        m_pattern = m_filters.patterns[index];
        fillFiles();
    }
}

// A chosen type is longer than its box: show its name, the start, rather than the end
// of its list of patterns with the name cut off at the left.
void frmFileSelectBox::showTypeFromStart()
{
    if (QLineEdit* edit = Combo2->lineEdit())
        edit->setCursorPosition(0);
}

void frmFileSelectBox::helpClicked()
{
    msgBox(QStringLiteral("ファイルは、シフトキー、コントロールキーを押しながら\n"
                          "クリックすることで複数選択できます。\n\n"
                          "[フォルダ]の右の下向き矢印をクリックすると、以前に選択された\n"
                          "ファイルが選べます。\n"
                          "複数選択されていた場合には最初のファイルになります。"),
           MsgButtons::OK, windowTitle());
}

void frmFileSelectBox::setFileCount(int count)
{
    // Example: with one name and a count of 3, two empty names are appended; a count below the
    // current size changes nothing.
    while (m_files.size() < count)
        m_files << QString();
}

void frmFileSelectBox::setFile(int index, const QString& name)
{
    // An empty list grows to one entry so that setFile(0, name) works without setFileCount; any
    // other index must already exist, or the call does nothing.
    if (m_files.isEmpty() && index == 0)
        m_files << QString();
    if (index >= 0 && index < m_files.size())
        m_files[index] = name;
}

QListWidget* frmFileSelectBox::fileList() const
{
    // MultiSelect must not change after load, because load showed only the list it picked at that
    // time.
    return File1[m_multiSelect ? 1 : 0];
}

void frmFileSelectBox::setVisible(bool visible)
{
    // load runs once, on the first show, before the dialog appears.
    if (visible && !m_loaded)
        load();
    QDialog::setVisible(visible);
}

void frmFileSelectBox::load()
{
    m_loaded = true;
    fileList()->show();
    // Guarantees that m_files[0] exists for the name box below.
    if (m_files.isEmpty())
        m_files << QString();
    m_filters = FileFilter::parse(m_filter, m_picFilePattern);
    Combo2->addItems(m_filters.descriptions);
    // FilterIndex counts from 1: 1 picks the first type, while 0 or an index past the patterns
    // leaves the type box unset and the pattern at *.*.
    const int index = m_filterIndex - 1;
    if (index >= 0 && index < m_filters.patterns.size()) {
        // -1 leaves no item current when the filter yields fewer descriptions than patterns.
        Combo2->setCurrentIndex(index < Combo2->count() ? index : -1);
        m_pattern = m_filters.patterns[index];
    }
    showTypeFromStart();
    // When InitDir is empty, or still leaves the folder list without a path, the current working
    // folder is used instead.
    if (!m_initDir.isEmpty()) {
        Drive1->setDriveOf(m_initDir);
        Dir1->setPath(m_initDir);
    }
    if (Dir1->path().isEmpty())
        Dir1->setPath(QDir::currentPath());
    m_recent = RecentPaths::load(m_settings, kRecentPrefix);
    Combo1->addItems(m_recent);
    // No recent entry is current, so pickedRecent reports nothing until the user picks one; the
    // edit text shows the proposed name.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(m_files[0]);
    m_buttons->folderChanged();
    m_buttons->newFolder()->setVisible(m_makeFolder);
    // With FolderFix the folder buttons are inactive at once, and the timer later disables the
    // drive and folder lists and hides the buttons.
    m_buttons->setActive(!m_folderFix);
    if (m_folderFix)
        Timer1->start();
    // Places the widgets for the starting size; after this, resizeEvent keeps them placed.
    layOut();
}

void frmFileSelectBox::applyFolderFix()
{
    Drive1->setEnabled(false);
    Dir1->setEnabled(false);
    m_buttons->up()->hide();
    m_buttons->back()->hide();
    m_buttons->newFolder()->hide();
}

void frmFileSelectBox::folderChanged(const QString& folder)
{
    // Keeps the buttons and the drive box in step with the new folder, then lists its files.
    m_buttons->folderChanged();
    Drive1->setDriveOf(folder);
    fillFiles();
}

void frmFileSelectBox::fillFiles()
{
    QListWidget* list = fileList();
    // Signals are blocked while the list is rebuilt, so clearing it does not run selectionChanged
    // and wipe m_files.
    const QSignalBlocker block(list);
    list->clear();
    QList<DirEntry> entries;
    // A folder that cannot be read leaves the list empty.
    if (!dirList(childPath(Dir1->path(), QStringLiteral("*")), Attr::Normal, entries).ok())
        return;
    for (const DirEntry& e : entries)
        if (FileFilter::matches(m_pattern, e.name))
            list->addItem(e.name);
}

void frmFileSelectBox::selectionChanged()
{
    QStringList names;
    QListWidget* list = fileList();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            names << list->item(i)->text();
    // The selection replaces the names completely; with nothing selected, m_files becomes empty
    // and the name box blank.
    m_files = names;
    Combo1->setCurrentIndex(-1);
    // Example: selecting a.jpg and b.jpg shows "a.jpg, b.jpg".
    Combo1->setEditText(names.join(QStringLiteral(", ")));
}

QString frmFileSelectBox::pickedRecent() const
{
    // A recent path counts as picked only while the edit text still equals the chosen item; once
    // it is edited, an empty string is returned.
    const int picked = Combo1->currentIndex();
    if (picked >= 0 && Combo1->currentText() == Combo1->itemText(picked))
        return Combo1->itemText(picked);
    return {};
}

void frmFileSelectBox::openClicked()
{
    QStringList selected;
    QListWidget* list = fileList();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            selected << list->item(i)->text();
    // FileOpenRules decides from the selection, the typed text, the picked recent path and the
    // folder; this method only acts on its result.
    const FileOpenRules::Result r =
        FileOpenRules::open(selected, Combo1->currentText(), pickedRecent(), Dir1->path(), m_files);
    // A refused name keeps the dialog open and leaves the name box as typed.
    if (r.refusedName) {
        msgBox(QStringLiteral("このファイル名\n\n  ") + Combo1->currentText() +
                   QStringLiteral("\n\nは、ファイル名として不適当です。"),
               MsgButtons::OK, QStringLiteral("ファイル名確認"));
        return;
    }
    // When nothing was chosen, the dialog closes as cancelled and done() clears the results.
    if (!r.chosen) {
        reject();
        return;
    }
    m_chosenFolder = r.folder;
    m_files = r.files;
    // Only the folder joined with the first file goes into the recent list.
    if (r.updateRecent && !m_files.isEmpty())
        m_recent = RecentPaths::chosen(m_recent, childPath(r.folder, m_files[0]));
    // Set before accept so that done keeps the results.
    m_accepted = true;
    accept();
}

void frmFileSelectBox::done(int result)
{
    // Every close other than Open's acceptance, such as Cancel, the close box or Escape, empties
    // the results so FileCount reads 0.
    if (!m_accepted) {
        m_chosenFolder.clear();
        m_files.clear();
    }
    // The recent list is saved on every close, even a cancelled one, although only Open changes
    // it.
    RecentPaths::save(m_settings, kRecentPrefix, m_recent);
    QDialog::done(result);
}

void frmFileSelectBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Places the children again after the base class has handled the resize.
    layOut();
}

void frmFileSelectBox::layOut()
{
    // a is half of the width beyond the 9750-twip design width. Example: at 11750 twips a is 1000,
    // so the folder list is 5575 wide, the file list starts at 5800 and is 5815 wide, the name and
    // type boxes are 8000 wide, and Open and Cancel move to 10160.
    const double w = pixelsToTwips(width());
    const double h = pixelsToTwips(height());
    const double a = (w - 9750) / 2;
    // Heights follow the dialog: the lists end 1650 and 1620 twips above the bottom, which leaves
    // room for the name and type rows beneath them.
    placeTwips(Dir1, 120, 480, a + 4575, h - 1650);
    for (QListWidget* list : File1)
        placeTwips(list, a + 4800, 480, a + 4815, h - 1620);
    placeTwips(Label1, 600, h - 990, 1335, 255);
    placeTwips(Combo1, 1920, h - 990, 2 * a + 6000, 300);
    placeTwips(Label2, 600, h - 510, 1335, 255);
    placeTwips(Combo2, 1920, h - 510, 2 * a + 6000, 300);
    placeTwips(Command1[0], 2 * a + 8160, h - 990, 1335, 315);
    placeTwips(Command1[1], 2 * a + 8160, h - 570, 1335, 315);
}

} // namespace zv
