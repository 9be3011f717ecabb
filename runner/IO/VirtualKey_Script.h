// Virtual keys as a script adds, shows, hides and deletes them, by handle
// (the slot + 1).
#pragma once
#include <cstdint>

// A shown-later key over the rectangle; its handle, or -1 when the key is
// outside 0-255 (it could never be pressed: no slot is taken) or no slot
// is free.
int32_t VirtualKey_Add(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key);
// A handle that names no key is reported as a runtime error.
void VirtualKey_Delete(int32_t handle);
void VirtualKey_Show(int32_t handle);
void VirtualKey_Hide(int32_t handle);
