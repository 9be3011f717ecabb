// obj_ui_work_engineer: the engineer icon of the work row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_work_engineer_Create_0) { job_icons::Create(c, 3, 0, 10); }
