// obj_ui_upgrade: the upgrade button beside a facility's status panel. While
// pointed at it previews the capacity after the upgrade and shows the price
// (the facility's upgradePoints × level); a confirm press pays it from the
// wastes store and starts the upgrade.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215, c_red = 255;
constexpr int fa_center = 1;

int32_t Host(Ctx& c) { return int32_t(Num(c.V(var::host))); }
Val HostGet(Ctx& c, int slot) { return ObjGet(Host(c), slot); }

bool Pointed(Ctx& c)
{
    return True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), c.B(bvar::id)}));
}

Val Price(Ctx& c) { return Mul(HostGet(c, var::upgradePoints).v, HostGet(c, var::level).v); }

bool Affordable(Ctx& c, const Val& price)
{
    // A store that holds no number yet holds nothing.
    const Val store(c.Call(fn::round, {Num(ObjGet(obj_wastes, var::amount).v)}));
    return Le(price.v, Num(store.v));
}

void Preview(double levels) { ObjSet(obj_active_ui, var::tempUpgrade, Val(levels).v); }

} // namespace

GAME_EVENT(obj_ui_upgrade_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 1).v);
}

GAME_EVENT(obj_ui_upgrade_Step_0)
{
    c.Inherited();
    c.SetB(bvar::y, Sub(ObjGetB(obj_active_ui, bvar::y).v, Val(73).v).v);
    if (Num(ObjGetB(Host(c), bvar::sprite_index).v) == spr_weatherstation) {
        const double shift = (Num(ObjGet(obj_weatherstation, var::level).v) / 2 - 1) * 60;
        c.SetB(bvar::x, Val(Num(ObjGetB(obj_active_ui, bvar::x).v) + 78 + shift).v);
    }
    if (Eq(c.G(var::enter), 1) && Pointed(c) && True(c.Call(fn::instance_exists, {obj_pad_camera})))
        ObjSet(obj_pad_camera, var::position, Val(-1).v);
    c.Script(scr::play_audio_button);
    const Val price = Price(c);
    if (Eq(c.G(var::enter), 1) && Affordable(c, price) && Pointed(c) && Eq(HostGet(c, var::upgradeOn).v, 0)) {
        ObjSet(Host(c), var::upgradeOn, Val(1).v);
        ObjSet(obj_wastes, var::amount, Sub(ObjGet(obj_wastes, var::amount).v, price.v).v);
    }
    if (Eq(HostGet(c, var::damage).v, 1)) {
        Preview(0);
        for (With w(c, obj_ui_upgrade); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

GAME_EVENT(obj_ui_upgrade_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_sprite, {spr_ui_upgrade_background, 0, Num(ObjGetB(obj_active_ui, bvar::x).v) + 77, y + 60});
    c.Call(fn::draw_sprite, {spr_ui_upgrade, 0, x, y});
    c.Script(scr::draw_progressbar, {x, y - 33, HostGet(c, var::upgrade), 1, 0.6, 0.6});
    if (!Pointed(c)) {
        Preview(0);
        return;
    }
    if (Eq(HostGet(c, var::upgradeOn).v, 1)) {
        Preview(0);
        return;
    }
    Preview(2);
    c.Call(fn::draw_sprite, {spr_ui_price, 0, x, y});
    c.Call(fn::draw_set_colour, {c_white});
    const Val upgrade = HostGet(c, var::upgrade);
    if (Eq(upgrade.v, 0)) c.Inherited();
    const Val price = Price(c);
    if (!Affordable(c, price) && Eq(upgrade.v, 0)) {
        c.Call(fn::draw_sprite, {spr_ui_price, 1, x, y});
        c.Call(fn::draw_set_colour, {c_red});
        if (Eq(c.G(var::enterReleased), 1)) c.Call(fn::audio_play_sound, {snd_button_wrong, 0, false});
    }
    c.Call(fn::draw_set_halign, {fa_center});
    c.Call(fn::draw_set_font, {font_resources_bold});
    c.Call(fn::draw_text, {x, y - 24, Val(c.Call(fn::string, {price}))});
    c.SetG(var::tooltip, c.V(var::description));
}
