// obj_ui_learn_botanic: the botanic icon of the learn row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_learn_botanic_Create_0) { job_icons::Create(c, 1, 1, 12); }
