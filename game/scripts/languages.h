// The game's languages: their file codes, and which of them the game's
// folder holds whole (every text table), the only ones a player can choose.
#pragma once
#include "kit/Kit.h"

namespace languages {

constexpr int kCount = 13;

// The file code of language index (0 "en" to 12 "kr"); "en" outside them.
const char* Code(int index);

// Whether every text table of the language lies in the game's folder.
bool Complete(kit::Ctx& c, int index);

// From language index, the next whole language in the direction step (+1 or
// -1), going round the list; index itself when no other is whole.
int Step(kit::Ctx& c, int index, int step);

} // namespace languages
