// Whether the game uses the script object model (set from the game header).
// While it is off, collections, context-stack pushes and the end-of-game
// clean-up of objects do nothing.
#pragma once

extern bool ScriptObjectMode;
