// The mouse buttons of the pointer devices: the one held now and the last
// one pressed, per device 0-9.
#pragma once
#include <cstdint>

constexpr int IO_PointerDeviceCount = 10;

// 0 when none is held or the device is out of range.
int32_t IO_DeviceMouseButton(int device);
// Only buttons 1, 2 and 3 are stored.
void IO_SetDeviceMouseButton(int32_t button, int device);
int32_t IO_DeviceLastButton(int device);
void IO_SetDeviceLastButton(int32_t button, int device);
// Both tables back to no button.
void IO_ClearDeviceButtons();
