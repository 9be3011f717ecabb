/*
 * Runs touch recognition once a frame and holds its shared state: tracks, live gestures, pending
 * events and settings. Gesture_ProcessFrame samples the held devices into tracks, lets each live
 * gesture process itself, sends the events they queued, then drops finished gestures and starts or
 * detects new ones. Gestures call back into this code to append followers, collect targets and
 * queue events. An event's ds_map outlives its delivery and is destroyed when the next frame
 * begins, so the order of these steps matters.
 */
#include "IO/Gesture.h"

#include <algorithm>
#include <cmath>

#include "Archive/GameHeader.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Host/Host_Touch.h"
#include "IO/Gesture_Internal.h"
#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"
#include "Platform/Timer.h"

namespace {

struct GestureEvent {
    int32_t kind = 0;
    int32_t mapId = -1;
    // The map's serial when it was made: a script may destroy the map and
    // a new one take its id, and that one is not ours to free.
    uint32_t serial = 0;
    std::vector<int32_t> targets;
};

// The gesture settings, the fingers tracked, the gestures under way and the
// events waiting for delivery.
struct GestureState {
    GestureSettings settings;
    // A released track stays here for the rest of its release frame, marked by its flag, and is
    // erased at the next update.
    std::vector<std::unique_ptr<TouchTrack>> tracks;
    std::vector<std::unique_ptr<CGesture>> live;
    std::vector<GestureEvent> events;
    int32_t nextTrackId = 0;
    int32_t nextGestureId = 0;
};

GestureState s_gesture;

void NoTargets(int32_t, int32_t, int32_t, std::vector<int32_t>& ids, bool append)
{
    if (!append) ids.clear();
}

void NoSend(int32_t, int32_t, const std::vector<int32_t>&) {}

// Where gesture events find their instances and go to; set at start-up.
struct GestureHooks {
    Gesture_TargetCollector collect;
    Gesture_EventSender send;
};

// Constant initialisation puts the defaults in place before any run-time initialiser, so the hooks
// can be called without a null test at any time.
constinit GestureHooks s_hooks{&NoTargets, &NoSend};

void ReleaseEvents()
{
    for (GestureEvent& e : s_gesture.events) {
        // A negative id means the event was queued without a map.
        if (e.mapId < 0) continue;
        CDS_KeyMap* map = DsMap_Get(e.mapId);
        if (map && map->m_serial == e.serial) DsMap_Destroy(e.mapId);
    }
    s_gesture.events.clear();
}

bool TrackOnDevice(int32_t device)
{
    for (const auto& t : s_gesture.tracks)
        if (t->device == device) return true;
    return false;
}

// Erasing comes first, so a device pressed again in the frame after its release gets a new track
// with a new id instead of continuing the old one.
void UpdateTracks(int64_t now)
{
    std::erase_if(s_gesture.tracks, [](const std::unique_ptr<TouchTrack>& t) { return t->released; });
    for (auto& t : s_gesture.tracks) {
        if (Gesture_DeviceHeld(t->device)) {
            t->PushSample(now, IO_GetDeviceRawX(t->device), IO_GetDeviceRawY(t->device));
        } else {
            t->released = true;
            t->releaseTime = now;
        }
    }
    for (int32_t d = 0; d < IO_DeviceCount; ++d) {
        if (!Gesture_DeviceHeld(d) || TrackOnDevice(d)) continue;
        auto t = std::make_unique<TouchTrack>();
        t->device = d;
        t->id = s_gesture.nextTrackId++;
        t->PushSample(now, IO_GetDeviceRawX(d), IO_GetDeviceRawY(d));
        // The copy keeps the starting sample after the ring has overwritten it. Newest cannot be
        // -1 here, as a sample was just pushed.
        t->first = t->ring[t->Newest()];
        s_gesture.tracks.push_back(std::move(t));
    }
}

void StartSingleTouch(int64_t now)
{
    for (int32_t d = 0; d < IO_DeviceCount; ++d) {
        if (!Gesture_DeviceHeld(d)) continue;
        // A tap waiting for its next touch still counts as using the device. That leaves the
        // second touch to the tap; without this test a new undecided gesture would begin beside
        // it.
        const bool used = std::any_of(s_gesture.live.begin(), s_gesture.live.end(),
                                      [d](const std::unique_ptr<CGesture>& g) { return g->UsesDevice(d); });
        if (used) continue;
        auto g = std::make_unique<CGestureUnknown>();
        g->device = d;
        g->state = 0;
        g->startTime = g->lastUpdate = now;
        g->curX = g->startX = IO_GetDeviceRawX(d);
        g->curY = g->startY = IO_GetDeviceRawY(d);
        s_gesture.live.push_back(std::move(g));
    }
}

void DispatchEvents()
{
    for (const GestureEvent& e : s_gesture.events) s_hooks.send(e.kind, e.mapId, e.targets);
}

} // namespace

// Inches are worked out at the DPI of the moment, so samples already stored do not change if the
// DPI does.
void TouchTrack::PushSample(int64_t time, int32_t rawX, int32_t rawY)
{
    float dpiX = 96, dpiY = 96;
    Gesture_Dpi(dpiX, dpiY);
    TouchSample& s = ring[head];
    s.time = time;
    s.rawX = rawX;
    s.rawY = rawY;
    s.x = float(rawX) / dpiX;
    s.y = float(rawY) / dpiY;
    head = (head + 1) % kRing;
    // Equal head and tail must mean an empty ring, so a full one gives up its oldest sample. The
    // 64th push writes slot 63, wraps head to 0 and moves tail to 1, leaving slots 1 to 63.
    if (head == tail) tail = (tail + 1) % kRing;
}

int32_t TouchTrack::Newest() const
{
    // Adding kRing before the remainder avoids a negative slot: head 0 gives 63.
    return head == tail ? -1 : (head + kRing - 1) % kRing;
}

int32_t TouchTrack::Previous(int32_t slot) const
{
    if (slot < 0 || head == tail || slot == tail) return -1;
    // Inside the occupied part: from the tail up to the slot before the head.
    const int32_t offset = (slot - tail + kRing) % kRing;
    // With tail 1 and head 0 there are 63 used slots. Slot 63 has offset 62 and leads to 62, while
    // slot 0 has offset 63 and is refused.
    const int32_t used = (head - tail + kRing) % kRing;
    if (offset >= used) return -1;
    return (slot + kRing - 1) % kRing;
}

// Ids rise through the run; Gesture_ResetAll does not restart the counter.
CGesture::CGesture() : id(s_gesture.nextGestureId++) {}

bool CTwoTouchGesture::UsesDevice(int32_t device) const
{
    const TouchTrack* a = Gesture_FindTrack(track1);
    const TouchTrack* b = Gesture_FindTrack(track2);
    // A track already erased matches no device, so a gesture that outlives its tracks does not
    // keep a device occupied.
    return (a && a->device == device) || (b && b->device == device);
}

const GestureSettings& Gesture_GetSettings()
{
    return s_gesture.settings;
}

const GestureSettings& Gesture_Config()
{
    return s_gesture.settings;
}

void Gesture_SetSettings(const GestureSettings& settings)
{
    s_gesture.settings = settings;
}

int32_t Gesture_EventSubtype(int32_t kind)
{
    return kind >= 0 && kind <= 12 ? kind : -1;
}

void Gesture_SetHooks(Gesture_TargetCollector collect, Gesture_EventSender send)
{
    s_hooks.collect = collect ? collect : &NoTargets;
    s_hooks.send = send ? send : &NoSend;
}

void Gesture_Dpi(float& x, float& y)
{
    Host_GetDisplayDpi(x, y);
}

float Gesture_DistanceInches(float dx, float dy)
{
    float dpiX = 96, dpiY = 96;
    Gesture_Dpi(dpiX, dpiY);
    // Each axis is scaled by its own DPI before the length is taken. At 96 DPI a difference of 48
    // pixels is half an inch.
    const float x = dx / dpiX, y = dy / dpiY;
    return std::sqrt(x * x + y * y);
}

bool Gesture_DeviceHeld(int32_t device)
{
    return IO_MouseButtonHeld(1, device) != 0;
}

void Gesture_Append(std::unique_ptr<CGesture> gesture)
{
    s_gesture.live.push_back(std::move(gesture));
}

const std::vector<std::unique_ptr<TouchTrack>>& Gesture_Tracks()
{
    return s_gesture.tracks;
}

const std::vector<std::unique_ptr<CGesture>>& Gesture_Live()
{
    return s_gesture.live;
}

TouchTrack* Gesture_FindTrack(int32_t trackId)
{
    for (auto& t : s_gesture.tracks)
        if (t->id == trackId) return t.get();
    return nullptr;
}

void Gesture_CollectTargets(int32_t subtype, int32_t x, int32_t y, std::vector<int32_t>& ids, bool append)
{
    // Clearing here as well gives an empty list even if the installed collector leaves that to its
    // caller.
    if (!append) ids.clear();
    s_hooks.collect(subtype, x, y, ids, append);
}

// Queues the event and hands its map over to the queue, so each event needs a map of its own. The
// targets are copied, and later changes to the gesture's list do not reach this event.
void Gesture_MakeEvent(const CGesture& gesture, int32_t kind, int32_t mapId)
{
    GestureEvent e;
    e.kind = kind;
    e.mapId = mapId;
    if (CDS_KeyMap* map = mapId >= 0 ? DsMap_Get(mapId) : nullptr) e.serial = map->m_serial;
    e.targets = gesture.targets;
    s_gesture.events.push_back(std::move(e));
}

void Gesture_ConvertPosition(int32_t rawX, int32_t rawY, int32_t view, double& roomX, double& roomY, double& guiX,
                             double& guiY)
{
    int rx = 0, ry = 0;
    Window_PointToRoom(rawX, rawY, view, rx, ry);
    roomX = rx;
    roomY = ry;
    IO_WindowToGui(rawX, rawY, &guiX, &guiY);
}

void Gesture_ProcessFrame()
{
    if (!Archive_NewerFormat()) return;
    ReleaseEvents();
    const int64_t now = Timer_GetMicroseconds();
    UpdateTracks(now);
    // Gestures appended during the walk are processed in it too.
    for (size_t k = 0; k < s_gesture.live.size(); ++k) {
        // An append may reallocate the list, but the gesture itself stays where it is on the heap,
        // so this pointer holds through Process.
        CGesture* g = s_gesture.live[k].get();
        g->Process(now);
        // Set after Process, so that during the call lastUpdate still tells the previous frame's
        // time; the drag needs that for its speed.
        g->lastUpdate = now;
    }
    DispatchEvents();
    // Finished gestures go only after the walk, which keeps its index valid, and before the next
    // step, so a device they held can start a new gesture in this same frame.
    std::erase_if(s_gesture.live, [](const std::unique_ptr<CGesture>& g) { return g->state == -1; });
    StartSingleTouch(now);
    Gesture_DetectPinch(now);
    Gesture_DetectRotate(now);
}

void Gesture_Shutdown()
{
    ReleaseEvents();
    s_gesture.live.clear();
}

// Hooks and id counters stay as they are.
void Gesture_ResetAll()
{
    s_gesture.events.clear();
    s_gesture.live.clear();
    s_gesture.tracks.clear();
    s_gesture.settings = GestureSettings{};
}

int32_t Gesture_TrackCount()
{
    return int32_t(s_gesture.tracks.size());
}

int32_t Gesture_LiveCount()
{
    return int32_t(s_gesture.live.size());
}
