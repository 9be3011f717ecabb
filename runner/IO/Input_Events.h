// What the step asks of the input module: the start of a step's input and
// the legacy joysticks.
#pragma once
#include <cstdint>

// Clears the per-frame key tables and reads the devices (or plays back a
// recorded frame), then records the frame.
void IO_BeginStep();
// Clears all keyboard and mouse state.
void IO_ResetState();

// A legacy joystick's reading: axes 0 .. 65535, buttons as bits.
struct JoystickReading {
    uint32_t x, y;
    uint32_t buttons;
};
// Bit k set: joystick k (0 or 1) answers.
uint32_t Joystick_Detect();
bool Joystick_Read(int index, JoystickReading* reading);
