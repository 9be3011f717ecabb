// The image and motion parts of the step.
#pragma once

class CInstance;

// Advances the instance's image by its speed; Animation End when it wraps.
void Run_AdvanceImage(CInstance* instance);
// Moves every instance of the room by its speed (or steps the room's
// physics world); true when a physics world stepped.
bool Run_MoveInstances(bool anyInstanceOnPath);
