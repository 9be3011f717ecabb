/*
 * Gives facility objects their texts, their notification and the release of their sound emitters.
 * The notification field of the calling instance links posting and dismissing: it holds the posted
 * notification's id, or 0 for none.
 */
#include "scripts/facility.h"

#include "kit/Script.h"

using namespace kit::script;

namespace facility {

namespace {
const SelfVar notification{var::notification};
} // namespace

Val Text(int table, int index)
{
    // Before the language's tables are loaded there is no text to give.
    const Val all = ObjGet(obj_texts, table);
    if (!IsArray(all)) return "";
    return ObjGet(obj_texts, table, index);
}

void PostNotification(Ctx& c, double icon, int textIndex)
{
    // Inside the With loop the current instance is the panel, so the caller's id is taken
    // beforehand. Without a panel the loop does not run and notification keeps its value.
    const Val me = id;
    const Val message = Text(var::notifications, textIndex);
    for (With w(c, obj_NotificationPanel); w.Valid(); w.Next()) {
        const Val n = c.Script(scr::show_notification, {icon, message, -1});
        ObjSet(int32_t(Num(me)), var::notification, n);
    }
}

void DismissNotification(Ctx&)
{
    const double n = Num(notification);
    // The notification may already be gone, so its existence is checked before it is written to.
    if (instance_exists(int32_t(n))) ObjSet(int32_t(n), var::IsAlive, 0);
    notification = 0;
}

void FreeOwnEmitters(Ctx&)
{
    for (const SelfVar& emitter : {SelfVar(var::sEmitter), SelfVar(var::xEmitter)}) {
        if (!IsNumber(emitter) || Num(emitter) < 0) continue;
        if (audio_emitter_exists(emitter)) audio_emitter_free(emitter);
        // The -1 makes a repeated call skip this emitter.
        emitter = -1;
    }
}

void FreeFacilityEmitters(Ctx& c)
{
    // With makes each facility the current instance in turn, so FreeOwnEmitters works on that
    // facility's fields.
    for (With w(c, obj_parent_active); w.Valid(); w.Next()) FreeOwnEmitters(c);
}

} // namespace facility
