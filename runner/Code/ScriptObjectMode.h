// Whether the game uses the script object model (set from the game header).
// While it is off, collections, context-stack pushes and the end-of-game
// clean-up of objects do nothing.
#pragma once

#include "Code/Code_State.h"

inline bool ScriptObjectMode() { return g_Code.scriptObjectMode; }

// Switched on when a game that asks for the object model starts, off when
// it ends.
inline void Code_SetScriptObjectMode(bool on) { g_Code.scriptObjectMode = on; }
