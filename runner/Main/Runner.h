// The spine of the process: the start-up lists, game preparation, the
// shutdown list and the change from one game to another.
#pragma once
#include <string>

// Connects the hooks of the lower layers to the modules that answer them.
void Runner_InstallHooks();
bool Runner_EarlyInit();
void Runner_Init();
bool PrepareGame();
void Run_Begin();
void Run_EnterMainLoop();
void Runner_StopServices();
void Runner_Shutdown();
void Runner_PrepareGameChange();

// Back end of the builtin that runs another game: the game to change to, the
// game to return to afterwards and the save folder of the new game.
void Runner_RequestGameChange(const std::string& game, const std::string& exitGame,
                              const std::string& saveFolder);
// A game change is requested and not yet prepared.
bool Runner_GameChangeRequested();
// This run came from a game change that names a game to return to.
bool Runner_IsGameChangeWithExit();
// Marks the run as a game change with a game to return to: errors then end
// the game instead of the process.
void Runner_SetGameChangeWithExit(bool set);
