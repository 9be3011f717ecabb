// The hand-written interaction builtins, registered by
// Interaction_RegisterBuiltins (Bind_Interaction.cpp) at their places among
// its rows.
#pragma once

// Splash screens, message boxes, dialogs and the high-score table.
void Interaction_RegisterSplashDialogsScores();
// The legacy joysticks (older-format games only).
void Interaction_RegisterJoysticks();
