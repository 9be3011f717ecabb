// Joysticks that are not game controllers fill the gamepad slots after the
// first four, from a pool of eight. A joystick the mapping database knows
// is shown in the standard layout; any other in its own.
#pragma once
#include <cstdint>

// Lists the attached joysticks, gives the pool's slots to the first ones and
// puts the pool into the table from that position.
void DInput_AssignSlots(int32_t tablePosition, int32_t count);
// Joysticks that came get a free slot ("gamepad discovered"); those that
// went give theirs back ("gamepad lost").
void DInput_Rescan();
void DInput_Poll();
void DInput_Shutdown();
// Free pool slots, for tests.
int32_t DInput_FreeSlotCount();
