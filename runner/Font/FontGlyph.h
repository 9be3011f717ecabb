// A glyph record: 16 bytes of little-endian 16-bit fields, then its kerning
// pairs {u16 other character, s16 amount}. Archive glyphs are used in place
// inside the loaded archive, so fields are read as bytes (no alignment).
#pragma once
#include <cstddef>
#include <cstdint>

struct FontGlyph {
    enum Field { Character, X, Y, Width, Height, Advance, Offset, KerningCount, FieldCount };
    uint8_t raw[FieldCount * 2];

    int16_t Get(Field f) const { return int16_t(uint16_t(raw[f * 2] | (raw[f * 2 + 1] << 8))); }
    uint16_t GetU(Field f) const { return uint16_t(raw[f * 2] | (raw[f * 2 + 1] << 8)); }
    void Set(Field f, int32_t value)
    {
        raw[f * 2] = uint8_t(uint32_t(value));
        raw[f * 2 + 1] = uint8_t(uint32_t(value) >> 8);
    }
    uint16_t Char() const { return GetU(Character); }
    // The bytes of a glyph with k kerning pairs.
    static size_t Bytes(size_t k) { return 16 + 4 * k; }
};
static_assert(sizeof(FontGlyph) == 16);

// A glyph record of its own (zero-filled, room for k pairs); free with
// FontGlyph_Free.
FontGlyph* FontGlyph_New(size_t kerningPairs);
void FontGlyph_Free(FontGlyph* glyph);

// Clamps a value to the signed 16-bit range a glyph field holds.
inline int32_t FontGlyph_Clamp16(long v)
{
    return v < -32768 ? -32768 : v > 32767 ? 32767 : int32_t(v);
}
