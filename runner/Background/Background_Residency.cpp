/*
 * Prefetches or unloads the texture behind a background index, handing on whatever
 * CBackdrop::GetTexture gives, be it a page entry or a texture id.
 */
#include "Background/Background_Residency.h"

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Debug/Console.h"
#include "Graphics/TextureHandle_Residency.h"
#include "Graphics/VertexBatch.h"

bool Background_TouchTexture(int32_t index, bool unload)
{
    const CBackdrop* b = Background_Get(index);
    if (!b) return false;
    if (unload) TextureHandle_Unload(b->GetTexture());
    else TextureHandle_Prefetch(b->GetTexture());
    return true;
}

int32_t Background_Prefetch(int32_t index)
{
    if (!Background_TouchTexture(index, false))
        Console_Debug()->Output("%s: Background id %d not found\n", "background_prefetch", index);
    return 0;
}

int32_t Background_Flush(int32_t index)
{
    if (!Background_Exists(index)) {
        Console_Debug()->Output("%s: Background id %d not found\n", "background_flush", index);
        return 0;
    }
    // Batched quads may still use this texture, so they must be drawn before it goes. A missing
    // background returned earlier and costs no flush.
    VertexBatch_Flush();
    Background_TouchTexture(index, true);
    return 0;
}
