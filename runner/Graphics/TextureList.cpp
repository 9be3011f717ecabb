/*
 * Keeps the list that maps small integer ids to textures. Creation reserves a slot and records the
 * texture through Fill, which marks the slot as used; lookups go through TextureList_GetEntry,
 * which rejects ids that are out of range or not in use. Freeing an id puts its slot into a sorted
 * set, so the lowest free id is handed out first. Clearing the whole list starts the ids at 0
 * again.
 */
#include "Graphics/TextureList.h"

#include <memory>
#include <set>
#include <vector>

#include "Graphics/Surface.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/Texture.h"

namespace {

struct TextureListState {
    // Entries are held by pointer, so a TextureEntry* stays good when the vector grows. Single
    // entries are never erased, which keeps an index usable as an id.
    std::vector<std::unique_ptr<TextureEntry>> entries;
    // Slots whose entry is not in use, so that the first free one is found
    // without a walk over the list.
    std::set<int> free;
    int whiteId = -1;  // the 1×1 white texture shapes draw with, made on first use
};

TextureListState s_list;

// A size of 0, as after a failed creation, gives 1 instead of a division by zero; 256 gives
// 0.00390625.
float Texel(int size)
{
    return size > 0 ? 1.0f / float(size) : 1.0f;
}

// Image and texel sizes come separately because the device texture may be larger than the image:
// 100 pixels on a 128-wide texture make TextureList_GetUVWidth return 100 / 128 = 0.78125. Width
// and height are stored in 16 bits, so they must not exceed 32767.
int Fill(int id, PlatformTexture* texture, int width, int height, int texelW, int texelH)
{
    TextureEntry& e = *s_list.entries[size_t(id)];
    e.texture = texture;
    e.width = int16_t(width);
    e.height = int16_t(height);
    e.texelWidth = Texel(texelW);
    e.texelHeight = Texel(texelH);
    e.inUse = true;
    s_list.free.erase(id);
    return id;
}
} // namespace

// This only reserves: the slot stays in the free set until Fill takes it out, so two calls with no
// Fill between them return the same id.
int TextureList_AllocSlot()
{
    if (!s_list.free.empty()) return *s_list.free.begin();
    s_list.entries.push_back(std::make_unique<TextureEntry>());
    const int id = int(s_list.entries.size()) - 1;
    s_list.free.insert(id);
    return id;
}

int TextureList_CreateFromImage(const void* data, size_t size)
{
    const int id = TextureList_AllocSlot();
    int width = 0, height = 0;
    PlatformTexture* texture = D3DTexture_CreateFromData(data, size, &width, &height);
    return Fill(id, texture, width, height, width, height);
}

int TextureList_Add(PlatformTexture* texture, int width, int height)
{
    return Fill(TextureList_AllocSlot(), texture, width, height, width, height);
}

int TextureList_CreateRenderTarget(int width, int height, bool renderTarget, bool special, int kind, bool depth)
{
    const int format = kind == 1 ? 12 : kind == 2 ? 13 : 6;
    // The special bit counts only for a render target. A special target with depth ends up with 10
    // | 4 = 14.
    uint32_t flags = renderTarget ? (special ? 10u : 2u) : 0u;
    if (depth) flags |= 4u;  // every target gets its own depth-stencil buffer anyway
    PlatformTexture* texture = D3DTexture_Create(width, height, 1, flags, format);
    const int id = TextureList_AllocSlot();
    // Texel sizes follow the texture as it was made, while the entry keeps the requested size.
    const int tw = texture ? texture->width : 0, th = texture ? texture->height : 0;
    return Fill(id, texture, width, height, tw, th);
}

int TextureList_CreateFromPixels(int width, int height, const void* data, size_t size)
{
    const int id = TextureList_AllocSlot();
    PlatformImageInfo info;
    PlatformTexture* texture = nullptr;
    // The product is formed in size_t, after both sides are known to be positive. A 2×2 image is
    // taken as raw pixels at exactly 16 bytes.
    if (width > 0 && height > 0 && size == size_t(width) * size_t(height) * 4)
        texture = D3DTexture_CreateFromPixels(static_cast<const uint32_t*>(data), width, height, &info);
    else
        texture = D3DTexture_CreateFromData(data, size, &info, 6);
    return Fill(id, texture, width, height, info.width, info.height);
}

int TextureList_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (!bitmap || !bitmap->IsValid()) return -1;
    const CBitmap32PixelBlock block = bitmap->GetPixelBlock();
    return TextureList_CreateFromPixels(bitmap->GetWidth(), bitmap->GetHeight(), block.pixels,
                                        size_t(bitmap->GetWidth()) * size_t(bitmap->GetHeight()) * 4);
}

void TextureList_Preload(int id)
{
    if (PlatformTexture* t = TextureList_GetHandle(id)) D3DTexture_Prefetch(t);
}

TextureEntry* TextureList_GetEntry(int id)
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (id < 0 || size_t(id) >= s_list.entries.size() || !s_list.entries[size_t(id)]->inUse) return nullptr;
    return s_list.entries[size_t(id)].get();
}

bool TextureList_IsValid(int id)
{
    return TextureList_GetEntry(id) != nullptr;
}

PlatformTexture* TextureList_GetHandle(int id)
{
    TextureEntry* e = TextureList_GetEntry(id);
    return e ? e->texture : nullptr;
}

float TextureList_GetUVWidth(int id)
{
    TextureEntry* e = TextureList_GetEntry(id);
    return e ? float(e->width) * e->texelWidth : 1.0f;
}

float TextureList_GetUVHeight(int id)
{
    TextureEntry* e = TextureList_GetEntry(id);
    return e ? float(e->height) * e->texelHeight : 1.0f;
}

void TextureList_Free(int id)
{
    // A second call for the same id finds no entry in use and stops here, so the texture is not
    // freed twice.
    TextureEntry* e = TextureList_GetEntry(id);
    if (!e) return;
    D3DTexture_Free(e->texture);
    e->texture = nullptr;
    e->inUse = false;
    s_list.free.insert(id);
    // Without this, the next texture to reuse the slot would be drawn with as if it were the white
    // one.
    if (id == s_list.whiteId) s_list.whiteId = -1;
}

PlatformTexture* TextureList_GetWhite()
{
    // When creation fails, TextureList_Free sets whiteId back to -1, so the lookup at the end
    // gives null.
    if (s_list.whiteId < 0) {
        const uint32_t white = 0xFFFFFFFFu;
        s_list.whiteId = TextureList_CreateFromPixels(1, 1, &white, sizeof white);
        // Without a device there is no texture yet: try again next time.
        if (!TextureList_GetHandle(s_list.whiteId)) TextureList_Free(s_list.whiteId);
    }
    return TextureList_GetHandle(s_list.whiteId);
}

int TextureList_SlotCount()
{
    // Free slots count too: this is the upper bound for ids, not the number of textures.
    return int(s_list.entries.size());
}

void TextureList_Clear()
{
    s_list.entries.clear();
    s_list.free.clear();
    s_list.whiteId = -1;
}

void TextureList_UnloadAll()
{
    // Render targets keep their device texture: it is the only copy of what
    // was drawn into them.
    for (auto& e : s_list.entries)
        if (e->inUse && e->texture && !e->texture->renderTarget) D3DTexture_Unload(e->texture);
}

void TextureList_FreeAll()
{
    // The textures go first, since clearing the list drops the pointers needed to free them.
    for (auto& e : s_list.entries)
        if (e->inUse) D3DTexture_Free(e->texture);
    TextureList_Clear();
    // Surface records name texture ids that are gone now.
    SurfaceTable_DropRecords();
}
