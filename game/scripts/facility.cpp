#include "scripts/facility.h"

namespace facility {

Val Text(int table, int index)
{
    // Before the language's tables are loaded there is no text to give.
    const Val all = ObjGet(obj_texts, table);
    if (RValue_Kind(&all.v) != VALUE_ARRAY) return Val("");
    return ObjGet(obj_texts, table, index);
}

void PostNotification(Ctx& c, double icon, int textIndex)
{
    const Val me = c.B(bvar::id);
    const Val message = Text(var::notifications, textIndex);
    for (With w(c, obj_NotificationPanel); w.Valid(); w.Next()) {
        const Val n = c.Script(scr::show_notification, {icon, message, -1});
        ObjSet(int32_t(Num(me.v)), var::notification, n.v);
    }
}

void DismissNotification(Ctx& c)
{
    const double n = V(c, var::notification);
    if (Exists(c, int32_t(n))) ObjSet(int32_t(n), var::IsAlive, Val(0).v);
    SetV(c, var::notification, 0);
}

void FreeOwnEmitters(Ctx& c)
{
    for (int slot : {var::sEmitter, var::xEmitter}) {
        const RValue& e = c.V(slot);
        if (!IsNumber(e) || Num(e) < 0) continue;
        if (True(c.Call(fn::audio_emitter_exists, {Val(e)}))) c.Call(fn::audio_emitter_free, {Val(c.V(slot))});
        SetV(c, slot, -1);
    }
}

void FreeFacilityEmitters(Ctx& c)
{
    for (With w(c, obj_parent_active); w.Valid(); w.Next()) FreeOwnEmitters(c);
}

} // namespace facility
