// Asynchronous buffer saves and loads: single files, or named groups of files
// that complete as one request of the asynchronous request list. The pump
// does the file work and delivers one Save-Load event with "id", "status"
// and "error".
#pragma once

#include "IO/AsyncRequest.h"

class IBuffer;

// A file of a save or load request, in a singly linked list (newest first).
struct BufferFileEntry {
    BufferFileEntry* next;
    IBuffer* buffer; // loads: the target, null once the buffer is deleted
    char* fileName;
    uint8_t* data;   // saves: the bytes copied when the builtin ran
    int size;        // saves: bytes copied; loads: bytes to take (-1 all)
    int offset;      // saves: source offset; loads: destination offset
};

struct ASYNC_SAVE_LOAD_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    ASYNC_SAVE_LOAD_REQ_CONTEXT(BufferFileEntry* entries, const char* groupName, bool isSave,
                                bool isGroup);
    ~ASYNC_SAVE_LOAD_REQ_CONTEXT() override;

    BufferFileEntry* entries;
    char* groupName;
    bool isSave;
    int32_t status = 1;
    int32_t error = 0;
    bool isGroup;
    ASYNC_SAVE_LOAD_REQ_CONTEXT* nextLive = nullptr;
};

// The requests of the buffer_*_async builtins. A group collects the files
// named between its begin and its end into one request; outside a group
// each file is a request of its own. A group holds saves or loads, never
// both.

// Opens a group; a runtime error while one is open or when the name holds
// whitespace or a slash.
void BufferAsync_GroupBegin(const char* name);
// Closes the open group and starts its request: the request id; -1 with a
// runtime error when no group is open or the group holds nothing.
int BufferAsync_GroupEnd();
// Whether a save (else a load) may be queued now; false with a runtime
// error when the pending files are of the other kind. Checked before the
// file's arguments are read.
bool BufferAsync_MayQueue(bool isSave);
// Queue a save of size bytes from offset (size below 0: to the end), or a
// load into the buffer at offset (size -1: the whole file), once
// BufferAsync_MayQueue has allowed it. Outside a group the request starts
// at once and its id is returned; -1 inside a group, and with the buffer
// report for a bad buffer or a save range outside it.
int BufferAsync_QueueSave(int bufferId, const char* fileName, int offset, int size);
int BufferAsync_QueueLoad(int bufferId, const char* fileName, int offset, int size);
// The group options: kept, read by nothing else on this platform.
void BufferAsync_SetSubtitle(const char* text);
void BufferAsync_SetSlotTitle(const char* text);
void BufferAsync_SetShowDialog(bool show);
void BufferAsync_SetSavePadIndex(int index);
void BufferAsync_SetSaveSlotSize(int size);
void BufferAsync_SetOutOfSpaceMessage(int message);

// A buffer is being deleted: no pending or running load may write into it.
void BufferAsync_ForgetBuffer(IBuffer* buffer);
// Drops the open group, the pending lists and the kept options (tests and
// game restarts).
void BufferAsync_Reset();
