// The font table: archive fonts, font files, sprite fonts, indexed from 0;
// a deleted font leaves an empty slot and indices never shift.
#pragma once
#include <cstdint>

class CFontBR;

int32_t Font_GetCount();
// In range and present.
bool Font_Exists(int32_t index);
// Null when out of range or empty.
CFontBR* Font_Get(int32_t index);
// "<undefined>" for a bad or empty index.
const char* Font_GetName(int32_t index);
// The index of the first existing font whose name equals the text exactly; -1 when none.
int32_t Font_Find(const char* name);

// Each add returns the new index.
int32_t Font_AddFile(const char* name, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
// False for an index outside the table.
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation);
// False for an index outside the table or an empty slot.
bool Font_Delete(int32_t index);
void Font_FreeTextures();

// Character n of the archive's character table (0..255); '?' outside it.
uint16_t Font_TableCharacter(int64_t n);

// Whether font files added later are rendered with anti-aliasing (on at start).
bool Font_GetFileAntialias();
void Font_SetFileAntialias(bool on);
