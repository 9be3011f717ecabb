/*
 * Keeps an ordered list of requests in memory, mirrors it to a save file and feeds it to a service
 * one entry at a time. Load parses the file and adds each entry; adds, and removals in the flush,
 * write the list out again. Update, called repeatedly, drives a small state machine: Report only
 * records the answer, and the next Update acts on it. Both work on s_cache under its lock.
 */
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

constexpr int32_t kBackOffSteps = 600;

enum : int32_t { kIdle = 0, kWaiting = 1, kSucceeded = 2, kFailed = 3, kResting = 4 };

// The cached achievements and the state of their flush to the service; the
// entries and the changed flag are read and written under the lock.
struct AchievementCacheState {
    std::vector<AchievementCacheEntry> entries;
    bool changed = false;
    bool available = false;
    CMutex lock{"comsachievementcache"};
    const AchievementService* service = nullptr;
    int32_t flushState = kIdle;
    int32_t backOff = 0;
};

AchievementCacheState s_cache;

// Lowest byte first whatever the host's byte order, so 258 becomes 02 01 00 00; GetI32 reads the
// same layout back.
void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

int32_t GetI32(const uint8_t* p)
{
    // Widened to unsigned before shifting, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

} // namespace

void AchievementCache_Clear()
{
    s_cache.lock.Lock();
    // The names are strdup copies, which the vector does not free.
    for (AchievementCacheEntry& e : s_cache.entries) std::free(e.name);
    s_cache.entries.clear();
    s_cache.changed = false;
    s_cache.flushState = kIdle;
    s_cache.backOff = 0;
    s_cache.lock.Unlock();
}

void AchievementCache_Load()
{
    if (!s_cache.entries.empty()) return;
    size_t length = 0;
    // Looked up quietly: before a save area exists there is nothing to load,
    // which is no refused save.
    const std::string path = LoadSave_MapSaveAreaPath(kCacheFile);
    if (path.empty()) return;
    // The whole file is in memory before the first Add, which rewrites that same file.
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
        // 9 is the kind's 4 bytes, the zero byte and the value's 4: the name "ab" makes an entry
        // of 11 bytes.
        if (at + 9 + n > length) break;
        const std::string name(reinterpret_cast<const char*>(nameStart), n);
        AchievementCache_Add(GetI32(data + at), name.c_str(), GetI32(nameStart + n + 1));
        at += 9 + n;
    }
    MemoryManager_Free(block);
}

void AchievementCache_Add(int32_t kind, const char* name, int32_t value)
{
    s_cache.lock.Lock();
    // Tested before the append, so the list can grow to 2,049 entries; after that new ones are
    // dropped.
    if (s_cache.entries.size() <= kMaxEntries) {
        s_cache.entries.push_back({kind, strdup(name ? name : ""), value});
        s_cache.changed = true;
    }
    s_cache.lock.Unlock();
    // Save takes the lock itself, so it is called after the unlock.
    AchievementCache_Save();
}

// Writes the list; the caller holds the lock.
static void SaveLocked()
{
    std::vector<uint8_t> out;
    for (const AchievementCacheEntry& e : s_cache.entries) {
        PutI32(out, e.kind);
        out.insert(out.end(), e.name, e.name + std::strlen(e.name) + 1);
        PutI32(out, e.value);
    }
    if (!out.empty()) LoadSave_WriteSaveFile(kCacheFile, out.data(), out.size());
    s_cache.changed = false;
}

void AchievementCache_Save()
{
    s_cache.lock.Lock();
    SaveLocked();
    s_cache.lock.Unlock();
}

int32_t AchievementCache_Count()
{
    return int32_t(s_cache.entries.size());
}

const AchievementCacheEntry* AchievementCache_At(int32_t index)
{
    // Points into the vector: a later add, removal or clear can invalidate it.
    return index >= 0 && size_t(index) < s_cache.entries.size() ? &s_cache.entries[size_t(index)] : nullptr;
}

void Platform_SaveAchievementCache()
{
    AchievementCache_Save();
}

bool Achievements_Available()
{
    return s_cache.available;
}

void Achievements_SetAvailable(bool available)
{
    s_cache.available = available;
}

void Achievements_SetService(const AchievementService* service)
{
    s_cache.lock.Lock();
    // Only the pointer is kept, so the struct must stay alive while it is set.
    s_cache.service = service;
    s_cache.flushState = kIdle;
    s_cache.backOff = 0;
    s_cache.lock.Unlock();
}

// The entry in flight is always the first: nothing else removes entries or
// adds them anywhere but at the end.
void AchievementCache_Update()
{
    if (!s_cache.available) return;
    s_cache.lock.Lock();
    if (s_cache.entries.empty()) {
        s_cache.lock.Unlock();
        return;
    }
    switch (s_cache.flushState) {
    case kIdle: {
        const AchievementCacheEntry& e = s_cache.entries.front();
        // Set before the hand-over, as Report accepts an answer only in the waiting state.
        s_cache.flushState = kWaiting;
        if (e.kind == 1) {
            if (s_cache.service && s_cache.service->post) s_cache.service->post(e.name, e.value);
        } else if (e.kind == 2 || e.kind == 3) {
            if (s_cache.service && s_cache.service->request) s_cache.service->request(e.kind, e.name);
        } else {
            std::free(e.name);
            s_cache.entries.erase(s_cache.entries.begin());
            SaveLocked();
            s_cache.backOff = kBackOffSteps;
            s_cache.flushState = kResting;
        }
        break;
    }
    case kSucceeded:
        std::free(s_cache.entries.front().name);
        s_cache.entries.erase(s_cache.entries.begin());
        SaveLocked();
        s_cache.flushState = kIdle;
        break;
    case kFailed: {
        // The copy takes over the name pointer, so nothing is freed here; with entries A, B, C a
        // failed A leaves B, C, A.
        const AchievementCacheEntry e = s_cache.entries.front();
        s_cache.entries.erase(s_cache.entries.begin());
        s_cache.entries.push_back(e);
        SaveLocked();
        s_cache.backOff = kBackOffSteps;
        s_cache.flushState = kResting;
        break;
    }
    case kResting:
        // Counts only calls made while the service is available and the list is not empty. From
        // 600, the 600th such call returns to idle and the one after it hands over the next entry.
        if (--s_cache.backOff <= 0) s_cache.flushState = kIdle;
        break;
    default: // waiting for the service's answer
        break;
    }
    s_cache.lock.Unlock();
}

void AchievementCache_Report(bool success)
{
    s_cache.lock.Lock();
    // An answer in another state, as after Clear or SetService went back to idle, is ignored.
    if (s_cache.flushState == kWaiting) s_cache.flushState = success ? kSucceeded : kFailed;
    s_cache.lock.Unlock();
}

int32_t AchievementCache_FlushState()
{
    return s_cache.flushState;
}

int32_t AchievementCache_BackOff()
{
    return s_cache.backOff;
}
