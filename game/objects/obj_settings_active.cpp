// obj_settings_active: the invisible hover area of a settings row.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar buttonId{var::buttonId};
const GlobalVar controler{var::controler}, mouseX{var::mouseX}, mouseY{var::mouseY};
} // namespace

GAME_EVENT(obj_settings_active_Create_0) { buttonId = 0; }

GAME_EVENT(obj_settings_active_Step_0)
{
    // Rows react only to the pointer, and only while the settings are open.
    if (!(controler == 0) || !(ObjGet(obj_mainmenu, var::settingsOn) == 1)) return;
    const Val mx = mouseX, my = mouseY;
    if (position_meeting(mx, my, id)) {
        // Compared before the write below, so the sound marks a change of row and does not repeat
        // while the pointer rests.
        if (!(ObjGet(obj_mainmenu, var::settingsPosition) == Val(buttonId)))
            audio_play_sound(snd_click_hover, 0, false);
        ObjSet(obj_mainmenu, var::settingsPosition, buttonId);
    }
    // Position 7 is set only when the pointer is over no row at all.
    if (!position_meeting(mx, my, obj_settings_active)) ObjSet(obj_mainmenu, var::settingsPosition, 7);
}
