// The one-touch recognisers: an undecided touch becomes a tap or a drag; a
// tap counts further taps near where it began and may become a double tap;
// a drag ends with a flick when its last move was fast.
#include <cmath>

#include "DataStructures/DsEntryPoints.h"
#include "Graphics/Window_DeviceMouse.h"
#include "IO/Gesture_Internal.h"
#include "IO/Input_State.h"

namespace {

// Used both as event kind and as subtype when collecting targets, so the values must stay within
// the range Gesture_EventSubtype accepts.
enum : int32_t {
    kTap = 0,
    kDoubleTap = 1,
    kDragStart = 2,
    kDragging = 3,
    kDragEnd = 4,
    kFlick = 5,
};

// Builds the next gesture but does not add it to the live list; the caller may adjust it first and
// must append it.
template <typename T>
std::unique_ptr<T> Follower(const CSingleFingerGesture& from, int64_t now, int32_t x, int32_t y)
{
    auto next = std::make_unique<T>();
    from.Start(*next, now, x, y);
    return next;
}

bool FarFrom(float distance, int32_t dx, int32_t dy)
{
    // Exactly the limit is not far. At 96 DPI a limit of 0.1 inches is 9.6 pixels, so a 10 pixel
    // move passes it and 9 does not.
    return Gesture_DistanceInches(float(dx), float(dy)) > distance;
}

} // namespace

// The view and the targets are not carried over: the follower finds its own.
void CSingleFingerGesture::Start(CSingleFingerGesture& next, int64_t now, int32_t x, int32_t y) const
{
    next.device = device;
    next.state = 0;
    next.startTime = next.lastUpdate = now;
    next.curX = next.startX = x;
    next.curY = next.startY = y;
}

void CSingleFingerGesture::UpdatePosition(int64_t)
{
    // After release the last position and move must survive, because the tap, double tap and drag
    // end events are made from them.
    if (!Gesture_DeviceHeld(device)) return;
    prevX = curX;
    prevY = curY;
    curX = IO_GetDeviceRawX(device);
    curY = IO_GetDeviceRawY(device);
    moveX = curX - prevX;
    moveY = curY - prevY;
    if (view == -1) view = Window_FindViewAtPoint(curX, curY);
}

// Builds the map shared by the one-touch events and returns its id. The diff entries run from (px,
// py) to (x, y), so with x 110, px 100 and startX 80, rawposX is 110, rawdiffX 10 and rawstartposX
// 80. The viewstartpos entries are room positions. Pass the map to Gesture_MakeEvent, which sees
// to its release.
int32_t CSingleFingerGesture::MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const
{
    double rx, ry, gx, gy, prx, pry, pgx, pgy, srx, sry, sgx, sgy;
    Gesture_ConvertPosition(x, y, view, rx, ry, gx, gy);
    Gesture_ConvertPosition(px, py, view, prx, pry, pgx, pgy);
    Gesture_ConvertPosition(startX, startY, view, srx, sry, sgx, sgy);
    return DsMap_CreateFromPairs({
        {"gesture", double(id), nullptr},
        {"touch", double(device), nullptr},
        {"posX", rx, nullptr},
        {"posY", ry, nullptr},
        {"rawposX", double(x), nullptr},
        {"rawposY", double(y), nullptr},
        {"guiposX", gx, nullptr},
        {"guiposY", gy, nullptr},
        {"diffX", rx - prx, nullptr},
        {"diffY", ry - pry, nullptr},
        {"rawdiffX", double(x - px), nullptr},
        {"rawdiffY", double(y - py), nullptr},
        {"guidiffX", gx - pgx, nullptr},
        {"guidiffY", gy - pgy, nullptr},
        {"rawstartposX", double(startX), nullptr},
        {"rawstartposY", double(startY), nullptr},
        {"guistartposX", sgx, nullptr},
        {"guistartposY", sgy, nullptr},
        {"viewstartposX", srx, nullptr},
        {"viewstartposY", sry, nullptr},
    });
}

void CGestureUnknown::Process(int64_t now)
{
    UpdatePosition(now);
    const GestureSettings& cfg = Gesture_Config();
    if (Gesture_DeviceHeld(device)) {
        // Time or movement decides. The movement is one frame's, so a finger creeping slowly
        // becomes a drag through dragTime, 0.16 seconds by default.
        if (now - startTime > cfg.dragTime || FarFrom(cfg.dragDistance, moveX, moveY)) {
            // The drag begins at the point first touched, and its start event is made in this same
            // frame because the walk reaches appended gestures.
            Gesture_Append(Follower<CGestureDrag>(*this, now, startX, startY));
            state = -1;
        }
        return;
    }
    auto tap = Follower<CGestureTap>(*this, now, curX, curY);
    // Start took the release point as the beginning; the original touch point is put back, since
    // later taps are measured from it.
    tap->startX = startX;
    tap->startY = startY;
    Gesture_Append(std::move(tap));
    state = -1;
}

namespace {

void TapEvent(CSingleFingerGesture& g, int32_t tapCount, int32_t x, int32_t y, int32_t px, int32_t py)
{
    const int32_t map = g.MakeEventMap(x, y, px, py);
    // Targets are collected anew for each tap, so every tap of a series goes to what lies under
    // its own position.
    Gesture_CollectTargets(kTap, x, y, g.targets, false);
    DsMap_AddRealIfExists(map, "tapcount", double(tapCount));
    Gesture_MakeEvent(g, kTap, map);
}

} // namespace

void CGestureTap::Process(int64_t now)
{
    UpdatePosition(now);
    if (Gesture_Config().tapCount)
        ProcessCounting(now);
    else
        ProcessSingle(now);
}

// State 0 reports the first tap at once, 1 waits for another touch, 2 has the finger down again.
// Touching near the start within doubleTapTime and letting go gives an event with tapcount 2, and
// the wait begins afresh.
void CGestureTap::ProcessCounting(int64_t now)
{
    const GestureSettings& cfg = Gesture_Config();
    const bool held = Gesture_DeviceHeld(device);
    switch (state) {
    case 0:
        tapCount = 1;
        TapEvent(*this, tapCount, curX, curY, prevX, prevY);
        state = 1;
        startTime = now;
        break;
    case 1:
        if (now - startTime > cfg.doubleTapTime) {
            state = -1;
            break;
        }
        if (!held) break;
        // Measured from the start of the whole series, not from the last tap, so a series cannot
        // wander across the screen.
        if (Gesture_DistanceInches(float(curX - startX), float(curY - startY)) < cfg.doubleTapDistance) {
            startTime = now;
            state = 2;
            // Only the second touch starts a double tap; a third or fourth just raises the count.
            // Both gestures then stay live, so the second release makes a tap event and a double
            // tap event.
            if (tapCount == 1) Gesture_Append(Follower<CGestureDoubleTap>(*this, now, curX, curY));
        } else {
            state = -1;
        }
        break;
    case 2:
        if (held) {
            if (now - startTime > cfg.dragTime || FarFrom(cfg.dragDistance, moveX, moveY)) {
                Gesture_Append(Follower<CGestureDrag>(*this, now, startX, startY));
                state = -1;
            }
            break;
        }
        ++tapCount;
        TapEvent(*this, tapCount, curX, curY, prevX, prevY);
        state = 1;
        startTime = now;
        break;
    default: break;
    }
}

// The tap event waits until doubleTapTime, 0.1 seconds by default, has passed since the release
// was seen. A near touch before that hands over to a double tap and no tap event is made here.
void CGestureTap::ProcessSingle(int64_t now)
{
    const GestureSettings& cfg = Gesture_Config();
    if (now - startTime <= cfg.doubleTapTime) {
        if (!Gesture_DeviceHeld(device)) return;
        if (Gesture_DistanceInches(float(curX - startX), float(curY - startY)) < cfg.doubleTapDistance) {
            Gesture_Append(Follower<CGestureDoubleTap>(*this, now, curX, curY));
            state = -1;
            return;
        }
    }
    TapEvent(*this, 1, curX, curY, prevX, prevY);
    state = -1;
}

void CGestureDoubleTap::Process(int64_t now)
{
    UpdatePosition(now);
    const GestureSettings& cfg = Gesture_Config();
    if (Gesture_DeviceHeld(device)) {
        if (now - startTime <= cfg.dragTime && !FarFrom(cfg.dragDistance, moveX, moveY)) return;
        // Without counting, the first tap was held back, so it is reported now and the drag is
        // started here. With counting, the tap gesture has already reported it and starts the drag
        // itself.
        if (!cfg.tapCount) {
            Gesture_Append(Follower<CGestureDrag>(*this, now, startX, startY));
            // The same point is given twice, so the diff entries are 0. The event is queued before
            // the drag start, as the drag is processed later in the walk.
            TapEvent(*this, 1, startX, startY, startX, startY);
        }
        state = -1;
        return;
    }
    const int32_t map = MakeEventMap(curX, curY, prevX, prevY);
    Gesture_CollectTargets(kDoubleTap, curX, curY, targets, false);
    Gesture_MakeEvent(*this, kDoubleTap, map);
    state = -1;
}

void CGestureDrag::Process(int64_t now)
{
    UpdatePosition(now);
    if (state == 0) {
        const int32_t map = MakeEventMap(startX, startY, startX, startY);
        Gesture_CollectTargets(kDragStart, startX, startY, targets, false);
        // Targets for the whole drag are gathered under its starting point, so those instances go
        // on receiving events after the finger has left them.
        for (int32_t sub : {kDragging, kDragEnd, kFlick}) Gesture_CollectTargets(sub, startX, startY, targets, true);
        Gesture_MakeEvent(*this, kDragStart, map);
        state = 1;
        return;
    }
    if (state != 1) return;
    if (Gesture_DeviceHeld(device)) {
        if (curX != prevX || curY != prevY) Gesture_MakeEvent(*this, kDragging, MakeEventMap(curX, curY, prevX, prevY));
        return;
    }
    // lastUpdate is still the previous frame's time. The move is the last one made while held, so
    // a finger that rested before lifting has speed 0.
    const double seconds = double(now - lastUpdate) / 1000000.0;
    float speed = 0;
    // Two frames with the same time would divide by zero; the speed stays 0 and there is no flick.
    if (seconds != 0) {
        // Pixels per second, fraction dropped, then turned into inches. A move of 10 pixels over
        // 15625 microseconds is 640 pixels, about 6.7 inches a second at 96 DPI, well above the
        // default flickSpeed of 2.
        const double vx = std::trunc(double(curX - prevX) / seconds), vy = std::trunc(double(curY - prevY) / seconds);
        speed = Gesture_DistanceInches(float(vx), float(vy));
    }
    const bool flick = speed > Gesture_Config().flickSpeed;
    const int32_t map = MakeEventMap(curX, curY, prevX, prevY);
    DsMap_AddRealIfExists(map, "isflick", flick ? 1.0 : 0.0);
    Gesture_MakeEvent(*this, kDragEnd, map);
    if (flick) {
        // Instances under the release point join for the flick only; the drag end event has
        // already copied its list.
        Gesture_CollectTargets(kFlick, curX, curY, targets, true);
        // A second map is built because each queued event's map is destroyed separately.
        Gesture_MakeEvent(*this, kFlick, MakeEventMap(curX, curY, prevX, prevY));
    }
    state = -1;
}
