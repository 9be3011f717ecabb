// The notification bars: raising one on the panel's stack.
#include "scripts/notifications.h"

#include <string>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr double c_noone = -4;

} // namespace

// Places a new bar on top of the stack, just right of the screen, and
// records it in the panel's list.
GAME_SCRIPT(show_notification)
{
    const Val icon = ARG(0), message = ARG(1), limit = ARG(2);
    // Without a panel there is no stack to join: nothing is created.
    if (!instance_exists(obj_NotificationPanel)) {
        RValue_SetReal(result, c_noone);
        return;
    }
    const Val list = ObjGet(obj_NotificationPanel, var::Notifications);
    Val count = 0;
    if (!ds_list_empty(list)) count = ds_list_size(list);

    const Val n = instance_create(x, y, obj_Notification);
    const int32_t note = int32_t(Num(n));
    const Val spawnX = ObjGet(obj_NotificationPanel, var::SpawnPositionX);
    const Val spawnY = ObjGet(obj_NotificationPanel, var::SpawnPositionY);
    const Val offset = ObjGet(obj_NotificationPanel, var::SpawnYOffset);
    const Val top = spawnY - count * offset - ObjGet(note, var::Height);
    ObjSet(note, var::OwnerPanel, obj_NotificationPanel);
    ObjSet(note, var::Yposition, top);
    ObjSet(note, var::TargetYPosition, top);
    ObjSet(note, var::Xposition, spawnX);
    ObjSet(note, var::TargetXPosition, spawnX - ObjGet(note, var::Width));
    ObjSet(note, var::Icon, icon);
    ObjSet(note, var::Message, message);
    if (limit < 0) {
        ObjSet(note, var::IsTimeLimited, 0);
    } else {
        ObjSet(note, var::IsTimeLimited, 1);
        ObjSet(note, var::TimeToDelete, limit);
    }
    ds_list_add(list, n);

    // One line: the "\n" in it are two plain characters.
    std::string report = "notification spawned: \\n";
    for (int i = 0; i <= int(Num(count)); ++i) {
        const Val entry = ds_list_find_value(list, i);
        const Val target = ObjGet(int32_t(Num(entry)), var::TargetYPosition);
        report += "message [" + Text(string(i)) + "] is ta position: [" + Text(string(target)) + "].\\n";
    }
    show_debug_message(report);
    Return(result, n);
}

namespace notifications {

Val Raise(Ctx& c, double icon, const Val& message, double limit)
{
    Val raised = c_noone;
    for (With w(c, obj_NotificationPanel); w.Valid(); w.Next())
        raised = c.Script(scr::show_notification, {icon, message, limit});
    return raised;
}

} // namespace notifications
