// obj_settings_active: the invisible hover area of a settings row.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_settings_active_Create_0) { c.Set(var::buttonId, Val(0).v); }

GAME_EVENT(obj_settings_active_Step_0)
{
    if (!Eq(c.G(var::controler), 0) || !Eq(ObjGet(obj_mainmenu, var::settingsOn).v, 1)) return;
    const Val mx(c.G(var::mouseX)), my(c.G(var::mouseY));
    if (True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)}))) {
        if (!Same(ObjGet(obj_mainmenu, var::settingsPosition).v, c.V(var::buttonId)))
            c.Call(fn::audio_play_sound, {snd_click_hover, 0, false});
        ObjSet(obj_mainmenu, var::settingsPosition, c.V(var::buttonId));
    }
    if (!True(c.Call(fn::position_meeting, {mx, my, obj_settings_active})))
        ObjSet(obj_mainmenu, var::settingsPosition, Val(7).v);
}
