/*
 * Queues buffer files and runs them as requests on the asynchronous request list. A queue call
 * adds an entry to the pending save or load list in s_async; StartRequest hands that list to a new
 * request, at once outside a group and at GroupEnd inside one. The pump later runs ProcessFiles
 * for the file work and Complete for the event map. Entries belong to the pending list, then to
 * the request, whose destructor frees them. A queued load raises its buffer's in-use count, and
 * whichever step finishes or drops the entry lowers it again.
 */
#include "Buffer/Buffer_Async.h"

#include <cstring>
#include <string>

#include "Buffer/Buffer_FileArea.h"
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"

namespace {

// The open group, the files queued in it, the requests under way, and the
// group's options.
struct BufferAsync_State {
    // Non-null means a group is open, even when the name is empty text.
    char* groupName = nullptr;
    // At most one of the two lists holds entries, as long as callers ask BufferAsync_MayQueue
    // first.
    BufferFileEntry* pendingSaves = nullptr;
    BufferFileEntry* pendingLoads = nullptr;
    // Linked and unlinked by the requests themselves, which the request
    // list owns.
    ASYNC_SAVE_LOAD_REQ_CONTEXT* liveRequests = nullptr;

    // Group options: kept, read by nothing else on this platform.
    char* subtitle = nullptr;
    char* slotTitle = nullptr;
    bool showDialog = false;
    int savePadIndex = 0;
    int saveSlotSize = 0;
    int outOfSpaceMessage = 0;
};
constinit BufferAsync_State s_async;

// Null is copied as empty text, so the result can be used as a string without a test. The caller
// frees it with MemoryManager_Free.
char* CopyText(const char* text)
{
    if (!text) text = "";
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

void ReplaceText(char** slot, const char* text)
{
    MemoryManager_Free(*slot);
    *slot = CopyText(text);
}

// Frees a whole list. A load that never ran still holds its buffer, so the count is given back
// here; entries whose buffer was cleared are skipped.
void FreeEntries(BufferFileEntry* entry)
{
    while (entry) {
        BufferFileEntry* next = entry->next;
        if (entry->buffer && entry->buffer->m_inUseCount > 0) --entry->buffer->m_inUseCount;
        MemoryManager_Free(entry->fileName);
        MemoryManager_Free(entry->data);
        MemoryManager_Free(entry);
        entry = next;
    }
}

// Walks the whole list, since one buffer can be the target of several queued loads.
void ForgetIn(BufferFileEntry* entry, IBuffer* buffer)
{
    for (; entry; entry = entry->next)
        if (entry->buffer == buffer) entry->buffer = nullptr;
}

// Group "slot1" and file "a.bin" give "slot1/a.bin"; a file queued outside a group gives
// "default/a.bin".
std::string InGroup(const char* group, const char* fileName)
{
    return std::string(group ? group : "") + "/" + (fileName ? fileName : "");
}

// The file of a load: in the group's folder first, then the name alone;
// each in the save area before the bundle.
void* ReadForLoad(const char* group, const char* fileName, size_t* length)
{
    void* data = BufferFile_Read(InGroup(group, fileName).c_str(), length);
    if (!data) data = BufferFile_Read(fileName, length);
    return data;
}

// Handles all files of the request in one call. A failed file sets status to 0 but does not stop
// the rest. The list is newest first, so files queued as A, B, C are processed as C, B, A.
void ProcessFiles(HTTP_REQ_CONTEXT* base)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    // A second call would write the saves again and find the load targets already cleared, turning
    // status to 0.
    if (request->state == ASYNC_STATE_COMPLETE) return;
    for (BufferFileEntry* entry = request->entries; entry; entry = entry->next) {
        if (request->isSave) {
            if (!BufferFile_WriteSave(InGroup(request->groupName, entry->fileName).c_str(), entry->data,
                                      size_t(entry->size)))
                request->status = 0;
            continue;
        }
        IBuffer* buffer = entry->buffer;
        if (!buffer) {
            // Deleted while the load was pending: nothing is written.
            request->status = 0;
            continue;
        }
        size_t length = 0;
        void* data = ReadForLoad(request->groupName, entry->fileName, &length);
        if (!data) {
            request->status = 0;
        } else {
            // The copy takes an int length, so a larger file is cut to INT32_MAX bytes instead of
            // wrapping to a negative number.
            if (length > size_t(INT32_MAX)) length = size_t(INT32_MAX);
            Buffer_CopyFromMemory(buffer, data, int(length), 0, entry->size, entry->offset, true, false,
                                  false);
            MemoryManager_Free(data);
        }
        // Gives back the hold taken in BufferAsync_QueueLoad. Clearing the pointer next keeps
        // FreeEntries from lowering the count a second time.
        if (buffer->m_inUseCount > 0) --buffer->m_inUseCount;
        entry->buffer = nullptr;
    }
    request->state = ASYNC_STATE_COMPLETE;
}

// Builds the event's map only when the caller asks for its id; status stays 1 unless ProcessFiles
// met a failure.
int Complete(HTTP_REQ_CONTEXT* base, void*, int* mapId)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    if (mapId)
        *mapId = DsMap_CreateFromPairs({
            {"id", double(request->id), nullptr},
            {"status", double(request->status), nullptr},
            {"error", double(request->error), nullptr},
        });
    return ASYNC_EVENT_SAVE_LOAD;
}

// Hands the entries to a new request; -1 when a load group mixes the areas.
int StartRequest(bool isSave, BufferFileEntry* entries, const char* groupName, bool isGroup)
{
    // The entries change owner here, so the list heads are dropped first; otherwise a later queue
    // call or reset would reach entries owned by the request or already freed.
    s_async.pendingSaves = nullptr;
    s_async.pendingLoads = nullptr;
    if (!isSave) {
        int files = 0;
        int inBundle = 0;
        for (BufferFileEntry* e = entries; e; e = e->next) {
            DebugConsoleOutput("LOAD: checking file %s\n", e->fileName);
            ++files;
            if (BufferFile_InBundle(e->fileName)) ++inBundle;
        }
        DebugConsoleOutput("LOAD: numFiles %d, numBundleFiles %d\n", files, inBundle);
        // With three files, one or two found in the bundle refuse the group, while none or all
        // three pass. The names are tested without the group folder.
        if (inBundle > 0 && inBundle < files) {
            Error_Runtime("Do not mix buffer loads from bundle and savedata in one group.");
            FreeEntries(entries);
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(entries, groupName, isSave, isGroup);
    return request->id;
}

// FreeEntries reads buffer and data for saves and loads alike, so whichever field the caller
// leaves unset has to start as null.
BufferFileEntry* NewEntry(const char* fileName)
{
    auto* entry = static_cast<BufferFileEntry*>(MM_Alloc(sizeof(BufferFileEntry), true));
    entry->fileName = CopyText(fileName);
    return entry;
}

} // namespace

// Takes over the entries but copies the group name, because BufferAsync_GroupEnd frees its own
// copy right after. Joining the live list lets BufferAsync_ForgetBuffer reach loads that have left
// the pending list.
ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(BufferFileEntry* entries_, const char* groupName_,
                                                         bool isSave_, bool isGroup_)
    : HTTP_REQ_CONTEXT(nullptr, 0, Complete, nullptr, nullptr, false), entries(entries_),
      groupName(CopyText(groupName_)), isSave(isSave_), isGroup(isGroup_)
{
    perFrame = ProcessFiles;
    nextLive = s_async.liveRequests;
    s_async.liveRequests = this;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::~ASYNC_SAVE_LOAD_REQ_CONTEXT()
{
    // Walks the links rather than the nodes, so removing the first request needs no special case.
    for (ASYNC_SAVE_LOAD_REQ_CONTEXT** link = &s_async.liveRequests; *link; link = &(*link)->nextLive) {
        if (*link == this) {
            *link = nextLive;
            break;
        }
    }
    FreeEntries(entries);
    MemoryManager_Free(groupName);
}

// Pending saves are not searched: they hold copied bytes and no buffer pointer. The in-use count
// is left alone, as the buffer is going away.
void BufferAsync_ForgetBuffer(IBuffer* buffer)
{
    ForgetIn(s_async.pendingLoads, buffer);
    for (ASYNC_SAVE_LOAD_REQ_CONTEXT* r = s_async.liveRequests; r; r = r->nextLive) ForgetIn(r->entries, buffer);
}

// Requests already started are not touched, since the request list owns them. The buffers of
// pending loads must still exist, because FreeEntries lowers their counts.
void BufferAsync_Reset()
{
    FreeEntries(s_async.pendingSaves);
    FreeEntries(s_async.pendingLoads);
    s_async.pendingSaves = s_async.pendingLoads = nullptr;
    MemoryManager_Free(s_async.groupName);
    s_async.groupName = nullptr;
    MemoryManager_Free(s_async.subtitle);
    MemoryManager_Free(s_async.slotTitle);
    s_async.subtitle = s_async.slotTitle = nullptr;
    s_async.showDialog = false;
    s_async.savePadIndex = s_async.saveSlotSize = s_async.outOfSpaceMessage = 0;
}

void BufferAsync_GroupBegin(const char* name)
{
    if (s_async.groupName) {
        Error_Runtime("only one buffer group at a time");
        return;
    }
    // The name becomes a folder in front of each file name, so a slash would add a level. A null
    // name passes and opens a group with an empty name.
    if (name && std::strpbrk(name, " \t\r\n\\/")) {
        Error_Runtime("Group name should not contain whitespace or slash characters.");
        return;
    }
    s_async.groupName = CopyText(name);
}

void BufferAsync_SetSubtitle(const char* text)
{
    ReplaceText(&s_async.subtitle, text);
}

void BufferAsync_SetSlotTitle(const char* text)
{
    ReplaceText(&s_async.slotTitle, text);
}

void BufferAsync_SetShowDialog(bool show)
{
    s_async.showDialog = show;
}

void BufferAsync_SetSavePadIndex(int index)
{
    s_async.savePadIndex = index;
}

void BufferAsync_SetSaveSlotSize(int size)
{
    s_async.saveSlotSize = size;
}

void BufferAsync_SetOutOfSpaceMessage(int message)
{
    s_async.outOfSpaceMessage = message;
}

// Looks at the list of the other kind. Outside a group both lists are empty, because each file
// starts its request at once, so the answer is then true.
bool BufferAsync_MayQueue(bool isSave)
{
    if (isSave ? s_async.pendingLoads != nullptr : s_async.pendingSaves != nullptr) {
        Error_Runtime("mixing async save and loads in the same group");
        return false;
    }
    return true;
}

int BufferAsync_QueueSave(int bufferId, const char* fileName, int offset, int size)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) {
        Buffer_Report("Illegal Buffer Index");
        return -1;
    }
    // The range is checked before any byte is read.
    if (offset < 0 || offset > buffer->Size()) {
        Buffer_Report("buffer_save_async: offset outside the buffer");
        return -1;
    }
    // For a buffer of 100 bytes and offset 40 this gives 60. An offset equal to the size is
    // allowed and gives 0.
    if (size < 0) size = buffer->Size() - offset;
    // Added in 64 bits, since offset 2 with size 2147483647 would overflow an int and could slip
    // past the check.
    if (int64_t(offset) + size > buffer->Size()) {
        Buffer_Report("buffer_save_async: size runs past the end of the buffer");
        return -1;
    }
    BufferFileEntry* entry = NewEntry(fileName);
    // The bytes are copied now, so later writes to the buffer, or its deletion, do not change what
    // is saved. With size 0 data stays null and the entry is still queued.
    if (size > 0) {
        entry->data = static_cast<uint8_t*>(MM_Alloc(size_t(size), false));
        std::memcpy(entry->data, buffer->GetData() + offset, size_t(size));
    }
    entry->size = size;
    entry->offset = offset;
    entry->next = s_async.pendingSaves;
    s_async.pendingSaves = entry;
    return s_async.groupName ? -1 : StartRequest(true, s_async.pendingSaves, "default", false);
}

int BufferAsync_QueueLoad(int bufferId, const char* fileName, int offset, int size)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) {
        Buffer_Report("Illegal Buffer Index");
        return -1;
    }
    BufferFileEntry* entry = NewEntry(fileName);
    entry->buffer = buffer;
    // Held until the load is processed or dropped; meanwhile Buffer_ScriptDelete refuses to delete
    // the buffer.
    ++buffer->m_inUseCount;
    entry->size = size;
    entry->offset = offset;
    entry->next = s_async.pendingLoads;
    s_async.pendingLoads = entry;
    return s_async.groupName ? -1 : StartRequest(false, s_async.pendingLoads, "default", false);
}

int BufferAsync_GroupEnd()
{
    if (!s_async.groupName) {
        Error_Runtime("no matching buffer_group_begin");
        return -1;
    }
    int id = -1;
    if (s_async.pendingLoads)
        id = StartRequest(false, s_async.pendingLoads, s_async.groupName, true);
    else if (s_async.pendingSaves)
        id = StartRequest(true, s_async.pendingSaves, s_async.groupName, true);
    else
        Error_Runtime("no content in group to save");
    // Freed only after StartRequest, which copies the name. The group closes on every path from
    // here, also when it was empty or its request was refused.
    MemoryManager_Free(s_async.groupName);
    s_async.groupName = nullptr;
    return id;
}
