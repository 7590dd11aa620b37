/*
 * Fills the list with one row per level of the open folder's path, from the root down, followed by
 * its sub-folders one level deeper. Each row is indented two spaces per level and carries its full
 * path in Qt::UserRole. Activating a row opens the path stored in it, and each successful setPath
 * emits changed with the cleaned path.
 */
#include "app/dialogs/folderlistbox.h"

#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace zv {

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

bool FolderListBox::setPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    // The folder must be absolute, exist, and be readable and enterable; otherwise the rows and
    // m_path stay as they were.
    if (!info.isAbsolute() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // For example, "/home/a" gives rows "/" at level 0, "home" at 1 and "a" at 2, each path built
    // with childPath.
    QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    int level = 0;
    auto add = [this](const QString& text, const QString& path, int level, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(level * 2, QLatin1Char(' ')) + text, this);
        item->setData(Qt::UserRole, path);
    };
    add(QStringLiteral("/"), at, level, open);
    for (const QString& part : parts) {
        at = childPath(at, part);
        add(part, at, ++level, open);
    }
    // The open folder, the last path row, becomes current before the sub-folder rows are appended.
    setCurrentRow(count() - 1);
    QList<DirEntry> entries;
    // If the listing fails, the folder still opens, only without sub-folder rows.
    if (dirList(childPath(clean, QStringLiteral("*")), Attr::Directory, entries).ok()) {
        for (const DirEntry& e : entries)
            if (e.attributes & Attr::Directory)
                add(e.name, childPath(clean, e.name), level + 1, closed);
    }
    m_path = clean;
    emit changed(m_path);
    return true;
}

QStringList FolderListBox::subFolders() const
{
    QStringList names;
    // Counts the path rows above the sub-folders. "/" has one row; "/home/a" has two slashes and
    // three rows. In both cases the sub-folders start at row depth + 1.
    const int depth = m_path == QLatin1String("/") ? 0 : int(m_path.count(QLatin1Char('/')));
    for (int i = depth + 1; i < count(); ++i)
        names << QFileInfo(item(i)->data(Qt::UserRole).toString()).fileName();
    return names;
}

} // namespace zv
