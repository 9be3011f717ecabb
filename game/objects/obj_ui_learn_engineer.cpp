// obj_ui_learn_engineer: the engineer icon of the learn row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_learn_engineer_Create_0) { job_icons::Create(c, 3, 1, 14); }
