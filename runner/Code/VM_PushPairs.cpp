#include "Code/VM_PushPairs.h"

#include "Code/VM_BuiltinSite.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_Format.h"
#include "Code/VM_Fused.h"
#include "Code/VM_Stack.h"
#include "Code/ZuObjectBase.h"

namespace {

// The first push alone, as the loop would have run it: its decoded entry is
// the one before the second's (pairs are chosen only so). Reading it here
// keeps the pair's registers free of the word and operand.
template <VMHandler kPush>
[[gnu::noinline]] uint8_t* FirstAlone(uint8_t* sp, VMFrame* frame)
{
    const VMDecoded& first = frame->decoded[frame->cursor - 1];
    return kPush(first.word, sp, first.operand, frame);
}

// Both values pushed, the first below, each with its tags (the eight tags
// as one store).
[[gnu::always_inline]] inline uint8_t* PushBoth(uint8_t* top, const void* first, const void* next, VMFrame* frame)
{
    __builtin_memcpy(top + 16, first, 16);
    __builtin_memcpy(top, next, 16);
    constexpr uint8_t kTags[8] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT,
                                  VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    constexpr uint64_t kTagWords = __builtin_bit_cast(uint64_t, kTags);
    __builtin_memcpy(VM_TagAt(frame, top), &kTagWords, 8);
    return top;
}

// The frame's offsets those after the second push. After a pair whose next
// instruction makes a call, that instruction runs here, as the loop would
// run it; its step sets the offsets at once. Such a pair is taken only when
// the loop would find the room it keeps for the call as it is (see
// PairFits), so the room is not looked at again here.
// (A pair runs on only into the instruction straight after its second,
// whose decoded entry follows the second's: VM_ChoosePushPairs.)
// (The second's entry is found only here, after the values are pushed:
// the registers are free for the operands until then.)
template <bool kRunsOn>
[[gnu::always_inline]] inline uint8_t* GoOn(uint8_t* top, VMFrame* frame)
{
    const VMDecoded& second = frame->decoded[frame->cursor];
    if constexpr (kRunsOn) {
        const VMDecoded& d = (&second)[1];
        VM_StepTo(frame, d);
        return d.handler(d.word, top, d.operand, frame);
    }
    VM_StepTo(frame, second);
    return top;
}

// Whether a pair pushed at sp leaves the room the loop keeps: for the
// second push (the loop makes room before it otherwise), and with kRunsOn
// for the call after it too, which is then run from the pair. A pair short
// of the room for its call runs its first push alone, and the loop makes
// the room before the call as it does for any instruction.
template <bool kRunsOn>
[[gnu::always_inline]] inline bool PairFits(const uint8_t* sp, const VMFrame* frame)
{
    return reinterpret_cast<uintptr_t>(sp - (kRunsOn ? 32 : 16)) >= frame->roomFloor;
}

// Runs at the first push; the loop has moved on to the second. Both reals
// are pushed as the two pushes would push them, the frame's offsets those
// after the second. When either would go another way (no such argument, an
// index, anything but a real), or the loop would first make room for the
// second, the first runs alone, nothing changed.
template <bool kRunsOn>
[[gnu::always_inline]] inline uint8_t* PushArgumentPair(uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const uint32_t a = VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
    const uint32_t b = VM_Load<uint32_t>(operand + 8) & 0x0FFFFFFFu;
    const uint32_t argc = uint32_t(frame->argumentCount);
    const uint8_t* const args = reinterpret_cast<const uint8_t*>(frame->arguments);
    uint8_t* const top = sp - 32;
    // (A frame with arguments has them in its stack: the count is the check.)
    if ((a | b) < 256 && a < argc && b < argc && PairFits<kRunsOn>(sp, frame)) [[likely]] {
        const uint8_t* const first = args + 16 * a;
        const uint8_t* const next = args + 16 * b;
        // Both kinds tested where they lie (a real's is 0).
        static_assert(VALUE_REAL == 0, "the kinds are tested together");
        if ((VM_Load<uint32_t>(first + offsetof(RValue, kind)) | VM_Load<uint32_t>(next + offsetof(RValue, kind))) ==
            VALUE_REAL) [[likely]] {
            return GoOn<kRunsOn>(PushBoth(top, first, next, frame), frame);
        }
    }
    return FirstAlone<&VM_ArgumentPushFast>(sp, frame);
}

// The same for two locals: a real or an object is copied as it lies
// (objects are collected, so a copy takes no reference), as the local's
// push copies it.
template <bool kRunsOn>
[[gnu::always_inline]] inline uint8_t* PushLocalPair(uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const ZuObjectBase* const locals = frame->locals;
    const uint32_t a = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000;
    const uint32_t b = (VM_Load<uint32_t>(operand + 8) & 0x0FFFFFFFu) - 100000;
    uint8_t* const top = sp - 32;
    if (locals && locals->m_slots && a < uint32_t(locals->m_slotCount) && b < uint32_t(locals->m_slotCount) &&
        PairFits<kRunsOn>(sp, frame)) [[likely]] {
        const RValue* const first = &locals->m_slots[a];
        const RValue* const next = &locals->m_slots[b];
        // Two reals, the common case, are found by one test of both kinds.
        static_assert(VALUE_REAL == 0, "the kinds are tested together");
        const uint32_t k1 = first->kind, k2 = next->kind;
        const auto copied = [](uint32_t k) { return k == VALUE_REAL || k == VALUE_OBJECT; };
        if ((k1 | k2) == VALUE_REAL || (copied(k1) && copied(k2))) [[likely]] {
            return GoOn<kRunsOn>(PushBoth(top, first, next, frame), frame);
        }
    }
    return FirstAlone<&VM_LocalPushFast>(sp, frame);
}

// Whether the decoded instruction n makes a call and returns to the loop
// (it never runs another instruction after it but through the call's own
// entry into the callee): a call by id of a script or a builtin, a function
// value's call, or a run that pushes the last argument and runs such a call
// itself. A chain of pushes running into it then ends there.
bool MakesCall(const VMBuffer* buffer, int32_t n)
{
    if (n < 0 || n >= buffer->instructionCount) return false;
    const VMHandler h = buffer->decoded[n].handler;
    if (h == &VM_CallScriptById || h == &VM_CallBuiltin || h == &VM_CallValue || h == &VM_StepAndCall ||
        VM_IsBuiltinSiteCall(h))
        return true;
    const VMFusedOp* run = VM_FusedRunAt(buffer, n);
    if (!run || run->shape != VM_FUSED_ARITHMETIC_PUSH || run->loops || !run->yes || run->yes->dispatch != 0 ||
        !run->yes->direct || run->yes->cursor <= n)
        return false;
    const VMHandler after = buffer->decoded[run->yes->cursor].handler;
    return after == &VM_CallScriptById || after == &VM_CallBuiltin || after == &VM_CallValue ||
           VM_IsBuiltinSiteCall(after);
}

} // namespace

VM_HANDLER(VM_PushArgumentPair)
{
    (void)word;
    return PushArgumentPair<false>(sp, operand, frame);
}

VM_HANDLER(VM_PushArgumentPairIntoCall)
{
    (void)word;
    return PushArgumentPair<true>(sp, operand, frame);
}

VM_HANDLER(VM_PushLocalPair)
{
    (void)word;
    return PushLocalPair<false>(sp, operand, frame);
}

VM_HANDLER(VM_PushLocalPairIntoCall)
{
    (void)word;
    return PushLocalPair<true>(sp, operand, frame);
}

void VM_ChoosePushPairs(VMBuffer* buffer)
{
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        // The second's operand follows the first's in the code, where the
        // pair reads it without waiting for the second's decoded entry.
        if (d[0].nextCursor != n + 1 || d[0].nextPc != d[1].pc || d[0].handler != d[1].handler || !d[0].operand ||
            d[1].operand != d[0].operand + 8)
            continue;
        // A pair whose next instruction (straight after it) makes a call
        // runs it too.
        const bool intoCall = d[1].nextCursor == n + 2 && n + 2 < buffer->instructionCount &&
                              d[1].nextPc == d[2].pc && MakesCall(buffer, n + 2);
        if (d[0].handler == &VM_ArgumentPushFast) {
            d[0].handler = intoCall ? &VM_PushArgumentPairIntoCall : &VM_PushArgumentPair;
        } else if (d[0].handler == &VM_LocalPushFast) {
            d[0].handler = intoCall ? &VM_PushLocalPairIntoCall : &VM_PushLocalPair;
        } else {
            continue;
        }
        ++n;  // the second is taken
    }
}
