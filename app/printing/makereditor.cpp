/*
 * Turns the watched editor's events into commits: Return or Enter commits and is swallowed, while
 * a double click, or a focus loss when enabled, commits and still reaches the editor.
 */
#include "app/printing/makereditor.h"

#include <QKeyEvent>

namespace zv {

bool MakerEditorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_commit();
            return true;
        }
    } else if ((event->type() == QEvent::FocusOut && m_focusOut) || event->type() == QEvent::MouseButtonDblClick) {
        m_commit();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
