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

// A buffer is being deleted: no pending or running load may write into it.
void BufferAsync_ForgetBuffer(IBuffer* buffer);
// Drops the open group, the pending lists and the kept options (tests and
// game restarts).
void BufferAsync_Reset();
