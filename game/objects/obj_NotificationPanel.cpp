// obj_NotificationPanel: keeps the stack of notification bars in order and
// removes the highest one that has ended, one per step.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int ds_type_list = 2;

} // namespace

GAME_EVENT(obj_NotificationPanel_Create_0)
{
    // The panel has no event that runs when the room ends, so the list of the
    // previous game room's panel is freed here, by its successor.
    const Val last(c.G(var::lastNotificationList));
    if (IsNumber(last.v) && True(c.Call(fn::ds_exists, {last, ds_type_list})))
        c.Call(fn::ds_list_destroy, {last});
    c.Set(var::Notifications, Val(c.Call(fn::ds_list_create)).v);
    c.SetG(var::lastNotificationList, c.V(var::Notifications));
    c.Set(var::SpawnPositionX, Val(1920).v);
    c.Set(var::SpawnPositionY, Val(1000).v);
    c.Set(var::SpawnYOffset, Val(50).v);
    c.Set(var::ToDelete, Val(-1).v);
    c.Set(var::DeltaTimeToSeconds, Val(0.000001).v);
    c.Set(var::SpawnEvery, Val(2).v);
    c.Set(var::ToSpawn, Val(0).v);
}

GAME_EVENT(obj_NotificationPanel_Step_0)
{
    const Val list(c.V(var::Notifications));
    int count = 0;
    if (!True(c.Call(fn::ds_list_empty, {list}))) count = int(Num(c.Call(fn::ds_list_size, {list})));
    c.Set(var::ToDelete, Val(-1).v);
    for (int i = 0; i < count; ++i) {
        const int32_t n = int32_t(Num(c.Call(fn::ds_list_find_value, {list, i})));
        const Val top = Sub(Sub(c.V(var::SpawnPositionY), Mul(Val(i).v, c.V(var::SpawnYOffset)).v).v,
                            ObjGet(n, var::Height).v);
        ObjSet(n, var::TargetYPosition, top.v);
        if (Eq(ObjGet(n, var::IsAlive).v, 0)) c.Set(var::ToDelete, Val(i).v);
    }
    if (!Ge(c.V(var::ToDelete), 0)) return;
    const Val n(c.Call(fn::ds_list_find_value, {list, Val(c.V(var::ToDelete))}));
    c.Call(fn::ds_list_delete, {list, Val(c.V(var::ToDelete))});
    for (With w(c, int32_t(Num(n.v))); w.Valid(); w.Next()) {
        if (Eq(c.G(var::notifications), 1) && Eq(c.G(var::survival), 0))
            c.Call(fn::audio_play_sound, {snd_notification_off, 0, false});
        c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}
