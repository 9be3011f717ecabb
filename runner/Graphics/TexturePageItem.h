// A texture-page item: where an image lies on a texture page and how it was
// trimmed. Items are 22 bytes of little-endian 16-bit fields used in place
// inside the loaded archive (or made at run time for run-time frames).
#pragma once
#include <cstdint>
#include <cstring>

struct TexturePageItem {
    enum Field { X, Y, Width, Height, XOffset, YOffset, CropWidth, CropHeight, UntrimmedWidth,
                 UntrimmedHeight, TextureId, FieldCount };
    // Bytes, not 16-bit members: archive items need not be aligned.
    uint8_t raw[FieldCount * 2];

    int16_t Get(Field f) const
    {
        return int16_t(uint16_t(raw[f * 2] | (raw[f * 2 + 1] << 8)));
    }
    void Set(Field f, int16_t value)
    {
        raw[f * 2] = uint8_t(uint16_t(value));
        raw[f * 2 + 1] = uint8_t(uint16_t(value) >> 8);
    }
};
static_assert(sizeof(TexturePageItem) == 22);

// Whether an address is an item of the loaded archive's TPAG table or a live
// run-time item. Only such an address may be read as an item.
bool TexturePageItem_IsKnown(const void* address);
// Run-time items (frames made by scripts) while they live.
void TexturePageItem_RegisterRuntime(const TexturePageItem* item);
void TexturePageItem_UnregisterRuntime(const TexturePageItem* item);
