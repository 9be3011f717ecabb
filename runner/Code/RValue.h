// The dynamic value of scripts: a 16-byte tagged record whose kind word says
// how to read its 8-byte payload. Only strings, arrays and pointers marked as
// owned hold anything that a release gives back; objects belong to the
// collector.
#pragma once
#include <cstdint>

class SharedString;
struct ValueArray;
class ZuObjectBase;

// Kinds (the low 24 bits of the kind word).
enum : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0x00FFFFFF,
};

// Every kind test masks the kind word with this; the top byte carries marks.
constexpr uint32_t KIND_MASK = 0x00FFFFFFu;
// A real value that holds the id of a nested map / list.
constexpr uint32_t KIND_MARK_NESTED_MAP = 0x80000000u;
constexpr uint32_t KIND_MARK_NESTED_LIST = 0x40000000u;

// Flags word.
enum : uint32_t {
    RVALUE_FLAG_ENUMERABLE = 1u << 0,
    RVALUE_FLAG_CONFIGURABLE = 1u << 1,
    RVALUE_FLAG_WRITABLE = 1u << 2,
    // On a pointer value: the value owns the pointed object.
    RVALUE_FLAG_OWNS_POINTER = 1u << 3,
};

// Objects that a pointer value may own: releasing the value deletes them
// through the virtual destructor.
class CValueOwnedObject {
public:
    virtual ~CValueOwnedObject() = default;
};

// No constructor: fields are written in place.
struct RValue {
    union {
        double val;
        int32_t v32;
        int64_t v64;
        void* ptr;
        SharedString* pStr;
        ValueArray* pArr;
        ZuObjectBase* pObj;
        CValueOwnedObject* pOwned;
    };
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue must stay 16 bytes");

inline uint32_t RValue_Kind(const RValue* value)
{
    return value->kind & KIND_MASK;
}

// The number kinds' copy (real, int64, bool, int32), inline for the paths
// that copy numbers most: false, with nothing written, for any other kind.
[[gnu::always_inline]] inline bool RValue_CopyNumber(RValue* destination, const RValue* source)
{
    switch (RValue_Kind(source)) {
    case VALUE_REAL:
    case VALUE_INT64:
    case VALUE_BOOL:
        destination->v64 = source->v64;
        break;
    case VALUE_INT32:
        destination->v32 = source->v32;
        break;
    default:
        return false;
    }
    destination->kind = source->kind;
    destination->flags = source->flags;
    return true;
}

// Copy-construction: the destination's earlier content is ignored.
void RValue_Copy(RValue* destination, const RValue* source);
// Drops what the value owns; kind and flags stay as they are.
void RValue_Release(RValue* value);
// Whether releasing the value has anything to drop (strings, arrays and
// owned pointers); loops over many plain values skip the call.
inline bool RValue_HoldsReference(const RValue* value)
{
    const uint32_t kind = RValue_Kind(value);
    return kind >= VALUE_STRING && kind <= VALUE_PTR;
}
// Releases the content, then makes the value a string with a copy of text
// (a null text gives a record with no text). Always true.
bool RValue_SetString(RValue* value, const char* text);
// Releases the content, then makes the value a string that owns `block`, a
// zero-terminated text from the memory manager (MM_Alloc or a text builder),
// without copying it. Null block: as RValue_SetString(value, nullptr).
void RValue_TakeString(RValue* value, char* block);
// For a value with no content yet: kind string with a new record; flags kept.
RValue* RValue_InitString(RValue* value, const char* text);
// Releases the content, then gives the value its own copy of the record's
// text (no record: a string value without a record).
void RValue_SetStringRecord(RValue* value, const SharedString* record);
// The record's text of a string value; null for every other kind.
const char* RValue_GetText(const RValue* value);
// "number", "string", "array", ... as argument messages print them.
const char* RValue_KindName(const RValue* value);

// Small constructors used by the runner (payload, flags 0).
inline void RValue_SetReal(RValue* value, double v)
{
    value->val = v;
    value->flags = 0;
    value->kind = VALUE_REAL;
}
inline void RValue_SetUndefined(RValue* value)
{
    value->v64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}
