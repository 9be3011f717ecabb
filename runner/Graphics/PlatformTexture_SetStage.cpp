#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"

namespace {

constexpr int kStages = 9;

// The texture bound last and the count of binding changes; the on-demand
// textures bound to a stage by D3DTexture_SetStageForDraw before they were
// made, by stage (the next draw makes and binds them); and whether stage 0
// modulates the texture by the vertex colour.
struct TextureStageState {
    GpuTexture lastBound = 0;
    int changes = 0;
    PlatformTexture* waiting[kStages] = {};
    bool anyWaiting = false;
    bool modulates = true;  // the device's own start state
};

TextureStageState s_stages;

// Binding makes an on-demand texture and brings a render target up to date.
void BindNow(int stage, PlatformTexture* t)
{
    D3DTexture_EnsureCreated(t);
    if (t->flags & PlatformTexture_Stale) D3DTexture_Resolve(t);
    GpuDevice_Get()->BindTexture(stage, t->texture);
    if (t->texture != s_stages.lastBound) {
        ++s_stages.changes;
        s_stages.lastBound = t->texture;
    }
}

bool MadeWhenDrawn(const PlatformTexture* t)
{
    return D3DTexture_IsOnDemand() && !t->texture && t->source && !t->renderTarget &&
           !(t->flags & PlatformTexture_Deferred);
}
} // namespace

void D3DTexture_SetStage(int stage, const PlatformTexture* texture)
{
    if (stage < 0 || stage >= kStages) return;
    s_stages.waiting[stage] = nullptr;
    if (!texture) {
        GpuDevice_Get()->BindTexture(stage, 0);
        return;
    }
    BindNow(stage, const_cast<PlatformTexture*>(texture));
}

void D3DTexture_SetStageForDraw(int stage, const PlatformTexture* texture)
{
    if (stage < 0 || stage >= kStages) return;
    if (!texture || !MadeWhenDrawn(texture)) {
        D3DTexture_SetStage(stage, texture);
        return;
    }
    GpuDevice_Get()->BindTexture(stage, 0);
    s_stages.waiting[stage] = const_cast<PlatformTexture*>(texture);
    s_stages.anyWaiting = true;
}

void D3DTexture_BindWaitingStages()
{
    if (!s_stages.anyWaiting) return;
    s_stages.anyWaiting = false;
    for (int stage = 0; stage < kStages; ++stage) {
        PlatformTexture* t = s_stages.waiting[stage];
        if (!t) continue;
        s_stages.waiting[stage] = nullptr;
        BindNow(stage, t);
    }
}

void PlatformTexture_ForgetStages(const PlatformTexture* texture)
{
    for (PlatformTexture*& t : s_stages.waiting)
        if (t == texture) t = nullptr;
}

void D3DTexture_Resolve(PlatformTexture* t)
{
    if (!t || (D3DTexture_IsOnDemand() && !t->texture)) return;
    t->flags &= ~uint32_t(PlatformTexture_Stale);
    if (t->texture) GpuDevice_Get()->ResolveTarget(t->texture);
}

bool D3DTexture_StageModulates()
{
    return s_stages.modulates;
}

void D3DTexture_SetStageCombine(bool modulate)
{
    s_stages.modulates = modulate;
    // Stage 0: colour and alpha from texture × vertex colour, or the texture alone.
    enum { ColourOp = 1, ColourArg1 = 2, ColourArg2 = 3, AlphaOp = 4, AlphaArg1 = 5, AlphaArg2 = 6 };
    enum { SelectArg1 = 2, Modulate = 4, ArgDiffuse = 0, ArgTexture = 2 };
    IGpuDevice* device = GpuDevice_Get();
    if (modulate) {
        device->SetTextureStageState(0, ColourOp, Modulate);
        device->SetTextureStageState(0, ColourArg1, ArgTexture);
        device->SetTextureStageState(0, ColourArg2, ArgDiffuse);
        device->SetTextureStageState(0, AlphaOp, Modulate);
        device->SetTextureStageState(0, AlphaArg1, ArgTexture);
        device->SetTextureStageState(0, AlphaArg2, ArgDiffuse);
    } else {
        device->SetTextureStageState(0, ColourOp, SelectArg1);
        device->SetTextureStageState(0, AlphaOp, SelectArg1);
    }
}

int D3DTexture_ChangeCount()
{
    return s_stages.changes;
}

void D3DTexture_ResetChangeCount()
{
    s_stages.changes = 0;
}

void PlatformTexture_ResetSetStage()
{
    s_stages.lastBound = 0;
    s_stages.changes = 0;
    for (PlatformTexture*& t : s_stages.waiting) t = nullptr;
    s_stages.anyWaiting = false;
}
