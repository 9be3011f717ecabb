/*
 * Keeps the game's sprites in two parallel arrays, sprites and names, with a map from name to
 * index beside them. The map and each sprite's m_name point at the text in the names array, so
 * text is freed only along with, or after, the references to it. An archive load replaces the
 * whole table, while run-time sprites are appended one slot at a time and entered in the map by a
 * separate call. Deleting a sprite empties its slot and leaves the other indices alone. All of it
 * lives in the one static s_table.
 */
#include "Sprite/Sprite_Table.h"

#include <cstdio>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Code/NameMap.h"
#include "Debug/Console.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"

namespace {

constexpr int32_t NameIndexCapacity = 256;

// The sprites, their names and the index of the names.
struct Sprite_TableState {
    CSprite** sprites = nullptr;
    char** names = nullptr;
    // Slots in use, empty ones included; a null sprite still counts.
    int32_t count = 0;
    int32_t capacity = 0;  // slots allocated in both arrays
    NameMap nameIndex{};
};
// Constant initialisation makes the table usable before any dynamic initialiser of another file
// has run.
constinit Sprite_TableState s_table;

char* CopyText(const char* text)
{
    // The extra byte is the terminating zero. The text must not be null, and the copy is released
    // with MemoryManager_Free.
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

// Needs the count, so it must run before Sprite_DeleteAll sets it to 0. The map still points at
// the freed text afterwards; Sprite_Reset and Sprite_FreeAll deal with it before they return.
void FreeNames()
{
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.names && s_table.names[i]) MemoryManager_Free(s_table.names[i]);
    if (s_table.names) MemoryManager_Free(s_table.names);
    s_table.names = nullptr;
}

// The index keeps pointers to the names, so it goes with them.
void EmptyNameIndex()
{
    // The capacity is read before the map is freed, so a map that has grown starts again at its
    // grown size.
    const int32_t capacity = s_table.nameIndex.capacity > 0 ? s_table.nameIndex.capacity : NameIndexCapacity;
    NameMap_Free(&s_table.nameIndex);
    NameMap_Init(&s_table.nameIndex, capacity);
}

} // namespace

// Record i always goes to slot i, because the game refers to sprites by index. A bad record is
// reported and leaves its slot null, and the loop goes on, so one failure costs one sprite and
// turns the result false.
bool Sprite_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) {
        Console_Debug()->Output("The sprite list does not fit in its chunk\n");
        return false;
    }
    // A second sprite chunk replaces the first rather than leaking it.
    if (s_table.count > 0 || s_table.sprites) Sprite_Reset();
    // Covers the first load, when no reset has made the map yet.
    if (!s_table.nameIndex.entries) NameMap_Init(&s_table.nameIndex, NameIndexCapacity);

    const uint32_t n = list.Count();
    if (n > 0) {
        s_table.sprites = static_cast<CSprite**>(MM_Alloc(size_t(n) * sizeof(CSprite*), true));
        s_table.names = static_cast<char**>(MM_Alloc(size_t(n) * sizeof(char*), true));
    }
    s_table.count = static_cast<int32_t>(n);
    // The arrays fit the archive exactly, so the first appended sprite makes them grow.
    s_table.capacity = s_table.count;

    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        const bool listed = list.Record(i, &record);
        // A record offset of 0 marks a slot that is empty on purpose and is no error.
        if (listed && record == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        auto* sprite = new CSprite();
        // A name offset of 0 means an empty name; name stays null when the record cannot be read,
        // and the sprite is then not loaded at all.
        if (listed && a.U32(record, &nameAt)) name = nameAt == 0 ? "" : a.String(nameAt);
        if (!name || !sprite->LoadFromArchive(a, record)) {
            Console_Debug()->Output("Sprite %u: its record does not fit in the game archive\n", i);
            delete sprite;
            ok = false;
            continue;
        }
        char* copy = CopyText(name);
        NameMap_Insert(&s_table.nameIndex, copy, static_cast<int32_t>(i));
        if (s_table.names[i]) MemoryManager_Free(s_table.names[i]);
        s_table.names[i] = copy;
        sprite->m_index = static_cast<int32_t>(i);
        sprite->m_name = copy;
        s_table.sprites[i] = sprite;
    }
    return ok;
}

int32_t Sprite_Count()
{
    return s_table.count;
}

int32_t Sprite_GetFrameCount(int32_t index)
{
    const CSprite* sprite = Sprite_Get(index);
    return sprite ? sprite->m_frameCount : 0;
}

float Sprite_GetPlaybackSpeed(int32_t index)
{
    const CSprite* sprite = Sprite_Get(index);
    return sprite ? sprite->m_playbackSpeed : 0.0f;
}

int32_t Sprite_GetPlaybackSpeedType(int32_t index)
{
    const CSprite* sprite = Sprite_Get(index);
    return sprite ? sprite->m_speedType : 0;
}

bool Sprite_Exists(int32_t index)
{
    // The range test comes first, so the array is not read when the table is empty and the pointer
    // may be null.
    return index >= 0 && index < s_table.count && s_table.sprites[index] != nullptr;
}

CSprite* Sprite_Get(int32_t index)
{
    return Sprite_Exists(index) ? s_table.sprites[index] : nullptr;
}

const char* Sprite_GetName(int32_t index)
{
    if (!Sprite_Exists(index)) return "<undefined>";
    const char* name = s_table.sprites[index]->m_name;
    return name ? name : "<undefined>";
}

int32_t Sprite_Find(const char* name)
{
    // The map does not exist before the first load or after Sprite_FreeAll; no name is found then.
    if (!name || !s_table.nameIndex.entries) return -1;
    return NameMap_FindText(&s_table.nameIndex, name);
}

void Sprite_DeleteAll()
{
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.sprites) delete s_table.sprites[i];
    if (s_table.sprites) MemoryManager_Free(s_table.sprites);
    s_table.sprites = nullptr;
    s_table.count = 0;
    s_table.capacity = 0;
}

// Textures go first, while the sprites still exist. Then names and map are freed and each m_name
// is cleared, so that no sprite is destroyed holding a pointer to freed text. Unlike Sprite_Reset,
// no new map is made; Sprite_Load and Sprite_AppendSlot make one when needed.
void Sprite_FreeAll()
{
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.sprites && s_table.sprites[i]) s_table.sprites[i]->FreeTextures();
    FreeNames();
    // Names are gone; a lookup after this must not reach them through the
    // index.
    NameMap_Free(&s_table.nameIndex);
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.sprites && s_table.sprites[i]) s_table.sprites[i]->m_name = nullptr;
    Sprite_DeleteAll();
}

void Sprite_Reset()
{
    FreeNames();
    Sprite_DeleteAll();
    EmptyNameIndex();
}

void Sprite_InitTextures()
{
    for (int32_t i = 0; i < s_table.count; ++i)
        if (CSprite* sprite = s_table.sprites[i]) {
            sprite->CreateTextures();
            sprite->MakePageEntries();
        }
}

// Takes the next index at the end even when earlier slots are empty. With 12 slots in use the new
// sprite gets index 12 and the name "__newsprite12".
int32_t Sprite_AppendSlot()
{
    if (!s_table.nameIndex.entries) NameMap_Init(&s_table.nameIndex, NameIndexCapacity);
    // The arrays grow geometrically so that many additions stay linear.
    if (s_table.count >= s_table.capacity) {
        // A table loaded with 40 sprites grows to 80 slots, one with 10 grows to 16.
        const int32_t capacity = s_table.capacity < 16 ? 16 : s_table.capacity * 2;
        s_table.sprites = static_cast<CSprite**>(MM_Realloc(s_table.sprites, size_t(capacity) * sizeof(CSprite*)));
        s_table.names = static_cast<char**>(MM_Realloc(s_table.names, size_t(capacity) * sizeof(char*)));
        // Slots past the old capacity must be null, since the rest of the table takes null to mean
        // empty.
        for (int32_t i = s_table.capacity; i < capacity; ++i) s_table.sprites[i] = nullptr, s_table.names[i] = nullptr;
        s_table.capacity = capacity;
    }
    const int32_t index = s_table.count++;
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", index);
    s_table.names[index] = CopyText(name);
    auto* sprite = new CSprite();
    sprite->m_index = index;
    sprite->m_name = s_table.names[index];
    s_table.sprites[index] = sprite;
    return index;
}

// Does nothing unless the slot is the last one, because removing another would shift indices.
void Sprite_GiveBackSlot(int32_t index)
{
    if (index != s_table.count - 1 || index < 0) return;
    // Sprite_Forget refuses an index outside the count, so it has to run before the count drops.
    Sprite_Forget(index);
    --s_table.count;
}

// A name the map already holds is not inserted again, so repeated calls are harmless.
void Sprite_EnterName(int32_t index)
{
    if (index < 0 || index >= s_table.count || !s_table.names[index]) return;
    if (NameMap_PositionOf(&s_table.nameIndex, s_table.names[index]) < 0)
        NameMap_Insert(&s_table.nameIndex, s_table.names[index], index);
}

void Sprite_SetIdentity(int32_t index)
{
    if (!Sprite_Exists(index)) return;
    s_table.sprites[index]->m_index = index;
    s_table.sprites[index]->m_name = s_table.names[index];
}

// An emptied slot has lost its name too, so the sprite made here can have a null m_name, which
// Sprite_GetName shows as "<undefined>".
CSprite* Sprite_EnsureSlot(int32_t index)
{
    if (index < 0 || index >= s_table.count) return nullptr;
    if (!s_table.sprites[index]) {
        s_table.sprites[index] = new CSprite();
        Sprite_SetIdentity(index);
    }
    return s_table.sprites[index];
}

void Sprite_Forget(int32_t index)
{
    if (index < 0 || index >= s_table.count) return;
    delete s_table.sprites[index];
    s_table.sprites[index] = nullptr;
    if (s_table.names[index]) {
        // The map entry goes before the text is freed, because it points at that text.
        const int32_t at = NameMap_PositionOf(&s_table.nameIndex, s_table.names[index]);
        if (at >= 0) NameMap_Remove(&s_table.nameIndex, at);
        MemoryManager_Free(s_table.names[index]);
        s_table.names[index] = nullptr;
    }
}

bool Sprite_Delete(int32_t index)
{
    if (!Sprite_Exists(index)) return false;
    Sprite_Forget(index);
    return true;
}

const NameMap& Sprite_GetNameIndex()
{
    return s_table.nameIndex;
}
