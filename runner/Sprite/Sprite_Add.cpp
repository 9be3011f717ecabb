// Sprites made while the game runs: added from files in the save or bundle
// area or from a URL, replaced, duplicated, assigned and deleted.
#include <algorithm>
#include <cstring>
#include <vector>
#include <string>
#include <strings.h>

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Graphics/TexturePageItem.h"
#include "IO/LoadSave.h"
#include "Networking/Http.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Null until a hook is installed; marks made before then are dropped silently.
void (*s_markInstancesDirty)(int32_t) = nullptr;

void MarkInstancesDirty(int32_t index)
{
    if (s_markInstancesDirty) s_markInstancesDirty(index);
}

bool IsUrl(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool FileFound(const char* name)
{
    return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name);
}

// Packs the options into one integer for the download request; Sprite_OnImageDownloaded tests the
// bits again. Precise and smooth without the others give 1 | 4 = 5.
int32_t Flags(bool precise, bool transparent, bool smooth, bool preload)
{
    return (precise ? 1 : 0) | (transparent ? 2 : 0) | (smooth ? 4 : 0) | (preload ? 8 : 0);
}

// The slot must exist before this call, since the request carries only its index. The request
// block is handed over together with Sprite_FreeDownloadRequest, which releases it, so it must not
// be freed here.
void StartDownload(int32_t index, const char* url, int32_t frames, int32_t xOrigin, int32_t yOrigin, int32_t flags)
{
    auto* request = static_cast<SpriteDownloadRequest*>(MM_Alloc(sizeof(SpriteDownloadRequest), true));
    *request = {index, frames, xOrigin, yOrigin, flags};
    Http_SetReportErrors(true);
    LoadSave_HttpGet(url, Sprite_OnImageDownloaded, Sprite_FreeDownloadRequest, request);
}

// Only the text after the last dot counts, in either case: "a.b.ZUS" matches, "a.zus.png" does
// not.
bool EndsWithZus(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot && strcasecmp(dot, ".zus") == 0;
}

} // namespace

void Sprite_SetInstancesDirtyHook(void (*hook)(int32_t spriteIndex))
{
    s_markInstancesDirty = hook;
}

void Sprite_MarkInstancesDirty(int32_t index)
{
    MarkInstancesDirty(index);
}

// A URL returns its new index before any image has arrived, so a valid index does not mean that
// there are frames to draw. A local file is loaded before returning, and its index is given out
// only if that worked.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xOrigin, int32_t yOrigin)
{
    if (!name) return -1;
    if (IsUrl(name)) {
        const int32_t index = Sprite_AppendSlot();
        StartDownload(index, name, frames, xOrigin, yOrigin, Flags(precise, transparent, smooth, preload));
        Sprite_EnterName(index);
        return index;
    }
    // Checked before a slot is taken, so a missing file leaves the sprite table as it was.
    if (!FileFound(name)) return -1;
    const int32_t index = Sprite_AppendSlot();
    CSprite* sprite = Sprite_Get(index);
    // Vector files use only the name and origin; the other options are ignored. For images the
    // last argument is keepAlpha, so the file's own alpha is kept exactly when transparent is off.
    const bool loaded = EndsWithZus(name) ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
                                          : sprite->LoadFromFile(name, frames, precise, transparent, smooth, preload,
                                                                 xOrigin, yOrigin, !transparent);
    if (!loaded) {
        Sprite_GiveBackSlot(index);
        return -1;
    }
    Sprite_SetIdentity(index);
    Sprite_EnterName(index);
    return index;
}

// Keeps the index, so whatever refers to the sprite by number sees the new image. False has two
// meanings: nothing could be loaded, or a download has begun and Sprite_OnImageDownloaded will
// finish the work later.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin)
{
    if (index < 0 || index >= Sprite_Count() || !name) return false;
    if (IsUrl(name)) {
        Sprite_EnsureSlot(index);
        StartDownload(index, name, frames, xOrigin, yOrigin, Flags(precise, transparent, smooth, preload));
        return false;
    }
    if (!FileFound(name)) return false;
    CSprite* sprite = Sprite_EnsureSlot(index);
    const bool ok = sprite->LoadFromFile(name, frames, precise, transparent, smooth, preload, xOrigin, yOrigin,
                                         !transparent);
    Sprite_SetIdentity(index);
    Sprite_EnterName(index);
    // Instances are marked even when the load failed, as the sprite may have changed either way.
    MarkInstancesDirty(index);
    return ok;
}

// Differs from Sprite_Add in fixing transparent on, smooth off and keepAlpha on. URLs get no
// special handling: they go through the same file lookup as other names.
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin)
{
    if (!name || !FileFound(name)) return -1;
    const int32_t index = Sprite_AppendSlot();
    Sprite_EnterName(index);
    if (!Sprite_Get(index)->LoadFromFile(name, frames, precise, true, false, preload, xOrigin, yOrigin, true)) {
        Sprite_GiveBackSlot(index);
        return -1;
    }
    Sprite_SetIdentity(index);
    return index;
}

bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin)
{
    if (index < 0 || index >= Sprite_Count() || !name || !FileFound(name)) return false;
    CSprite* sprite = Sprite_EnsureSlot(index);
    const bool ok = sprite->LoadFromFile(name, frames, precise, true, false, preload, xOrigin, yOrigin, true);
    Sprite_SetIdentity(index);
    return ok;
}

int32_t Sprite_CreateEmpty()
{
    const int32_t index = Sprite_AppendSlot();
    Sprite_EnterName(index);
    return index;
}

// The source must exist, but the destination only has to be an index within the table;
// Sprite_EnsureSlot supplies the sprite to copy into.
bool Sprite_Assign(int32_t destination, int32_t source)
{
    const int32_t count = Sprite_Count();
    if (destination < 0 || destination >= count || !Sprite_Exists(source)) return false;
    CSprite* target = Sprite_EnsureSlot(destination);
    target->CopyFrom(Sprite_Get(source));
    Sprite_SetIdentity(destination);
    return true;
}

int32_t Sprite_Duplicate(int32_t index)
{
    if (!Sprite_Exists(index)) return -1;
    const int32_t copyIndex = Sprite_AppendSlot();
    Sprite_EnterName(copyIndex);
    CSprite* copy = Sprite_Get(copyIndex);
    const CSprite* source = Sprite_Get(index);
    copy->CopyFrom(source);
    // Reached when the copy has no bitmaps of its own, as with archive sprites. If the read-back
    // fails, the copy stays as CopyFrom left it.
    if (!copy->HasFrameBitmaps() && copy->ReadBackFrames()) {
        // The frames now live in their own textures at the page's
        // resolution; each is drawn at the size the archive entry drew.
        std::vector<TexturePageItem> kept;
        for (int32_t i = 0; i < copy->m_frameEntryCount; ++i)
            kept.push_back(copy->m_frameEntries[i] ? *copy->m_frameEntries[i] : TexturePageItem{});
        // The old entries were copied by value above because this frees the array holding them.
        // Textures come next, since each new page entry covers its frame's texture.
        copy->DropSharedEntries();
        copy->CreateTextures();
        copy->MakePageEntries();
        for (int32_t i = 0; i < copy->m_frameEntryCount && size_t(i) < kept.size(); ++i) {
            TexturePageItem* e = copy->m_frameEntries[i];
            const TexturePageItem& old = kept[size_t(i)];
            const int16_t w = old.Get(TexturePageItem::Width);
            // The scale is a whole number of at least 1, taken from the widths and used for both
            // directions. An old entry with Width 32 and CropWidth 64 gives k = 2, so a new crop
            // of 32 x 20 becomes 64 x 40; a ratio of 1.5 is cut to 1. A Width of 0 or less skips
            // the division.
            const int k = w > 0 ? std::max(1, int(double(old.Get(TexturePageItem::CropWidth)) / double(w))) : 1;
            const int cw = e->Get(TexturePageItem::CropWidth) * k, ch = e->Get(TexturePageItem::CropHeight) * k;
            // The products are held in int because the entry fields are 16-bit: 20000 * 2 = 40000
            // exceeds 32767, and such an entry keeps its unscaled size.
            if (cw > INT16_MAX || ch > INT16_MAX) continue;
            e->Set(TexturePageItem::CropWidth, int16_t(cw));
            e->Set(TexturePageItem::CropHeight, int16_t(ch));
            e->Set(TexturePageItem::UntrimmedWidth, int16_t(cw));
            e->Set(TexturePageItem::UntrimmedHeight, int16_t(ch));
        }
        copy->BuildAlphaMasks();
    }
    Sprite_SetIdentity(copyIndex);
    return copyIndex;
}

// The result map is filled before any check, so failed downloads are reported as well. Its status
// tells only whether bytes arrived: a 404 reply with a body gives status 0 beside http_status 404.
int Sprite_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    const auto* r = static_cast<const SpriteDownloadRequest*>(userData);
    const bool arrived = request->data && request->received > 0;
    const int32_t index = r ? r->index : -1;
    *mapId = DsMap_CreateFromPairs({{"filename", 0, request->url ? request->url : ""},
                                    {"id", double(index), nullptr},
                                    {"http_status", double(request->httpStatus), nullptr},
                                    {"status", arrived ? 0.0 : -1.0, nullptr}});
    // The sprite can be deleted while its download runs, so the index is checked again here.
    if (!r || request->httpStatus != 200 || !arrived || !Sprite_Exists(index)) return kAsyncEventImageLoaded;
    CSprite* sprite = Sprite_Get(index);
    const bool transparent = (r->flags & 2) != 0;
    if (!sprite->LoadFromData(request->data, size_t(request->received), r->frames, (r->flags & 1) != 0,
                              transparent, (r->flags & 4) != 0, r->xOrigin, r->yOrigin, !transparent, false))
        Console_Debug()->Output("Failed to decode data in Sprite_Add %s\n", request->url ? request->url : "");
    Sprite_SetIdentity(index);
    MarkInstancesDirty(index);
    return kAsyncEventImageLoaded;
}

// Clearing userData after the free means a second call for the same request has nothing to
// release.
void Sprite_FreeDownloadRequest(HTTP_REQ_CONTEXT* request)
{
    if (request && request->userData) MemoryManager_Free(request->userData);
    if (request) request->userData = nullptr;
}
