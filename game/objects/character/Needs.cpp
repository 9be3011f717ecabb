// The hour's wear on a crew member: warmth, cold, the steady loss, hunger,
// the affliction, the ending's fading life and the low-needs warning; then
// the clamps of every frame.
#include "objects/character/Character.h"

namespace crew {

namespace {

void Warning(Ctx& c)
{
    const double life = V(c, var::life), hunger = V(c, var::hunger);
    // Only a living member raises the warning; death takes it down.
    if (Is(c, var::notification, 0) && GtN(life, 0) && (LtN(life, 0.15) || LtN(hunger, 0.15))) {
        const Val text = kit::Add(c.V(var::description), ElementOf(ObjGet(obj_texts, var::notifications).v, 13).v);
        const int32_t member = int32_t(B(c, bvar::id));
        for (With w(c, obj_NotificationPanel); w.Valid(); w.Next()) {
            const Val shown = c.Script(scr::show_notification, {13, text, -1});
            ObjSet(member, var::notification, shown.v);
        }
    } else if (GtN(life, 0.3) && GtN(hunger, 0.3) && !Is(c, var::notification, 0)) {
        DismissWarning(c);
    }
}

void Tick(Ctx& c)
{
    const double x = B(c, bvar::x), y = B(c, bvar::y);
    const double w = B(c, bvar::sprite_width) / 2, h = B(c, bvar::sprite_height) / 2;
    const double layer = Num(c.Call(fn::collision_rectangle, {x - w, y - h, x + w, y + h, obj_heat_layer, false, true}));
    const bool outside = EqN(layer, noone);

    const bool weak = LtN(V(c, var::life), 0.2);
    if (GIs(c, var::difficulty, 1)) Set(c, var::varnholtMultip, weak ? 0.4 : 0.8);
    if (GIs(c, var::difficulty, 2)) Set(c, var::varnholtMultip, weak ? 0.5 : 1);
    const double multip = V(c, var::varnholtMultip);

    const double temperature = G(c, var::temperature);
    if (!outside) {
        const Val heat = ObjGet(int32_t(layer), var::heat);
        if (Eq(heat.v, 1) && Lt(c.V(var::temp), 1)) Inc(c, var::temp, 0.1);
        if (Eq(heat.v, 0)) {
            Inc(c, var::temp, -0.05);
            Inc(c, var::life, -0.0125);
        }
    } else {
        Inc(c, var::temp, -(0.05 - temperature / 2000));
        Inc(c, var::life, -0.025);
    }
    const bool resting = Is(c, var::workId, 4);
    if (!resting && outside) Inc(c, var::life, -(-temperature / 1000) * multip);

    if (Gt(c.V(var::life), 0)) {
        if (GtN(x, B(c, bvar::room_width))) {
            Set(c, var::temp, 1);
            Set(c, var::life, 0.6);
        }
        if (!resting) Inc(c, var::life, -0.005 * multip);
        if (Le(c.V(var::hunger), 0.5)) Inc(c, var::varnholt, 0.1);
        if (Le(c.V(var::life), 0.5)) Inc(c, var::varnholt, 0.1);
        if (Gt(c.V(var::hunger), 0.5)) Inc(c, var::varnholt, -0.05);
        if (Gt(c.V(var::life), 0.5)) Inc(c, var::varnholt, -0.05);
        if (resting) Inc(c, var::hunger, -0.005 * multip);
        else if (!Is(c, var::workId, 5)) Inc(c, var::hunger, -0.02 * multip);
    }

    if (Exists(c, obj_module_end) && Eq(ObjGet(obj_module_end, var::on).v, 3) && Is(c, var::workId, 8)) {
        c.Set(var::life, c.V(var::lifeEnd));
        Inc(c, var::lifeEnd, -0.001);
    }
    Warning(c);
}

void Clamp(Ctx& c, int slot) { c.Set(slot, Val(c.Call(fn::clamp, {Val(c.V(slot)), 0, 1})).v); }

} // namespace

void DismissWarning(Ctx& c)
{
    const double shown = V(c, var::notification);
    if (Exists(c, shown)) OSet(int32_t(shown), var::IsAlive, 0);
    Set(c, var::notification, 0);
}

void Needs(Ctx& c)
{
    if (GIs(c, var::timeChange, 1)) Tick(c);
    for (int slot : {var::life, var::hunger, var::temp, var::varnholt}) Clamp(c, slot);
}

} // namespace crew
