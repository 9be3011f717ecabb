// The start of a game's run: the first room, then the main loop.
#pragma once

void Run_Begin();
void Run_EnterMainLoop();
