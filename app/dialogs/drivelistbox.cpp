/*
 * Fills a combo box with mount points that hold files. Each item shows the root, the volume name
 * and the drive kind, and keeps the root as its item data. refresh rebuilds the list and restores
 * the earlier selection through setDriveOf, which adds a missing drive instead of failing. The
 * activated signal reports the picked root.
 */
#include "app/dialogs/drivelistbox.h"

#include "app/dialogs/drvpropertyrules.h"
#include "platform/drives/driveservice.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace zv {

namespace {

QString driveItemText(const DriveInfo& d)
{
    QString text = d.root;
    if (!d.volumeName.isEmpty())
        text += QStringLiteral("  [") + d.volumeName + QLatin1Char(']');
    return text + QStringLiteral("  (") + DrvPropertyRules::DriveKindText(d.type) + QLatin1Char(')');
}

} // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    // This fires only when the user picks an item, not on setCurrentIndex from refresh or
    // setDriveOf. It passes the root kept as item data, not the display text.
    connect(this, &QComboBox::activated, this, [this](int index) { emit drivePicked(itemData(index).toString()); });
    refresh();
}

void DriveListBox::refresh()
{
    // This is read before clear, which drops the selection, so the same drive can be shown again
    // afterwards.
    const QString current = drive();
    clear();
    // The root file system is always listed, even when no mounted volume reports it.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Only file systems that hold files: no pseudo or system mounts.
        const QString root = volume.rootPath();
        const QByteArray type = volume.fileSystemType();
        if (!volume.isValid() || !QFileInfo(root).isDir() || root.startsWith(QLatin1String("/etc")) ||
            type == "squashfs" || type == "overlay" || root.startsWith(QLatin1String("/proc")) ||
            root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev")) ||
            (root.startsWith(QLatin1String("/run")) && !root.startsWith(QLatin1String("/run/media"))) ||
            root.startsWith(QLatin1String("/boot")) || root.startsWith(QLatin1String("/snap")))
            continue;
        if (!roots.contains(root))
            roots << root;
    }
    // The home folder's drive is added even when the mount filter above dropped it.
    const QString home = drives().driveName(QDir::homePath());
    if (!home.isEmpty() && !roots.contains(home))
        roots << home;
    // Sorting with letter case ignored makes the order independent of the order of mounting.
    std::sort(roots.begin(), roots.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& root : roots) {
        const DriveResult d = drives().drive(root);
        DriveInfo info = d.info;
        info.root = root;
        addItem(driveItemText(info), root);
    }
    if (!current.isEmpty())
        setDriveOf(current);
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

void DriveListBox::setDriveOf(const QString& path)
{
    QString root = drives().driveName(path);
    // A path the drive service cannot place falls back to the root file system.
    if (root.isEmpty())
        root = QStringLiteral("/");
    int index = findData(root);
    if (index < 0) {
        DriveInfo info = drives().drive(root).info;
        info.root = root;
        addItem(driveItemText(info), root);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace zv
