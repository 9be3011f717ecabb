// Buffers saved to and loaded from the file areas.
#include <cstdint>
#include <cstring>

#include "Buffer/Buffer_FileArea.h"
#include "Buffer/IBuffer.h"
#include "IO/WriteFailure.h"
#include "Platform/MemoryManager.h"

bool IBuffer::Save(const char* fileName, int offset, int size)
{
    int length = 0;
    // An empty range arrives as a null copy of length 0 and is still passed on to be written.
    uint8_t* copy = CopyRangeOut(offset, size, &length);
    const bool written = BufferFile_WriteSave(fileName, copy, size_t(length));
    MemoryManager_Free(copy);
    if (!written) WriteFailure_Report("buffer_save", fileName ? fileName : "");
    return written;
}

bool IBuffer::Load(const char* fileName, int sourceOffset, int size, int destinationOffset)
{
    if (!fileName) return false;
    // Web addresses are turned away before any file is looked up; the comparison is
    // case-sensitive.
    if (std::strncmp(fileName, "http://", 7) == 0 || std::strncmp(fileName, "https://", 8) == 0)
        return false;
    size_t length = 0;
    void* data = BufferFile_Read(fileName, &length);
    if (!data) return false;
    // CopyIn counts in int, so only the first INT32_MAX bytes of a larger file are used.
    if (length > size_t(INT32_MAX)) length = size_t(INT32_MAX);
    CopyIn(data, int(length), sourceOffset, size, destinationOffset);
    MemoryManager_Free(data);
    return true;
}
