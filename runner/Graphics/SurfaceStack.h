// The surface stack over the device render-target stack: setting a surface
// as target 0 saves the view port, the view region, the sprite no-culling
// flag and the bound ids, and resetting the target restores them.
#pragma once

constexpr int SurfaceStack_SlotCount = 4;

// Binds the surface to a slot 0-3. Slot 0 pushes a level (false, with the
// stack-full message, when the device stack holds 8 levels already) and
// makes the whole surface the view; slots 1-3 only bind. False for a missing
// surface or without a device.
bool SurfaceStack_Push(int slot, int id);
bool SurfaceStack_PushTarget(int id);
// A level that stands for the surface (its id is the bound one, the view is
// its size) while drawing goes on into the frame: for a surface that would
// only be copied one to one into the frame.
bool SurfaceStack_PushFrameFor(int id);
// Back to the level below; false when nothing was pushed.
bool SurfaceStack_Pop();
// The surface bound to a slot, -1 for none.
int SurfaceStack_BoundId(int slot);
// Saved levels on the surface stack.
int SurfaceStack_Depth();
void SurfaceStack_Reset();

// The camera being drawn through when a target is set: the level keeps it
// and applies it again when the target is reset, as a view drawn through a
// camera has no region of its own to restore. Installed at start-up; by
// default there is no camera.
struct SurfaceStackCameraHooks {
    int (*active)() = nullptr;     // id of the camera in use, -1 for none
    bool (*apply)(int id) = nullptr;  // false when it no longer exists
    // Shows the region through the default camera (newer-format games);
    // false when there is none, and the region's projection is set instead.
    bool (*region)(float x, float y, float w, float h, float angle) = nullptr;
};
void SurfaceStack_SetCameraHooks(const SurfaceStackCameraHooks& hooks);
