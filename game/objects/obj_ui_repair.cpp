// obj_ui_repair: the repair button beside a damaged facility's status
// panel. A confirm press on it pays the repair from the wastes store and
// starts the facility's repair; the first repair earns the handyman
// achievement.
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215, c_red = 255;
constexpr int fa_center = 1;
constexpr int c_handyman = 8;

int32_t Host(Ctx& c) { return int32_t(Num(c.V(var::host))); }
Val HostGet(Ctx& c, int slot) { return ObjGet(Host(c), slot); }

bool Pointed(Ctx& c)
{
    return True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), c.B(bvar::id)}));
}

// A price is affordable when it is at most the store's amount rounded.
bool Affordable(Ctx& c, const Val& price)
{
    // A store that holds no number yet holds nothing.
    const Val store(c.Call(fn::round, {Num(ObjGet(obj_wastes, var::amount).v)}));
    return Le(price.v, Num(store.v));
}

void Handyman(Ctx& c)
{
    if (!Eq(ElementOf(c.G(var::achievment), c_handyman).v, 0)) return;
    SetElement(c.G(var::achievment), c_handyman, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", "8", 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), c_handyman)});
}

} // namespace

GAME_EVENT(obj_ui_repair_Create_0)
{
    c.Inherited();
    c.Set(var::host, Val(0).v);
    c.Set(var::description, ElementOf(ObjGet(obj_texts, var::gui).v, 0).v);
}

GAME_EVENT(obj_ui_repair_Step_0)
{
    c.Inherited();
    c.SetB(bvar::y, Sub(ObjGetB(obj_active_ui, bvar::y).v, Val(73).v).v);
    if (Eq(c.G(var::enter), 1) && Pointed(c) && True(c.Call(fn::instance_exists, {obj_pad_camera})))
        ObjSet(obj_pad_camera, var::position, Val(-1).v);
    c.Script(scr::play_audio_button);
    const Val price = HostGet(c, var::repairPoints);
    if (Eq(c.G(var::enter), 1) && Pointed(c) && Affordable(c, price) && Eq(HostGet(c, var::repairOn).v, 0)) {
        Handyman(c);
        ObjSet(Host(c), var::repairOn, Val(1).v);
        ObjSet(obj_wastes, var::amount, Sub(ObjGet(obj_wastes, var::amount).v, price.v).v);
        c.SetG(var::damage, Sub(c.G(var::damage), Val(1).v).v);
    }
    if (Le(HostGet(c, var::damage).v, 0)) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
}

GAME_EVENT(obj_ui_repair_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_sprite, {spr_ui_upgrade_background, 0, x, y + 60});
    c.Call(fn::draw_sprite, {spr_ui_repair_key, 0, x, y});
    c.Script(scr::draw_progressbar_rev, {x, y - 33, HostGet(c, var::damage), 1, 0.6, 0.6});
    if (!(Pointed(c) && Eq(HostGet(c, var::repairOn).v, 0))) return;
    c.Call(fn::draw_sprite, {spr_ui_price, 0, x, y});
    c.Call(fn::draw_set_colour, {c_white});
    const Val damage = HostGet(c, var::damage);
    if (Eq(damage.v, 1)) c.Inherited();
    const Val price = HostGet(c, var::repairPoints);
    if (!Affordable(c, price) && Gt(damage.v, 0)) {
        c.Call(fn::draw_sprite, {spr_ui_price, 1, x, y});
        c.Call(fn::draw_set_colour, {c_red});
        if (Eq(c.G(var::enterReleased), 1)) c.Call(fn::audio_play_sound, {snd_button_wrong, 0, false});
    }
    c.Call(fn::draw_set_halign, {fa_center});
    c.Call(fn::draw_set_font, {font_resources_bold});
    c.Call(fn::draw_text, {x, y - 24, Val(c.Call(fn::string, {price}))});
}
