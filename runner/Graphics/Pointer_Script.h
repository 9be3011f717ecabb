// The pointer positions and GUI size a script reads: device positions in
// whole room units, the GUI size shown (the window's while none is set),
// and a device's window position mapped into the GUI.
#pragma once
#include <cstdint>

// The room x, y of pointer device 0-9, rounded toward zero.
int32_t Pointer_RoomX(int32_t device);
int32_t Pointer_RoomY(int32_t device);

int32_t GUI_ShownWidth();
int32_t GUI_ShownHeight();

// Devices 0-9 map into the GUI; no other.
bool Pointer_IsGuiDevice(int32_t device);
// The raw window position of device 0-9 through the window-to-GUI matrix,
// rounded down.
double Pointer_GuiX(int32_t device);
double Pointer_GuiY(int32_t device);
