// obj_ui_work_scout: the scout icon of the work row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_work_scout_Create_0) { job_icons::Create(c, 2, 0, 9); }
