// The sprite table: every sprite by index (a null slot is empty, indices
// never shift), the table's own copies of the names and a name index.
#pragma once
#include <cstddef>
#include <cstdint>

class CSprite;

// Fills the table from an SPRT chunk of the current archive. Records that do
// not fit the archive are reported, leave their slot empty and make the
// result false.
bool Sprite_Load(const uint8_t* chunk, size_t size, const uint8_t* archive);
int32_t Sprite_Count();
bool Sprite_Exists(int32_t index);
// Null when out of range or empty.
CSprite* Sprite_Get(int32_t index);
// "<undefined>" when the sprite does not exist.
const char* Sprite_GetName(int32_t index);
// The index of the sprite with exactly that name; -1 when none.
int32_t Sprite_Find(const char* name);

// The frame count of a loaded sprite; 0 for none.
int32_t Sprite_GetFrameCount(int32_t index);

// At game end: names, every sprite and the name index.
void Sprite_FreeAll();
// Deletes every sprite; the count becomes 0.
void Sprite_DeleteAll();
// Before an archive is loaded: every sprite and name, and the name index.
void Sprite_Reset();
