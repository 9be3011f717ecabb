/*
 * Draws what is batched before unloading, since those vertices may still need the textures; the
 * debugger is told last.
 */
#include "Graphics/Texture_Flush.h"

#include "Archive/GameHeader.h"
#include "Debug/DebugLink.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"

void Texture_FlushAll()
{
    VertexBatch_Flush();
    TextureList_UnloadAll();
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Flushed all textures", 4);
}
