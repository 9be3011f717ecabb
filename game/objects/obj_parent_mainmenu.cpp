// obj_parent_mainmenu: what the five main entries share: selection under the
// pointer, the hover sound, the highlight band and the entry's sprite.
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(obj_parent_mainmenu_Create_0)
{
    c.SetB(bvar::image_speed, Val(0).v);
    c.Set(var::hover, Val(0).v);
    c.Set(var::backFrame, Val(0).v);
}

GAME_EVENT(obj_parent_mainmenu_Step_0)
{
    const Val menuPosition = ObjGet(obj_mainmenu, var::menuPosition);
    if (Eq(c.G(var::controler), 1)) {
        if (!Same(c.V(var::buttonId), ObjGet(obj_mainmenu, var::menuPosition).v)) c.Set(var::hover, Val(0).v);
        else if (Eq(c.V(var::hover), 0)) {
            c.Call(fn::audio_play_sound, {snd_click_hover, 1, false});
            c.Set(var::hover, Val(1).v);
        }
    }
    if (!Eq(c.G(var::controler), 0)) return;
    const Val mx = c.B(bvar::mouse_x), my = c.B(bvar::mouse_y);
    if (True(c.Call(fn::position_meeting, {mx, my, c.B(bvar::id)})) && Eq(ObjGet(obj_mainmenu, var::settingsOn).v, 0) &&
        Eq(ObjGet(obj_mainmenu, var::newGameOn).v, 0))
        ObjSet(obj_mainmenu, var::menuPosition, c.V(var::buttonId));
    const Val position = ObjGet(obj_mainmenu, var::menuPosition);
    if (!Same(position.v, c.V(var::buttonId))) {
        c.Set(var::hover, Val(0).v);
    } else if (Eq(c.V(var::hover), 0)) {
        const bool continueMissing = Eq(position.v, 1) && Eq(ObjGet(obj_mainmenu, var::continueOn).v, 0);
        const bool survivalMissing = Eq(position.v, 2) && Eq(c.G(var::survivalOn), 0) &&
                                     Eq(ObjGet(obj_mainmenu, var::newGameOn).v, 0);
        if (!continueMissing && !survivalMissing) c.Call(fn::audio_play_sound, {snd_click_hover, 1, false});
        c.Set(var::hover, Val(1).v);
    }
    if (!True(c.Call(fn::position_meeting, {mx, my, obj_parent_mainmenu})))
        ObjSet(obj_mainmenu, var::menuPosition, Val(999).v);
}

GAME_EVENT(obj_parent_mainmenu_Draw_0)
{
    const double x = Num(c.B(bvar::x).v), y = Num(c.B(bvar::y).v);
    if (Same(c.V(var::buttonId), ObjGet(obj_mainmenu, var::menuPosition).v) && Eq(c.B(bvar::image_alpha).v, 1)) {
        c.Call(fn::draw_sprite, {spr_menu_background, double(int64_t(Num(c.V(var::backFrame)))), x - 50, y + 20});
        c.Call(fn::draw_sprite, {spr_menu_indicator, 0, x - 50, y - 15});
        if (Lt(c.V(var::backFrame), 4)) c.Set(var::backFrame, Add(c.V(var::backFrame), Val(0.5).v).v);
    } else {
        c.Set(var::backFrame, Val(0).v);
    }
    c.Call(fn::draw_self);
}
