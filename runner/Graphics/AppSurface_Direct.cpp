#include "Graphics/AppSurface_Direct.h"

#include <cstring>

#include "Graphics/PlatformTexture.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {

// Whether the game names the application surface, and whether the room draw
// pass is drawing straight into the back buffer.
struct AppSurfaceDirectState {
    bool named = false;
    bool direct = false;
};

AppSurfaceDirectState s_appDirect;

} // namespace

void AppSurface_NoteNamed()
{
    s_appDirect.named = true;
}

bool AppSurface_Named()
{
    return s_appDirect.named;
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
    if (AppSurface_NameCanSeeSurface(name)) s_appDirect.named = true;
}

int AppSurface_NoteId(int id)
{
    if (id == Surface_ApplicationId() && id != Surface_None) s_appDirect.named = true;
    return id;
}

void AppSurface_ResetNamed()
{
    s_appDirect = AppSurfaceDirectState{};
}

bool AppSurface_DrawingDirect()
{
    return s_appDirect.direct;
}

void AppSurface_SetDrawingDirect(bool on)
{
    s_appDirect.direct = on;
}

void AppSurface_EndDirect(int id)
{
    if (!s_appDirect.direct) return;
    s_appDirect.direct = false;
    VertexBatch_Flush();
    PlatformTexture* t = TextureList_GetHandle(SurfaceTable_GetTexture(id));
    if (!t) return;
    D3DTexture_EnsureCreated(t);
    if (!t->texture) return;
    const GpuRect whole{0, 0, SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id)};
    GpuDevice_Get()->StretchCopy(0, whole, t->texture, whole);
    t->flags |= PlatformTexture_Stale;
}
