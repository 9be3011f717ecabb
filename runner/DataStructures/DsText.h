// The text form of the data structures: a record of little-endian fields
// rendered as upper-case hex, two digits per byte. Readers also take the
// older record forms (headers ending in 01) and, for maps, the oldest line
// form without a header.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class MemoryStream;

enum DsTextHeader : int32_t {
    DS_TEXT_STACK = 102,
    DS_TEXT_STACK_OLD = 101,
    DS_TEXT_QUEUE = 202,
    DS_TEXT_QUEUE_OLD = 201,
    DS_TEXT_LIST = 302,
    DS_TEXT_LIST_OLD = 301,
    DS_TEXT_MAP = 402,
    DS_TEXT_MAP_OLD = 401,
    DS_TEXT_PRIORITY = 502,
    DS_TEXT_PRIORITY_OLD = 501,
    DS_TEXT_GRID = 602,
    DS_TEXT_GRID_OLD = 601,
};

// Value modes: 0 the current form, 1 the legacy {kind, real, string} triple
// read as a string, 2 the older form of the 01 headers.
void DsValue_Write(MemoryStream* stream, const RValue* value);

// Reads values from a record. Counts and lengths are checked against the
// bytes left (every value takes at least one kind word), and arrays nest at
// most kMaxDepth deep; input that breaks either rule fails the whole read.
class CDsTextReader {
public:
    static constexpr int kMaxDepth = 32;
    explicit CDsTextReader(MemoryStream* stream) : m_stream(stream) {}
    // Releases the slot and reads one value into it.
    void ReadValue(RValue* slot, int mode);
    int32_t ReadInt32();
    // A count of values that the bytes left can hold, else -1 (and failed).
    int32_t ReadCount();
    bool Failed() const { return m_failed; }
    int64_t BytesLeft() const;

private:
    void ReadArray(RValue* slot, int mode, int depth);
    void ReadValueAt(RValue* slot, int mode, int depth);
    MemoryStream* m_stream;
    bool m_failed = false;
};

// Reads the zero-filled values of a new storage array of count slots;
// null for count 0.
RValue* DsText_ReadValues(CDsTextReader& reader, int32_t count, int mode);

// The whole stream from 0 to its position as text; the caller frees it.
char* DsText_Finish(MemoryStream* stream);

// Fields of the oldest map form; the cursor is left on the character that
// ended the field.
char* DsText_ReadHexString(const char** cursor);
double DsText_ReadHexReal(const char** cursor);
