// Reads and writes that go through the buffer's scratch value.
#include <cstring>

#include "Buffer/Buffer_ValueConvert.h"
#include "Buffer/IBuffer.h"
#include "Platform/MemoryManager.h"

int IBuffer::WriteString(const char* text)
{
    // Setting a string overwrites the scratch without releasing it, so it is emptied first; the
    // second release keeps the text from lingering there after the write.
    ReleaseScratch();
    RValue_InitString(&m_scratch, text ? text : "\x04");
    int r = Write(BUFFER_STRING, &m_scratch);
    ReleaseScratch();
    return r;
}

char* IBuffer::ReadString()
{
    // Read demands a result that holds nothing.
    ReleaseScratch();
    Read(BUFFER_STRING, &m_scratch);
    char* copy = nullptr;
    // A read outside the buffer leaves the number -3 rather than a string, and the caller then
    // gets null.
    if (RValue_Kind(&m_scratch) == VALUE_STRING) {
        const char* text = RValue_GetText(&m_scratch);
        if (text) {
            size_t n = std::strlen(text) + 1;
            copy = static_cast<char*>(Code_Alloc(n));
            std::memcpy(copy, text, n);
        }
    }
    ReleaseScratch();
    return copy;
}

int IBuffer_WriteU32(IBuffer* buffer, uint32_t value)
{
    // A double holds every 32-bit integer exactly, so the detour through a real loses nothing.
    RValue_SetReal(buffer->Scratch(), double(value));
    int r = buffer->Write(BUFFER_U32, buffer->Scratch());
    RValue_SetUndefined(buffer->Scratch());
    return r;
}

int IBuffer_WriteInt32(IBuffer* buffer, int32_t value)
{
    RValue_SetReal(buffer->Scratch(), double(value));
    int r = buffer->Write(BUFFER_S32, buffer->Scratch());
    RValue_SetUndefined(buffer->Scratch());
    return r;
}

int Buffer_WriteU64(IBuffer* buffer, uint32_t low, uint32_t high)
{
    RValue* s = buffer->Scratch();
    // Passed as an int64 because a double is exact only up to 53 bits. Low 1 and high 2 join to
    // 0x200000001.
    s->v64 = int64_t((uint64_t(high) << 32) | low);
    s->flags = 0;
    s->kind = VALUE_INT64;
    int r = buffer->Write(BUFFER_U64, s);
    RValue_SetUndefined(s);
    return r;
}

int Debug_WriteU64(IBuffer* buffer, uint32_t low, uint32_t high)
{
    return Buffer_WriteU64(buffer, low, high);
}

int32_t IBuffer_ReadInt32(IBuffer* buffer)
{
    RValue* s = buffer->Scratch();
    RValue_SetUndefined(s);
    buffer->Read(BUFFER_S32, s);
    // The number must be taken out before the scratch is cleared. Read's own result code is not
    // passed on.
    int32_t v = BufferValue_ToInt32(s);
    RValue_SetUndefined(s);
    return v;
}
