// Texture handles: the values by which scripts and drawing code name a
// texture, either a texture id or the address of a texture-page item.
#pragma once
#include <cstdint>

struct TexturePageItem;

struct TextureHandleTarget {
    int textureId = -1;                    // a valid texture id, else -1
    const TexturePageItem* item = nullptr; // a known page item, else null
};

// The one test every consumer uses: a valid texture id (in range and in
// use), else a page item of the loaded TPAG table or a live run-time item,
// else nothing. Anything else is never read.
TextureHandleTarget TextureHandle_Resolve(intptr_t handle);

// A texture value as drawing builtins take it: a valid texture id names its
// texture; a page item whose texture id is valid names that texture; any
// other value (-1 included) names none. known is false only for a page item
// whose texture is not valid: such a value leaves a stage as it was.
struct TextureValue {
    const struct PlatformTexture* texture = nullptr;
    bool known = true;
};
TextureValue TextureHandle_PlatformTexture(intptr_t value);
