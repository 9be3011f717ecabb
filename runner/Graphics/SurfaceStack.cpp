/*
 * Saves the drawing state when a surface becomes target 0 and puts it back when that target is
 * given up, so nested targets are left in reverse order. A push flushes the batch, pushes the
 * device target, copies viewport, region, culling flag, bound ids and camera id into a record, and
 * then turns the view to the surface. A pop takes the newest record off and restores from it. Both
 * work on s_levels. The camera hooks are optional; without them the region's own projection is
 * set.
 */
#include "Graphics/SurfaceStack.h"

#include <bit>
#include <cstdint>

#include "Debug/Error_Report.h"
#include "Graphics/Display_State.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/View_Projection.h"
#include "Graphics_API/GpuDevice.h"

namespace {

// A level may start at word 490 at the latest (35 x 14, the last multiple within 496) and then
// ends at 504, inside the 516 words. Its camera index is 35, inside the 37 entries of levelCamera.
constexpr int kInts = 516, kRecord = 14, kLimit = 496;

// The saved levels (kRecord words each), the words in use, the surface
// bound to each slot and the camera id saved with each level.
struct SurfaceStackState {
    int32_t stack[kInts] = {};
    int count = 0;
    int bound[SurfaceStack_SlotCount] = {-1, -1, -1, -1};
    int levelCamera[kLimit / kRecord + 2] = {};
};

SurfaceStackState s_levels;
constinit SurfaceStackCameraHooks s_camera{};

void SaveLevel()
{
    const DisplayState& d = Display_GetState();
    int32_t* r = s_levels.stack + s_levels.count;
    r[0] = d.viewport.x, r[1] = d.viewport.y, r[2] = d.viewport.width, r[3] = d.viewport.height;
    // The floats are kept bit for bit in the integer words, so a pop gets back exactly the region
    // that was saved.
    r[4] = std::bit_cast<int32_t>(d.regionX), r[5] = std::bit_cast<int32_t>(d.regionY);
    r[6] = std::bit_cast<int32_t>(d.regionWidth), r[7] = std::bit_cast<int32_t>(d.regionHeight);
    r[8] = std::bit_cast<int32_t>(d.regionAngle);
    r[9] = Sprite_GetNoCulling() ? 1 : 0;
    for (int slot = 0; slot < SurfaceStack_SlotCount; ++slot) r[10 + slot] = s_levels.bound[slot];
    s_levels.levelCamera[s_levels.count / kRecord] = s_camera.active ? s_camera.active() : -1;
    s_levels.count += kRecord;
}

// The view over a region: through the default camera where the game has
// one, else the region's own projection.
void ShowRegion(float x, float y, float w, float h, float angle)
{
    if (!s_camera.region || !s_camera.region(x, y, w, h, angle)) View_SetProjection(x, y, w, h, angle);
}

} // namespace

bool SurfaceStack_Push(int slot, int id)
{
    if (slot < 0 || slot >= SurfaceStack_SlotCount || !GpuDevice_IsInstalled()) return false;
    // Vertices batched so far were meant for the target in use now, so they go out before it
    // changes.
    VertexBatch_Flush();
    const SurfaceRecord* record = SurfaceTable_Get(id);
    PlatformTexture* texture = record ? TextureList_GetHandle(record->texture) : nullptr;
    if (!texture || s_levels.count > kLimit) return false;
    // Slots 1-3 save no level of their own; the ids bound here go back to the older ones when the
    // enclosing level is popped.
    if (slot > 0) {
        s_levels.bound[slot] = id;
        return RenderTarget_Set(slot, texture);
    }
    if (!RenderTarget_Push()) {
        // A message for the user, not a script error: no call trace.
        Error_Display(
            "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().", false);
        return false;
    }
    // The record must be taken before the viewport and view change below, or the pop would restore
    // the surface's own view.
    SaveLevel();
    if (!RenderTarget_Set(0, texture)) return false;
    Screen_SetViewport(0, 0, record->width, record->height);
    ShowRegion(0, 0, float(record->width), float(record->height), 0);
    s_levels.bound[0] = id;
    Graphics_MarkTransformsDirty();
    return true;
}

bool SurfaceStack_PushFrameFor(int id)
{
    if (!GpuDevice_IsInstalled()) return false;
    VertexBatch_Flush();
    const SurfaceRecord* record = SurfaceTable_Get(id);
    if (!record || s_levels.count > kLimit || !RenderTarget_Push()) return false;
    SaveLevel();
    // The device target and the record have both been pushed by now, so a failure takes both off
    // again.
    if (!RenderTarget_Set(0, nullptr)) {
        RenderTarget_Pop();
        s_levels.count -= kRecord;
        return false;
    }
    Screen_SetViewport(0, 0, record->width, record->height);
    View_SetProjection(0, 0, float(record->width), float(record->height), 0);
    s_levels.bound[0] = id;
    Graphics_MarkTransformsDirty();
    return true;
}

bool SurfaceStack_PushTarget(int id)
{
    return SurfaceStack_Push(0, id);
}

bool SurfaceStack_Pop()
{
    if (!GpuDevice_IsInstalled()) return false;
    VertexBatch_Flush();
    if (!RenderTarget_Pop()) return false;
    if (s_levels.count == 0) {
        s_levels.bound[0] = -1;
        return false;
    }
    s_levels.count -= kRecord;
    const int32_t* r = s_levels.stack + s_levels.count;
    for (int slot = 0; slot < SurfaceStack_SlotCount; ++slot) s_levels.bound[slot] = r[10 + slot];
    Sprite_SetNoCulling(r[9] != 0);
    // Back at the bottom inside the GUI events, drawing goes on in GUI space:
    // the saved region is the room's, not the GUI's.
    if (s_levels.count == 0 && GUI_InPass()) {
        GUI_ResetProjection();
    } else {
        Screen_SetViewport(r[0], r[1], r[2], r[3]);
        // A level saved without a camera holds -1 and goes straight to its region; so does one
        // whose camera can no longer be applied.
        const int camera = s_levels.levelCamera[s_levels.count / kRecord];
        if (camera < 0 || !s_camera.apply || !s_camera.apply(camera))
            ShowRegion(std::bit_cast<float>(r[4]), std::bit_cast<float>(r[5]), std::bit_cast<float>(r[6]),
                       std::bit_cast<float>(r[7]), std::bit_cast<float>(r[8]));
    }
    Graphics_MarkTransformsDirty();
    return true;
}

int SurfaceStack_BoundId(int slot)
{
    return slot >= 0 && slot < SurfaceStack_SlotCount ? s_levels.bound[slot] : -1;
}

int SurfaceStack_Depth()
{
    return s_levels.count / kRecord;
}

void SurfaceStack_SetCameraHooks(const SurfaceStackCameraHooks& hooks)
{
    s_camera = hooks;
}

void SurfaceStack_Reset()
{
    // The camera hooks live outside this state and stay installed.
    s_levels = SurfaceStackState{};
}
