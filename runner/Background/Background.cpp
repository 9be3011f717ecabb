/*
 * Keeps the game's backgrounds in two parallel arrays, pictures and names, whose shared index is
 * the id callers hold. Background_Load rebuilds the table from an archive chunk, while backgrounds
 * made at run time are appended at the end. A deleted background leaves a null hole, so the other
 * ids keep their meaning. For a web address, a small request record carries the index and options
 * to Background_OnImageDownloaded, which looks the slot up again when the answer comes.
 */
#include "Background/Background.h"

#include <cstdio>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Networking/Http.h"
#include "Platform/MemoryManager.h"
#include "Sprite/Sprite_Add.h"

namespace {

// The backgrounds and their names.
struct Background_TableState {
    // Both arrays have count slots and are null when the table is empty. A null background marks a
    // hole; its name is then null too.
    CBackdrop** backgrounds = nullptr;
    char** names = nullptr;
    int32_t count = 0;
};
constinit Background_TableState s_table;

char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

// Both arrays grow by exactly one slot.
int32_t AppendSlot(CBackdrop* background)
{
    // With 3 backgrounds this makes arrays of 4, puts the new one at index 3 under the name
    // "__newbackground3" and leaves count at 4. Holes are not reused, so an old id never comes to
    // mean a newly created background.
    const size_t n = size_t(s_table.count) + 1;
    auto** backgrounds = static_cast<CBackdrop**>(MM_Alloc(n * sizeof(CBackdrop*), true));
    auto** names = static_cast<char**>(MM_Alloc(n * sizeof(char*), true));
    for (int32_t i = 0; i < s_table.count; ++i) {
        backgrounds[i] = s_table.backgrounds[i];
        names[i] = s_table.names[i];
    }
    // Only the arrays are freed: the backgrounds and name texts they pointed to now belong to the
    // new arrays.
    if (s_table.backgrounds) MemoryManager_Free(s_table.backgrounds);
    if (s_table.names) MemoryManager_Free(s_table.names);
    s_table.backgrounds = backgrounds;
    s_table.names = names;
    const int32_t index = s_table.count++;
    char name[32];
    std::snprintf(name, sizeof name, "__newbackground%d", index);
    s_table.backgrounds[index] = background;
    s_table.names[index] = CopyText(name);
    return index;
}

// Whether a file can be read from the save area or the bundle area.
bool FileExists(const char* name)
{
    return LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name);
}

// The match is case-sensitive and looks at the prefix only; anything else is treated as a file
// name.
bool IsUrl(const char* name)
{
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

// The options are packed into bits that Background_OnImageDownloaded unpacks: transparent and
// preload without smooth give 1 + 4 = 5. The request record is released by
// Background_FreeDownloadRequest, so it must not be freed here.
void StartDownload(int32_t index, const char* url, bool transparent, bool smooth, bool preload)
{
    auto* request = static_cast<BackgroundDownloadRequest*>(MM_Alloc(sizeof(BackgroundDownloadRequest), true));
    *request = {index, (transparent ? 1 : 0) | (smooth ? 2 : 0) | (preload ? 4 : 0)};
    Http_SetReportErrors(true);
    LoadSave_HttpGet(url, Background_OnImageDownloaded, Background_FreeDownloadRequest, request);
}

} // namespace

void Background_FreeAll()
{
    for (int32_t i = 0; i < s_table.count; ++i) {
        delete s_table.backgrounds[i];
        if (s_table.names[i]) MemoryManager_Free(s_table.names[i]);
    }
    if (s_table.backgrounds) MemoryManager_Free(s_table.backgrounds);
    if (s_table.names) MemoryManager_Free(s_table.names);
    // Back to the empty state, so that a second call does nothing and AppendSlot can start afresh.
    s_table.backgrounds = nullptr;
    s_table.names = nullptr;
    s_table.count = 0;
}

void Background_Shutdown()
{
    // Textures are released while the objects can still be reached; Background_FreeAll then
    // deletes them.
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.backgrounds[i]) s_table.backgrounds[i]->FreeTexture();
    Background_FreeAll();
}

void Background_InitTextures()
{
    for (int32_t i = 0; i < s_table.count; ++i) {
        if (!s_table.backgrounds[i]) continue;
        s_table.backgrounds[i]->RebuildTexture();
        s_table.backgrounds[i]->MakePageEntry();
    }
}

bool Background_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    // Checked before the old table is freed, so a list that cannot be read leaves the present
    // backgrounds in place.
    if (!list.Valid()) {
        Console_Debug()->Output("The background list does not fit in its chunk\n");
        return false;
    }
    Background_FreeAll();
    const uint32_t n = list.Count();
    if (n > 0) {
        s_table.backgrounds = static_cast<CBackdrop**>(MM_Alloc(size_t(n) * sizeof(CBackdrop*), true));
        s_table.names = static_cast<char**>(MM_Alloc(size_t(n) * sizeof(char*), true));
    }
    // Holes and damaged records are skipped without writing their slots, so both arrays have to
    // start out zeroed. Later records keep their own index: if record 1 of 3 is damaged, the last
    // one is still background 2.
    s_table.count = int32_t(n);
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        const bool listed = list.Record(i, &record);
        if (listed && record == 0) continue;
        uint32_t nameAt = 0;
        const char* name = nullptr;
        // Offset 0 is a valid empty name, but String answers null for it, and a null name marks
        // the record as damaged below. Hence the separate case.
        if (listed && a.U32(record, &nameAt)) name = nameAt == 0 ? "" : a.String(nameAt);
        auto* background = new CBackdrop();
        if (!name || !background->LoadFromArchive(a, record, Archive_NewerFormat())) {
            Console_Debug()->Output("Background %u: its record does not fit in the game archive\n", i);
            delete background;
            ok = false;
            continue;
        }
        s_table.backgrounds[i] = background;
        s_table.names[i] = CopyText(name);
    }
    return ok;
}

int32_t Background_GetCount()
{
    return s_table.count;
}

CBackdrop* Background_Get(int32_t index)
{
    // The gate for ids that come from callers: a negative index, one past the end and a hole all
    // give null.
    return index >= 0 && index < s_table.count ? s_table.backgrounds[index] : nullptr;
}

bool Background_Exists(int32_t index)
{
    return Background_Get(index) != nullptr;
}

const char* Background_GetName(int32_t index)
{
    // A background may have no name: Background_Replace and Background_Assign can fill a deleted
    // slot without naming it.
    return Background_Get(index) && s_table.names[index] ? s_table.names[index] : "<undefined>";
}

// The lowest index wins when names repeat, and the comparison is case-sensitive.
int32_t Background_Find(const char* name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < s_table.count; ++i)
        if (s_table.backgrounds[i] && s_table.names[i] && std::strcmp(s_table.names[i], name) == 0) return i;
    return -1;
}

int32_t Background_GetWidth(int32_t index)
{
    const CBackdrop* b = Background_Get(index);
    return b ? b->GetWidth() : 0;
}

int32_t Background_GetHeight(int32_t index)
{
    const CBackdrop* b = Background_Get(index);
    return b ? b->GetHeight() : 0;
}

int32_t Background_Create()
{
    return AppendSlot(new CBackdrop());
}

int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload)
{
    if (!name) return -1;
    if (IsUrl(name)) {
        // The slot is made before the download starts, so the caller gets an id at once and the
        // picture is filled in under that id later.
        const int32_t index = Background_Create();
        StartDownload(index, name, transparent, smooth, preload);
        return index;
    }
    if (!FileExists(name)) return -1;
    const int32_t index = Background_Create();
    s_table.backgrounds[index]->LoadFromFile(name, transparent, smooth, preload, !transparent);
    return index;
}

// Takes local files only; a web address gives -1. Unlike in Background_Add, where the last
// argument is the opposite of transparent, both are true here.
int32_t Background_AddAlpha(const char* name, bool preload)
{
    if (!name || IsUrl(name) || !FileExists(name)) return -1;
    const int32_t index = Background_Create();
    s_table.backgrounds[index]->LoadFromFile(name, true, false, preload, true);
    return index;
}

bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload)
{
    if (index < 0 || index >= s_table.count || !name) return false;
    if (IsUrl(name)) {
        // The slot needs an object before the answer arrives, because Background_OnImageDownloaded
        // drops the picture when it finds a hole.
        if (!s_table.backgrounds[index]) s_table.backgrounds[index] = new CBackdrop();
        StartDownload(index, name, transparent, smooth, preload);
        // Nothing has been loaded yet, so the answer is false even though the download has been
        // started.
        return false;
    }
    if (!FileExists(name)) return false;
    if (!s_table.backgrounds[index]) s_table.backgrounds[index] = new CBackdrop();
    return s_table.backgrounds[index]->LoadFromFile(name, transparent, smooth, preload, !transparent);
}

bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload)
{
    if (index < 0 || index >= s_table.count || !name || IsUrl(name) || !FileExists(name)) return false;
    if (!s_table.backgrounds[index]) s_table.backgrounds[index] = new CBackdrop();
    return s_table.backgrounds[index]->LoadFromFile(name, true, false, preload, true);
}

bool Background_Delete(int32_t index)
{
    if (!Background_Get(index)) return false;
    delete s_table.backgrounds[index];
    // The slot stays and count does not shrink, so the backgrounds after it keep their ids.
    s_table.backgrounds[index] = nullptr;
    if (s_table.names[index]) MemoryManager_Free(s_table.names[index]);
    s_table.names[index] = nullptr;
    return true;
}

int32_t Background_Duplicate(int32_t index)
{
    const CBackdrop* source = Background_Get(index);
    if (!source) return -1;
    // Creating the copy replaces the table's arrays, but source points to the object itself, which
    // does not move.
    const int32_t copy = Background_Create();
    s_table.backgrounds[copy]->Assign(source);
    s_table.backgrounds[copy]->CopyPageToBitmap();
    return copy;
}

bool Background_Assign(int32_t destination, int32_t source)
{
    const CBackdrop* from = Background_Get(source);
    if (!from || destination < 0 || destination >= s_table.count) return false;
    // The destination may be a hole, but it must lie inside the table; this never adds a slot.
    if (!s_table.backgrounds[destination]) s_table.backgrounds[destination] = new CBackdrop();
    s_table.backgrounds[destination]->Assign(from);
    return true;
}

int Background_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int* mapId)
{
    const auto* r = static_cast<const BackgroundDownloadRequest*>(userData);
    // Status only says whether bytes came: a 404 answer with a body gives status 0 beside
    // http_status 404. The map is made before the checks below, so a failed download is reported
    // as well.
    const bool arrived = request->data && request->received > 0;
    const int32_t index = r ? r->index : -1;
    *mapId = DsMap_CreateFromPairs({{"filename", 0, request->url ? request->url : ""},
                                    {"id", double(index), nullptr},
                                    {"http_status", double(request->httpStatus), nullptr},
                                    {"status", arrived ? 0.0 : -1.0, nullptr}});
    // Looked up by index, not by a kept pointer, because the background may have been deleted
    // while the download ran.
    CBackdrop* background = Background_Get(index);
    if (!r || request->httpStatus != 200 || !arrived || !background) return kAsyncEventImageLoaded;
    const bool transparent = (r->flags & 1) != 0;
    // Local files are loaded with the same rule: the argument after preload is the opposite of
    // transparent.
    if (!background->LoadFromData(request->url, request->data, size_t(request->received), transparent,
                                  (r->flags & 2) != 0, (r->flags & 4) != 0, !transparent, false))
        Console_Debug()->Output("Failed to decode data in Sprite_Add %s\n", request->url ? request->url : "");
    return kAsyncEventImageLoaded;
}

void Background_FreeDownloadRequest(HTTP_REQ_CONTEXT* request)
{
    if (request && request->userData) MemoryManager_Free(request->userData);
    // Cleared so that a second call for the same request does not free the record again.
    if (request) request->userData = nullptr;
}
