// Raising a notification from another object's code.
#pragma once
#include "kit/Kit.h"

namespace notifications {

// show_notification called from a with block over the notification panel,
// as the game's callers raise one: icon frame of spr_notification_icon,
// message text, time limit in seconds (negative: none). Gives the id of the
// new obj_Notification, or noone (-4) when there is no panel (any room but
// the game room).
kit::Val Raise(kit::Ctx& c, double icon, const kit::Val& message, double limit = -1);

} // namespace notifications
