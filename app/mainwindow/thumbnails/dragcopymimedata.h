#pragma once
// DragCopyMimeData: the data of a drag out of the thumbnail view. It offers a file list
// (text/uri-list) but makes the copies only when the drop target first asks for the list,
// and only once per drag: later requests get the same copies. UI thread.

#include <QMimeData>
#include <QStringList>

#include <functional>

namespace zv {

class DragCopyMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit DragCopyMimeData(std::function<QStringList()> makeCopies);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // The copies made (empty until the target asked).
    QStringList copies() const { return m_copies; }
    bool made() const { return m_made; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::function<QStringList()> m_makeCopies;
    mutable QStringList m_copies;
    mutable bool m_made = false;
};

} // namespace zv
