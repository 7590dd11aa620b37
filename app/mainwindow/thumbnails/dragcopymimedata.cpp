/*
 * Makes a drag's copies only when the drop target first asks for text/uri-list. The first
 * retrieveData call runs the maker and keeps its paths. Every call then turns those paths into
 * file URLs: as CRLF-separated encoded text when bytes or a string are asked for, otherwise as a
 * list of URLs.
 */
#include "app/mainwindow/thumbnails/dragcopymimedata.h"

#include <QUrl>

namespace zv {

namespace {
const QString kUriList = QStringLiteral("text/uri-list");
}

DragCopyMimeData::DragCopyMimeData(std::function<QStringList()> makeCopies) : m_makeCopies(std::move(makeCopies)) {}

QStringList DragCopyMimeData::formats() const
{
    return {kUriList};
}

bool DragCopyMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == kUriList;
}

QVariant DragCopyMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != kUriList)
        return QMimeData::retrieveData(mimeType, type);
    if (!m_made) {
        // The flag is set before the maker runs, so an empty result is never retried.
        m_made = true;
        if (m_makeCopies)
            m_copies = m_makeCopies();
    }
    QList<QVariant> urls;
    for (const QString& path : m_copies)
        urls.append(QUrl::fromLocalFile(path));
    if (type.id() == QMetaType::QByteArray || type.id() == QMetaType::QString) {
        QByteArray text;
        for (const QString& path : m_copies)
            text += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        return text;
    }
    return urls;
}

} // namespace zv
