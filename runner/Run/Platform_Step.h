// The per-step platform update, run right after the input update, and the
// pause events it turns into one paused step.
#pragma once

void Platform_Step();
// The window lost activation to another program: the next step is paused.
void Platform_RegisterPauseEvent();
// True during the one step that follows a pause event.
bool Platform_IsPaused();
// Back to no pause pending and not paused (a new game).
void Platform_ResetPauseState();
