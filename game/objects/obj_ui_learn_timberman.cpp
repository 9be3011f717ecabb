// obj_ui_learn_timberman: the timberman icon of the learn row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_learn_timberman_Create_0) { job_icons::Create(c, 0, 1, 11); }
