// obj_ui_work_timberman: the timberman icon of the work row.
#include "scripts/job_icons.h"

GAME_EVENT(obj_ui_work_timberman_Create_0) { job_icons::Create(c, 0, 0, 7); }
