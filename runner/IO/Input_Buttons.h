// The mouse buttons of the pointer devices: the one held now and the last
// one pressed, per device 0-9 (kept with the rest of the input state).
#pragma once
#include "IO/Input_State.h"

constexpr int IO_PointerDeviceCount = IO_DeviceCount;
