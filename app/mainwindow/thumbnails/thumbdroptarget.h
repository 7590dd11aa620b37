#pragma once
// ThumbDropTarget: files and folders dropped on the thumbnail view (text/uri-list). Dropped
// pictures that pass the picture check are added to the open album through the host, after
// the explanation box; one dropped folder, or the folder of dropped pictures while no album
// is open, is opened as the album through the window's own open, the previous album opened
// again the same way when that fails. Refuses
// drops while the view's own drag out runs. Owned by ThumbnailPane; UI thread.

#include <QList>
#include <QStringList>

class QDragMoveEvent;
class QDropEvent;
class QString;
class QUrl;
class QWidget;

namespace orvi {
class IORVI;
}

namespace zv {

class ThumbnailPaneHost;
struct PendingPasteState;
struct ThumbViewState;

class ThumbDropTarget
{
public:
    ThumbDropTarget(orvi::IORVI& orvi, ThumbViewState& state, PendingPasteState& paste, ThumbnailPaneHost& host)
        : m_orvi(orvi), m_state(state), m_paste(paste), m_host(host)
    {
    }

    // What the pointer shows while something is dragged over the view.
    void dragOver(QDragMoveEvent& event);
    // The drop; window takes the keyboard focus after a dropped folder opened.
    void drop(QDropEvent& event, QWidget* window);

private:
    void openDropped(const QString& folder, QWidget* window);
    // The dropped paths split into folders and picture files the album could take.
    void sortDropped(const QList<QUrl>& urls, QStringList& folders, QStringList& pictures) const;
    // Pictures dropped on an open album are copied into it, after the explanation.
    void addDroppedPictures(const QStringList& pictures);

    orvi::IORVI& m_orvi;
    ThumbViewState& m_state;
    PendingPasteState& m_paste;
    ThumbnailPaneHost& m_host;
};

} // namespace zv
