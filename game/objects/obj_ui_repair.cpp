// obj_ui_repair: the repair button beside a damaged facility's status
// panel. A confirm press on it pays the repair from the wastes store and
// starts the facility's repair; the first repair earns the handyman
// achievement.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr int c_white = 16777215, c_red = 255;
constexpr int fa_center = 1;
constexpr int c_handyman = 8;

const SelfVar host{var::host}, description{var::description};
const GlobalVar enter{var::enter}, enterReleased{var::enterReleased}, mouseX{var::mouseX}, mouseY{var::mouseY},
    achievment{var::achievment}, achievmentName{var::achievmentName}, achievementToUpload{var::achievementToUpload};

// global.<name>
struct global {
    static constexpr GlobalVar damage{var::damage};
};

int32_t Host() { return int32_t(Num(host)); }
Val HostGet(int slot) { return ObjGet(Host(), slot); }

bool Pointed() { return bool(position_meeting(mouseX, mouseY, id)); }

// A price is affordable when it is at most the store's amount rounded.
bool Affordable(Ctx& c, const Val& price)
{
    // A store that holds no number yet holds nothing.
    const Val store = c.Call(fn::round, {Num(ObjGet(obj_wastes, var::amount))});
    return price <= Num(store);
}

void Handyman(Ctx& c)
{
    if (!(ElementOf(achievment, c_handyman) == 0)) return;
    SetElement(c.G(var::achievment), c_handyman, 1);
    ini_open("achievments.ini");
    ini_write_real("achievments", "8", 1);
    ini_close();
    ds_list_add(achievementToUpload, ElementOf(achievmentName, c_handyman));
}

} // namespace

GAME_EVENT(obj_ui_repair_Create_0)
{
    event_inherited();
    host = 0;
    description = ElementOf(ObjGet(obj_texts, var::gui), 0);
}

GAME_EVENT(obj_ui_repair_Step_0)
{
    event_inherited();
    y = ObjGetB(obj_active_ui, bvar::y) - 73;
    if (enter == 1 && Pointed() && instance_exists(obj_pad_camera)) ObjSet(obj_pad_camera, var::position, -1);
    c.Script(scr::play_audio_button);
    const Val price = HostGet(var::repairPoints);
    if (enter == 1 && Pointed() && Affordable(c, price) && HostGet(var::repairOn) == 0) {
        Handyman(c);
        ObjSet(Host(), var::repairOn, 1);
        ObjSet(obj_wastes, var::amount, ObjGet(obj_wastes, var::amount) - price);
        global::damage -= 1;
    }
    if (HostGet(var::damage) <= 0) instance_destroy(id, false);
}

GAME_EVENT(obj_ui_repair_Draw_0)
{
    const double px = Num(x), py = Num(y);
    draw_sprite(spr_ui_upgrade_background, 0, px, py + 60);
    draw_sprite(spr_ui_repair_key, 0, px, py);
    c.Script(scr::draw_progressbar_rev, {px, py - 33, HostGet(var::damage), 1, 0.6, 0.6});
    if (!(Pointed() && HostGet(var::repairOn) == 0)) return;
    draw_sprite(spr_ui_price, 0, px, py);
    draw_set_colour(c_white);
    const Val damage = HostGet(var::damage);
    if (damage == 1) event_inherited();
    const Val price = HostGet(var::repairPoints);
    if (!Affordable(c, price) && damage > 0) {
        draw_sprite(spr_ui_price, 1, px, py);
        draw_set_colour(c_red);
        if (enterReleased == 1) audio_play_sound(snd_button_wrong, 0, false);
    }
    draw_set_halign(fa_center);
    draw_set_font(font_resources_bold);
    draw_text(px, py - 24, string(price));
}
