/*
 * A DrawWait object, parented to the window, notes the window's first Paint event through an event
 * filter and polls it with a 10 ms single-shot timer. The first poll that finds the window hidden
 * or already painted, or that reaches the look limit, runs the action and schedules the object for
 * deletion. If the window is destroyed first, the object goes with it and the action never runs.
 */
#include "app/foundation/firstdraw.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zv {

namespace {

class DrawWait : public QObject
{
public:
    DrawWait(QWidget* window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        window->installEventFilter(this);
        m_timer.setSingleShot(true);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            m_drawn = true;
        // The paint is only recorded, never consumed, so the window still draws normally.
        return QObject::eventFilter(watched, event);
    }

private:
    void look()
    {
        // The counter advances only while still waiting. At most 49 restarts of 10 ms give the
        // half-second limit.
        if (m_window->isVisible() && !m_drawn && ++m_looks < 50) {
            m_timer.start();
            return;
        }
        m_window->removeEventFilter(this);
        // The action is moved out before deleteLater. Deletion is deferred, so calling the action
        // afterwards is still valid, and a second look cannot run it again.
        const std::function<void()> action = std::move(m_action);
        deleteLater();
        action();
    }

    QWidget* m_window;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_drawn = false;
    int m_looks = 0;
};

} // namespace

void callWhenDrawn(QWidget* window, std::function<void()> action)
{
    new DrawWait(window, std::move(action));
}

} // namespace zv
