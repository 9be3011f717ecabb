// Writers and readers of the stack, queue, list, map, priority and grid
// records.
#include <cstring>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsStorage.h"
#include "DataStructures/DsText.h"
#include "Platform/MemoryStream.h"

namespace {
// Undoes a failed read. The array starts zero-filled, so slots the reader never reached can be
// released too. Null is accepted, as a count of 0 makes no array.
void FreeValues(RValue* values, int32_t count)
{
    if (!values) return;
    for (int32_t i = 0; i < count; ++i) RValue_Release(&values[i]);
    MemoryManager_Free(values);
}

// Loads the text into the stream and reads the record's header: the
// record's mode, or -1 when there is no text or the header is not the kind's.
// The reader must read from the stream.
int OpenRecord(MemoryStream& stream, CDsTextReader& reader, const char* text, int32_t current,
               int32_t older, bool legacy)
{
    if (!text) return -1;
    stream.FromHex(text);
    int32_t header = reader.ReadInt32();
    if (header != current && header != older) return -1;
    // The caller's legacy flag outranks the header: either accepted header then gives mode 1.
    // Otherwise a stack's 102 gives 0 and its 101 gives 2.
    if (legacy) return 1;
    return header == older ? 2 : 0;
}

// A record of a header, a count and that many values.
char* WriteValueRecord(int32_t header, const RValue* values, int32_t count)
{
    // An empty stack becomes 6600000000000000: header 102 is hex 66, low byte first, followed by a
    // zero count.
    MemoryStream stream(0);
    stream.WriteInt32(header);
    stream.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i) DsValue_Write(&stream, &values[i]);
    return DsText_Finish(&stream);
}

// Reads a record of a header, a count and that many values into a new
// storage array; false, with nothing kept, when the text is not such a
// record of the kind.
bool ReadValueRecord(const char* text, int32_t current, int32_t older, bool legacy,
                     RValue** values, int32_t* count)
{
    MemoryStream stream(0);
    CDsTextReader reader(&stream);
    int mode = OpenRecord(stream, reader, text, current, older, legacy);
    if (mode < 0) return false;
    // The count is checked against the bytes left before any array is allocated for it.
    int32_t n = reader.ReadCount();
    if (n < 0) return false;
    RValue* read = DsText_ReadValues(reader, n, mode);
    // The reader remembers a failure, so one test after the loop covers every value.
    if (reader.Failed()) {
        FreeValues(read, n);
        return false;
    }
    *values = read;
    *count = n;
    return true;
}
} // namespace

void CDS_Stack::WriteText(char** out) const
{
    *out = WriteValueRecord(DS_TEXT_STACK, m_storage, m_count);
}

// The new array is complete before Clear runs, so a bad record leaves the stack as it was. The
// array is exactly full afterwards, with capacity equal to count.
bool CDS_Stack::ReadText(const char* text, bool legacy)
{
    RValue* values;
    int32_t count;
    if (!ReadValueRecord(text, DS_TEXT_STACK, DS_TEXT_STACK_OLD, legacy, &values, &count))
        return false;
    Clear();
    m_storage = values;
    m_count = count;
    m_capacity = count;
    return true;
}

// Writes every slot of the capacity, not just the queued ones, because end and first are indices
// into the whole array. ReadText relies on this field order: end, first, capacity, slots.
void CDS_Queue::WriteText(char** out) const
{
    MemoryStream stream(0);
    stream.WriteInt32(DS_TEXT_QUEUE);
    stream.WriteInt32(m_end);
    stream.WriteInt32(m_first);
    stream.WriteInt32(m_capacity);
    for (int32_t i = 0; i < m_capacity; ++i) DsValue_Write(&stream, &m_storage[i]);
    *out = DsText_Finish(&stream);
}

bool CDS_Queue::ReadText(const char* text, bool legacy)
{
    MemoryStream stream(0);
    CDsTextReader reader(&stream);
    int mode = OpenRecord(stream, reader, text, DS_TEXT_QUEUE, DS_TEXT_QUEUE_OLD, legacy);
    if (mode < 0) return false;
    // The three fields must satisfy 0 <= first <= end <= slots. With 8 slots, first 2 and end 5
    // pass, and so does end 8, but end 9 is refused before any value is read.
    int32_t end = reader.ReadInt32();
    int32_t first = reader.ReadInt32();
    int32_t slots = reader.ReadCount();
    // The indices must describe slots that exist.
    if (slots < 0 || first < 0 || first > end || end > slots) return false;
    RValue* values = DsText_ReadValues(reader, slots, mode);
    if (reader.Failed()) {
        FreeValues(values, slots);
        return false;
    }
    // Clear works on the old array, so it must run before that array is freed and the new indices
    // are set.
    Clear();
    MemoryManager_Free(m_storage);
    m_storage = values;
    m_capacity = slots;
    m_end = end;
    m_first = first;
    return true;
}

void CDS_List::WriteText(char** out) const
{
    *out = WriteValueRecord(DS_TEXT_LIST, m_storage, m_count);
}

bool CDS_List::ReadText(const char* text, bool legacy)
{
    RValue* values;
    int32_t count;
    if (!ReadValueRecord(text, DS_TEXT_LIST, DS_TEXT_LIST_OLD, legacy, &values, &count))
        return false;
    Clear();
    // The release runs over the capacity, not the count, so that no slot past the count still
    // holds content when the block is freed.
    if (m_storage) {
        for (int32_t i = 0; i < m_capacity; ++i) RValue_Release(&m_storage[i]);
        MemoryManager_Free(m_storage);
    }
    m_storage = values;
    m_count = count;
    m_capacity = count;
    return true;
}

// Each entry is written as its key followed by its value, in node order, so a count of 2 is
// followed by four values.
void CDS_KeyMap::WriteText(char** out) const
{
    MemoryStream stream(0);
    stream.WriteInt32(DS_TEXT_MAP);
    stream.WriteInt32(m_count);
    for (KeyMapNode* n = FirstNode(); n; n = NextNode(n)) {
        DsValue_Write(&stream, &n->entry.key);
        DsValue_Write(&stream, &n->entry.value);
    }
    *out = DsText_Finish(&stream);
}

namespace {
// Declared ahead because ReadText calls it, while its body comes later in the reopened namespace.
bool ReadOldestMapForm(CDS_KeyMap* map, const char* text);
} // namespace

// Unlike the other readers this one clears first. A wrong header leaves the map empty, and a
// record that breaks off keeps the entries added before the break, though the result is false.
bool CDS_KeyMap::ReadText(const char* text)
{
    Clear();
    // Two characters are needed because the second tells the forms apart: a colon there marks the
    // oldest form, while the hex form has a digit.
    if (!text || !text[0] || !text[1]) return false;
    if (text[1] == ':') return ReadOldestMapForm(this, text);
    MemoryStream stream(0);
    stream.FromHex(text);
    CDsTextReader reader(&stream);
    int32_t header = reader.ReadInt32();
    if (header != DS_TEXT_MAP && header != DS_TEXT_MAP_OLD) return false;
    // This counts entries, each of which needs two values, so the check admits some counts that
    // are too large; the loop then stops when the reader fails.
    int32_t count = reader.ReadCount();
    if (count < 0) return false;
    RValue key, value;
    // ReadValue releases its slot before filling it, so both must hold a valid value before the
    // first round. The same pair is reused for every entry.
    RValue_SetUndefined(&key);
    RValue_SetUndefined(&value);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i) {
        reader.ReadValue(&key, 0);
        reader.ReadValue(&value, 0);
        // A pair whose key or value could not be read is not added.
        if (!reader.Failed()) Add(&key, &value);
    }
    RValue_Release(&key);
    RValue_Release(&value);
    return !reader.Failed();
}

namespace {
// Each entry is a flags digit, a colon, the key, one separator character and the value, with
// another separator before the next entry. Text that stops looking like an entry ends the loop,
// and what was inserted so far stays with a result of true.
bool ReadOldestMapForm(CDS_KeyMap* map, const char* text)
{
    const char* p = text;
    while (*p) {
        // Bit 1 marks a string key and bit 2 a string value: '0' means two reals, '2' a real key
        // with a string value, and '3' two strings.
        int flags = *p - '0';
        ++p;
        if (*p != ':') break; // not an entry: the form ends here
        ++p;
        RValue key, value;
        RValue_SetUndefined(&key);
        RValue_SetUndefined(&value);
        if (flags & 1) {
            char* s = DsText_ReadHexString(&p);
            RValue_InitString(&key, s);
            MemoryManager_Free(s);
        } else {
            RValue_SetReal(&key, DsText_ReadHexReal(&p));
        }
        // The field readers stop on the character that ended the field. It is skipped only if it
        // is not the terminator, so the cursor cannot run past the end of the text.
        if (*p) ++p; // the separator
        if (flags & 2) {
            char* s = DsText_ReadHexString(&p);
            RValue_InitString(&value, s);
            MemoryManager_Free(s);
        } else {
            RValue_SetReal(&value, DsText_ReadHexReal(&p));
        }
        map->InsertUnchecked(&key, &value);
        RValue_Release(&key);
        RValue_Release(&value);
        if (!*p) break;
        ++p; // the separator before the next entry
    }
    return true;
}
} // namespace

// All priorities come first, then all values; entry i of one array belongs to entry i of the
// other.
void CDS_Priority::WriteText(char** out) const
{
    MemoryStream stream(0);
    stream.WriteInt32(DS_TEXT_PRIORITY);
    stream.WriteInt32(m_count);
    for (int32_t i = 0; i < m_count; ++i) DsValue_Write(&stream, &m_priorities[i]);
    for (int32_t i = 0; i < m_count; ++i) DsValue_Write(&stream, &m_values[i]);
    *out = DsText_Finish(&stream);
}

bool CDS_Priority::ReadText(const char* text, bool legacy)
{
    MemoryStream stream(0);
    CDsTextReader reader(&stream);
    int mode = OpenRecord(stream, reader, text, DS_TEXT_PRIORITY, DS_TEXT_PRIORITY_OLD, legacy);
    if (mode < 0) return false;
    int32_t count = reader.ReadCount();
    // ReadCount vouches for one array only, and this record holds two. At 4 bytes or more per
    // value an item needs 8, so a count of 3 requires 24 bytes; the 64-bit product cannot
    // overflow.
    if (count < 0 || (int64_t)count * 8 > reader.BytesLeft()) return false;
    RValue* priorities = DsText_ReadValues(reader, count, mode);
    RValue* values = DsText_ReadValues(reader, count, mode);
    // Both arrays are judged together, so a failure in either drops both and leaves the queue
    // unchanged.
    if (reader.Failed()) {
        FreeValues(priorities, count);
        FreeValues(values, count);
        return false;
    }
    // The two arrays and their capacities are replaced as a pair, since they are read with the
    // same index.
    Clear();
    m_priorities = priorities;
    m_values = values;
    m_count = count;
    m_valueCapacity = count;
    m_priorityCapacity = count;
    return true;
}

// Cells are stored row by row but written column by column. A grid 2 wide and 3 high writes cells
// 0, 2, 4, then 1, 3, 5.
void CDS_Table::WriteText(char** out) const
{
    MemoryStream stream(0);
    stream.WriteInt32(DS_TEXT_GRID);
    stream.WriteInt32(m_width);
    stream.WriteInt32(m_height);
    for (int32_t x = 0; x < m_width; ++x)
        for (int32_t y = 0; y < m_height; ++y) DsValue_Write(&stream, &m_cells[x + y * m_width]);
    *out = DsText_Finish(&stream);
}

bool CDS_Table::ReadText(const char* text, bool legacy)
{
    MemoryStream stream(0);
    CDsTextReader reader(&stream);
    int mode = OpenRecord(stream, reader, text, DS_TEXT_GRID, DS_TEXT_GRID_OLD, legacy);
    if (mode < 0) return false;
    int32_t width = reader.ReadInt32();
    int32_t height = reader.ReadInt32();
    // Every cell takes at least a kind word of the text left.
    if (width < 0 || height < 0 || (int64_t)width * height > reader.BytesLeft() / 4) return false;
    // The 64-bit check above has already bounded this product by a quarter of the bytes left.
    int32_t cells = width * height;
    RValue* read = DsText_ReadValues(reader, cells, mode);
    if (reader.Failed()) {
        FreeValues(read, cells);
        return false;
    }
    // Resizing comes only after a successful read, so a bad record leaves the grid alone, and it
    // must precede the loop, which indexes cells by the new width.
    SetSize(width, height);
    // The record runs column by column; the cells are stored row by row.
    int32_t i = 0;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) m_cells[x + y * width] = read[i++];
    // Only the block is freed. The contents of its values were moved into the cells by plain
    // assignment, and releasing them here would leave the cells pointing at freed content.
    MemoryManager_Free(read);
    return true;
}
