// The keyboard as the runner sees it: host keys turned into the runner's key
// codes, the polled Shift sides, Num Lock, direct key reads and synthetic
// key events.
#pragma once
#include <cstdint>

// The runner's code (0-255) for a host key: letters and digits by their key
// symbol, everything else by its physical position; keypad keys give digits
// or navigation codes by Num Lock. 0 when the key has no code.
int Host_KeyCode(int32_t keySymbol, int32_t scancode, bool numLock);
// Whether the left and right Shift keys are down now; both false without a
// window.
void Host_PollShiftKeys(bool* left, bool* right);
bool Host_GetNumLock();
// Changes the Num Lock state the runner's window reads (not the keyboard's
// light).
void Host_SetNumLock(bool on);
// Whether the key of that runner code is down at this moment (false without
// a window).
bool Host_KeyDirect(int32_t code);
// Queues a key event that the next pump delivers like a real one.
void Host_PostKey(int32_t code, bool down);
