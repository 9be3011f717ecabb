// Whether the game uses the script object model (set from the game header).
// While it is off, collections, context-stack pushes and the end-of-game
// clean-up of objects do nothing.
#pragma once

extern bool ScriptObjectMode;

// Switched on when a game that asks for the object model starts, off when
// it ends.
void Code_SetScriptObjectMode(bool on);
