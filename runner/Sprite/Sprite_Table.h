// The sprite table: every sprite by index (a null slot is empty, indices
// never shift), the table's own copies of the names and a name index.
#pragma once
#include <cstddef>
#include <cstdint>

class CSprite;
struct NameMap;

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
// The sprite's playback speed and its type (1: frames per game frame, else
// frames per second); 0 for none.
float Sprite_GetPlaybackSpeed(int32_t index);
int32_t Sprite_GetPlaybackSpeedType(int32_t index);

// Every sprite's run-time textures and page entries, once the device exists.
void Sprite_InitTextures();

// A new empty sprite at the end, named "__newsprite<index>" (not yet in the
// name index); its index.
int32_t Sprite_AppendSlot();
// Takes back the last slot after a failed load.
void Sprite_GiveBackSlot(int32_t index);
// Enters the slot's name in the name index (once).
void Sprite_EnterName(int32_t index);
// The sprite's index and name become its slot's.
void Sprite_SetIdentity(int32_t index);
// The sprite in a slot in range, made empty when the slot was empty; null
// out of range.
CSprite* Sprite_EnsureSlot(int32_t index);
// Deletes the sprite and its name (removed from the name index); false for
// an index out of range or an empty slot.
bool Sprite_Delete(int32_t index);
// Empties a slot in range, whatever it holds.
void Sprite_Forget(int32_t index);
// The name index, for inspection.
const NameMap& Sprite_GetNameIndex();
