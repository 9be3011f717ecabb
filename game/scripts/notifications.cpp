// The notification bars: raising one on the panel's stack.
#include "scripts/notifications.h"

#include <string>

using namespace kit;

namespace {

constexpr double c_noone = -4;

} // namespace

// Places a new bar on top of the stack, just right of the screen, and
// records it in the panel's list.
GAME_SCRIPT(show_notification)
{
    const Val icon = ARG(0), message = ARG(1), limit = ARG(2);
    // Without a panel there is no stack to join: nothing is created.
    if (!True(c.Call(fn::instance_exists, {obj_NotificationPanel}))) {
        RValue_SetReal(result, c_noone);
        return;
    }
    const Val list = ObjGet(obj_NotificationPanel, var::Notifications);
    Val count(0);
    if (!True(c.Call(fn::ds_list_empty, {list}))) count = Val(c.Call(fn::ds_list_size, {list}));

    const Val n(c.Call(fn::instance_create, {c.B(bvar::x), c.B(bvar::y), obj_Notification}));
    const int32_t id = int32_t(Num(n.v));
    const Val spawnX = ObjGet(obj_NotificationPanel, var::SpawnPositionX);
    const Val spawnY = ObjGet(obj_NotificationPanel, var::SpawnPositionY);
    const Val offset = ObjGet(obj_NotificationPanel, var::SpawnYOffset);
    const Val top = Sub(Sub(spawnY.v, Mul(count.v, offset.v).v).v, ObjGet(id, var::Height).v);
    ObjSet(id, var::OwnerPanel, Val(obj_NotificationPanel).v);
    ObjSet(id, var::Yposition, top.v);
    ObjSet(id, var::TargetYPosition, top.v);
    ObjSet(id, var::Xposition, spawnX.v);
    ObjSet(id, var::TargetXPosition, Sub(spawnX.v, ObjGet(id, var::Width).v).v);
    ObjSet(id, var::Icon, icon.v);
    ObjSet(id, var::Message, message.v);
    if (Lt(limit.v, 0)) {
        ObjSet(id, var::IsTimeLimited, Val(0).v);
    } else {
        ObjSet(id, var::IsTimeLimited, Val(1).v);
        ObjSet(id, var::TimeToDelete, limit.v);
    }
    c.Call(fn::ds_list_add, {list, n});

    // One line: the "\n" in it are two plain characters.
    std::string report = "notification spawned: \\n";
    for (int i = 0; i <= int(Num(count.v)); ++i) {
        const Val entry(c.Call(fn::ds_list_find_value, {list, i}));
        const Val target = ObjGet(int32_t(Num(entry.v)), var::TargetYPosition);
        report += "message [" + Text(c.Call(fn::string, {i})) + "] is ta position: [" +
                  Text(c.Call(fn::string, {target})) + "].\\n";
    }
    c.Call(fn::show_debug_message, {report});
    RValue_Copy(result, &n.v);
}

namespace notifications {

Val Raise(Ctx& c, double icon, const Val& message, double limit)
{
    Val id(c_noone);
    for (With w(c, obj_NotificationPanel); w.Valid(); w.Next())
        id = c.Script(scr::show_notification, {icon, message, limit});
    return id;
}

} // namespace notifications
