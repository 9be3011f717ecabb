// Starting another game from this one, and how this one was started.
#pragma once

// The part of the "brplayer:" command-line word after its prefix.
const char* GameSwitch_LaunchArgument();
// Whether this game runs again after another one it started.
bool GameSwitch_Restarted();
// Asks for the game file named (read from the bundle when only the bundle
// has it) to run when this game ends, its save folder inside this game's
// save area; this game runs again after it. A name the file areas refuse
// changes nothing.
void GameSwitch_Run(const char* name, const char* folder);
