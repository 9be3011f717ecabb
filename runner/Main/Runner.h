// The spine of the process: the start-up lists, game preparation, the
// shutdown list and the change from one game to another.
#pragma once
#include <string>

#include "Option/GameChange.h"

// Connects the hooks of the lower layers to the modules that answer them.
void Runner_InstallHooks();
void Runner_InstallAudioHooks();
void Runner_InstallSpriteHooks();
void Runner_InstallCameraHooks();
void Runner_InstallGestureHooks();
void Runner_InstallParticleHooks();
void Runner_InstallSurfaceHooks();
void Runner_InstallSkeletonHooks();
void Runner_InstallTilingHooks();
void Runner_InstallPhysicsHooks();
void Runner_InstallDebuggerHooks();
// The records a game made are freed by an exit that skips the shutdown
// list while the game is up (from Runner_Init to the end of Runner_Shutdown).
void Runner_InstallExitHook();
void Runner_SetGameUp(bool up);
bool Runner_EarlyInit();
void Runner_Init();
bool PrepareGame();
void Runner_StopServices();
void Runner_Shutdown();
void Runner_PrepareGameChange();
