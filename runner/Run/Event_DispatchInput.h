// The keyboard and mouse events of a step, fired from the frame copy of the
// input state.
#pragma once
#include <cstdint>

// Keyboard, key-press and key-release events for keys 8-255, then their
// any-key forms.
void Keyboard_DispatchEvents();
// Button, press, release, enter/leave and wheel events of device 0.
void Mouse_DispatchEvents();
// The mouse event of that subtype on every instance whose object has it.
void Mouse_FireSubtype(int32_t subtype);
