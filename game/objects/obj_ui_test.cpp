// obj_ui_test: an invisible companion of the crew member's main panel whose
// mask covers the band where the job rows unfold, so the panel stays open
// while the pointer crosses it.
#include "kit/Kit.h"

GAME_EVENT(obj_ui_test_Draw_0) {}
