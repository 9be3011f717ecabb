// What the step asks of the input module: the start of a step's input, the
// keyboard and mouse event phases, and the legacy joysticks. Until the
// input module reads devices no key, button or joystick is ever down.
#pragma once
#include <cstdint>

// Clears the per-frame key tables and reads the devices (or plays back a
// recorded frame), then records the frame.
void IO_BeginStep();
// Clears all keyboard and mouse state.
void IO_ResetState();
// The keyboard, key-press and key-release events; the mouse and gesture events.
void Keyboard_DispatchEvents();
void Mouse_DispatchEvents();
// The mouse event of that subtype on every instance whose object has it.
void Mouse_FireSubtype(int32_t subtype);
// Room end: the virtual keys' pressed states are cleared.
void VirtualKeys_ClearPressed();

// A legacy joystick's reading: axes 0 .. 65535, buttons as bits.
struct JoystickReading {
    uint32_t x, y;
    uint32_t buttons;
};
// Bit k set: joystick k (0 or 1) answers.
uint32_t Joystick_Detect();
bool Joystick_Read(int index, JoystickReading* reading);
