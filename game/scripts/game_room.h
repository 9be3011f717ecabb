// Leaving rm_game: the resources the game room holds outside its instances
// (the night overlay's surface, the navigation lists, the facilities' sound
// emitters) are released wherever the room is left for good: for the main
// menu, the game-over screen and the outro.
#pragma once
#include "kit/Kit.h"

namespace gameroom {

// Frees them; safe to call more than once.
void FreeGameRoom(kit::Ctx& c);

} // namespace gameroom
