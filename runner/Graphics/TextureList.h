// The runner's texture list: every texture has a small integer id, an index
// into the list; a freed id is reused by the next texture made.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformTexture;
class CBitmap32;

struct TextureEntry {
    PlatformTexture* texture = nullptr;  // null when creation failed
    int16_t width = 0, height = 0;       // of the image, as its creator gave it
    float texelWidth = 1.0f, texelHeight = 1.0f;  // 1 / the device texture's size
    bool inUse = false;
};

// The first free id, growing the list by one when none is free.
int TextureList_AllocSlot();
// A texture page from encoded image bytes.
int TextureList_CreateFromImage(const void* data, size_t size);
// A new id owning an existing platform texture.
int TextureList_Add(PlatformTexture* texture, int width, int height);
// A new id holding a texture of width × height (a render target when asked):
// kind 1 and 2 ask for the special formats 12 and 13, any other kind for
// 32-bit ARGB. The entry keeps a null texture when creation failed.
int TextureList_CreateRenderTarget(int width, int height, bool renderTarget, bool special, int kind,
                                   bool depth);
// 32-bit pixels when size is width × height × 4, else an encoded image.
int TextureList_CreateFromPixels(int width, int height, const void* data, size_t size);
// -1 for a null or invalid bitmap.
int TextureList_CreateFromBitmap32(const CBitmap32* bitmap);
// Brings the device texture of an in-use id up now (textures made on demand).
void TextureList_Preload(int id);
bool TextureList_IsValid(int id);
// The entry of an in-use id, else null.
TextureEntry* TextureList_GetEntry(int id);
PlatformTexture* TextureList_GetHandle(int id);
float TextureList_GetUVWidth(int id);
float TextureList_GetUVHeight(int id);
void TextureList_Free(int id);
// The 1×1 white texture untextured shapes draw with, made on first use (null
// when it cannot be made).
PlatformTexture* TextureList_GetWhite();
int TextureList_SlotCount();
// Forgets every entry without touching the textures (graphics start-up).
void TextureList_Clear();
// Drops the device copy of every texture made on demand, to be made again
// when next used; render targets are left as they are.
void TextureList_UnloadAll();
// Frees every texture and entry (shutdown).
void TextureList_FreeAll();
