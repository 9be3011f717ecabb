// Start-up of the physics module: the assertion handler that debug mode
// installs.
#pragma once

// Routes the failed checks of the physics wrapper to the runtime error report.
void Physics_InstallAssertHandler();
// True once the handler is installed.
bool Physics_AssertHandlerInstalled();
// A check inside the physics wrapper: nothing when the condition holds or no
// handler is installed; else "<text> <context>" as a non-fatal runtime error.
void Physics_Assert(bool condition, const char* text);
