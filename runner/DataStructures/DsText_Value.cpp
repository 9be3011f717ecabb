/*
 * Writes script values to a binary stream and reads them back, each as a kind word followed by a
 * payload whose form depends on that kind. DsValue_Write and CDsTextReader::ReadValueAt have to
 * agree on those payloads, and both recurse for arrays. The reader's mode picks one of three
 * layouts, and nested values are read in the same one. A bad count or too deep a nesting sets
 * m_failed, which ends the loops, so a caller has to test Failed() before relying on the values.
 */
#include <cstring>

#include "Code/ValueArray.h"
#include "DataStructures/DsStorage.h"
#include "DataStructures/DsText.h"
#include "Debug/Console.h"
#include "Platform/MemoryStream.h"
#include "Platform/SharedString.h"

// A one-row array of two reals takes 4 bytes for the kind, 4 for the row count, 4 for the row
// length and 2 * 12 for the cells, 36 in all.
void DsValue_Write(MemoryStream* stream, const RValue* value)
{
    stream->WriteInt32((int32_t)value->kind);
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        stream->WriteDouble(value->val);
        break;
    case VALUE_STRING:
        stream->WriteString(value->pStr ? value->pStr->Text() : nullptr);
        break;
    case VALUE_ARRAY: {
        const ValueArray* array = value->pArr;
        // A null array is written as zero rows, and below a row without items as length zero, so
        // the counts always match the cells that follow.
        int32_t rows = array ? array->rowCount : 0;
        stream->WriteInt32(rows);
        for (int32_t r = 0; r < rows; ++r) {
            const ValueArrayRow& row = array->rows[r];
            int32_t length = row.items ? row.length : 0;
            stream->WriteInt32(length);
            for (int32_t c = 0; c < length; ++c) DsValue_Write(stream, &row.items[c]);
        }
        break;
    }
    case VALUE_PTR:
        stream->WriteInt64((int64_t)(intptr_t)value->ptr);
        break;
    case VALUE_UNDEFINED:
        break;
    case VALUE_INT32:
        stream->WriteInt32(value->v32);
        break;
    case VALUE_INT64:
        stream->WriteInt64(value->v64);
        break;
    default:
        // The kind word is already in the stream and gets no payload; the reader's own default
        // case likewise consumes nothing after it.
        Console_Output()->Output("Attempting to WriteValue for unsupported type %d\n", (int)value->kind);
        break;
    }
}

int64_t CDsTextReader::BytesLeft() const
{
    int64_t left = m_stream->m_size - m_stream->m_position;
    return left > 0 ? left : 0;
}

int32_t CDsTextReader::ReadInt32()
{
    return m_stream->ReadInt32();
}

int32_t CDsTextReader::ReadCount()
{
    int32_t count = m_stream->ReadInt32();
    // Every counted entry takes at least four bytes, so a count that cannot fit is refused before
    // memory is allocated for it: with 39 bytes left 9 passes and 10 fails. The 64-bit product
    // cannot overflow.
    if (count < 0 || (int64_t)count * 4 > BytesLeft()) {
        m_failed = true;
        return -1;
    }
    return count;
}

void CDsTextReader::ReadValue(RValue* slot, int mode)
{
    ReadValueAt(slot, mode, 0);
}

void CDsTextReader::ReadArray(RValue* slot, int mode, int depth)
{
    // Bounds the recursion between ReadArray and ReadValueAt. The slot then keeps the array kind
    // with a null pArr, which DsValue_Write takes as zero rows.
    if (depth >= kMaxDepth) {
        m_failed = true;
        return;
    }
    int32_t rows = ReadCount();
    if (rows < 0) return;
    ValueArray* array = ValueArray_Create(slot);
    slot->pArr = array;
    if (rows == 0) return;
    array->rows = static_cast<ValueArrayRow*>(
        MemoryManager_Alloc(sizeof(ValueArrayRow) * (size_t)rows, __FILE__, __LINE__, true));
    array->rowCount = rows;
    for (int32_t r = 0; r < rows && !m_failed; ++r) {
        int32_t length = ReadCount();
        // Zero is an empty row and the loop goes on; -1 means ReadCount has set m_failed, which
        // ends the loop.
        if (length <= 0) continue;
        ValueArrayRow& row = array->rows[r];
        row.items = DsStorage_New(length);
        row.length = length;
        for (int32_t c = 0; c < length && !m_failed; ++c) ReadValueAt(&row.items[c], mode, depth + 1);
    }
}

void CDsTextReader::ReadValueAt(RValue* slot, int mode, int depth)
{
    // The old content is released first, so the slot is undefined even when an earlier failure
    // makes this call read nothing.
    RValue_Release(slot);
    RValue_SetUndefined(slot);
    if (m_failed) return;
    uint32_t kind = (uint32_t)m_stream->ReadInt32();
    slot->kind = kind;
    if (mode == 1) {
        // In mode 1 a double and a string follow whatever the kind word says. The double is read
        // only to reach the string, which becomes the value.
        m_stream->ReadDouble();
        char* text = m_stream->ReadString();
        slot->kind = VALUE_UNDEFINED;
        RValue_InitString(slot, text);
        MemoryManager_Free(text);
        return;
    }
    switch (kind) {
    case VALUE_REAL:
        slot->val = m_stream->ReadDouble();
        return;
    case VALUE_STRING: {
        char* text = m_stream->ReadString();
        RValue_InitString(slot, text);
        MemoryManager_Free(text);
        return;
    }
    case VALUE_ARRAY:
        slot->pArr = nullptr;
        ReadArray(slot, mode, depth);
        return;
    default:
        break;
    }
    if (mode == 2) {
        // The older form reads nothing further: the kind stays with a zero
        // payload. Kinds whose zero payload would be a null reference, and
        // words carrying mark bits, become undefined instead.
        slot->v64 = 0;
        switch (kind) {
        case VALUE_PTR:
        case VALUE_UNDEFINED:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_NULL:
        case VALUE_BOOL:
            break;
        default:
            slot->kind = VALUE_UNDEFINED;
            break;
        }
        return;
    }
    switch (kind) {
    case VALUE_BOOL:
        slot->val = m_stream->ReadDouble();
        break;
    case VALUE_PTR:
        slot->v64 = 0;
        // All eight bytes are consumed, but the cast keeps the low 32 bits: 0x100000005 is stored
        // as 5.
        slot->v32 = (int32_t)m_stream->ReadInt64();
        break;
    case VALUE_UNDEFINED:
        break;
    case VALUE_INT32:
        slot->v32 = m_stream->ReadInt32();
        break;
    case VALUE_INT64:
        slot->v64 = m_stream->ReadInt64();
        break;
    default:
        Console_Output()->Output("Attempting to ReadValue for unsupported type %d\n", (int)kind);
        slot->kind = VALUE_UNDEFINED;
        break;
    }
}

// After a failure the array still has count slots, the unread ones as DsStorage_New left them.
RValue* DsText_ReadValues(CDsTextReader& reader, int32_t count, int mode)
{
    RValue* values = DsStorage_New(count);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i) reader.ReadValue(&values[i], mode);
    return values;
}

char* DsText_Finish(MemoryStream* stream)
{
    char* text = stream->ToHex();
    if (!text) {
        text = static_cast<char*>(MemoryManager_Alloc(1, __FILE__, __LINE__, true));
    }
    return text;
}
