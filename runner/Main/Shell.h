// The shell services of the runner: message pump, at-sign files, the splash
// screen, the handlers of headless runs and the release-mode switch.
#pragma once
#include <string>

#include "Function/Function_ReleaseMode.h"

// Takes every waiting host event; a quit request drops the running flag.
// Does nothing off the main thread.
void Runner_ProcessMessages();
void Runner_PostQuit();

// Moves every plain file of the working folder whose name holds '@' into the
// folders the name gives ("a@b@c.txt" becomes "a/b/c.txt").
void Runner_MoveAtFiles();
// Moves one file; false when its name has no '@', is unsafe or the move fails.
bool Runner_MoveAtFile(const char* name);

void Runner_ShowSplash();
bool Splash_IsAvailable();
// Draws splash frame n (n >= 0); n < 0 frees the splash image.
bool Splash_DrawFrame(int frame);

void Runner_InitWindowsServices();
void Runner_ShutdownGdiplus();


// Handlers installed by headless runs: they report and end the process with 1.
[[noreturn]] void Runner_OnRuntimeCheckError(int type, const char* file, int line, const char* module);
void Runner_HeadlessExceptionFilter(int signal, void* address);
