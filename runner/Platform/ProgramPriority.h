// The priority the game asks the system to run it at.
#pragma once
#include <cstdint>

// Asks for the priority level; a level the system refuses changes nothing.
void Program_SetPriority(int32_t level);
