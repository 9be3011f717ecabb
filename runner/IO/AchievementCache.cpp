#include "IO/AchievementCache.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"

namespace {

constexpr const char* kCacheFile = "playerachievementcache.dat";
constexpr size_t kMaxEntries = 2048;

std::vector<AchievementCacheEntry> s_entries;
bool s_changed = false;
bool s_available = false;
CMutex s_lock("comsachievementcache");

void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

int32_t GetI32(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

} // namespace

void AchievementCache_Clear()
{
    s_lock.Lock();
    for (AchievementCacheEntry& e : s_entries) std::free(e.name);
    s_entries.clear();
    s_changed = false;
    s_lock.Unlock();
}

void AchievementCache_Load()
{
    if (!s_entries.empty()) return;
    size_t length = 0;
    // Looked up quietly: before a save area exists there is nothing to load,
    // which is no refused save.
    const std::string path = LoadSave_MapSaveAreaPath(kCacheFile);
    if (path.empty()) return;
    void* block = LoadSave_ReadWholeFile(path, &length);
    if (!block) return;
    const auto* data = static_cast<const uint8_t*>(block);
    // Entry after entry while a whole one is left: kind, name and its zero
    // byte, value. A cut or unterminated entry ends the read.
    size_t at = 0;
    while (at + 4 <= length) {
        const uint8_t* nameStart = data + at + 4;
        const void* zero = std::memchr(nameStart, 0, length - at - 4);
        if (!zero) break;
        const size_t n = size_t(static_cast<const uint8_t*>(zero) - nameStart);
        if (at + 9 + n > length) break;
        const std::string name(reinterpret_cast<const char*>(nameStart), n);
        AchievementCache_Add(GetI32(data + at), name.c_str(), GetI32(nameStart + n + 1));
        at += 9 + n;
    }
    MemoryManager_Free(block);
}

void AchievementCache_Add(int32_t kind, const char* name, int32_t value)
{
    s_lock.Lock();
    if (s_entries.size() <= kMaxEntries) {
        s_entries.push_back({kind, strdup(name ? name : ""), value});
        s_changed = true;
    }
    s_lock.Unlock();
    AchievementCache_Save();
}

void AchievementCache_Save()
{
    s_lock.Lock();
    std::vector<uint8_t> out;
    for (const AchievementCacheEntry& e : s_entries) {
        PutI32(out, e.kind);
        out.insert(out.end(), e.name, e.name + std::strlen(e.name) + 1);
        PutI32(out, e.value);
    }
    if (!out.empty()) LoadSave_WriteSaveFile(kCacheFile, out.data(), out.size());
    s_changed = false;
    s_lock.Unlock();
}

int32_t AchievementCache_Count()
{
    return int32_t(s_entries.size());
}

const AchievementCacheEntry* AchievementCache_At(int32_t index)
{
    return index >= 0 && size_t(index) < s_entries.size() ? &s_entries[size_t(index)] : nullptr;
}

void Platform_SaveAchievementCache()
{
    AchievementCache_Save();
}

bool Achievements_Available()
{
    return s_available;
}

void Achievements_SetAvailable(bool available)
{
    s_available = available;
}
