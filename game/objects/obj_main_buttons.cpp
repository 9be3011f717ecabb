// The five entries of the main page: their number, their label sprite in
// the current language, and the dimming of continue and survival.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

const SelfVar buttonId{var::buttonId};
const GlobalVar language{var::language}, survivalOn{var::survivalOn};

void EntryCreate(int number, const char* prefix)
{
    event_inherited();
    buttonId = number;
    sprite_index = asset_get_index(prefix + string(language));
}

void DimmedDraw(const Val& available)
{
    event_inherited();
    draw_self();
    image_alpha = IsNumber(available) && available == 0 ? 0.3 : 1.0;
}

} // namespace

GAME_EVENT(obj_button_new_game_Create_0) { EntryCreate(0, "spr_new_game_"); }
GAME_EVENT(obj_button_continue_Create_0) { EntryCreate(1, "spr_continue_"); }
GAME_EVENT(obj_button_survival_Create_0) { EntryCreate(2, "spr_survival_"); }
GAME_EVENT(obj_button_options_Create_0) { EntryCreate(3, "spr_options_"); }
GAME_EVENT(obj_button_exit_Create_0) { EntryCreate(4, "spr_exit_"); }

GAME_EVENT(obj_button_continue_Draw_0) { DimmedDraw(ObjGet(obj_mainmenu, var::continueOn)); }
GAME_EVENT(obj_button_survival_Draw_0) { DimmedDraw(survivalOn); }
