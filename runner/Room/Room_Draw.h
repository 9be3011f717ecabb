// The room draw pass: the current room, its views and its GUI layer.
#pragma once

void Room_Draw();
// Fits the window to the current room after a room start.
void Room_FitWindow();
