// obj_active_ui: a facility's status panel in the close view: its reading
// with the capacity marked over it, an icon and figures for its kind, dimmed
// while the facility is out of service, with the no-energy mark. It closes
// every panel when the pointer leaves the facility, the camera goes wide or
// the facility fades out.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215;
constexpr int fa_center = 1, fa_right = 2;

const SelfVar host{var::host}, tempUpgrade{var::tempUpgrade};
const GlobalVar ui{var::ui}, temperature{var::temperature};

// The facility this panel belongs to. Its values are read afresh through this id on each use, so
// the panel shows changes without keeping copies.
int32_t Host() { return int32_t(Num(host)); }
Val HostGet(int slot) { return ObjGet(Host(), slot); }
Val RoundedText(Ctx& c, const Val& v) { return string(c.Call(fn::round, {v})); }

// (level + tempUpgrade) × 10: the capacity shown, with the upgrade preview.
Val Capacity() { return (HostGet(var::level) + tempUpgrade) * 10; }

// Both conditions count here, while the no-energy mark in Draw looks at active alone: a damaged
// but active facility is dimmed without getting the mark.
bool InService() { return HostGet(var::damage) <= 0 && HostGet(var::active) == 1; }

// The icon frame and figures of each kind, told by the host's sprite.
enum class Figures { None, Stock, WoodHours, Grave, Weather, Charge };
struct Kind {
    int sprite;
    int frame;  // of spr_ui_active_icon; the weather station draws spr_ui_weather
    Figures figures;
};
// Draw takes the first row whose sprite equals the host's. A host sprite without a row still gets
// its bars, but no icon or figures.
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

// Relies on the colour, alpha and right alignment that Draw has set. Cases that centre their text
// change the alignment and leave it so; Draw sets it again on its next run.
void Figure(Ctx& c, const Kind& kind, double px, double py)
{
    const double fx = px + 40, fy = py - 97;
    switch (kind.figures) {
    case Figures::None:
        break;
    case Figures::Stock: {
        // A stat1 of 7 at level 1 without a preview gives "7/" in the normal font and "10" in
        // bold.
        const Val reading = RoundedText(c, HostGet(var::stat1)) + "/";
        c.Script(scr::draw_text_weight, {fx, fy, font_resources, reading, font_resources_bold, string(Capacity()), fa_right});
        break;
    }
    case Figures::WoodHours: {
        draw_set_font(font_resources_bold);
        // The stock comes from obj_wood, the consumption from the host. 5 wood at an efficency of
        // 2 gives 5 / 2 × 24, shown as "60h".
        const Val hours = ObjGet(obj_wood, var::amount) / HostGet(var::efficency) * 24;
        draw_text(fx, fy, RoundedText(c, hours) + "h");
        break;
    }
    case Figures::Grave:
        draw_set_font(font_resources_bold);
        draw_set_halign(fa_center);
        draw_text(px, py - 32, HostGet(var::description));
        break;
    case Figures::Weather:
        draw_set_font(font_description);
        draw_set_halign(fa_center);
        if (InService())
            draw_text(px, py - 43, RoundedText(c, temperature) + "° ");
        else
            draw_text(px, py - 43, "--° ");
        break;
    case Figures::Charge: {
        // Charge units per hour, the same 100 / batteryMax that obj_battery drains each game hour.
        // With batteryMax at 72, f is about 1.39, so a charge of 20 reads as "14h".
        const Val f = 100 / HostGet(var::batteryMax);
        const Val stored = RoundedText(c, HostGet(var::amount) / f) + "h / ";
        const Val capacity = RoundedText(c, Capacity() / f) + "h";
        c.Script(scr::draw_text_weight, {fx, fy, font_resources_bold, stored, font_resources, capacity, fa_right});
        // The charge as a percentage of the present level's capacity, leaving out the upgrade
        // preview: 10 at level 2 gives 50. This bar lands on the one Draw has already drawn from
        // the raw stat1, so it has to come later.
        const Val charge = HostGet(var::amount) / (HostGet(var::level) * 10) * 100;
        c.Script(scr::draw_progressbar, {px, py - 108, charge, 100, 1, 1});
        break;
    }
    }
}

} // namespace

GAME_EVENT(obj_active_ui_Create_0)
{
    event_inherited();
    const Val sound = choose(snd_popup1, snd_popup2, snd_popup3, snd_popup4);
    audio_play_sound(sound, 10, false);
    // Whoever creates the panel has to set host afterwards, since both Step and Draw read the
    // facility through it.
    host = 0;
    image_speed = 0;
    tempUpgrade = 0;
}

// Step event 2 is GameMaker's End Step, so the tests see the zoom and pointer state left by this
// frame's ordinary Step events.
GAME_EVENT(obj_active_ui_Step_2)
{
    event_inherited();
    const int32_t owner = Host();
    // Zoom 1 is the wide view. Clearing mouseOver here makes the next test close the panel in the
    // same step.
    if (ObjGet(obj_camera, var::zoom) == 1) ObjSet(owner, var::mouseOver, 0);
    if (ObjGet(owner, var::mouseOver) == 0 || ObjGetB(owner, bvar::image_alpha) <= 0.1) {
        // The facility and the global ui flag are released before the panels are destroyed, so
        // neither goes on counting as having a panel open.
        ObjSet(owner, var::target, 0);
        ui = 0;
        for (With w(c, obj_parent_ui); w.Valid(); w.Next()) instance_destroy(id, false);
    }
}

GAME_EVENT(obj_active_ui_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_self();
    // Set after draw_self, so the dimming covers the bars, icon and figures but not the panel's
    // own sprite.
    draw_set_alpha(InService() ? 1 : 0.5);
    c.Script(scr::draw_progressbar, {px, py - 108, HostGet(var::stat1), 100, 1, 1});
    // One below the capacity: level 3 with a preview of 1 gives 39 on the 0 to 100 scale. It lies
    // over the reading, at the same place.
    c.Script(scr::draw_progressbar_transparent, {px, py - 108, Capacity() - 1, 100, 1, 1});
    draw_set_colour(c_white);
    draw_set_halign(fa_right);
    const double sprite = Num(ObjGetB(Host(), bvar::sprite_index));
    for (const Kind& kind : c_kinds) {
        if (sprite != kind.sprite) continue;
        if (kind.figures == Figures::Weather)
            draw_sprite(spr_ui_weather, Num(ObjGet(obj_weatherstation, var::weatherIcon)), px, py - 55);
        else
            draw_sprite(spr_ui_active_icon, kind.frame, px, py - 55);
        Figure(c, kind, px, py);
        break;
    }
    const Val damage = HostGet(var::damage);
    // An empty bar at the same place, after the reading and the battery's charge bar, so that an
    // out-of-service facility shows 0.
    if (damage > 0 || (damage <= 0 && HostGet(var::active) == 0))
        c.Script(scr::draw_progressbar, {px, py - 108, 0, 100, 1, 1});
    draw_set_alpha(1);
    // Full opacity is back by now, so the mark stands out over the dimmed icon. The plant, battery
    // and furnace are left out, and the frame comes from obj_control_panel, which keeps the marks
    // of different panels in step.
    if (HostGet(var::active) == 0 && sprite != spr_powerplant && sprite != spr_battery && sprite != spr_furnance)
        draw_sprite(spr_ui_noenergy, Num(ObjGet(obj_control_panel, var::energyFrame)), px, py - 55);
}
