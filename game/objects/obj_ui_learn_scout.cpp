// obj_ui_learn_scout: the scout icon of the learn row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_learn_scout_Create_0) { job_icons::Create(c, 2, 1, 13); }
