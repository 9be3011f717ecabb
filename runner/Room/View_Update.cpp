#include <algorithm>
#include <cmath>

#include "Archive/GameHeader.h"
#include "Graphics/Surface.h"
#include "Graphics/Window_ViewPorts.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/Camera.h"
#include "Room/GameRoom.h"
#include "Room/View.h"

namespace {

// The instance a view follows: an instance id above 99,999, else the first
// live instance of that object; null when there is none alive.
CInstance* Followed(int32_t value)
{
    if (value > 99999) {
        CInstance* inst = Instance_Find(value);
        return inst && inst->IsLive() ? inst : nullptr;
    }
    CObjectType* object = ObjectType_Find(value);
    if (!object) return nullptr;
    for (auto* n = object->m_instances.first; n; n = n->next)
        if (n->value && n->value->IsLive()) return n->value;
    return nullptr;
}

// One axis of the follow: the view at v of size s keeps c at least the
// border b inside, stays in the room and moves at most speed per frame.
float FollowAxis(float v, float s, float c, float b, float room, int32_t speed)
{
    float want = v;
    if (2 * b >= s) want = c - s / 2;
    else if (v > c - b) want = c - b;
    else if (c + b > v + s) want = c + b - s;
    if (want < 0) want = 0;
    if (want > room - s) want = room - s;
    if (speed >= 0) {
        const float step = float(speed);
        if (want > v + step) want = v + step;
        if (want < v - step) want = v - step;
    }
    return want;
}

void Follow(CGameRoom* room, RoomView& view)
{
    if (view.object < 0) return;
    CInstance* inst = Followed(view.object);
    if (!inst) return;
    inst->EnsureBoundingBox();
    const float cx = std::floor(inst->m_x), cy = std::floor(inst->m_y);
    view.viewX = FollowAxis(view.viewX, view.viewW, cx, float(view.hborder), float(room->width), view.hspeed);
    view.viewY = FollowAxis(view.viewY, view.viewH, cy, float(view.vborder), float(room->height), view.vspeed);
}

} // namespace

void View_UpdateAll()
{
    CGameRoom* room = Room_Current();
    if (!room || !room->viewsEnabled) {
        for (int i = 0; i < ROOM_VIEW_COUNT; ++i) ViewPort_Clear(i);
        return;
    }
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        RoomView& view = room->views[i];
        if (!view.visible) continue;
        if (Archive_NewerFormat()) {
            if (view.cameraId != -1)
                if (CViewCamera* camera = CCameraManager::GetById(view.cameraId)) camera->Update();
        } else {
            Follow(room, view);
        }
    }
    float left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) ViewPort_Clear(i);
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        const RoomView& v = room->views[i];
        if (!v.visible) continue;
        ViewPort_Set(i, float(v.portX), float(v.portY), float(v.portW), float(v.portH), v.viewX, v.viewY, v.viewW,
                     v.viewH, v.angle, v.surfaceId, v.cameraId);
        right = std::max(right, float(v.portX + v.portW));
        bottom = std::max(bottom, float(v.portY + v.portH));
        left = std::min(left, float(v.portX));
        top = std::min(top, float(v.portY));
    }
    int appWidth = 0, appHeight = 0;
    Surface_GetApplicationSize(appWidth, appHeight);
    // Ports without any extent (none visible, or all of no size) leave the
    // scale at 1: a division by their extent has no meaning.
    const float sx = right - left > 0 ? float(appWidth) / (right - left) : 1.0f;
    const float sy = bottom - top > 0 ? float(appHeight) / (bottom - top) : 1.0f;
    View_SetPortScale(sx, sy);
}
