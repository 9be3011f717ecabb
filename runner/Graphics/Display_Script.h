// The display and window settings as scripts change and read them: a mode
// change applied at once, resets asked for at the next frame, and the
// window's caption and pointer.
#pragma once
#include <cstdint>
#include <string>

// Each asks for the mode (refused on this platform) and applies the change;
// true when the mode was taken.
bool Display_ChangeSize(int32_t width, int32_t height);
bool Display_ChangeColourDepth(int32_t bitsPerPixel);
bool Display_ChangeFrequency(int32_t frequency);
bool Display_ChangeMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel);

// Antialiasing (its low byte) and vsync, taken at the next frame.
void Display_RequestReset(int32_t antialias, bool vsync);
// The vertex buffer method after what is batched is drawn; only 0, 1 and 2 are taken.
void Display_ChooseVertexBufferMethod(int32_t method);
bool Display_GetAlternateSync();
// Alternate sync, taken at the next frame.
void Display_RequestAlternateSync(bool on);
// The sleep margin in milliseconds, as an unsigned 32-bit count.
uint32_t Display_GetSleepMarginMs();

// The window is always shown.
int32_t Window_AlwaysVisible();
void Window_SetCaptionText(const char* caption);
std::string Window_CaptionText();
// Moves the pointer to a place in the window, only while the window has the focus.
void Window_MoveMouse(int32_t x, int32_t y);
