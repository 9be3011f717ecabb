/*
 * Stores a value in a buffer as a 32-bit kind word followed by its payload, and builds it up again
 * from there. WriteValue and ReadValue mirror each other and call themselves for array items, so a
 * change to the order or width of a field must be made in both. Both pass numbers through the
 * buffer's single scratch value, which has to be emptied before the next step uses it. Reading
 * expects damaged data: counts are checked against the bytes left, nesting is limited, and the
 * first failure ends the whole read with false.
 */
#include "Buffer/RValue_Serialise.h"

#include <cstring>

#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Platform/MemoryManager.h"

namespace {

// Nested arrays deeper than this are taken as damaged data.
constexpr int kMaxArrayDepth = 64;

void WriteValue(const RValue* value, IBuffer* buffer)
{
    const uint32_t kind = value->kind;
    IBuffer_WriteInt32(buffer, int32_t(kind));
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL: {
        RValue* s = buffer->Scratch();
        // A bool is stored as a double as well; the kind word alone tells the two apart on
        // reading.
        RValue_SetReal(s, value->val);
        buffer->Write(BUFFER_F64, s);
        RValue_SetUndefined(s);
        break;
    }
    case VALUE_STRING: buffer->WriteString(RValue_GetText(value)); break;
    case VALUE_ARRAY: {
        const ValueArray* array = value->pArr;
        if (!array) break;
        // On a buffer of alignment 1, an array of one row with two int32 items takes 28 bytes:
        // kind, row count and row length, then a kind and a value for each item.
        IBuffer_WriteInt32(buffer, array->rowCount);
        for (int32_t r = 0; r < array->rowCount; ++r) {
            const ValueArrayRow& row = array->rows[r];
            // A row without items is written as length 0, whatever length it claims, so the reader
            // never waits for items that do not follow.
            const int32_t length = row.items ? row.length : 0;
            IBuffer_WriteInt32(buffer, length);
            for (int32_t i = 0; i < length; ++i) WriteValue(&row.items[i], buffer);
        }
        break;
    }
    case VALUE_PTR: {
        const uint32_t low = uint32_t(reinterpret_cast<uintptr_t>(value->ptr));
        // The upper word repeats the sign bit of the lower one: 0x80001000 gets 0xFFFFFFFF above
        // it. ReadValue drops the address, so only the 8 bytes it takes up matter there.
        Buffer_WriteU64(buffer, low, (low & 0x80000000u) ? 0xFFFFFFFFu : 0u);
        break;
    }
    case VALUE_INT32: IBuffer_WriteInt32(buffer, value->v32); break;
    case VALUE_INT64:
        Buffer_WriteU64(buffer, uint32_t(uint64_t(value->v64)), uint32_t(uint64_t(value->v64) >> 32));
        break;
    default: break; // kind word only
    }
}

// Reads a count that must be backed by at least 4 bytes per entry still in
// the buffer (a wrap buffer holds at most its size), so damaged data cannot
// ask for huge blocks.
bool ReadCount(IBuffer* buffer, int32_t* count)
{
    RValue* s = buffer->Scratch();
    RValue_SetUndefined(s);
    const int r = buffer->Read(BUFFER_S32, s);
    *count = s->v32;
    RValue_SetUndefined(s);
    if (r != 0 || *count < 0) return false;
    const int64_t room = buffer->Kind() == BUFFER_WRAP
                             ? buffer->Size()
                             : int64_t(buffer->Size()) - buffer->Position();
    // Four bytes is the least an entry can take: a row has its length word, an item its kind word.
    // With 40 bytes left, a count of 10 passes and 11 is refused.
    return int64_t(*count) <= room / 4;
}

bool ReadValue(RValue* value, IBuffer* buffer, int depth)
{
    // The old payload is overwritten, not released, so value must own nothing on entry.
    value->v64 = 0;
    RValue* s = buffer->Scratch();
    RValue_SetUndefined(s);
    const int r = buffer->Read(BUFFER_S32, s);
    value->kind = uint32_t(Arg_GetInt32(s, 0));
    RValue_SetUndefined(s);
    if (r != 0) return false;

    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: {
        RValue_SetUndefined(s);
        const int rr = buffer->Read(BUFFER_F64, s);
        value->val = rr == 0 ? s->val : 0.0;
        RValue_SetUndefined(s);
        return rr == 0;
    }
    case VALUE_STRING: {
        char* text = buffer->ReadString();
        value->pStr = nullptr;
        // A failed read still leaves a valid, empty string in the value, and false is answered
        // below.
        RValue_InitString(value, text ? text : "");
        value->flags = 0;
        if (text) Code_Free(text);
        return text != nullptr;
    }
    case VALUE_ARRAY: {
        // The array is tied to the value before anything can fail, so whatever has been read by
        // then stays reachable through it.
        ValueArray* array = ValueArray_Create(value);
        value->pArr = array;
        // Bounds the recursion, so damaged data cannot exhaust the stack. The outermost value has
        // depth 0, so arrays nest at most 64 deep.
        if (depth >= kMaxArrayDepth) return false;
        int32_t rowCount = 0;
        if (!ReadCount(buffer, &rowCount)) return false;
        if (rowCount == 0) return true;
        array->rows = static_cast<ValueArrayRow*>(MM_Alloc(sizeof(ValueArrayRow) * size_t(rowCount), true));
        array->rowCount = rowCount;
        for (int32_t row = 0; row < rowCount; ++row) {
            int32_t length = 0;
            if (!ReadCount(buffer, &length)) return false;
            if (length == 0) continue;
            RValue* items = static_cast<RValue*>(MM_Alloc(sizeof(RValue) * size_t(length), true));
            // Every item becomes undefined before the row is attached; if a later item fails to
            // read, the rest of the row still holds valid values.
            for (int32_t i = 0; i < length; ++i) RValue_SetUndefined(&items[i]);
            array->rows[row].items = items;
            array->rows[row].length = length;
            for (int32_t i = 0; i < length; ++i)
                if (!ReadValue(&items[i], buffer, depth + 1)) return false;
        }
        return true;
    }
    case VALUE_PTR: {
        // The address is read over and dropped: it belonged to another run.
        RValue_SetUndefined(s);
        const int rr = buffer->Read(BUFFER_U64, s);
        RValue_SetUndefined(s);
        value->ptr = nullptr;
        return rr == 0;
    }
    case VALUE_INT32: {
        RValue_SetUndefined(s);
        const int rr = buffer->Read(BUFFER_S32, s);
        value->v32 = rr == 0 ? s->v32 : 0;
        RValue_SetUndefined(s);
        return rr == 0;
    }
    case VALUE_INT64: {
        RValue_SetUndefined(s);
        const int rr = buffer->Read(BUFFER_U64, s);
        value->v64 = rr == 0 ? s->v64 : 0;
        RValue_SetUndefined(s);
        return rr == 0;
    }
    // Other kinds have no payload, just as WriteValue stores only their kind word; the payload
    // stays 0.
    default: return true;
    }
}

} // namespace

void RValue_WriteToBuffer(const RValue* value, IBuffer* buffer)
{
    if (value && buffer) WriteValue(value, buffer);
}

bool RValue_ReadFromBuffer(RValue* value, IBuffer* buffer)
{
    if (!value || !buffer) return false;
    return ReadValue(value, buffer, 0);
}

int String_BoundedLength(const char* text, int n)
{
    if (!text || n <= 0) return 0;
    // The search ends at n, so the text needs no closing zero: "ab" with its zero and n = 5 gives
    // 2, "abcdef" with n = 4 gives 4.
    const void* zero = std::memchr(text, 0, size_t(n));
    return zero ? int(static_cast<const char*>(zero) - text) : n;
}
