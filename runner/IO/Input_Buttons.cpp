/*
 * Stores two button numbers for each pointer device, the held one and the last one, behind range
 * checks. An invalid device reads 0, and a setter given an invalid device or button leaves the
 * stored value as it was.
 */
#include "IO/Input_Buttons.h"

namespace {

int32_t s_held[IO_PointerDeviceCount];
int32_t s_last[IO_PointerDeviceCount];

bool ValidDevice(int device)
{
    return device >= 0 && device < IO_PointerDeviceCount;
}

// Excludes 0, so the setters cannot release a button; only IO_ClearDeviceButtons puts a slot back
// to 0.
bool ValidButton(int32_t button)
{
    return button >= 1 && button <= 3;
}

} // namespace

int32_t IO_DeviceMouseButton(int device)
{
    return ValidDevice(device) ? s_held[device] : 0;
}

void IO_SetDeviceMouseButton(int32_t button, int device)
{
    if (ValidDevice(device) && ValidButton(button)) s_held[device] = button;
}

int32_t IO_DeviceLastButton(int device)
{
    return ValidDevice(device) ? s_last[device] : 0;
}

void IO_SetDeviceLastButton(int32_t button, int device)
{
    if (ValidDevice(device) && ValidButton(button)) s_last[device] = button;
}

void IO_ClearDeviceButtons()
{
    for (int i = 0; i < IO_PointerDeviceCount; ++i) s_held[i] = s_last[i] = 0;
}
