#include "Animation/SkeletonAtlasPages.h"

#include "Animation/Kit/SkAtlas.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

struct EmbeddedPage {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    int32_t width = 0, height = 0;
};

// The embedded page in force and whether disposing an atlas frees its page
// textures.
struct SkeletonAtlas_State {
    EmbeddedPage embedded;
    bool freePageTextures = false;
};
SkeletonAtlas_State s_atlas;

// A texture from PNG bytes; -1 when they do not decode. Bytes that stay
// where they lie (the archive's) make a texture decoded when first drawn
// from, as the archive's own pages are, with no pixel copy beside it.
int MakeTexture(const void* bytes, size_t length, int* width, int* height, bool bytesKept)
{
    if (bytesKept && D3DTexture_IsOnDemand()) {
        if (!PNG_ReadSize(bytes, length, width, height, false) || *width <= 0 || *height <= 0) return -1;
        return TextureList_CreateFromImage(bytes, length);
    }
    uint32_t* pixels = PNG_DecodeImage(bytes, length, width, height, false);
    if (!pixels || *width <= 0 || *height <= 0) {
        PNG_FreeImage();
        return -1;
    }
    const int id = TextureList_CreateFromPixels(*width, *height, pixels, size_t(*width) * size_t(*height) * 4);
    PNG_FreeImage();
    return id;
}

} // namespace

void SkeletonAtlas_SetEmbeddedPage(const uint8_t* bytes, size_t length, int32_t width, int32_t height)
{
    s_atlas.embedded = {bytes, length, width, height};
}

void SkeletonAtlas_ClearEmbeddedPage()
{
    s_atlas.embedded = {};
}

void SkeletonAtlas_Reset()
{
    s_atlas = SkeletonAtlas_State{};
}

void SkeletonAtlas_SetFreePageTextures(bool on)
{
    s_atlas.freePageTextures = on;
}

void SkeletonAtlas_LoadPageTexture(SkAtlasPage& page, const char* path)
{
    int w = 0, h = 0;
    if (s_atlas.embedded.bytes) {
        const int id = MakeTexture(s_atlas.embedded.bytes, s_atlas.embedded.length, &w, &h, true);
        if (id < 0) return;
        page.rendererObject = id;
        page.width = s_atlas.embedded.width;
        page.height = s_atlas.embedded.height;
        return;
    }
    if (!path) return;
    size_t length = 0;
    void* file = LoadSave_ReadSaveFile(path, &length);
    if (!file) file = LoadSave_ReadBundleFile(path, &length);
    if (!file) return;
    const int id = MakeTexture(file, length, &w, &h, false);
    MemoryManager_Free(file);
    if (id < 0) return;
    page.rendererObject = id;
    page.width = w;
    page.height = h;
}

void SkeletonAtlas_FreePageTexture(SkAtlasPage& page)
{
    if (!s_atlas.freePageTextures || page.rendererObject < 0) return;
    TextureList_Free(page.rendererObject);
    page.rendererObject = -1;
}
