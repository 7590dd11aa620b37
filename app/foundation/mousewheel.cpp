#include "app/foundation/mousewheel.h"

#include "platform/text/rounding.h"

#include <QWheelEvent>

#include <algorithm>

namespace zv {

namespace {

constexpr int kMaxScrollPos = 32767;
// One step of the album-list pane: a tenth of the scroll range.
constexpr int kListStep = 3277;
constexpr double kMinMag = 10;
constexpr double kMaxMag = 1600;
// The zoom factor as the single-precision 1.1 it was computed with (1.10000002384185791015625),
// which decides the rounding of 214.5 and 236.5 on the way up from 100 %.
constexpr double kZoomFactor = double(1.1f);

int16_t movedPos(int pos, int64_t step, bool back)
{
    const int64_t moved = back ? int64_t(pos) - step : int64_t(pos) + step;
    return int16_t(std::clamp<int64_t>(moved, 0, kMaxScrollPos));
}

} // namespace

void ApplyWheelStep(WheelState& state, bool stepBack)
{
    switch (state.WheelTarget) {
    case 1:
        state.WheelThumbPos = movedPos(state.WheelThumbPos, state.WheelThumbStep, stepBack);
        break;
    case 2:
        state.WheelListPos = movedPos(state.WheelListPos, kListStep, stepBack);
        break;
    case 3: {
        if (!state.WheelZoomEnable)
            break;
        const double m = std::max(roundHalfEven(double(state.RealSizeMag)), kMinMag);
        const double next = roundHalfEven(stepBack ? m / kZoomFactor : m * kZoomFactor);
        state.RealSizeMag = float(std::clamp(next, kMinMag, kMaxMag));
        break;
    }
    default:
        break;
    }
}

MouseWheelHook::MouseWheelHook(WheelState& state, QObject* parent) : QObject(parent), m_state(state) {}

MouseWheelHook::~MouseWheelHook()
{
    UnhookMouseWheel();
}

void MouseWheelHook::HookMouseWheel(QWidget* window)
{
    if (isHooked() || !window)
        return;
    window->installEventFilter(this);
    m_hookedWnd = window;
}

void MouseWheelHook::UnhookMouseWheel()
{
    if (!m_hookedWnd)
        return;
    m_hookedWnd->removeEventFilter(this);
    m_hookedWnd = nullptr;
}

bool MouseWheelHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hookedWnd && event && event->type() == QEvent::Wheel) {
        // Only the vertical wheel counts, one step per event whatever its size. Events
        // without a vertical turn (a horizontal wheel, the start and end marks of a
        // touchpad scroll) move nothing.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            ApplyWheelStep(m_state, delta > 0);
    }
    return false;
}

} // namespace zv
