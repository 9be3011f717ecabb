#include "Graphics/TextureList.h"

// Until textures exist, each image takes the next id, as a list without
// freed slots would give it.
namespace {
int s_nextTextureId = 0;
}

void TextureList_FreeAll()
{
    s_nextTextureId = 0;
}

int TextureList_CreateFromImage(const void*, size_t)
{
    return s_nextTextureId++;
}
