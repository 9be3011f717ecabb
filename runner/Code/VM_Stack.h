// The VM stack: blocks from the stack pool, bounds of pushes and pops,
// growth, and the conversion of raw typed entries into values.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/RValue.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"

class SharedString;

class ZuObjectBase;

constexpr int32_t VM_STACK_BYTES = 32768;
constexpr int32_t VM_STACK_GROWTH = 16384;
// Script calls keep this much room below the stack pointer.
constexpr int32_t VM_STACK_RESERVE = 1024;
// Room kept below the stack pointer before every instruction: enough for
// the largest single push of a plain handler.
constexpr int64_t VM_INSTRUCTION_ROOM = 256;
// A stack that would grow past this is a runaway program.
constexpr int32_t VM_STACK_LIMIT = 64 * 1024 * 1024;

// A block of VM_STACK_BYTES from the pool, as the run before left it (no
// clearing: every word a run reads it has pushed first, see the tags
// below); `fromPool` says where it came from (VM_StackFree needs it).
uint8_t* VM_StackAlloc();
void VM_StackFree(uint8_t* block, bool fromPool);
// The tag block of a pooled stack block (VM_STACK_BYTES / 4 tags and the
// slack), also not cleared: the caller clears the tags past the words it
// pushes (VM_RunCode: the last word and the slack). VM_TagsFree takes any
// tag block, pooled or from the memory manager.
uint8_t* VM_TagsAlloc();
void VM_TagsFree(uint8_t* tags);
// Empties the pools' lists (first use of the VM).
void VM_StackPoolReset();

// Makes sure `bytes` can be pushed below sp; grows the block when needed
// and returns the (possibly moved) stack pointer. Null when the stack would
// pass its limit: the fault is reported and the frame stopped.
uint8_t* VM_ReserveSlow(uint8_t* sp, VMFrame* frame, int64_t bytes);
inline uint8_t* VM_Reserve(uint8_t* sp, VMFrame* frame, int64_t bytes)
{
    return sp - frame->block >= bytes ? sp : VM_ReserveSlow(sp, frame, bytes);
}
// Where the loop's room check lies for the frame's block: the room below
// it, or past every address once the frame is stopped (one compare then
// covers both). Also sets the frame's tag bias: called whenever the block
// or its tags are set or move.
inline void VM_SetRoomFloor(VMFrame* frame)
{
    frame->tagBias = reinterpret_cast<uintptr_t>(frame->tags) - (reinterpret_cast<uintptr_t>(frame->block) >> 2);
    frame->roomFloor = frame->stopped || frame->throwPending ? UINTPTR_MAX : reinterpret_cast<uintptr_t>(frame->block) + VM_INSTRUCTION_ROOM;
}
// Grows the block by VM_STACK_GROWTH when less than the call reserve is
// left; returns the moved stack pointer (null past the limit, as above).
uint8_t* VM_GrowStack(uint8_t* sp, VMFrame* frame);

// Whether `bytes` can be popped at sp without reaching into the caller's
// part of the stack.
inline bool VM_CanPop(const VMFrame* frame, const uint8_t* sp, int64_t bytes)
{
    return bytes >= 0 && VM_Ceiling(frame) - sp >= bytes;
}
// Word tags. Every push (and every move of entries down the stack) writes
// the tags of all the words it covers; pops leave theirs behind. Nothing
// reads tags below the stack pointer, so the words between sp and the
// frame's ceiling always carry the tags of the entries that lie there.
enum : uint8_t { VM_TAG_DATA = 0, VM_TAG_VALUE = 1, VM_TAG_CONT = 2, VM_TAG_STRING = 3 };
inline uint8_t* VM_TagAt(const VMFrame* frame, const uint8_t* p)
{
    // The block is word-aligned, so this is tags + (p - block) / 4.
    return reinterpret_cast<uint8_t*>(frame->tagBias + (reinterpret_cast<uintptr_t>(p) >> 2));
}
inline void VM_ClearTags(VMFrame* frame, const uint8_t* p, int64_t bytes)
{
    if (bytes <= 0) return;
    uint8_t* t = VM_TagAt(frame, p);
    const size_t n = size_t((bytes + 3) >> 2);
    // Most pops clear 1 to 8 tags (one to two entries): two overlapping
    // stores instead of a call.
    if (n >= 4 && n <= 8) {
        const uint32_t zero = 0;
        __builtin_memcpy(t, &zero, 4);
        __builtin_memcpy(t + n - 4, &zero, 4);
    } else if (n > 8 && n <= 16) {
        // (A call's three or four arguments.)
        const uint64_t zero = 0;
        __builtin_memcpy(t, &zero, 8);
        __builtin_memcpy(t + n - 8, &zero, 8);
    } else if (n < 4) {
        t[0] = VM_TAG_DATA;
        if (n > 1) t[1] = VM_TAG_DATA;
        if (n > 2) t[2] = VM_TAG_DATA;
    } else {
        __builtin_memset(t, VM_TAG_DATA, n);
    }
}
// Tag bytes kept past the block's last word, so that reading an entry's
// tags as one word near the end stays inside the tag block.
constexpr int32_t VM_TAG_SLACK = 4;
// The tags of a value entry and of a string entry read as one word (one
// load and compare in place of four: every value pop and call checks them).
inline bool VM_IsValueEntry(const VMFrame* frame, const uint8_t* p)
{
    constexpr uint8_t kValueTags[4] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    uint32_t tags, want;
    __builtin_memcpy(&tags, VM_TagAt(frame, p), 4);
    __builtin_memcpy(&want, kValueTags, 4);
    return tags == want;
}
// Two value entries at p (tags 1 2 2 2 1 2 2 2, one compare); the caller
// has checked that 32 bytes of the stack lie above p.
inline bool VM_AreTwoValueEntries(const VMFrame* frame, const uint8_t* p)
{
    uint64_t tags;
    __builtin_memcpy(&tags, VM_TagAt(frame, p), 8);
    return tags == 0x0202020102020201ull;
}
inline bool VM_IsStringEntry(const VMFrame* frame, const uint8_t* p)
{
    constexpr uint8_t kStringTags[2] = {VM_TAG_STRING, VM_TAG_CONT};
    uint16_t tags, want;
    __builtin_memcpy(&tags, VM_TagAt(frame, p), 2);
    __builtin_memcpy(&want, kStringTags, 2);
    return tags == want;
}
// Whether the words hold plain data (no part of a value or string).
inline bool VM_IsPlainData(const VMFrame* frame, const uint8_t* p, int64_t bytes)
{
    const uint8_t* t = VM_TagAt(frame, p);
    for (int64_t i = 0; i < (bytes + 3) / 4; ++i)
        if (t[i] != VM_TAG_DATA) return false;
    return true;
}
// Checks that entries of type codes t1 (on top) and t2 (below it; pass
// VM_NO_ENTRY for none) can be popped and that value and string entries
// really are ones; reports the fault and stops the frame otherwise.
constexpr uint32_t VM_NO_ENTRY = 0xFF;
// Whether an entry of type t lies at p (plain data for the types that are
// not references).
inline bool VM_EntryFits(const VMFrame* frame, const uint8_t* p, uint32_t t)
{
    if (t == VMT_VAR) return VM_IsValueEntry(frame, p);
    if (t == VMT_STRING) return VM_IsStringEntry(frame, p);
    // Plain data read from words that hold a value or a string would drop
    // the reference they own.
    return VM_IsPlainData(frame, p, VM_EntrySize(t));
}
// Reports the fault VM_CheckEntries found and stops the frame.
// Releases what the entries between from and to hold (values and strings,
// found by their tags) and clears their tags: entries a run drops.
void VM_ReleaseEntries(VMFrame* frame, uint8_t* from, uint8_t* to);
bool VM_EntriesFault(VMFrame* frame, bool underflow);
inline bool VM_CheckEntries(VMFrame* frame, const uint8_t* sp, uint32_t t1, uint32_t t2 = VM_NO_ENTRY)
{
    const int32_t s1 = VM_EntrySize(t1);
    const int32_t s2 = t2 == VM_NO_ENTRY ? 0 : VM_EntrySize(t2);
    if (!VM_CanPop(frame, sp, s1 + s2)) return VM_EntriesFault(frame, true);
    if (!VM_EntryFits(frame, sp, t1) || (t2 != VM_NO_ENTRY && !VM_EntryFits(frame, sp + s1, t2)))
        return VM_EntriesFault(frame, false);
    return true;
}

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
    // The four tags as one store of an immediate.
    constexpr uint8_t kValueTags[4] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    constexpr uint32_t kTagWord = __builtin_bit_cast(uint32_t, kValueTags);
    __builtin_memcpy(VM_TagAt(frame, sp), &kTagWord, 4);
    return sp;
}
inline uint8_t* VM_PushString(VMFrame* frame, uint8_t* sp, SharedString* s)
{
    sp -= 8;
    __builtin_memcpy(sp, &s, 8);
    constexpr uint8_t kStringTags[2] = {VM_TAG_STRING, VM_TAG_CONT};
    constexpr uint16_t kTagWord = __builtin_bit_cast(uint16_t, kStringTags);
    __builtin_memcpy(VM_TagAt(frame, sp), &kTagWord, 2);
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
// Pushes a handler's result below sp as a value entry, read field by field:
// a handler writes its result's payload, flags and kind as separate stores,
// and one 16-byte read of them just after would wait for all of them to
// reach the cache instead of taking each from the store it came from.
[[gnu::always_inline]] inline uint8_t* VM_PushResultByFields(VMFrame* frame, uint8_t* sp, const RValue& v)
{
    uint64_t payload;
    uint32_t flags, kind;
    __builtin_memcpy(&payload, &v, 8);
    __builtin_memcpy(&flags, reinterpret_cast<const uint8_t*>(&v) + 8, 4);
    __builtin_memcpy(&kind, reinterpret_cast<const uint8_t*>(&v) + 12, 4);
    // Kept as three values, so the compiler does not join the reads again.
    asm("" : "+r"(payload), "+r"(flags), "+r"(kind));
    sp -= 16;
    __builtin_memcpy(sp, &payload, 8);
    __builtin_memcpy(sp + 8, &flags, 4);
    __builtin_memcpy(sp + 12, &kind, 4);
    constexpr uint8_t kValueTags[4] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    constexpr uint32_t kTagWord = __builtin_bit_cast(uint32_t, kValueTags);
    __builtin_memcpy(VM_TagAt(frame, sp), &kTagWord, 4);
    return sp;
}
// Disposes of the locals objects kept for reuse.
void VM_LocalsPoolReset();
// A zero-filled copy of text (null for null); VM_Free frees it.
char* VM_CopyString(const char* text);
void VM_Free(void* block);
