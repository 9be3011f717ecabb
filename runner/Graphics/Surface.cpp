/*
 * Keeps the table of surfaces, giving each an id and a texture made by the texture list. Creation
 * and resizing meet in Create, which attaches a new texture to a new or existing record; freeing
 * and resizing go through SurfaceTable_ReleaseTexture, which also unbinds the surface. The
 * application surface's size is stored apart from its record, so code that changes one has to keep
 * the other in step. Records are owned by the buckets, and pointers handed out last until their
 * entry is removed.
 */
#include "Graphics/Surface.h"

#include <memory>
#include <vector>

#include "Graphics/AppSurface_Direct.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"

// constinit guarantees constant initialization, so the state is ready before dynamic initializers
// run.
constinit Surface_State g_Surface;

namespace {

constexpr int kBuckets = Surface_State::kBuckets;
constexpr int kSurfaceKind = 4;

std::vector<std::unique_ptr<SurfaceRecord>>& BucketOf(int id)
{
    // The mask works because kBuckets is a power of two, and the unsigned cast gives negative ids
    // a valid bucket too: 130 goes to bucket 2, -1 to bucket 127.
    return g_Surface.buckets[unsigned(id) & (kBuckets - 1)];
}

void RemoveEntry(int id)
{
    auto& bucket = BucketOf(id);
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if ((*it)->id == id) {
            // Destroys the record, so pointers to it are dead from here on.
            bucket.erase(it);
            --g_Surface.count;
            return;
        }
}

// A negative id makes a new record; otherwise the record must exist, or the result is -1. An
// existing record's former texture is not freed here: SurfaceTable_Resize releases it beforehand.
// On a failed texture the record is removed, even one that existed before the call.
int Create(int width, int height, int id, bool special, int kind)
{
    SurfaceRecord* record = nullptr;
    if (id < 0) {
        // Ids are never reused while the counter moves on; one still in use
        // is stepped over.
        while (SurfaceTable_Exists(g_Surface.nextId)) ++g_Surface.nextId;
        id = g_Surface.nextId++;
        auto fresh = std::make_unique<SurfaceRecord>();
        fresh->id = id;
        // Stays valid after the move below, which hands over ownership without relocating the
        // record.
        record = fresh.get();
        BucketOf(id).push_back(std::move(fresh));
        ++g_Surface.count;
    } else {
        record = SurfaceTable_Get(id);
        if (!record) return -1;
    }
    const int texture = TextureList_CreateRenderTarget(width, height, true, special, special ? kind : kSurfaceKind,
                                                       g_Surface.depthFlag);
    if (texture < 0 || !TextureList_GetHandle(texture)) {
        // An id without a handle still occupies the texture list and is given back.
        if (texture >= 0) TextureList_Free(texture);
        if (id == g_Surface.applicationId) g_Surface.app.width = g_Surface.app.height = 1;
        RemoveEntry(id);
        return -1;
    }
    record->texture = texture;
    record->width = width;
    record->height = height;
    if (id == g_Surface.applicationId) g_Surface.app.width = width, g_Surface.app.height = height;
    return id;
}

} // namespace

void Surface_ResetApplicationState()
{
    g_Surface.applicationId = Surface_None;
    g_Surface.app = ApplicationSurface{};
    AppSurface_ResetNamed();
}

void Surface_SetApplicationFlags(bool wanted, bool inUse)
{
    g_Surface.app.wanted = wanted;
    g_Surface.app.inUse = inUse;
}

void Surface_EnableApplication(bool on)
{
    if (g_Surface.app.wanted) g_Surface.app.defaultWidth = g_Surface.app.width, g_Surface.app.defaultHeight = g_Surface.app.height;
    g_Surface.app.wanted = on;
}

void Surface_SetApplicationDrawn(bool on)
{
    g_Surface.app.drawn = on;
}

bool Surface_ApplicationDrawn()
{
    return g_Surface.app.drawn;
}

void Surface_SetApplicationId(int32_t id)
{
    g_Surface.applicationId = id;
}

void Surface_SetApplicationSize(int width, int height)
{
    g_Surface.app.width = width, g_Surface.app.height = height;
}

void Surface_GetApplicationSize(int& width, int& height)
{
    width = g_Surface.app.width, height = g_Surface.app.height;
}

void Surface_GetApplicationDefaultSize(int& width, int& height)
{
    width = g_Surface.app.defaultWidth, height = g_Surface.app.defaultHeight;
}

bool Surface_ApplicationWanted()
{
    return g_Surface.app.wanted;
}

bool Surface_ApplicationInUse()
{
    return g_Surface.app.inUse;
}

// A second request before the first is taken replaces its size.
void Surface_RequestApplicationResize(int width, int height)
{
    g_Surface.app.pendingWidth = width;
    g_Surface.app.pendingHeight = height;
    g_Surface.app.pendingResize = true;
}

bool Surface_TakeApplicationResize(int& width, int& height)
{
    // Without a request the caller's width and height stay untouched.
    if (!g_Surface.app.pendingResize) return false;
    g_Surface.app.pendingResize = false;
    width = g_Surface.app.pendingWidth;
    height = g_Surface.app.pendingHeight;
    return true;
}

int SurfaceTable_Create(int width, int height, int id)
{
    return Create(width, height, id, false, kSurfaceKind);
}

int SurfaceTable_CreateSpecial(int width, int height, int id, int kind)
{
    return Create(width, height, id, true, kind);
}

SurfaceRecord* SurfaceTable_Get(int id)
{
    for (auto& record : BucketOf(id))
        if (record->id == id) return record.get();
    return nullptr;
}

bool SurfaceTable_Exists(int id)
{
    return SurfaceTable_Get(id) != nullptr;
}

int SurfaceTable_GetWidth(int id)
{
    if (id == g_Surface.applicationId) return g_Surface.app.width;
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? r->width : -1;
}

int SurfaceTable_GetHeight(int id)
{
    if (id == g_Surface.applicationId) return g_Surface.app.height;
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? r->height : -1;
}

int SurfaceTable_GetTexture(int id)
{
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? r->texture : -1;
}

SurfaceRecord* SurfaceTable_ReleaseTexture(int id)
{
    SurfaceRecord* r = SurfaceTable_Get(id);
    if (!r) return nullptr;
    // A surface still drawn into gives its level back before it goes.
    for (int slot = 0; slot < SurfaceStack_SlotCount; ++slot)
        if (SurfaceStack_BoundId(slot) == id) {
            SurfaceStack_Pop();
            break;
        }
    if (r->texture >= 0) TextureList_Free(r->texture);
    // Marks the texture as gone, so a second release skips TextureList_Free.
    r->texture = -1;
    return r;
}

void SurfaceTable_Free(int id, bool force)
{
    if (id == g_Surface.applicationId && !force) return;
    if (!SurfaceTable_Exists(id)) return;
    // Batched vertices may still use the texture, so they are drawn before it is freed.
    VertexBatch_Flush();
    SurfaceTable_ReleaseTexture(id);
    RemoveEntry(id);
}

// The record survives a successful resize, so its id and pointers to it stay good; after a failure
// Create has removed it.
bool SurfaceTable_Resize(int id, int width, int height)
{
    VertexBatch_Flush();
    SurfaceRecord* r = SurfaceTable_ReleaseTexture(id);
    if (!r) return false;
    r->texture = -1;
    r->width = r->height = 0;
    // Interim size of 1 by 1; Create stores the real one once the texture exists.
    if (id == g_Surface.applicationId) g_Surface.app.width = g_Surface.app.height = 1;
    return SurfaceTable_Create(width, height, id) >= 0;
}

void SurfaceTable_FreeAll()
{
    for (auto& bucket : g_Surface.buckets)
        for (auto& record : bucket) SurfaceTable_ReleaseTexture(record->id);
    SurfaceTable_DropRecords();
}

// nextId carries on, so an id from before does not soon name a new surface.
void SurfaceTable_DropRecords()
{
    for (auto& bucket : g_Surface.buckets) bucket.clear();
    g_Surface.count = 0;
    g_Surface.applicationId = Surface_None;
}

// The iterator holds positions, not pointers. Removing an entry already passed shifts the rest of
// its bucket down, and the walk then skips one.
SurfaceRecord* SurfaceTable_NextEntry(SurfaceIterator& it)
{
    while (it.bucket < kBuckets) {
        auto& bucket = g_Surface.buckets[it.bucket];
        if (size_t(it.index) < bucket.size()) return bucket[size_t(it.index++)].get();
        ++it.bucket;
        it.index = 0;
    }
    return nullptr;
}

int SurfaceTable_Count()
{
    return g_Surface.count;
}

void Surface_SetDepthFlag(bool on)
{
    g_Surface.depthFlag = on;
}

bool Surface_GetDepthFlag()
{
    return g_Surface.depthFlag;
}

void Surface_ResetState()
{
    // Destroys the records without freeing their textures and, unlike SurfaceTable_DropRecords,
    // restarts ids at 0.
    g_Surface = Surface_State{};
    AppSurface_ResetNamed();
    SurfaceStack_Reset();
}
