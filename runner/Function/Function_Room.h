// The room and game builtins: moving between rooms, ending and restarting
// the game, saving and loading it, and sleep.
#pragma once

// Registered among the instance builtins, right before the point tests.
void Function_Room_RegisterBuiltins();
