#include "Graphics/Texture.h"

#include "Graphics/PlatformTexture.h"

PlatformTexture* D3DTexture_CreateFromData(const void*, size_t, int* width, int* height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    return nullptr;
}

void D3DTexture_Free(void* texture)
{
    auto* t = static_cast<PlatformTexture*>(texture);
    if (!t) return;
    if (t->texture) GpuDevice_Get()->ReleaseTexture(t->texture);
    delete t;
}
