// obj_ui_upgrade: the upgrade button beside a facility's status panel. While
// pointed at it previews the capacity after the upgrade and shows the price
// (the facility's upgradePoints × level); a confirm press pays it from the
// wastes store and starts the upgrade.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

// Step handles position, payment and removal, while Draw handles the price tag and the capacity
// preview. The two share no state of their own: both work the price out afresh from the host, and
// the preview lives in the status panel's tempUpgrade, which Draw rewrites each time it runs.
constexpr int c_white = 16777215, c_red = 255;
constexpr int fa_center = 1;

const SelfVar host{var::host}, description{var::description};
const GlobalVar enter{var::enter}, enterReleased{var::enterReleased}, mouseX{var::mouseX}, mouseY{var::mouseY},
    tooltip{var::tooltip};

int32_t Host() { return int32_t(Num(host)); }
Val HostGet(int slot) { return ObjGet(Host(), slot); }

bool Pointed() { return bool(position_meeting(mouseX, mouseY, id)); }

// With upgradePoints 50, a facility at level 3 costs 150.
Val Price() { return HostGet(var::upgradePoints) * HostGet(var::level); }

bool Affordable(Ctx& c, const Val& price)
{
    // A store that holds no number yet holds nothing.
    const Val store = c.Call(fn::round, {Num(ObjGet(obj_wastes, var::amount))});
    // Rounding decides the edge: a store of 99.6 counts as 100 and covers a price of 100.
    return price <= Num(store);
}

void Preview(double levels) { ObjSet(obj_active_ui, var::tempUpgrade, levels); }

} // namespace

GAME_EVENT(obj_ui_upgrade_Create_0)
{
    event_inherited();
    host = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 1);
}

GAME_EVENT(obj_ui_upgrade_Step_0)
{
    event_inherited();
    y = ObjGetB(obj_active_ui, bvar::y) - 73;
    if (Num(ObjGetB(Host(), bvar::sprite_index)) == spr_weatherstation) {
        // The button moves 30 per station level around level 2: level 2 gives no shift, level 4
        // gives 60.
        const double shift = (Num(ObjGet(obj_weatherstation, var::level)) / 2 - 1) * 60;
        x = Num(ObjGetB(obj_active_ui, bvar::x)) + 78 + shift;
    }
    if (enter == 1 && Pointed() && instance_exists(obj_pad_camera)) ObjSet(obj_pad_camera, var::position, -1);
    c.Script(scr::play_audio_button);
    const Val price = Price();
    // Requiring upgradeOn to be 0 keeps a held or repeated press from paying again while the
    // upgrade runs.
    if (enter == 1 && Affordable(c, price) && Pointed() && HostGet(var::upgradeOn) == 0) {
        ObjSet(Host(), var::upgradeOn, 1);
        ObjSet(obj_wastes, var::amount, ObjGet(obj_wastes, var::amount) - price);
    }
    if (HostGet(var::damage) == 1) {
        // The preview is cleared before the button goes, because its Draw will no longer run to do
        // so.
        Preview(0);
        for (With w(c, obj_ui_upgrade); w.Valid(); w.Next()) instance_destroy(id, false);
    }
}

GAME_EVENT(obj_ui_upgrade_Draw_0)
{
    const double px = Num(x), py = Num(y);
    // Placed from the panel's x rather than the button's, so the background stays put when the
    // weather station shifts the button.
    draw_sprite(spr_ui_upgrade_background, 0, Num(ObjGetB(obj_active_ui, bvar::x)) + 77, py + 60);
    draw_sprite(spr_ui_upgrade, 0, px, py);
    c.Script(scr::draw_progressbar, {px, py - 33, HostGet(var::upgrade), 1, 0.6, 0.6});
    if (!Pointed()) {
        Preview(0);
        return;
    }
    if (HostGet(var::upgradeOn) == 1) {
        Preview(0);
        return;
    }
    Preview(2);
    draw_sprite(spr_ui_price, 0, px, py);
    draw_set_colour(c_white);
    const Val upgrade = HostGet(var::upgrade);
    if (upgrade == 0) event_inherited();
    const Val price = Price();
    // Once the upgrade has progressed past 0 the price is no longer marked as too high.
    if (!Affordable(c, price) && upgrade == 0) {
        draw_sprite(spr_ui_price, 1, px, py);
        draw_set_colour(c_red);
        if (enterReleased == 1) audio_play_sound(snd_button_wrong, 0, false);
    }
    draw_set_halign(fa_center);
    draw_set_font(font_resources_bold);
    draw_text(px, py - 24, string(price));
    tooltip = description;
}
