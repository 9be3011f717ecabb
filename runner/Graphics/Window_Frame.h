// The main window's size, position, fullscreen state, colour and resize
// limits as scripts change them. Size and fullscreen changes go through the
// display reset countdown, so the device follows at the next frames.
#pragma once
#include <cstdint>

// Fullscreen as desktop fullscreen; applied by the next frame's reset.
void Window_SetFullscreen(bool on);
bool Window_GetFullscreen();
// A client size for the next resets; sizes below 1 are ignored.
void Window_SetSize(int width, int height);
// The client area's top-left corner on the screen.
void Window_SetPosition(int x, int y);
void Window_SetRectangle(int x, int y, int width, int height);
int Window_GetX();
int Window_GetY();
// Centres the window on the current adapter's desktop, size unchanged.
void Window_Center();
// The client size (the back buffer's while there is a device).
int Window_GetWidth();
int Window_GetHeight();
// The colour the room pass clears with: an engine colour, read as 24 bits.
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
// Client-size limits while the user resizes (0 or less: none).
void Window_SetMinWidth(int width);
void Window_SetMaxWidth(int width);
void Window_SetMinHeight(int height);
void Window_SetMaxHeight(int height);
void Window_GetLimits(int& minWidth, int& maxWidth, int& minHeight, int& maxHeight);
// A size the window reported at a time (microseconds). Sizes that keep
// coming are one resize in progress (a drag of the frame); once none came
// for kWindowSizeMoveSettleMicros, Window_SettleSizeMove asks for the last
// one and the device follows it over the next ten frames. The first size
// after start-up is the window settling and is dropped; sizes below 1 (a
// minimised window) keep the last size; the sizes the countdown itself gives
// the window ask for nothing.
void Window_OnUserResize(int width, int height, int64_t nowMicros);
constexpr int64_t kWindowSizeMoveSettleMicros = 250000;
// Ends a resize that has settled by now: the pending size and a countdown
// of 10. Runs at the start of every frame's countdown step.
void Window_SettleSizeMove(int64_t nowMicros);
bool Window_InSizeMove();
// Whether the main window has the focus (this process only).
void Window_SetFocus(bool focused);
void Window_ResetFrameState();
