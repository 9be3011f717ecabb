// The keyboard and mouse as the script changes them: the num lock, the
// clears that pump the host's events first, and the waits for a key or a
// button.
#pragma once
#include <cstdint>

// Turns num lock on or off, touching the host only when it must change.
void Input_SetNumLock(bool on);

// Pumps the host's events, then clears the key (or every key, for the any
// key) in both copies.
void Input_ClearKey(int32_t key);
// Pumps the host's events, then clears device 0's button; -1 clears
// buttons 1 to 3.
void Input_ClearMouseButton(int32_t button);
// Pumps the host's events, then clears every input table: the message copy
// now, the frame copy at the next update.
void Input_ClearAll();

// Double-click emulation switch; kept, nothing here acts on it.
void Input_SetDoubleClick(bool on);

// Waits for a key or a button; a close request ends a wait as it ends the
// game, and a headless run has neither to wait for, which it says.
void Input_WaitForKey();
void Input_WaitForButton();
