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

void AppSurface_NoteLinkedName(const char* name)
{
    if (!name) return;
    for (const char* giver : {"application_surface", "surface_get_target", "surface_get_target_ext"})
        if (std::strcmp(name, giver) == 0) s_named = true;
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
