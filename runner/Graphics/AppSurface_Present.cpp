#include "Graphics/AppSurface_Present.h"

#include <cstddef>
#include <iterator>

#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Shader.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"

AppSurfaceRect AppSurface_FitRect(int sw, int sh, float x, float y, float w, float h, bool keepAspect)
{
    AppSurfaceRect r{x, y, w, h};
    // A surface without a size has no aspect to keep.
    if (!keepAspect || sw <= 0 || sh <= 0) return r;
    const float aspect = float(sw) / float(sh);
    if (h > w / aspect) {
        r.height = float(sh) / float(sw) * w;
        r.y = y + (h - r.height) / 2;
    } else if (h < w / aspect) {
        r.width = h * aspect;
        r.x = x + (w - r.width) / 2;
    }
    return r;
}

namespace {
bool IsIdentity(const float m[16])
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

// A surface of the frame's own size laid over the whole frame, with every
// state that could change a pixel on the way switched off, is a straight
// copy: one framebuffer blit in place of a textured quad. Both give the same
// pixels (the half-pixel offset puts each pixel centre on a texel centre);
// on a software rasteriser the blit costs a fraction of the quad.
bool CopyStraight(int id, const AppSurfaceRect& r, float x, float y, float w, float h)
{
    if (x != 0 || y != 0 || r.x != 0 || r.y != 0 || r.width != w || r.height != h) return false;
    if (!AppSurface_PresentIsCopy(id, w, h)) return false;
    const int width = SurfaceTable_GetWidth(id), height = SurfaceTable_GetHeight(id);
    PlatformTexture* t = TextureList_GetHandle(SurfaceTable_GetTexture(id));
    if (!t) return false;
    D3DTexture_EnsureCreated(t);
    if (!t->texture) return false;
    if (t->flags & PlatformTexture_Stale) D3DTexture_Resolve(t);
    const GpuRect whole{0, 0, width, height};
    return GpuDevice_Get()->StretchCopy(t->texture, whole, 0, whole);
}
} // namespace

bool AppSurface_PresentIsCopy(int id, float w, float h)
{
    const int width = SurfaceTable_GetWidth(id), height = SurfaceTable_GetHeight(id);
    if (float(width) != w || float(height) != h) return false;
    int viewW = 0, viewH = 0;
    Screen_GetViewportSize(viewW, viewH);
    if (viewW != width || viewH != height || !Transform_GetHalfPixel()) return false;
    if (Shader_Current() || (CGpuState::GetRenderState(GpuRS_ColourWrite) & 0xF) != 0xF) return false;
    float world[16];
    Transform_GetMatrix(Transform_World, world);
    return IsIdentity(world);
}

void AppSurface_Present(int id, float x, float y, float w, float h, bool keepAspect, bool resetStates)
{
    VertexBatch_Flush();
    const int texture = SurfaceTable_GetTexture(id);
    if (texture < 0 || !TextureList_GetHandle(texture)) return;
    // The surface is copied as it is: no depth or alpha test, culling,
    // blending, fog, lighting or stencil. The game's own values of these
    // states come back after the copy, for the GUI and the next frame.
    constexpr uint32_t kOff[] = {GpuRS_DepthTest, GpuRS_AlphaTest, GpuRS_Cull,   GpuRS_Blend,
                                 GpuRS_Fog,       GpuRS_Lighting,  GpuRS_Stencil};
    uint32_t kept[std::size(kOff)] = {};
    if (resetStates) {
        for (size_t i = 0; i < std::size(kOff); ++i) {
            kept[i] = CGpuState::GetRenderState(kOff[i]);
            CGpuState::SetRenderState(kOff[i], 0);
        }
    }
    const AppSurfaceRect r =
        AppSurface_FitRect(SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id), x, y, w, h, keepAspect);
    if (!resetStates || !CopyStraight(id, r, x, y, w, h)) {
        SurfaceTable_DrawStretched(id, r.x, r.y, r.width, r.height, 0xFFFFFF, 1.0f);
        VertexBatch_Flush();
    }
    if (resetStates) {
        for (size_t i = 0; i < std::size(kOff); ++i) CGpuState::SetRenderState(kOff[i], kept[i]);
        CGpuState::InvalidateAll();
    }
}

bool AppSurface_Covers(int id, float x, float y, float w, float h, bool keepAspect)
{
    const int texture = SurfaceTable_GetTexture(id);
    if (texture < 0 || !TextureList_GetHandle(texture)) return false;
    if (Shader_Current()) return false;
    if ((CGpuState::GetRenderState(GpuRS_ColourWrite) & 0xF) != 0xF) return false;
    const AppSurfaceRect r =
        AppSurface_FitRect(SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id), x, y, w, h, keepAspect);
    return r.x <= x && r.y <= y && r.x + r.width >= x + w && r.y + r.height >= y + h;
}
