// obj_NotificationPanel: keeps the stack of notification bars in order and
// removes the highest one that has ended, one per step.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int ds_type_list = 2;

const SelfVar Notifications{var::Notifications}, SpawnPositionX{var::SpawnPositionX},
    SpawnPositionY{var::SpawnPositionY}, SpawnYOffset{var::SpawnYOffset}, ToDelete{var::ToDelete},
    DeltaTimeToSeconds{var::DeltaTimeToSeconds}, SpawnEvery{var::SpawnEvery}, ToSpawn{var::ToSpawn};
struct global {
    static constexpr GlobalVar lastNotificationList{var::lastNotificationList}, notifications{var::notifications},
        survival{var::survival};
};

} // namespace

GAME_EVENT(obj_NotificationPanel_Create_0)
{
    // The panel has no event that runs when the room ends, so the list of the
    // previous game room's panel is freed here, by its successor.
    const Val last = global::lastNotificationList;
    if (IsNumber(last) && ds_exists(last, ds_type_list)) ds_list_destroy(last);
    Notifications = ds_list_create();
    global::lastNotificationList = Notifications;
    SpawnPositionX = 1920;
    SpawnPositionY = 1000;
    SpawnYOffset = 50;
    ToDelete = -1;
    DeltaTimeToSeconds = 0.000001;
    SpawnEvery = 2;
    ToSpawn = 0;
}

GAME_EVENT(obj_NotificationPanel_Step_0)
{
    const Val list = Notifications;
    int count = 0;
    if (!ds_list_empty(list)) count = int(Num(ds_list_size(list)));
    ToDelete = -1;
    for (int i = 0; i < count; ++i) {
        const int32_t n = int32_t(Num(ds_list_find_value(list, i)));
        const Val top = SpawnPositionY - i * SpawnYOffset - ObjGet(n, var::Height);
        ObjSet(n, var::TargetYPosition, top);
        if (ObjGet(n, var::IsAlive) == 0) ToDelete = i;
    }
    if (!(ToDelete >= 0)) return;
    const Val n = ds_list_find_value(list, ToDelete);
    ds_list_delete(list, ToDelete);
    for (With w(c, int32_t(Num(n))); w.Valid(); w.Next()) {
        if (global::notifications == 1 && global::survival == 0) audio_play_sound(snd_notification_off, 0, false);
        instance_destroy(id, false);
    }
}
