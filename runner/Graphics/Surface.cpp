#include "Graphics/Surface.h"

#include <memory>
#include <vector>

#include "Graphics/AppSurface_Direct.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"

int32_t Surface_ApplicationId = Surface_None;

namespace {

constexpr int kBuckets = 128;
constexpr int kSurfaceKind = 4;

// Entries keep their bucket order: new ones go at the tail.
std::vector<std::unique_ptr<SurfaceRecord>> s_buckets[kBuckets];
int s_count = 0;
int s_nextId = 0;
bool s_depthFlag = true;

struct ApplicationSurface {
    int width = -1, height = -1;
    int defaultWidth = -1, defaultHeight = -1;
    bool wanted = true, inUse = false, drawn = true;
    int pendingWidth = -1, pendingHeight = -1;
    bool pendingResize = false;
};
ApplicationSurface s_app;

std::vector<std::unique_ptr<SurfaceRecord>>& BucketOf(int id)
{
    return s_buckets[unsigned(id) & (kBuckets - 1)];
}

void RemoveEntry(int id)
{
    auto& bucket = BucketOf(id);
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if ((*it)->id == id) {
            bucket.erase(it);
            --s_count;
            return;
        }
}

int Create(int width, int height, int id, bool special, int kind)
{
    SurfaceRecord* record = nullptr;
    if (id < 0) {
        // Ids are never reused while the counter moves on; one still in use
        // is stepped over.
        while (SurfaceTable_Exists(s_nextId)) ++s_nextId;
        id = s_nextId++;
        auto fresh = std::make_unique<SurfaceRecord>();
        fresh->id = id;
        record = fresh.get();
        BucketOf(id).push_back(std::move(fresh));
        ++s_count;
    } else {
        record = SurfaceTable_Get(id);
        if (!record) return -1;
    }
    const int texture = TextureList_CreateRenderTarget(width, height, true, special, special ? kind : kSurfaceKind,
                                                       s_depthFlag);
    if (texture < 0 || !TextureList_GetHandle(texture)) {
        if (texture >= 0) TextureList_Free(texture);
        if (id == Surface_ApplicationId) s_app.width = s_app.height = 1;
        RemoveEntry(id);
        return -1;
    }
    record->texture = texture;
    record->width = width;
    record->height = height;
    if (id == Surface_ApplicationId) s_app.width = width, s_app.height = height;
    return id;
}

} // namespace

void Surface_ResetApplicationState()
{
    Surface_ApplicationId = Surface_None;
    s_app = ApplicationSurface{};
    AppSurface_ResetNamed();
}

void Surface_SetApplicationFlags(bool wanted, bool inUse)
{
    s_app.wanted = wanted;
    s_app.inUse = inUse;
}

void Surface_EnableApplication(bool on)
{
    if (s_app.wanted) s_app.defaultWidth = s_app.width, s_app.defaultHeight = s_app.height;
    s_app.wanted = on;
}

void Surface_SetApplicationDrawn(bool on)
{
    s_app.drawn = on;
}

bool Surface_ApplicationDrawn()
{
    return s_app.drawn;
}

void Surface_SetApplicationId(int32_t id)
{
    Surface_ApplicationId = id;
}

void Surface_SetApplicationSize(int width, int height)
{
    s_app.width = width, s_app.height = height;
}

void Surface_GetApplicationSize(int& width, int& height)
{
    width = s_app.width, height = s_app.height;
}

void Surface_GetApplicationDefaultSize(int& width, int& height)
{
    width = s_app.defaultWidth, height = s_app.defaultHeight;
}

bool Surface_ApplicationWanted()
{
    return s_app.wanted;
}

bool Surface_ApplicationInUse()
{
    return s_app.inUse;
}

void Surface_RequestApplicationResize(int width, int height)
{
    s_app.pendingWidth = width;
    s_app.pendingHeight = height;
    s_app.pendingResize = true;
}

bool Surface_TakeApplicationResize(int& width, int& height)
{
    if (!s_app.pendingResize) return false;
    s_app.pendingResize = false;
    width = s_app.pendingWidth;
    height = s_app.pendingHeight;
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
    if (id == Surface_ApplicationId) return s_app.width;
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? r->width : -1;
}

int SurfaceTable_GetHeight(int id)
{
    if (id == Surface_ApplicationId) return s_app.height;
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
    r->texture = -1;
    return r;
}

void SurfaceTable_Free(int id, bool force)
{
    if (id == Surface_ApplicationId && !force) return;
    if (!SurfaceTable_Exists(id)) return;
    VertexBatch_Flush();
    SurfaceTable_ReleaseTexture(id);
    RemoveEntry(id);
}

bool SurfaceTable_Resize(int id, int width, int height)
{
    VertexBatch_Flush();
    SurfaceRecord* r = SurfaceTable_ReleaseTexture(id);
    if (!r) return false;
    r->texture = -1;
    r->width = r->height = 0;
    if (id == Surface_ApplicationId) s_app.width = s_app.height = 1;
    return SurfaceTable_Create(width, height, id) >= 0;
}

void SurfaceTable_FreeAll()
{
    for (auto& bucket : s_buckets)
        for (auto& record : bucket) SurfaceTable_ReleaseTexture(record->id);
    SurfaceTable_DropRecords();
}

void SurfaceTable_DropRecords()
{
    for (auto& bucket : s_buckets) bucket.clear();
    s_count = 0;
    Surface_ApplicationId = Surface_None;
}

SurfaceRecord* SurfaceTable_NextEntry(SurfaceIterator& it)
{
    while (it.bucket < kBuckets) {
        auto& bucket = s_buckets[it.bucket];
        if (size_t(it.index) < bucket.size()) return bucket[size_t(it.index++)].get();
        ++it.bucket;
        it.index = 0;
    }
    return nullptr;
}

int SurfaceTable_Count()
{
    return s_count;
}

void Surface_SetDepthFlag(bool on)
{
    s_depthFlag = on;
}

bool Surface_GetDepthFlag()
{
    return s_depthFlag;
}

void Surface_ResetState()
{
    for (auto& bucket : s_buckets) bucket.clear();
    s_count = 0;
    s_nextId = 0;
    s_depthFlag = true;
    Surface_ResetApplicationState();
    SurfaceStack_Reset();
}
