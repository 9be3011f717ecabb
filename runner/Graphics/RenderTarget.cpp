#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"
#include "Graphics/VertexBatch.h"

namespace {

constexpr int kLevels = 8, kSlots = 4;

struct Level {
    GpuTexture surface[kSlots] = {};        // 0: the frame
    PlatformTexture* texture[kSlots] = {};
};

Level s_stack[kLevels];
int s_depth = 0;
PlatformTexture* s_current[kSlots] = {};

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
    if (s_depth >= kLevels) return false;
    Level& level = s_stack[s_depth];
    for (int slot = 0; slot < SlotCount(); ++slot) {
        level.surface[slot] = SurfaceOf(s_current[slot]);
        level.texture[slot] = s_current[slot];
    }
    ++s_depth;
    return true;
}

bool RenderTarget_Pop()
{
    if (s_depth <= 0) return false;
    VertexBatch_Flush();
    --s_depth;
    Level& level = s_stack[s_depth];
    IGpuDevice* device = GpuDevice_Get();
    for (int slot = 0; slot < SlotCount(); ++slot) {
        PlatformTexture* t = level.texture[slot];
        // Slots beyond the first that stay unbound need no device call.
        const bool unchanged = slot > 0 && !t && !s_current[slot];
        if (t) D3DTexture_EnsureCreated(t);
        if (!unchanged && !device->SetRenderTarget(slot, t ? t->texture : level.surface[slot])) return false;
        level.surface[slot] = 0;
        s_current[slot] = t;
        if (t) t->flags |= PlatformTexture_Stale;
        level.texture[slot] = nullptr;
    }
    return true;
}

void RenderTarget_PopAll()
{
    while (s_depth > 0)
        if (!RenderTarget_Pop()) break;
}

bool RenderTarget_Set(int slot, PlatformTexture* texture)
{
    VertexBatch_Flush();
    D3DTexture_EnsureCreated(texture);
    if (slot < 0 || slot >= SlotCount()) return false;
    const bool ok = GpuDevice_Get()->SetRenderTarget(slot, SurfaceOf(texture));
    s_current[slot] = texture;
    if (texture) texture->flags |= PlatformTexture_Stale;
    return ok;
}

int RenderTarget_Depth()
{
    return s_depth;
}

PlatformTexture* RenderTarget_Current(int slot)
{
    return slot >= 0 && slot < kSlots ? s_current[slot] : nullptr;
}

bool RenderTarget_IsSaved(const PlatformTexture* texture)
{
    for (int d = 0; d < s_depth; ++d)
        for (PlatformTexture* t : s_stack[d].texture)
            if (t == texture) return true;
    return false;
}

void RenderTarget_Forget(const PlatformTexture* texture)
{
    for (Level& level : s_stack)
        for (int slot = 0; slot < kSlots; ++slot)
            if (level.texture[slot] == texture) {
                level.texture[slot] = nullptr;
                level.surface[slot] = 0;
            }
    for (PlatformTexture*& t : s_current)
        if (t == texture) t = nullptr;
}

void PlatformTexture_ResetState()
{
    for (Level& level : s_stack) level = Level{};
    for (PlatformTexture*& t : s_current) t = nullptr;
    s_depth = 0;
    PlatformTexture_ResetSetStage();
}
