// Splash screens and the message-box settings as the script reaches them:
// the settings are kept, nothing is shown, and a screen that would wait for
// the user ends at once with the input cleared. The notices say what this
// runner does not do.
#pragma once
#include <cstdint>

void Splash_SetCaption(const char* caption);
void Splash_SetFullscreen(bool on);
void Splash_SetBorder(bool on);
void Splash_SetAdapt(bool on);
void Splash_SetTop(bool on);
void Splash_SetMain(bool on);
void Splash_SetCursor(bool on);
void Splash_SetInterrupt(bool on);
void Splash_SetStopKey(bool on);
void Splash_SetStopMouse(bool on);
void Splash_SetSize(int32_t width, int32_t height);
void Splash_SetColour(int32_t colour);
void Splash_SetScale(double scale);

// A picture, video or text shown in the game's window or full screen.
void Splash_ShowImage(bool fullscreen);
void Splash_ShowText(bool fullscreen, int32_t colour);

// A runtime error report from the script, tagged for the debugger in
// newer-format games that allow it.
void Splash_ShowError(const char* message, bool abort);

// The dialogs that are not here: each prints its notice, clears the input
// and answers what a cancelled one would.
void Splash_ShowInfo();
double Splash_LoadInfo();
double Splash_ShowMessageExt();
double Splash_ShowMenu();
double Splash_ShowMenuPos();
double Splash_GetColour();
const char* Splash_GetDirectory();
const char* Splash_GetDirectoryAlt();
