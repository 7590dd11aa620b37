/*
 * Runs the start-up open and keeps the user's input away from the main window until it is done.
 * StartupInputHold filters user input to the window's widgets, menus and actions application-wide,
 * and lifts the filter once the start timer has fired or when it is destroyed. Timer4_Timer opens
 * a command-line album alone. Otherwise it builds the folder tree, may reopen the last album, and
 * may search near the newest listed album for a newer picture folder, which FindNewerAlbumFolder
 * picks.
 */
#include "app/mainwindow/navigation/StartupOpen.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/comparedates.h"
#include "platform/drives/driveservice.h"
#include "platform/text/datevalue.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace zv {

namespace {

double folderCreated(const QString& folder)
{
    const QDateTime created = drives().folderCreated(folder);
    // -1 when no valid creation time is known.
    return created.isValid() ? dateValueFromDateTime(created) : -1;
}

// Whether the window takes obj's input: obj is the window, one of its widgets, a menu of
// it, or an action or shortcut of those; a window of its own (a dialog) is not part of it.
bool partOf(const QObject* obj, const QWidget* window)
{
    for (; obj; obj = obj->parent()) {
        if (obj == window)
            return true;
        const auto* widget = qobject_cast<const QWidget*>(obj);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget))
            return false;
    }
    return false;
}

// Only these types are held; painting, resizing and timers still run.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

StartupInputHold::StartupInputHold(QWidget& window, QTimer& start) : QObject(&window), m_window(window)
{
    // An application-wide filter sees each event before its receiver does, which catches widgets
    // created later too.
    qApp->installEventFilter(this);
    // Connected after the start's own handler, so it runs once that has returned.
    connect(&start, &QTimer::timeout, this, &StartupInputHold::release);
}

StartupInputHold::~StartupInputHold()
{
    release();
}

void StartupInputHold::release()
{
    // Idempotent, so the timer and the destructor may both call it.
    if (!m_holding)
        return;
    m_holding = false;
    qApp->removeEventFilter(this);
}

bool StartupInputHold::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops the event; anything else reaches its receiver as usual.
    return m_holding && isUserInput(event->type()) && partOf(watched, &m_window);
}

QString StartupOpen::commandLineFolder(const QString& commandLine) const
{
    const QString folder = GetAlbumFolderFromPath(commandLine, m_types);
    // Empty unless the derived album folder is found by SafeDir and is a directory.
    if (folder.isEmpty() || orvi::SafeDir(folder, orvi::kMaskFolders).isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

void StartupOpen::Timer4_Timer(const QString& commandLine)
{
    if (!commandLine.isEmpty()) {
        // OpenAlbumRequest is set even when the folder is not opened, and a command line skips the
        // tree, the reopen and the search.
        m_album.OpenAlbumRequest = GetAlbumFolderFromPath(commandLine, m_types);
        if (!commandLineFolder(commandLine).isEmpty())
            m_opening.OpenAlbum(m_album.OpenAlbumRequest, false, false, false);
        return;
    }

    if (m_settings.m_ListDisplay) {
        m_host.setBusy(true);
        // m_ListOverlay is off while the tree is built and gets its old value back afterwards.
        const bool overlay = std::exchange(m_settings.m_ListOverlay, false);
        m_host.showListPaneFrame(true);
        // Expansion is restored only for list index 0 with ReproduceTreeView 1.
        m_host.buildFolderTree(m_settings.m_ListIndexNo == 0 && m_settings.ReproduceTreeView == 1);
        m_settings.m_ListOverlay = overlay;
        m_host.setBusy(false);
    } else {
        m_host.showListPaneFrame(false);
        m_host.buildFolderTree(false);
    }

    if (m_settings.ReOpenLastOpenAlbum == 1) {
        const int type = FolderFacts::GetFolderDriveInfo(m_settings.m_LastOpenAlbum);
        // A missing folder gives type 0, so with ReproduceOnlyHDD 1 it is not reopened; other
        // values of ReproduceOnlyHDD reopen nothing.
        if ((m_settings.ReproduceOnlyHDD == 1 && type == int(DriveType::Fixed)) || m_settings.ReproduceOnlyHDD == 0) {
            m_host.setBusy(true);
            m_opening.OpenAlbum(m_settings.m_LastOpenAlbum, false, false, false);
            if (m_settings.m_ListDisplay && m_settings.m_ListIndexNo == 0)
                m_host.RevealFolderInTree(m_settings.m_LastOpenAlbum);
            m_host.setBusy(false);
        }
    }

    // Entry 0 of list 2 is the reference; the search runs only when it lies on a fixed drive.
    if (m_settings.ResearchNewAlbum == 1 && m_lists.ListN(2) > 0) {
        const QString newest = m_lists.AlbFolder(2, 0);
        if (FolderFacts::GetFolderDriveInfo(newest) != int(DriveType::Fixed))
            return;
        m_host.setBusy(true);
        m_host.showSearchingText(true);
        m_host.hideListPaneFrame();
        const QString found = FindNewerAlbumFolder(newest);
        m_host.showListPaneFrame(m_settings.m_ListDisplay);
        m_host.showSearchingText(false);
        m_host.setBusy(false);
        if (!found.isEmpty())
            m_opening.OpenAlbum(found, false, false, false);
    }
}

QString StartupOpen::parentFolder(const QString& folder)
{
    // The last "/" before the final character; a drive root (a mount point) is no
    // parent to search.
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2);
    // Searching from the second-last character skips a trailing "/"; "/pics" gives 0 and so no
    // parent. Example: "/media/u/d/pics/2020" gives "/media/u/d/pics", kept unless it is the drive
    // root.
    if (slash <= 0)
        return QString();
    const QString parent = folder.left(slash);
    const QString root = drives().driveName(parent);
    if (root.isEmpty() || parent == root || parent + QLatin1Char('/') == root)
        return QString();
    return parent;
}

QString StartupOpen::FindNewerAlbumFolder(const QString& folder) const
{
    if (folder.isEmpty())
        return QString();
    const QString parent = parentFolder(folder);
    if (parent.isEmpty())
        return QString();

    QStringList collected;
    FolderFacts::CollectSubFolders(parent, collected);
    // With fewer than 16 folders, the grandparent's tree is added, or the parent's again when the
    // grandparent is a root.
    if (collected.size() < 16) {
        const QString grandparent = parentFolder(parent);
        FolderFacts::CollectSubFolders(grandparent.isEmpty() ? parent : grandparent, collected);
    }

    const double reference = folderCreated(m_lists.AlbFolder(2, 0));
    auto listed = [this](const QString& candidate) {
        for (int list = 0; list < 3; ++list)
            for (int i = 0; i < m_lists.ListN(list); ++i)
                if (sameAlbumFolder(m_lists.AlbFolder(list, i), candidate))
                    return true;
        return false;
    };
    QList<QPair<QString, double>> kept;
    for (const QString& candidate : std::as_const(collected)) {
        // Only folders holding pictures themselves, created no earlier than the reference and in
        // none of lists 0..2, are kept.
        if (!m_facts.FolderHasPictures(candidate))
            continue;
        const double created = folderCreated(candidate);
        if (created >= reference && !listed(candidate))
            kept.append({candidate, created});
    }
    if (kept.isEmpty())
        return QString();
    // Sorts newest first, so the last is the earliest created candidate: dates 12, 10, 11 sort to
    // 12, 11, 10 and give the one of 10.
    for (qsizetype l = 0; l < kept.size(); ++l)
        for (qsizetype m = l + 1; m < kept.size(); ++m)
            if (kept[l].second < kept[m].second)
                std::swap(kept[l], kept[m]);
    return kept.last().first;
}

} // namespace zv
