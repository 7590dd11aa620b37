#pragma once
// The mouse wheel of the main window. While hooked, every wheel event that reaches the
// main window (its own, and those its child widgets leave unhandled) changes one of the
// values below, chosen by WheelTarget; the thumbnail view's deferred-scroll timer applies
// them to the scroll bars and the magnification box. The event is then handed on
// unchanged, so the window's own handling still runs. UI thread.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace zv {

// The values the wheel changes, owned by the thumbnail view's state.
struct WheelState
{
    int16_t WheelTarget = 0;   // 0 nothing, 1 thumbnail view, 2 album-list pane, 3 magnification
    int16_t WheelThumbPos = 0; // 0..32767
    int32_t WheelThumbStep = 0;
    int16_t WheelListPos = 0; // 0..32767
    float RealSizeMag = 100;  // percent, 10..1600
    bool WheelZoomEnable = false;
};

// One wheel step on the state: back (the wheel turned away from the user) or forward.
// Every value it changes is held within its range.
void ApplyWheelStep(WheelState& state, bool stepBack);

class MouseWheelHook : public QObject
{
    Q_OBJECT
public:
    explicit MouseWheelHook(WheelState& state, QObject* parent = nullptr);
    ~MouseWheelHook() override;

    // Starts watching the window's wheel events; ignored while a window is hooked.
    void HookMouseWheel(QWidget* window);
    // Stops watching; nothing happens when no window is hooked.
    void UnhookMouseWheel();
    bool isHooked() const { return !m_hookedWnd.isNull(); }
    QWidget* hookedWindow() const { return m_hookedWnd; }

protected:
    // MouseWheelWndProc: acts on vertical wheel events and always hands the event on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelState& m_state;
    QPointer<QWidget> m_hookedWnd;
};

} // namespace zv
