/*
 * Stamps textures with the current span's number as they are used, and unloads those not stamped
 * since the last D3DTexture_BeginUseSpan.
 */
#include "Graphics/PlatformTexture.h"
#include "Graphics/PlatformTexture_Internal.h"

namespace {
uint32_t s_span = 1;  // textures start at mark 0: unused in every span
} // namespace

void PlatformTexture_MarkUsed(PlatformTexture* texture)
{
    texture->useMark = s_span;
}

void D3DTexture_BeginUseSpan()
{
    // A wrapped counter skips 0, the mark of unused textures.
    if (++s_span == 0) s_span = 1;
}

size_t D3DTexture_UnloadUnused()
{
    if (!D3DTexture_IsOnDemand()) return 0;
    size_t bytes = 0;
    for (PlatformTexture* t = D3DTexture_First(); t; t = t->next) {
        if (!t->texture || !t->source || t->renderTarget || t->useMark == s_span) continue;
        bytes += size_t(t->width) * size_t(t->height) * (t->format == 11 ? 2u : 4u);
        // The record stays linked, so the walk can go on.
        D3DTexture_Unload(t);
    }
    return bytes;
}
