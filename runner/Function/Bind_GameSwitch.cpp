// Builtins that let a game start another game, and learn how it was started
// (IO/GameSwitch_Script).
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "IO/GameSwitch_Script.h"

void Function_GameSwitch_Register()
{
    Bind<GameSwitch_LaunchArgument>("zug_player_launch_args", 0, 0);
    Bind<GameSwitch_Restarted>("zug_player_restarted", 0, 0);
    Bind<GameSwitch_Run>("zug_player_run", 4, 0);
}
