#include "Graphics/AppSurface_Present.h"

#include <cstddef>
#include <iterator>

#include "Graphics/GpuState.h"
#include "Graphics/Shader.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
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
    SurfaceTable_DrawStretched(id, r.x, r.y, r.width, r.height, 0xFFFFFF, 1.0f);
    VertexBatch_Flush();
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
