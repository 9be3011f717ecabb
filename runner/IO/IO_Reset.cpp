#include "IO/IO_Reset.h"

#include "IO/AchievementCache.h"
#include "IO/File_Find.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"
#include "IO/Gesture.h"
#include "IO/HighScore.h"
#include "IO/InputQuery.h"
#include "IO/Input_Record.h"
#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"
#include "IO/PathList.h"

void IO_Reset()
{
    // An empty table is left alone: shutting it down would still write the
    // count it sets to the console.
    if (Gamepad_GetCount() > 0) Gamepad_Shutdown();
    GamepadMapping_Clear();
    Gesture_ResetAll();
    Dialog_ResetAll();
    AchievementCache_Clear();
    InputRecord_Close();
    IO_FreeVirtualButtonTable();
    IO_ResetAllForTests();
    HighScore_Reset();
    PathList_ResetAll();
    FileFindList_Clear();
}
