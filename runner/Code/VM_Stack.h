// The VM stack: blocks from the stack pool, bounds of pushes and pops,
// growth, and the conversion of raw typed entries into values.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/RValue.h"
#include "Code/VM_Frame.h"

class SharedString;

class ZuObjectBase;

constexpr int32_t VM_STACK_BYTES = 32768;
constexpr int32_t VM_STACK_GROWTH = 16384;
// Script calls keep this much room below the stack pointer.
constexpr int32_t VM_STACK_RESERVE = 1024;
// A stack that would grow past this is a runaway program.
constexpr int32_t VM_STACK_LIMIT = 64 * 1024 * 1024;

// A zeroed block of VM_STACK_BYTES from the pool; `fromPool` says where it
// came from (VM_StackFree needs it).
uint8_t* VM_StackAlloc();
void VM_StackFree(uint8_t* block, bool fromPool);
// Empties the pool's lists (first use of the VM).
void VM_StackPoolReset();

// Makes sure `bytes` can be pushed below sp; grows the block when needed
// and returns the (possibly moved) stack pointer. Null when the stack would
// pass its limit: the fault is reported and the frame stopped.
uint8_t* VM_Reserve(uint8_t* sp, VMFrame* frame, int64_t bytes);
// Grows the block by VM_STACK_GROWTH when less than the call reserve is
// left; returns the moved stack pointer (null past the limit, as above).
uint8_t* VM_GrowStack(uint8_t* sp, VMFrame* frame);

// Whether `bytes` can be popped at sp without reaching into the caller's
// part of the stack.
inline bool VM_CanPop(const VMFrame* frame, const uint8_t* sp, int64_t bytes)
{
    return bytes >= 0 && frame->ceiling - sp >= bytes;
}
// Word tags. Pops leave tags behind; the loop clears the words a handler
// popped, and every push writes its own tags.
enum : uint8_t { VM_TAG_DATA = 0, VM_TAG_VALUE = 1, VM_TAG_CONT = 2, VM_TAG_STRING = 3 };
inline uint8_t* VM_TagAt(const VMFrame* frame, const uint8_t* p)
{
    return frame->tags + ((p - frame->block) >> 2);
}
inline void VM_ClearTags(VMFrame* frame, const uint8_t* p, int64_t bytes)
{
    if (bytes > 0) __builtin_memset(VM_TagAt(frame, p), VM_TAG_DATA, size_t((bytes + 3) >> 2));
}
inline bool VM_IsValueEntry(const VMFrame* frame, const uint8_t* p)
{
    const uint8_t* t = VM_TagAt(frame, p);
    return t[0] == VM_TAG_VALUE && t[1] == VM_TAG_CONT && t[2] == VM_TAG_CONT && t[3] == VM_TAG_CONT;
}
inline bool VM_IsStringEntry(const VMFrame* frame, const uint8_t* p)
{
    const uint8_t* t = VM_TagAt(frame, p);
    return t[0] == VM_TAG_STRING && t[1] == VM_TAG_CONT;
}
// Whether the words hold plain data (no part of a value or string).
bool VM_IsPlainData(const VMFrame* frame, const uint8_t* p, int64_t bytes);
// Checks that entries of type codes t1 (on top) and t2 (below it; pass
// VM_NO_ENTRY for none) can be popped and that value and string entries
// really are ones; reports the fault and stops the frame otherwise.
constexpr uint32_t VM_NO_ENTRY = 0xFF;
bool VM_CheckEntries(VMFrame* frame, const uint8_t* sp, uint32_t t1, uint32_t t2 = VM_NO_ENTRY);

// Pushes with their tags.
template <typename T>
inline uint8_t* VM_PushData(VMFrame* frame, uint8_t* sp, T v)
{
    sp -= sizeof(T);
    __builtin_memcpy(sp, &v, sizeof v);
    VM_ClearTags(frame, sp, sizeof(T));
    return sp;
}
inline uint8_t* VM_PushValue(VMFrame* frame, uint8_t* sp, const RValue& v)
{
    sp -= 16;
    __builtin_memcpy(sp, &v, 16);
    uint8_t* t = VM_TagAt(frame, sp);
    t[0] = VM_TAG_VALUE;
    t[1] = t[2] = t[3] = VM_TAG_CONT;
    return sp;
}
inline uint8_t* VM_PushString(VMFrame* frame, uint8_t* sp, SharedString* s)
{
    sp -= 8;
    __builtin_memcpy(sp, &s, 8);
    uint8_t* t = VM_TagAt(frame, sp);
    t[0] = VM_TAG_STRING;
    t[1] = VM_TAG_CONT;
    return sp;
}

// Reports malformed bytecode (a stack or operand fault) and stops the frame.
void VM_Fault(VMFrame* frame, const char* what);

// Copies the entry of a type code at p into out; returns the address after
// the entry. .d real; .f, .i real; .l real from the integer; .b bool with
// the 32-bit value; .v the value as it lies (its references move with it);
// .s a string value taking the record reference; .u undefined, nothing
// consumed; other types consume nothing and give undefined.
const uint8_t* VM_EntryToValue(RValue* out, uint32_t typeCode, const uint8_t* p);

// Values on the stack, copied in and out (entries are not aligned).
inline RValue VM_LoadValue(const uint8_t* p)
{
    RValue v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void VM_StoreValue(uint8_t* p, const RValue& v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

// A locals object of that many unset slots named "Locals".
ZuObjectBase* VM_CreateLocals(int32_t slotCount);
void VM_DisposeLocals(ZuObjectBase* locals);
// A zero-filled copy of text (null for null); VM_Free frees it.
char* VM_CopyString(const char* text);
void VM_Free(void* block);
