// obj_active_ui: a facility's status panel in the close view: its reading
// with the capacity marked over it, an icon and figures for its kind, dimmed
// while the facility is out of service, with the no-energy mark. It closes
// every panel when the pointer leaves the facility, the camera goes wide or
// the facility fades out.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr int c_white = 16777215;
constexpr int fa_center = 1, fa_right = 2;

int32_t Host(Ctx& c) { return int32_t(Num(c.V(var::host))); }
Val HostGet(Ctx& c, int slot) { return ObjGet(Host(c), slot); }
Val RoundedText(Ctx& c, const Val& v) { return Str(c, Val(c.Call(fn::round, {v}))); }

// (level + tempUpgrade) × 10: the capacity shown, with the upgrade preview.
Val Capacity(Ctx& c) { return Mul(Add(HostGet(c, var::level).v, c.V(var::tempUpgrade)).v, Val(10).v); }

bool InService(Ctx& c) { return Le(HostGet(c, var::damage).v, 0) && Eq(HostGet(c, var::active).v, 1); }

// The icon frame and figures of each kind, told by the host's sprite.
enum class Figures { None, Stock, WoodHours, Grave, Weather, Charge };
struct Kind {
    int sprite;
    int frame;  // of spr_ui_active_icon; the weather station draws spr_ui_weather
    Figures figures;
};
constexpr Kind c_kinds[] = {
    {spr_fridge, 3, Figures::Stock},          {spr_furnance, 4, Figures::WoodHours},
    {spr_terminal_right, 1, Figures::None},   {spr_wood, 6, Figures::Stock},
    {spr_wastes_front, 2, Figures::Stock},    {spr_grave1, 9, Figures::Grave},
    {spr_grave2, 9, Figures::Grave},          {spr_grave3, 9, Figures::Grave},
    {spr_weatherstation, 0, Figures::Weather}, {spr_battery, 0, Figures::Charge},
    {spr_powerplant, 5, Figures::None},       {spr_heater1, 7, Figures::None},
    {spr_heater2, 7, Figures::None},          {spr_module1, 10, Figures::None},
    {spr_module2, 11, Figures::None},         {spr_module3, 12, Figures::None},
    {spr_module_end, 13, Figures::None},      {spr_capsule_back, 14, Figures::None},
    {spr_radio, 15, Figures::None},
};

void Figure(Ctx& c, const Kind& kind, double x, double y)
{
    const double fx = x + 40, fy = y - 97;
    switch (kind.figures) {
    case Figures::None:
        break;
    case Figures::Stock: {
        const Val reading = Add(RoundedText(c, HostGet(c, var::stat1)).v, Val("/").v);
        c.Script(scr::draw_text_weight, {fx, fy, font_resources, reading, font_resources_bold, Str(c, Capacity(c)), fa_right});
        break;
    }
    case Figures::WoodHours: {
        c.Call(fn::draw_set_font, {font_resources_bold});
        const Val hours = Mul(Div(ObjGet(obj_wood, var::amount).v, HostGet(c, var::efficency).v).v, Val(24).v);
        c.Call(fn::draw_text, {fx, fy, Add(RoundedText(c, hours).v, Val("h").v)});
        break;
    }
    case Figures::Grave:
        c.Call(fn::draw_set_font, {font_resources_bold});
        c.Call(fn::draw_set_halign, {fa_center});
        c.Call(fn::draw_text, {x, y - 32, HostGet(c, var::description)});
        break;
    case Figures::Weather:
        c.Call(fn::draw_set_font, {font_description});
        c.Call(fn::draw_set_halign, {fa_center});
        if (InService(c))
            c.Call(fn::draw_text, {x, y - 43, Add(RoundedText(c, Val(c.G(var::temperature))).v, Val("° ").v)});
        else
            c.Call(fn::draw_text, {x, y - 43, "--° "});
        break;
    case Figures::Charge: {
        const Val f = Div(Val(100).v, HostGet(c, var::batteryMax).v);
        const Val stored = Add(RoundedText(c, Div(HostGet(c, var::amount).v, f.v)).v, Val("h / ").v);
        const Val capacity = Add(RoundedText(c, Div(Capacity(c).v, f.v)).v, Val("h").v);
        c.Script(scr::draw_text_weight, {fx, fy, font_resources_bold, stored, font_resources, capacity, fa_right});
        const Val charge = Mul(Div(HostGet(c, var::amount).v, Mul(HostGet(c, var::level).v, Val(10).v).v).v, Val(100).v);
        c.Script(scr::draw_progressbar, {x, y - 108, charge, 100, 1, 1});
        break;
    }
    }
}

} // namespace

GAME_EVENT(obj_active_ui_Create_0)
{
    c.Inherited();
    const Val sound(c.Call(fn::choose, {snd_popup1, snd_popup2, snd_popup3, snd_popup4}));
    c.Call(fn::audio_play_sound, {sound, 10, false});
    c.Set(var::host, Val(0).v);
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::tempUpgrade, Val(0).v);
}

GAME_EVENT(obj_active_ui_Step_2)
{
    c.Inherited();
    const int32_t host = Host(c);
    if (Eq(ObjGet(obj_camera, var::zoom).v, 1)) ObjSet(host, var::mouseOver, Val(0).v);
    if (Eq(ObjGet(host, var::mouseOver).v, 0) || Le(ObjGetB(host, bvar::image_alpha).v, 0.1)) {
        ObjSet(host, var::target, Val(0).v);
        c.SetG(var::ui, Val(0).v);
        for (With w(c, obj_parent_ui); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

GAME_EVENT(obj_active_ui_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    c.Call(fn::draw_self);
    c.Call(fn::draw_set_alpha, {InService(c) ? 1 : 0.5});
    c.Script(scr::draw_progressbar, {x, y - 108, HostGet(c, var::stat1), 100, 1, 1});
    c.Script(scr::draw_progressbar_transparent, {x, y - 108, Sub(Capacity(c).v, Val(1).v), 100, 1, 1});
    c.Call(fn::draw_set_colour, {c_white});
    c.Call(fn::draw_set_halign, {fa_right});
    const double sprite = Num(ObjGetB(Host(c), bvar::sprite_index).v);
    for (const Kind& kind : c_kinds) {
        if (sprite != kind.sprite) continue;
        if (kind.figures == Figures::Weather)
            c.Call(fn::draw_sprite, {spr_ui_weather, Num(ObjGet(obj_weatherstation, var::weatherIcon).v), x, y - 55});
        else
            c.Call(fn::draw_sprite, {spr_ui_active_icon, kind.frame, x, y - 55});
        Figure(c, kind, x, y);
        break;
    }
    const Val damage = HostGet(c, var::damage);
    if (Gt(damage.v, 0) || (Le(damage.v, 0) && Eq(HostGet(c, var::active).v, 0)))
        c.Script(scr::draw_progressbar, {x, y - 108, 0, 100, 1, 1});
    c.Call(fn::draw_set_alpha, {1});
    if (Eq(HostGet(c, var::active).v, 0) && sprite != spr_powerplant && sprite != spr_battery && sprite != spr_furnance)
        c.Call(fn::draw_sprite, {spr_ui_noenergy, Num(ObjGet(obj_control_panel, var::energyFrame).v), x, y - 55});
}
