/*
 * Clears the buffer table, on reset after dropping the asynchronous work.
 */
#include "Buffer/Buffer.h"

#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_Table.h"

void Buffer_FreeAll()
{
    Buffer_DeleteAll();
}

void Buffer_Reset()
{
    // Goes first because freeing queued loads still lowers the in-use counts of their buffers.
    BufferAsync_Reset();
    Buffer_DeleteAll();
}
