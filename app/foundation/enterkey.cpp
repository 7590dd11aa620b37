/*
 * Installs a filter object, owned by the window, that watches only the window itself. Each time a
 * child is added or the window is shown, it clears the default flags of every push button again.
 * It swallows Return and Enter when focus is in a text box, or in a child of one.
 */
#include "app/foundation/enterkey.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zv {

namespace {

bool isTextBox(const QWidget* w)
{
    // A combo box counts only when it is editable. In a plain drop-down list, Enter still passes
    // through.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

void clearDefaults(QWidget* window)
{
    // findChildren searches recursively, so buttons inside nested panels are cleared too.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

class EnterFilter : public QObject
{
public:
    explicit EnterFilter(QWidget* window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events sent to any other object pass through untouched.
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Show) {
            // Buttons of panels built later are made plain as well.
            clearDefaults(m_window);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The press can reach the window from any focused child, so the focused widget decides
        // whether it is swallowed.
        QWidget* focus = m_window->focusWidget();
        if (!focus)
            return false;
        // A line edit inside an editable list reports the list as its text box.
        if (!isTextBox(focus) && !(focus->parentWidget() && isTextBox(focus->parentWidget())))
            return false;
        // Returning true keeps the press from the window's own key handling, which is where a
        // default button would be pressed.
        key->accept();
        return true;
    }

private:
    QWidget* m_window;
};

} // namespace

void KeepEnterInTextBoxes(QWidget* window)
{
    if (!window)
        return;
    clearDefaults(window);
    // The filter has the window as its parent, so it is deleted together with the window.
    window->installEventFilter(new EnterFilter(window));
}

} // namespace zv
