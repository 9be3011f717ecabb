// obj_parent_mainmenu: what the five main entries share: selection under the
// pointer, the hover sound, the highlight band and the entry's sprite.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar hover{var::hover}, backFrame{var::backFrame}, buttonId{var::buttonId};
const GlobalVar controler{var::controler}, survivalOn{var::survivalOn};
} // namespace

GAME_EVENT(obj_parent_mainmenu_Create_0)
{
    image_speed = 0;
    // hover remembers that this entry has already reacted to being selected, so the sound plays
    // once per visit and not at every step.
    hover = 0;
    backFrame = 0;
}

GAME_EVENT(obj_parent_mainmenu_Step_0)
{
    const Val menuPosition = ObjGet(obj_mainmenu, var::menuPosition);
    if (controler == 1) {
        if (buttonId != ObjGet(obj_mainmenu, var::menuPosition)) hover = 0;
        else if (hover == 0) {
            audio_play_sound(snd_click_hover, 1, false);
            hover = 1;
        }
    }
    if (!(controler == 0)) return;
    const Val mx = mouse_x, my = mouse_y;
    if (position_meeting(mx, my, id) && ObjGet(obj_mainmenu, var::settingsOn) == 0 &&
        ObjGet(obj_mainmenu, var::newGameOn) == 0)
        ObjSet(obj_mainmenu, var::menuPosition, buttonId);
    // Read again after the write above, so an entry that has just come under the pointer reacts in
    // this same step.
    const Val position = ObjGet(obj_mainmenu, var::menuPosition);
    if (position != buttonId) {
        hover = 0;
    } else if (hover == 0) {
        // Entries 1 and 2 stay silent while they are unavailable, yet hover is still set, so the
        // sound does not come late if they open up while selected.
        const bool continueMissing = position == 1 && ObjGet(obj_mainmenu, var::continueOn) == 0;
        const bool survivalMissing = position == 2 && survivalOn == 0 && ObjGet(obj_mainmenu, var::newGameOn) == 0;
        if (!continueMissing && !survivalMissing) audio_play_sound(snd_click_hover, 1, false);
        hover = 1;
    }
    // The parent object stands for all entries derived from it. Testing only this instance would
    // let each entry wipe the selection another has just made.
    if (!position_meeting(mx, my, obj_parent_mainmenu)) ObjSet(obj_mainmenu, var::menuPosition, 999);
}

GAME_EVENT(obj_parent_mainmenu_Draw_0)
{
    const double px = Num(x), py = Num(y);
    if (buttonId == ObjGet(obj_mainmenu, var::menuPosition) && image_alpha == 1) {
        draw_sprite(spr_menu_background, double(int64_t(Num(backFrame))), px - 50, py + 20);
        draw_sprite(spr_menu_indicator, 0, px - 50, py - 15);
        // Half a frame per draw, with the fraction cut off above, shows each of frames 0 to 3 for
        // two draws and then holds frame 4.
        if (backFrame < 4) backFrame += 0.5;
    } else {
        backFrame = 0;
    }
    draw_self();
}
