// The game's side of the constants: the names of the game's assets and
// constants, which only exist once a game is loaded.
#pragma once
#include "Code/RValue.h"

// The lookup behind asset_get_index: the asset tables first (the asset's
// index as a real), then the constants by exact name (a copy of the value).
// False leaves the real -1.
bool Constant_ResolveName(const char* name, RValue* value);
// Adds a constant of the game or of an extension under its trimmed name with
// the value 0; an invalid name is shown as a message and gives false.
bool Constant_AddFromGame(const char* name, const char* valueText);
// Adds every constant of the game in archive order; false at the first failure.
bool Code_Constant_Prepare();
