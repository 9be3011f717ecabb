// The hour's wear on a crew member: warmth, cold, the steady loss, hunger,
// the affliction, the ending's fading life and the low-needs warning; then
// the clamps of every frame.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Changes the member's values in two stages: Tick applies the wear when timeChange is 1, and Needs
// then clamps on each call. Tick ends with Warning, which therefore judges the values before
// clamping. The notification variable links Warning and DismissWarning: 0 means none is shown,
// otherwise it holds what show_notification returned.
const SelfVar life{var::life}, hunger{var::hunger}, notification{var::notification}, description{var::description},
    varnholtMultip{var::varnholtMultip}, temp{var::temp}, workId{var::workId}, lifeEnd{var::lifeEnd};
const GlobalVar difficulty{var::difficulty}, temperature{var::temperature}, timeChange{var::timeChange};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};

// The two limits differ to prevent flicker: one value below 0.15 raises the warning, but both must
// pass 0.3 before it goes. At life 0 or below neither branch runs.
void Warning(Ctx& c)
{
    const double lifeLeft = Num(life), fed = Num(hunger);
    // Only a living member raises the warning; death takes it down.
    if (notification == 0 && Val(lifeLeft) > 0 && (Val(lifeLeft) < 0.15 || Val(fed) < 0.15)) {
        const Val text = description + ElementOf(ObjGet(obj_texts, var::notifications), 13);
        // Taken before the loop, because inside it id means the panel.
        const int32_t member = int32_t(Num(id));
        for (With w(c, obj_NotificationPanel); w.Valid(); w.Next()) {
            const Val shown = c.Script(scr::show_notification, {13, text, -1});
            ObjSet(member, var::notification, shown);
        }
    } else if (Val(lifeLeft) > 0.3 && Val(fed) > 0.3 && !(notification == 0)) {
        DismissWarning(c);
    }
}

void Tick(Ctx& c)
{
    const double px = Num(x), py = Num(y);
    const double w = Num(sprite_width) / 2, h = Num(sprite_height) / 2;
    const double layer = Num(collision_rectangle(px - w, py - h, px + w, py + h, obj_heat_layer, false, true));
    const bool outside = Val(layer) == noone;

    // Read before any loss is applied. Below 0.2 life the multiplier is halved, which slows the
    // losses that use it.
    const bool weak = life < 0.2;
    if (difficulty == 1) varnholtMultip = weak ? 0.4 : 0.8;
    if (difficulty == 2) varnholtMultip = weak ? 0.5 : 1;
    const double multip = Num(varnholtMultip);

    const double outsideTemperature = Num(temperature);
    if (!outside) {
        const Val heat = ObjGet(int32_t(layer), var::heat);
        if (heat == 1 && temp < 1) temp += 0.1;
        if (heat == 0) {
            temp += -0.05;
            life += -0.0125;
        }
    } else {
        // Frost adds to the loss: at -40 it is 0.05 + 0.02 = 0.07.
        temp += -(0.05 - outsideTemperature / 2000);
        life += -0.025;
    }
    const bool resting = workId == 4;
    // Comes on top of the 0.025 above: at -40 with a multiplier of 1, another 0.04, so 0.065 in
    // all.
    if (!resting && outside) life += -(-outsideTemperature / 1000) * multip;

    if (life > 0) {
        if (Val(px) > Num(room_width)) {
            temp = 1;
            life = 0.6;
        }
        if (!resting) life += -0.005 * multip;
        // The four tests add up: both values low gives +0.2, one low +0.05, none low -0.1.
        if (hunger <= 0.5) self::varnholt += 0.1;
        if (life <= 0.5) self::varnholt += 0.1;
        if (hunger > 0.5) self::varnholt += -0.05;
        if (life > 0.5) self::varnholt += -0.05;
        if (resting) hunger += -0.005 * multip;
        else if (!(workId == 5)) hunger += -0.02 * multip;
    }

    if (instance_exists(obj_module_end) && ObjGet(obj_module_end, var::on) == 3 && workId == 8) {
        // Overwrites whatever the steps above did to life; lifeEnd then drops by 0.001 for the
        // next tick.
        life = lifeEnd;
        lifeEnd += -0.001;
    }
    Warning(c);
}

void Clamp(const SelfVar& v) { v = clamp(v, 0, 1); }

} // namespace

void DismissWarning(Ctx&)
{
    const double shown = Num(notification);
    if (instance_exists(shown)) ObjSet(int32_t(shown), var::IsAlive, 0);
    notification = 0;
}

void Needs(Ctx& c)
{
    if (timeChange == 1) Tick(c);
    // Tick can overshoot, for instance temp 0.95 + 0.1 = 1.05, which is brought back to 1 here.
    for (const SelfVar& v : {life, hunger, temp, self::varnholt}) Clamp(v);
}

} // namespace crew
