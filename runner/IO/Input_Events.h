// What the step asks of the input module: the start of a step's input and
// the legacy joysticks.
#pragma once
#include <cstdint>

// Clears the per-frame key tables and reads the devices (or plays back a
// recorded frame), then records the frame.
void IO_BeginStep();
// Clears all keyboard and mouse state.
void IO_ResetState();

// A legacy joystick's reading: axes 0 .. 65535 (32767 centred, y and r
// grow downwards), buttons 1-32 as bits 0-31, the hat in hundredths of a
// degree clockwise from up (65535 centred).
struct JoystickReading {
    uint32_t x, y;
    uint32_t buttons;
    uint32_t z, r, u, v;
    uint32_t pov;
};
struct JoystickCaps {
    char name[128];
    int32_t axes, buttons;
    bool hasPov;
};
// Bit k set: joystick k (0 or 1) answers.
uint32_t Joystick_Detect();
// Joystick 0 or 1: the first two pads attached, game controllers first.
bool Joystick_Read(int index, JoystickReading* reading);
bool Joystick_Describe(int index, JoystickCaps* caps);
