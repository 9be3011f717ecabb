/*
 * Tracks which textures are bound as render targets, with a stack of saved bindings. Push copies
 * the current slots into a level and rebinds nothing; Set and Pop draw the pending vertices,
 * rebind on the device and update the shared current table. Textures are held as plain pointers,
 * so one that goes away has to be passed to RenderTarget_Forget first.
 */
#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"
#include "Graphics/VertexBatch.h"

namespace {

constexpr int kLevels = 8, kSlots = 4;

struct Level {
    GpuTexture surface[kSlots] = {};        // 0: the frame
    PlatformTexture* texture[kSlots] = {};
};

// The saved levels, how many are in use, and the texture bound to each slot
// (null: the frame).
struct RenderTargetState {
    Level stack[kLevels];
    int depth = 0;
    PlatformTexture* current[kSlots] = {};
};

RenderTargetState s_targets;

// The device's limit held to 1..4: a device reporting 0 still has slot 0, and one reporting 8 uses
// only the four the arrays can hold.
int SlotCount()
{
    const int n = GpuDevice_Get()->Caps().renderTargets;
    return n < 1 ? 1 : n > kSlots ? kSlots : n;
}

GpuTexture SurfaceOf(const PlatformTexture* t)
{
    return t ? t->texture : 0;
}

} // namespace

bool RenderTarget_Push()
{
    if (s_targets.depth >= kLevels) return false;
    Level& level = s_targets.stack[s_targets.depth];
    for (int slot = 0; slot < SlotCount(); ++slot) {
        level.surface[slot] = SurfaceOf(s_targets.current[slot]);
        level.texture[slot] = s_targets.current[slot];
    }
    ++s_targets.depth;
    return true;
}

bool RenderTarget_Pop()
{
    if (s_targets.depth <= 0) return false;
    // Vertices still in the batch were meant for the outgoing target, so they are drawn before any
    // slot changes.
    VertexBatch_Flush();
    --s_targets.depth;
    Level& level = s_targets.stack[s_targets.depth];
    IGpuDevice* device = GpuDevice_Get();
    for (int slot = 0; slot < SlotCount(); ++slot) {
        PlatformTexture* t = level.texture[slot];
        // Slots beyond the first that stay unbound need no device call.
        const bool unchanged = slot > 0 && !t && !s_targets.current[slot];
        if (t) D3DTexture_EnsureCreated(t);
        // The handle is read from the texture again, since EnsureCreated may have made a new one
        // since the push; the saved surface serves only slots without a texture.
        if (!unchanged && !device->SetRenderTarget(slot, t ? t->texture : level.surface[slot])) return false;
        level.surface[slot] = 0;
        s_targets.current[slot] = t;
        if (t) t->flags |= PlatformTexture_Stale;
        level.texture[slot] = nullptr;
    }
    return true;
}

void RenderTarget_PopAll()
{
    while (s_targets.depth > 0)
        if (!RenderTarget_Pop()) break;
}

// A null texture binds handle 0, the frame.
bool RenderTarget_Set(int slot, PlatformTexture* texture)
{
    VertexBatch_Flush();
    D3DTexture_EnsureCreated(texture);
    if (slot < 0 || slot >= SlotCount()) return false;
    const bool ok = GpuDevice_Get()->SetRenderTarget(slot, SurfaceOf(texture));
    s_targets.current[slot] = texture;
    if (texture) texture->flags |= PlatformTexture_Stale;
    return ok;
}

int RenderTarget_Depth()
{
    return s_targets.depth;
}

PlatformTexture* RenderTarget_Current(int slot)
{
    return slot >= 0 && slot < kSlots ? s_targets.current[slot] : nullptr;
}

// Looks only at levels in use: a texture that is bound now but was never pushed gives false.
bool RenderTarget_IsSaved(const PlatformTexture* texture)
{
    for (int d = 0; d < s_targets.depth; ++d)
        for (PlatformTexture* t : s_targets.stack[d].texture)
            if (t == texture) return true;
    return false;
}

// The saved surface is zeroed with the pointer because Pop falls back on it; the slot then returns
// to the frame instead of a stale handle.
void RenderTarget_Forget(const PlatformTexture* texture)
{
    for (Level& level : s_targets.stack)
        for (int slot = 0; slot < kSlots; ++slot)
            if (level.texture[slot] == texture) {
                level.texture[slot] = nullptr;
                level.surface[slot] = 0;
            }
    for (PlatformTexture*& t : s_targets.current)
        if (t == texture) t = nullptr;
}

void PlatformTexture_ResetState()
{
    s_targets = RenderTargetState{};
    PlatformTexture_ResetSetStage();
}
