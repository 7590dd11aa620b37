/*
 * Builds the Up, Back and New-folder tool buttons as children of the parent widget and sends their
 * clicks to the folder list box. Up and Back move the list through the back list and set
 * m_byButton first. The folderChanged call that the list's change then causes keeps the back list;
 * any other folder change clears it. showBackPicture swaps the Back picture and records its name
 * and a canGoBack property. While setActive(false) is in force, all three actions return at once.
 */
#include "app/dialogs/folderbuttons.h"

#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/newfoldercommand.h"
#include "app/dialogs/twips.h"
#include "platform/programfolder/programfolder.h"

#include <QFile>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

namespace zv {

FolderButtons::FolderButtons(QWidget* parent, FolderListBox* folders, const QString& refusedTitle)
    : QObject(parent), m_folders(folders), m_refusedTitle(refusedTitle)
{
    // The arrays are indexed alike, so button i gets tip i and fallback icon i: 0 is Up, 1 Back, 2
    // New folder, matching up(), back() and newFolder().
    const char* tips[3] = {"１つ上のフォルダへ", "直前に表示したフォルダへ移動", "新しいフォルダの作成"};
    const QStyle::StandardPixmap icons[3] = {QStyle::SP_FileDialogToParent, QStyle::SP_ArrowBack,
                                             QStyle::SP_FileDialogNewFolder};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QToolButton(parent);
        m_buttons[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        m_buttons[i]->setToolTip(QString::fromUtf8(tips[i]));
        m_buttons[i]->setIcon(parent->style()->standardIcon(icons[i]));
        m_buttons[i]->setAutoRaise(false);
    }
    connect(m_buttons[0], &QToolButton::clicked, this, &FolderButtons::goUp);
    connect(m_buttons[1], &QToolButton::clicked, this, &FolderButtons::goBack);
    connect(m_buttons[2], &QToolButton::clicked, this, &FolderButtons::makeFolder);
    // Back starts in its cannot-go-back state.
    showBackPicture(false);
}

void FolderButtons::showBackPicture(bool canGoBack)
{
    // The picture name is stored even when the file is missing, so backPicture() reports the state
    // whichever icon is shown.
    m_backPicture = canGoBack ? QStringLiteral("Dn2dir.bmp") : QStringLiteral("Dn1dir.bmp");
    const QString path = programFolder() + QLatin1Char('/') + m_backPicture;
    QIcon icon = QFile::exists(path) ? QIcon(path) : m_buttons[1]->style()->standardIcon(QStyle::SP_ArrowBack);
    m_buttons[1]->setIcon(icon);
    // Without the pictures the arrow shows the state by itself.
    m_buttons[1]->setDown(false);
    // The state is also kept as a dynamic property on the button, readable through
    // property("canGoBack").
    m_buttons[1]->setProperty("canGoBack", canGoBack);
}

void FolderButtons::folderChanged()
{
    // A change caused by goUp or goBack arrives with m_byButton set; the flag is used up once and
    // the back list is kept. Any other change, such as a double click in the list or a new folder,
    // empties it.
    if (m_byButton) {
        m_byButton = false;
        return;
    }
    m_backList.clear();
    showBackPicture(false);
}

void FolderButtons::goUp()
{
    if (!m_active)
        return;
    const auto parent = m_backList.up(m_folders->path());
    if (!parent)
        return;
    // The flag is set before setPath because setPath emits changed before it returns, so a
    // connected folderChanged sees it. If setPath refuses, nothing is emitted, so the flag is
    // cleared again to keep the next real change from looking like a button move.
    m_byButton = true;
    if (!m_folders->setPath(*parent))
        m_byButton = false;
    showBackPicture(true);
}

void FolderButtons::goBack()
{
    if (!m_active)
        return;
    const auto target = m_backList.back();
    if (!target)
        return;
    m_byButton = true;
    if (!m_folders->setPath(*target))
        m_byButton = false;
    // Back keeps the can-go-back picture until the back list has nothing left.
    if (!m_backList.canGoBack())
        showBackPicture(false);
}

void FolderButtons::makeFolder()
{
    if (!m_active)
        return;
    if (const auto made = NewFolderCommand::run(m_folders->path(), m_refusedTitle))
        m_folders->setPath(*made);
}

} // namespace zv
