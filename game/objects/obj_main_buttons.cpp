// The five entries of the main page: their number, their label sprite in
// the current language, and the dimming of continue and survival.
#include "kit/Kit.h"

using namespace kit;

namespace {

void EntryCreate(Ctx& c, int buttonId, const char* prefix)
{
    c.Inherited();
    c.Set(var::buttonId, Val(buttonId).v);
    const Val language(c.Call(fn::string, {Val(c.G(var::language))}));
    c.SetB(bvar::sprite_index, c.Call(fn::asset_get_index, {Add(Val(prefix).v, language.v)}));
}

void DimmedDraw(Ctx& c, const Val& available)
{
    c.Inherited();
    c.Call(fn::draw_self);
    c.SetB(bvar::image_alpha, Val(IsNumber(available.v) && Eq(available.v, 0) ? 0.3 : 1.0).v);
}

} // namespace

GAME_EVENT(obj_button_new_game_Create_0) { EntryCreate(c, 0, "spr_new_game_"); }
GAME_EVENT(obj_button_continue_Create_0) { EntryCreate(c, 1, "spr_continue_"); }
GAME_EVENT(obj_button_survival_Create_0) { EntryCreate(c, 2, "spr_survival_"); }
GAME_EVENT(obj_button_options_Create_0) { EntryCreate(c, 3, "spr_options_"); }
GAME_EVENT(obj_button_exit_Create_0) { EntryCreate(c, 4, "spr_exit_"); }

GAME_EVENT(obj_button_continue_Draw_0) { DimmedDraw(c, ObjGet(obj_mainmenu, var::continueOn)); }
GAME_EVENT(obj_button_survival_Draw_0) { DimmedDraw(c, Val(c.G(var::survivalOn))); }
