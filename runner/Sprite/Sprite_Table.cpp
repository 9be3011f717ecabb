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

CSprite** s_sprites = nullptr;
char** s_names = nullptr;
int32_t s_count = 0;
int32_t s_capacity = 0;  // slots allocated in both arrays
NameMap s_nameIndex{};

char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

void FreeNames()
{
    for (int32_t i = 0; i < s_count; ++i)
        if (s_names && s_names[i]) MemoryManager_Free(s_names[i]);
    if (s_names) MemoryManager_Free(s_names);
    s_names = nullptr;
}

// The index keeps pointers to the names, so it goes with them.
void EmptyNameIndex()
{
    const int32_t capacity = s_nameIndex.capacity > 0 ? s_nameIndex.capacity : NameIndexCapacity;
    NameMap_Free(&s_nameIndex);
    NameMap_Init(&s_nameIndex, capacity);
}

} // namespace

bool Sprite_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) {
        Console_Debug()->Output("The sprite list does not fit in its chunk\n");
        return false;
    }
    // A second sprite chunk replaces the first rather than leaking it.
    if (s_count > 0 || s_sprites) Sprite_Reset();
    if (!s_nameIndex.entries) NameMap_Init(&s_nameIndex, NameIndexCapacity);

    const uint32_t n = list.Count();
    if (n > 0) {
        s_sprites = static_cast<CSprite**>(MM_Alloc(size_t(n) * sizeof(CSprite*), true));
        s_names = static_cast<char**>(MM_Alloc(size_t(n) * sizeof(char*), true));
    }
    s_count = static_cast<int32_t>(n);
    s_capacity = s_count;

    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        const bool listed = list.Record(i, &record);
        if (listed && record == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        auto* sprite = new CSprite();
        if (listed && a.U32(record, &nameAt)) name = nameAt == 0 ? "" : a.String(nameAt);
        if (!name || !sprite->LoadFromArchive(a, record)) {
            Console_Debug()->Output("Sprite %u: its record does not fit in the game archive\n", i);
            delete sprite;
            ok = false;
            continue;
        }
        char* copy = CopyText(name);
        NameMap_Insert(&s_nameIndex, copy, static_cast<int32_t>(i));
        if (s_names[i]) MemoryManager_Free(s_names[i]);
        s_names[i] = copy;
        sprite->m_index = static_cast<int32_t>(i);
        sprite->m_name = copy;
        s_sprites[i] = sprite;
    }
    return ok;
}

int32_t Sprite_Count()
{
    return s_count;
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
    return index >= 0 && index < s_count && s_sprites[index] != nullptr;
}

CSprite* Sprite_Get(int32_t index)
{
    return Sprite_Exists(index) ? s_sprites[index] : nullptr;
}

const char* Sprite_GetName(int32_t index)
{
    if (!Sprite_Exists(index)) return "<undefined>";
    const char* name = s_sprites[index]->m_name;
    return name ? name : "<undefined>";
}

int32_t Sprite_Find(const char* name)
{
    if (!name || !s_nameIndex.entries) return -1;
    return NameMap_FindText(&s_nameIndex, name);
}

void Sprite_DeleteAll()
{
    for (int32_t i = 0; i < s_count; ++i)
        if (s_sprites) delete s_sprites[i];
    if (s_sprites) MemoryManager_Free(s_sprites);
    s_sprites = nullptr;
    s_count = 0;
    s_capacity = 0;
}

void Sprite_FreeAll()
{
    for (int32_t i = 0; i < s_count; ++i)
        if (s_sprites && s_sprites[i]) s_sprites[i]->FreeTextures();
    FreeNames();
    // Names are gone; a lookup after this must not reach them through the
    // index.
    NameMap_Free(&s_nameIndex);
    for (int32_t i = 0; i < s_count; ++i)
        if (s_sprites && s_sprites[i]) s_sprites[i]->m_name = nullptr;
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
    for (int32_t i = 0; i < s_count; ++i)
        if (CSprite* sprite = s_sprites[i]) {
            sprite->CreateTextures();
            sprite->MakePageEntries();
        }
}

int32_t Sprite_AppendSlot()
{
    if (!s_nameIndex.entries) NameMap_Init(&s_nameIndex, NameIndexCapacity);
    // The arrays grow geometrically so that many additions stay linear.
    if (s_count >= s_capacity) {
        const int32_t capacity = s_capacity < 16 ? 16 : s_capacity * 2;
        s_sprites = static_cast<CSprite**>(MM_Realloc(s_sprites, size_t(capacity) * sizeof(CSprite*)));
        s_names = static_cast<char**>(MM_Realloc(s_names, size_t(capacity) * sizeof(char*)));
        for (int32_t i = s_capacity; i < capacity; ++i) s_sprites[i] = nullptr, s_names[i] = nullptr;
        s_capacity = capacity;
    }
    const int32_t index = s_count++;
    char name[256];
    std::snprintf(name, sizeof name, "__newsprite%d", index);
    s_names[index] = CopyText(name);
    auto* sprite = new CSprite();
    sprite->m_index = index;
    sprite->m_name = s_names[index];
    s_sprites[index] = sprite;
    return index;
}

void Sprite_GiveBackSlot(int32_t index)
{
    if (index != s_count - 1 || index < 0) return;
    Sprite_Forget(index);
    --s_count;
}

void Sprite_EnterName(int32_t index)
{
    if (index < 0 || index >= s_count || !s_names[index]) return;
    if (NameMap_PositionOf(&s_nameIndex, s_names[index]) < 0) NameMap_Insert(&s_nameIndex, s_names[index], index);
}

void Sprite_SetIdentity(int32_t index)
{
    if (!Sprite_Exists(index)) return;
    s_sprites[index]->m_index = index;
    s_sprites[index]->m_name = s_names[index];
}

CSprite* Sprite_EnsureSlot(int32_t index)
{
    if (index < 0 || index >= s_count) return nullptr;
    if (!s_sprites[index]) {
        s_sprites[index] = new CSprite();
        Sprite_SetIdentity(index);
    }
    return s_sprites[index];
}

void Sprite_Forget(int32_t index)
{
    if (index < 0 || index >= s_count) return;
    delete s_sprites[index];
    s_sprites[index] = nullptr;
    if (s_names[index]) {
        const int32_t at = NameMap_PositionOf(&s_nameIndex, s_names[index]);
        if (at >= 0) NameMap_Remove(&s_nameIndex, at);
        MemoryManager_Free(s_names[index]);
        s_names[index] = nullptr;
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
    return s_nameIndex;
}
