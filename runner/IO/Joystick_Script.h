// The legacy joysticks as the script reads them. A stick number 2 is the
// second stick, every other number the first; a stick that cannot be read
// answers as if centred and idle (no buttons, no name, hat at -1).
#pragma once
#include <cstdint>
#include <string>

bool Joystick_Exists(int32_t stick);
// The keypad key of the stick's direction (97-105), 101 when centred or
// unread.
int32_t Joystick_Direction(int32_t stick);
std::string Joystick_Name(int32_t stick);
int32_t Joystick_Axes(int32_t stick);
int32_t Joystick_Buttons(int32_t stick);
bool Joystick_HasPov(int32_t stick);
// Button 1-32 held (1) or not (0).
int32_t Joystick_ButtonDown(int32_t stick, int32_t button);
// An axis position as -1 .. about 1.
double Joystick_XPos(int32_t stick);
double Joystick_YPos(int32_t stick);
double Joystick_ZPos(int32_t stick);
double Joystick_RPos(int32_t stick);
double Joystick_UPos(int32_t stick);
double Joystick_VPos(int32_t stick);
// The hat's angle in degrees, -1 when centred or unread.
double Joystick_Pov(int32_t stick);
