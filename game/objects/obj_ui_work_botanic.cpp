// obj_ui_work_botanic: the botanic icon of the work row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_work_botanic_Create_0) { job_icons::Create(c, 1, 0, 8); }
