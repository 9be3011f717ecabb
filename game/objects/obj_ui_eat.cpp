// obj_ui_eat: sends the crew member to eat; its bar shows the crew member's
// hunger.
#include "scripts/rest_eat.h"

GAME_EVENT(obj_ui_eat_Create_0) { rest_eat::Create(c, rest_eat::c_eat); }
GAME_EVENT(obj_ui_eat_Step_2) { rest_eat::EndStep(c, rest_eat::c_eat); }
GAME_EVENT(obj_ui_eat_Draw_0) { rest_eat::Draw(c, rest_eat::c_eat); }
