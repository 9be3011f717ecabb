#include "Graphics/AppSurface_Direct.h"

#include <cstring>

#include "Graphics/PlatformTexture.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {
bool s_named = false;
bool s_direct = false;
} // namespace

void AppSurface_NoteNamed()
{
    s_named = true;
}

bool AppSurface_Named()
{
    return s_named;
}

bool AppSurface_NameCanSeeSurface(const char* name)
{
    if (!name || !std::strstr(name, "surface")) return false;
    // These switch the surface or the target stack, or answer a flag: none
    // takes or gives a surface's id.
    for (const char* blind : {"application_surface_enable", "application_surface_draw_enable",
                              "application_surface_is_enabled", "surface_reset_target", "surface_depth_disable",
                              "surface_get_depth_disable"})
        if (std::strcmp(name, blind) == 0) return false;
    return true;
}

void AppSurface_NoteLinkedName(const char* name)
{
    if (AppSurface_NameCanSeeSurface(name)) s_named = true;
}

int AppSurface_NoteId(int id)
{
    if (id == Surface_ApplicationId && id != Surface_None) s_named = true;
    return id;
}

void AppSurface_ResetNamed()
{
    s_named = false;
    s_direct = false;
}

bool AppSurface_DrawingDirect()
{
    return s_direct;
}

void AppSurface_SetDrawingDirect(bool on)
{
    s_direct = on;
}

void AppSurface_EndDirect(int id)
{
    if (!s_direct) return;
    s_direct = false;
    VertexBatch_Flush();
    PlatformTexture* t = TextureList_GetHandle(SurfaceTable_GetTexture(id));
    if (!t) return;
    D3DTexture_EnsureCreated(t);
    if (!t->texture) return;
    const GpuRect whole{0, 0, SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id)};
    GpuDevice_Get()->StretchCopy(0, whole, t->texture, whole);
    t->flags |= PlatformTexture_Stale;
}
