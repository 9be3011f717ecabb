// obj_ui_rest: sends the crew member to rest; its bar shows the crew
// member's life.
#include "scripts/rest_eat.h"

GAME_EVENT(obj_ui_rest_Create_0) { rest_eat::Create(c, rest_eat::c_rest); }
GAME_EVENT(obj_ui_rest_Step_2) { rest_eat::EndStep(c, rest_eat::c_rest); }
GAME_EVENT(obj_ui_rest_Draw_0) { rest_eat::Draw(c, rest_eat::c_rest); }
