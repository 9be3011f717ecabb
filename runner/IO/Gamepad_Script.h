// What a script asks of a slot of the gamepad table: a slot outside the
// table answers as an empty one (false, 0, no text) and takes no change.
#pragma once
#include <cstdint>

bool Gamepad_IsConnectedAt(int32_t slot);
const char* Gamepad_DescriptionAt(int32_t slot);
float Gamepad_ThresholdAt(int32_t slot);
float Gamepad_DeadZoneAt(int32_t slot);
int32_t Gamepad_ButtonCountAt(int32_t slot);
int32_t Gamepad_AxisCountAt(int32_t slot);

// A button or axis by raw index or gp_ constant (Gamepad_ButtonIndex,
// Gamepad_AxisIndex on that slot).
bool Gamepad_ButtonDownAt(int32_t slot, int32_t button);
bool Gamepad_ButtonPressedAt(int32_t slot, int32_t button);
bool Gamepad_ButtonReleasedAt(int32_t slot, int32_t button);
float Gamepad_ButtonValueAt(int32_t slot, int32_t button);
float Gamepad_AxisValueAt(int32_t slot, int32_t axis);

// A threshold or dead zone inside 0..1 is kept; another value (NaN too) is
// shown as an error and leaves the slot's own.
void Gamepad_SetThresholdAt(int32_t slot, float threshold);
void Gamepad_SetDeadZoneAt(int32_t slot, float deadZone);
void Gamepad_SetVibrationAt(int32_t slot, float left, float right);
// Logs the colour as the pad's light takes it (red and blue swapped).
void Gamepad_SetColourAt(int32_t slot, int32_t colour);

// A mapping line from the script; one that does not parse is logged.
void GamepadMapping_AddFromScript(const char* text);
