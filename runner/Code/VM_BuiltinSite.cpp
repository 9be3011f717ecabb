#include "Code/VM_BuiltinSite.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "Code/Code_State.h"
#include "Code/VM.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Strings.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Profiler.h"
#include "Platform/SharedString.h"

namespace {

// The row's form for a call of count n, or null: the row must still have
// its handler, read its arguments in place and declare that count.
BuiltinDirect FormOfRow(int32_t id, int32_t n)
{
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (!entry || !entry->handler || !entry->direct || !entry->argumentsInPlace || entry->argumentCount != n)
        return nullptr;
    return entry->direct;
}

void TakeForm(VMBuiltinSite* site, int32_t n)
{
    site->direct = FormOfRow(int32_t(site->operand), n);
    site->version = g_Code.builtinTableVersion;
    site->live = site->direct ? site->version : site->version - 1;
}

[[gnu::noinline]] void TakeFormAgain(VMBuiltinSite* site, int32_t n)
{
    TakeForm(site, n);
}

// Whether the top N entries are values (their tags in one or two compares).
template <int32_t N>
[[gnu::always_inline]] inline bool AreValues(const VMFrame* frame, const uint8_t* sp)
{
    if constexpr (N == 1) return VM_IsValueEntry(frame, sp);
    else if constexpr (N == 2) return VM_AreTwoValueEntries(frame, sp);
    else return VM_AreTwoValueEntries(frame, sp) && VM_IsValueEntry(frame, sp + 32);
}

// Releases what the N arguments hold but strings (the stack's entries own
// it).
template <int32_t N>
[[gnu::noinline]] void ReleaseArguments(const uint8_t* sp)
{
    for (int32_t i = 0; i < N; ++i) {
        RValue v = VM_LoadValue(sp + 16 * i);
        if (RValue_Kind(&v) != VALUE_STRING && RValue_HoldsReference(&v)) RValue_Release(&v);
    }
}

template <int32_t N>
[[gnu::always_inline]] inline uint8_t* CallAtSite(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    // (The sites are the buffer's own, made at load: never constant data.)
    auto* site = const_cast<VMBuiltinSite*>(reinterpret_cast<const VMBuiltinSite*>(operand));
    if (site->version != g_Code.builtinTableVersion) [[unlikely]]
        TakeFormAgain(site, N);
    const BuiltinDirect direct = site->direct;
    // The shape the in-place call takes: aligned as a value is, inside the
    // frame's stack, each entry a value, no profiled frame (it times each
    // call through the handler).
    if (!direct || (reinterpret_cast<uintptr_t>(sp) & (alignof(RValue) - 1)) != 0 || g_Profiler.profilingFrame ||
        VM_Ceiling(frame) - sp < 16 * N || !AreValues<N>(frame, sp)) [[unlikely]]
        return VM_CallBuiltin(word, sp, operand, frame);
    const RValue* args = reinterpret_cast<const RValue*>(sp);
    // The form writes its result into the free entry below the arguments
    // (the loop keeps room there), not into a value of this handler's own:
    // with no address of its frame handed out, the step into the next
    // instruction stays a jump.
    if (sp - frame->block < 16) [[unlikely]]
        return VM_CallBuiltin(word, sp, operand, frame);
    RValue* result = reinterpret_cast<RValue*>(sp - 16);
    RValue_SetReal(result, 0.0);
    if (!direct(result, args)) [[unlikely]]
        return VM_CallBuiltinDeclined(word, sp, operand, frame);
    bool held = false;
    for (int32_t i = 0; i < N; ++i) held |= RValue_HoldsReference(&args[i]);
    if (held) [[unlikely]] {
        // A string's count goes down in line; other references out of line.
        bool others = false;
        for (int32_t i = 0; i < N; ++i) {
            if (RValue_Kind(&args[i]) == VALUE_STRING) SharedString_Release(args[i].pStr);
            else others |= RValue_HoldsReference(&args[i]);
        }
        if (others) ReleaseArguments<N>(sp);
    }
    VM_ClearTags(frame, sp, 16 * N);
    return VM_RunNextInstruction(frame, VM_PushResultByFields(frame, sp + 16 * N, *result));
}

// The first push alone, as the loop would have run it: the pushes and the
// call after it then run one by one.
[[gnu::noinline]] uint8_t* FirstPushAlone(const VMBuiltinLocalsSite* at, uint32_t word, uint8_t* sp, VMFrame* frame)
{
    return at->firstHandler(word, sp, at->firstOperand, frame);
}

// Copies a value by its two halves (the payload, then the flags and the
// kind) and gives its kind. A local was most often just written by a store
// of each half (a real set), and one 16-byte read of it would wait for both
// stores to reach the cache instead of taking each half from its store.
[[gnu::always_inline]] inline uint32_t CopyByHalves(uint8_t* to, const uint8_t* from)
{
    static_assert(offsetof(RValue, kind) == 12 && std::endian::native == std::endian::little,
                  "the kind is the upper word of the second half");
    uint64_t payload, tail;
    __builtin_memcpy(&payload, from, 8);
    __builtin_memcpy(&tail, from + 8, 8);
    // Kept as two values, so the compiler does not join the reads again.
    asm("" : "+r"(payload), "+r"(tail));
    __builtin_memcpy(to, &payload, 8);
    __builtin_memcpy(to + 8, &tail, 8);
    return uint32_t(tail >> 32);
}

// The K sources read into the entries below `top`, the first push's
// deepest (top - 16), as the pushes would lay them out, without their tags:
// the words below sp are free (the loop keeps VM_INSTRUCTION_ROOM bytes
// there) and nothing reads tags there. A real or a string is copied as it
// lies: the form reads its arguments without changing or keeping them, so a
// string takes no reference here and none is dropped after. False for
// anything the pushes would take another way (no such local or argument, an
// unset local with its message, another kind), with nothing written above
// `top`. `slots` are the frame's locals, bounded for every local source.
template <int32_t K, bool kStrings>
[[gnu::always_inline]] inline bool ReadSources(const VMBuiltinLocalsSite* at, uint8_t* top, const VMFrame* frame,
                                               const RValue* slots)
{
    static_assert(VALUE_REAL == 0 && VALUE_STRING == 1, "a real's and a string's kinds are the two below 2");
    // The kinds together: any kind but a real's or a string's sets a bit
    // above the lowest.
    uint32_t kinds = 0;
    if (at->allLocals) [[likely]] {
        for (int32_t j = 0; j < K; ++j)
            kinds |= CopyByHalves(top - 16 * (j + 1), reinterpret_cast<const uint8_t*>(slots) + at->sources[j].offset);
        return kinds <= VALUE_STRING;
    }
    // (A frame with arguments has them in its stack: the count is the
    // check, as for the argument's push.)
    if (at->argumentsNeeded > uint32_t(frame->argumentCount)) [[unlikely]]
        return false;
    const uint8_t* const arguments = reinterpret_cast<const uint8_t*>(frame->arguments);
    for (int32_t j = 0; j < K; ++j) {
        const VMBuiltinLocalsSite::Source& s = at->sources[j];
        const RValue* v;
        if (s.from == VMBuiltinLocalsSite::kLocal) {
            v = reinterpret_cast<const RValue*>(reinterpret_cast<const uint8_t*>(slots) + s.offset);
        } else if (s.from == VMBuiltinLocalsSite::kArgument) {
            v = reinterpret_cast<const RValue*>(arguments + s.offset);
        } else if (s.from == VMBuiltinLocalsSite::kConstant) {
            v = &s.constant;
        } else if constexpr (kStrings) {
            continue;  // a game string, taken below
        } else {
            return false;
        }
        kinds |= CopyByHalves(top - 16 * (j + 1), reinterpret_cast<const uint8_t*>(v));
    }
    if (kinds > VALUE_STRING) [[unlikely]]
        return false;
    // A game string's record with the reference its push would take, which
    // the call drops (DropTakenStrings); nothing declines after this.
    if constexpr (kStrings) {
        for (int32_t j = 0; j < K; ++j) {
            if (at->sources[j].from != VMBuiltinLocalsSite::kString) continue;
            RValue v;
            RValue_SetUndefined(&v);
            v.kind = VALUE_STRING;
            v.pStr = VM_GameStringRecord(int32_t(at->sources[j].slot));
            __builtin_memcpy(top - 16 * (j + 1), &v, 16);
        }
    }
    return true;
}

// Drops the references ReadSources took for the game strings.
template <int32_t K>
[[gnu::noinline]] void DropTakenStrings(const VMBuiltinLocalsSite* at, const uint8_t* top)
{
    for (int32_t j = 0; j < K; ++j) {
        if (at->sources[j].from != VMBuiltinLocalsSite::kString) continue;
        SharedString_Release(VM_LoadValue(top - 16 * (j + 1)).pStr);
    }
}

// What the instruction after the call does with its value: nothing of its
// own (the value is pushed), a popz, a pop into a local; an add.v.v with
// a local pushed before the arguments and a pop into that local after it
// (`s = s + f(...)`: the step then starts at that local's push); or a
// number constant pushed and added to it (`f(...) + c`).
enum Then : int32_t { kPushes, kDrops, kStores, kAddsInto, kAddsConstant };

// The store of the call's value into a local (pop.v.v of a local without
// an index), as the store's step makes it: a real over a real or an unset
// slot, a string over a real, a string or an unset slot (the value's
// reference moves into the slot, the old string is let go). False, nothing
// changed, for anything the store takes another way.
[[gnu::always_inline]] inline bool StoreIntoLocal(const VMDecoded& store, const RValue& value, VMFrame* frame)
{
    const uint32_t w = VM_Load<uint32_t>(store.operand);
    ZuObjectBase* const locals = frame->locals;
    const uint32_t slot = (w & 0x0FFFFFFFu) - 100000u;
    if ((w & 0xA0000000u) != 0xA0000000u || !locals || !locals->m_slots || slot >= uint32_t(locals->m_slotCount))
        return false;
    RValue* target = &locals->m_slots[slot];
    const uint32_t kind = target->kind;
    if (value.kind == VALUE_REAL) {
        if (kind != VALUE_REAL && kind != VALUE_UNSET) return false;
        *target = value;
        return true;
    }
    if (value.kind != VALUE_STRING || (kind != VALUE_REAL && kind != VALUE_STRING && kind != VALUE_UNSET))
        return false;
    SharedString* old = kind == VALUE_STRING ? target->pStr : nullptr;
    *target = value;
    if (old) old->DecRef();
    return true;
}

// Goes on at the exit's next instruction as VM_RunNextInstruction would
// after the frame stepped to the exit's last, found from the site rather
// than from the offsets just stored; else (or where the code ends after
// the last) gives the loop the frame at the exit's last.
[[gnu::always_inline]] inline uint8_t* GoOn(VMFrame* frame, uint8_t* sp, const VMBuiltinLocalsSite::Exit& exit)
{
    const VMDecoded* const next = exit.next;
    if (VM_NativeStackPointer() < frame->nativeFloor || reinterpret_cast<uintptr_t>(sp) < frame->roomFloor ||
        !next) [[unlikely]] {
        VM_StepTo(frame, *exit.last);
        return sp;
    }
    VM_StepTo(frame, *next);
    return next->handler(next->word, sp, next->operand, frame);
}

// The value entry's tags at p, whose bytes are written.
[[gnu::always_inline]] inline void TagValue(VMFrame* frame, uint8_t* p)
{
    constexpr uint8_t kValueTags[4] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    constexpr uint32_t kTagWord = __builtin_bit_cast(uint32_t, kValueTags);
    __builtin_memcpy(VM_TagAt(frame, p), &kTagWord, 4);
}

template <int32_t N, int32_t K, Then kThen>
[[gnu::always_inline]] inline uint8_t* AfterCall(const VMBuiltinLocalsSite* at, uint8_t* start, VMFrame* frame,
                                                 RValue* sum);

// Runs at the first of the K pushes before a call of N arguments (the top
// K its sources, the others already on the stack).
template <int32_t N, int32_t K, Then kThen, bool kStrings>
uint8_t* CallFromSources(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    static_assert(16 * (K + 2) <= VM_INSTRUCTION_ROOM, "the sources, the sum and the result lie in the loop's room");
    const auto* at = reinterpret_cast<const VMBuiltinLocalsSite*>(operand);
    const VMBuiltinSite* const site = at->site;
    // As the site's call checks it (the table's version and the form's
    // presence in one compare), and the loop's room below sp, which also
    // holds the sources and the result.
    if (site->live != g_Code.builtinTableVersion || g_Profiler.profilingFrame ||
        (reinterpret_cast<uintptr_t>(sp) & (alignof(RValue) - 1)) != 0 ||
        reinterpret_cast<uintptr_t>(sp) < frame->roomFloor) [[unlikely]]
        return FirstPushAlone(at, word, sp, frame);
    const BuiltinDirect direct = site->direct;
    // One bound for every local the step reads (the sources and s).
    const RValue* slots = nullptr;
    if (at->allLocals || at->localsNeeded != 0) [[likely]] {
        const ZuObjectBase* const locals = frame->locals;
        if (!locals || !locals->m_slots || at->localsNeeded > uint32_t(locals->m_slotCount)) [[unlikely]]
            return FirstPushAlone(at, word, sp, frame);
        slots = locals->m_slots;
    }
    // kAddsInto: the local's value lies below the sources as its push
    // would push it, the sources and the result below that.
    RValue* sum = nullptr;
    uint8_t* const start = sp;
    if constexpr (kThen == kAddsInto) {
        sum = const_cast<RValue*>(&slots[at->sum]);
        if (sum->kind != VALUE_REAL) [[unlikely]]
            return FirstPushAlone(at, word, start, frame);
        sp -= 16;
    }
    if constexpr (K < N) {
        if (VM_Ceiling(frame) - sp < 16 * (N - K) || !AreValues<N - K>(frame, sp)) [[unlikely]]
            return FirstPushAlone(at, word, start, frame);
    }
    // With all the arguments sources and the value pushed, the form answers
    // where the value is pushed (the sources below it); else into the entry
    // below the sources.
    constexpr bool kInPlace = K == N && (kThen == kPushes || kThen == kAddsConstant);
    uint8_t* const sources = kInPlace ? sp - 16 : sp;
    if (!ReadSources<K, kStrings>(at, sources, frame, slots)) [[unlikely]]
        return FirstPushAlone(at, word, start, frame);
    uint8_t* const args = sources - 16 * K;
    RValue* const result = reinterpret_cast<RValue*>(kInPlace ? sp - 16 : args - 16);
    RValue_SetReal(result, 0.0);
    const bool answered = direct(result, reinterpret_cast<const RValue*>(args));
    if constexpr (kStrings) DropTakenStrings<K>(at, sources);
    if (!answered) [[unlikely]]
        return FirstPushAlone(at, at->firstWord, start, frame);
    return AfterCall<N, K, kThen>(at, start, frame, sum);
}

// What follows the call that answered, the stack's entries found again from
// where the step started (so that no more than the site, that address and
// the frame are kept across the form's call).
template <int32_t N, int32_t K, Then kThen>
[[gnu::always_inline]] inline uint8_t* AfterCall(const VMBuiltinLocalsSite* at, uint8_t* start, VMFrame* frame,
                                                 RValue* sum)
{
    asm("" : "+r"(start));
    constexpr bool kInPlace = K == N && (kThen == kPushes || kThen == kAddsConstant);
    uint8_t* const sp = kThen == kAddsInto ? start - 16 : start;
    RValue* const result = reinterpret_cast<RValue*>(kInPlace ? sp - 16 : sp - 16 * K - 16);
    if constexpr (kInPlace) {
        // Pushed where it lies; for `f(...) + c` a real has c added first
        // (as the immediate's add adds it: the value on the left).
        if constexpr (kThen == kAddsConstant) {
            if (result->kind == VALUE_REAL) [[likely]] {
                RValue_SetReal(result, result->val + at->addend);
                TagValue(frame, sp - 16);
                return GoOn(frame, sp - 16, at->afterAll);
            }
        }
        TagValue(frame, sp - 16);
        return GoOn(frame, sp - 16, at->afterCall);
    } else {
        uint8_t* top = sp;
        if constexpr (K < N) {
            // The entries the stack held are dropped as the site's call drops
            // them.
            const RValue* held = reinterpret_cast<const RValue*>(sp);
            bool any = false;
            for (int32_t i = 0; i < N - K; ++i) any |= RValue_HoldsReference(&held[i]);
            if (any) [[unlikely]] {
                bool others = false;
                for (int32_t i = 0; i < N - K; ++i) {
                    if (RValue_Kind(&held[i]) == VALUE_STRING) SharedString_Release(held[i].pStr);
                    else others |= RValue_HoldsReference(&held[i]);
                }
                if (others) ReleaseArguments<N - K>(sp);
            }
            VM_ClearTags(frame, sp, 16 * (N - K));
            top = sp + 16 * (N - K);
        }
        if constexpr (kThen == kDrops) {
            // A real dropped at once, as the popz's step drops it.
            if (result->kind == VALUE_REAL) [[likely]]
                return GoOn(frame, top, at->afterAll);
        } else if constexpr (kThen == kStores) {
            if (StoreIntoLocal(*at->afterAll.last, *result, frame)) [[likely]]
                return GoOn(frame, top, at->afterAll);
        } else if constexpr (kThen == kAddsInto) {
            // Two reals added as add.v.v adds them (the local's value below,
            // the call's on top), and stored over the local's real as the pop
            // stores it.
            if (result->kind == VALUE_REAL) [[likely]] {
                RValue_SetReal(sum, sum->val + result->val);
                return GoOn(frame, top + 16, at->afterAll);
            }
            // Else the local's real is pushed as its push pushes it, and the
            // add and the pop run after the call's value as they would.
            VM_PushValue(frame, top + 16, *sum);
        }
        return GoOn(frame, VM_PushResultByFields(frame, top, *result), at->afterCall);
    }
}

// By count, sources, what follows and game strings among the sources:
// kLocalsCalls[N][K][kThen][kStrings]. The add into a local and the
// constant's add are made only with every argument a source, the
// constant's add only without game strings (null elsewhere: not chosen).
template <int32_t N, int32_t K, Then kThen, bool kStrings>
constexpr VMHandler Choice()
{
    if constexpr ((kThen == kAddsInto || kThen == kAddsConstant) && K != N) return nullptr;
    else if constexpr (kThen == kAddsConstant && kStrings) return nullptr;
    else return &CallFromSources<N, K, kThen, kStrings>;
}
template <int32_t N, int32_t K>
constexpr VMHandler kBySources[5][2] = {
    {Choice<N, K, kPushes, false>(), Choice<N, K, kPushes, true>()},
    {Choice<N, K, kDrops, false>(), Choice<N, K, kDrops, true>()},
    {Choice<N, K, kStores, false>(), Choice<N, K, kStores, true>()},
    {Choice<N, K, kAddsInto, false>(), Choice<N, K, kAddsInto, true>()},
    {Choice<N, K, kAddsConstant, false>(), Choice<N, K, kAddsConstant, true>()}};
using VMHandlerChoices = VMHandler[5][2];
constexpr const VMHandlerChoices* kLocalsCalls[4][4] = {
    {},
    {nullptr, &kBySources<1, 1>},
    {nullptr, &kBySources<2, 1>, &kBySources<2, 2>},
    {nullptr, &kBySources<3, 1>, &kBySources<3, 2>, &kBySources<3, 3>},
};

} // namespace

uint8_t* VM_CallBuiltinSite1(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    return CallAtSite<1>(word, sp, operand, frame);
}

uint8_t* VM_CallBuiltinSite2(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    return CallAtSite<2>(word, sp, operand, frame);
}

uint8_t* VM_CallBuiltinSite3(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    return CallAtSite<3>(word, sp, operand, frame);
}

bool VM_IsBuiltinLocalsCall(VMHandler handler)
{
    for (const auto& byCount : kLocalsCalls)
        for (const VMHandlerChoices* choices : byCount)
            for (int32_t then = 0; choices && then < 5; ++then)
                for (const VMHandler h : (*choices)[then])
                    if (h && h == handler) return true;
    return false;
}

bool VM_IsBuiltinSiteCall(VMHandler handler)
{
    return handler == &VM_CallBuiltinSite1 || handler == &VM_CallBuiltinSite2 || handler == &VM_CallBuiltinSite3 ||
           VM_IsBuiltinLocalsCall(handler);
}

void VM_ChooseBuiltinSites(VMBuffer* buffer)
{
    constexpr VMHandler kHandlers[4] = {nullptr, &VM_CallBuiltinSite1, &VM_CallBuiltinSite2, &VM_CallBuiltinSite3};
    const auto chosen = [](const VMDecoded& d) {
        const int32_t n = int32_t(d.word & 0xFFFF);
        return d.handler == &VM_CallBuiltin && d.operand && VM_Type1(d.word) == VMT_INT && n >= 1 && n <= 3 &&
               FormOfRow(VM_Load<int32_t>(d.operand), n) != nullptr;
    };
    const int32_t count = buffer->instructionCount;
    int32_t sites = 0;
    for (int32_t n = 0; n < count; ++n) sites += chosen(buffer->decoded[n]);
    if (sites == 0) return;
    buffer->builtinSites = new VMBuiltinSite[size_t(sites)];
    VMBuiltinSite* next = buffer->builtinSites;
    for (int32_t n = 0; n < count; ++n) {
        VMDecoded& d = buffer->decoded[n];
        if (!chosen(d)) continue;
        VMBuiltinSite& site = *next++;
        const int32_t argc = int32_t(d.word & 0xFFFF);
        site.operand = VM_Load<uint32_t>(d.operand);
        TakeForm(&site, argc);
        d.operand = reinterpret_cast<const uint8_t*>(&site);
        d.handler = kHandlers[argc];
    }
}

namespace {

// Whether instruction n runs straight into n + 1 (no jump between them).
bool RunsInto(const VMBuffer* buffer, int32_t n)
{
    if (n < 0 || n + 1 >= buffer->instructionCount) return false;
    const VMDecoded* d = &buffer->decoded[n];
    return d[0].nextCursor == n + 1 && d[0].nextPc == d[1].pc;
}

// Local slots and argument indexes a source may have: their bounds and
// byte offsets stay far inside 32 bits.
constexpr uint32_t kSlotLimit = 1u << 24;

// The push that ends at instruction `end` (exclusive) as a source: a fast
// push of a local or an argument, or a number constant pushed and made a
// value (the two steps VM_ChooseConstantPushes joins). Gives its first
// instruction, or -1.
int32_t SourceEndingAt(const VMBuffer* buffer, int32_t end, VMBuiltinLocalsSite::Source* source)
{
    const int32_t n = end - 1;
    if (n < 0 || !RunsInto(buffer, n)) return -1;
    const VMDecoded& d = buffer->decoded[n];
    if ((d.handler == &VM_LocalPushFast || d.handler == &VM_ArgumentPushFast) && d.operand) {
        const uint32_t id = VM_Load<uint32_t>(d.operand) & 0x0FFFFFFFu;
        if (d.handler == &VM_LocalPushFast) {
            source->from = VMBuiltinLocalsSite::kLocal;
            source->slot = id - 100000u;
        } else {
            source->from = VMBuiltinLocalsSite::kArgument;
            source->slot = id;
        }
        // (A slot past any a frame has is no source: its push reports.)
        return source->slot < kSlotLimit ? n : -1;
    }
    if (n < 1 || !RunsInto(buffer, n - 1)) return -1;
    const VMDecoded& push = buffer->decoded[n - 1];
    const uint32_t type = VM_Type1(push.word);
    // A game string pushed and made a value (as VM_ChooseConstantPushes
    // joins them).
    if (push.handler == &Push && type == VMT_STRING && push.operand && d.handler == &DoConv &&
        VM_Type1(d.word) == VMT_STRING && VM_Type2(d.word) == VMT_VAR && !(d.word & 0x300u)) {
        source->from = VMBuiltinLocalsSite::kString;
        source->slot = VM_Load<uint32_t>(push.operand);
        return n - 1;
    }
    double constant;
    if (push.handler == &PushImmediate && d.handler == &VM_ConvIntToValue) {
        constant = VM_Immediate(push.word);
    } else if (push.handler == &Push && type == VMT_INT && d.handler == &VM_ConvIntToValue && push.operand) {
        constant = VM_Load<int32_t>(push.operand);
    } else if (push.handler == &Push && type == VMT_DOUBLE && d.handler == &VM_ConvRealToValue && push.operand) {
        constant = VM_Load<double>(push.operand);
    } else {
        return -1;
    }
    source->from = VMBuiltinLocalsSite::kConstant;
    source->slot = 0;
    RValue_SetReal(&source->constant, constant);
    return n - 1;
}

// The shape of the call at c: its sources in the pushes' order and the
// first push; 0 sources when none is pushed straight before it.
int32_t SourcesOfCall(const VMBuffer* buffer, int32_t c, VMBuiltinLocalsSite::Source* sources, int32_t* first)
{
    const VMDecoded& call = buffer->decoded[c];
    if (!VM_IsBuiltinSiteCall(call.handler) || VM_IsBuiltinLocalsCall(call.handler)) return 0;
    const int32_t argc = int32_t(call.word & 0xFFFF);
    VMBuiltinLocalsSite::Source found[3];
    int32_t k = 0;
    int32_t end = c;
    while (k < argc && k < 3) {
        const int32_t start = SourceEndingAt(buffer, end, &found[k]);
        if (start < 0) break;
        end = start;
        ++k;
    }
    // (found[] runs from the call's first argument back to the first push.)
    for (int32_t j = 0; j < k; ++j) sources[j] = found[k - 1 - j];
    *first = end;
    return k;
}

} // namespace

void VM_ChooseBuiltinLocalsCalls(VMBuffer* buffer)
{
    const int32_t count = buffer->instructionCount;
    int32_t calls = 0;
    for (int32_t c = 0; c < count; ++c) {
        VMBuiltinLocalsSite::Source sources[3];
        int32_t first = 0;
        calls += SourcesOfCall(buffer, c, sources, &first) > 0;
    }
    if (calls == 0) return;
    buffer->builtinLocalsSites = new VMBuiltinLocalsSite[size_t(calls)];
    VMBuiltinLocalsSite* next = buffer->builtinLocalsSites;
    for (int32_t c = 0; c < count; ++c) {
        VMBuiltinLocalsSite::Source sources[3];
        int32_t first = 0;
        const int32_t k = SourcesOfCall(buffer, c, sources, &first);
        if (k == 0) continue;
        VMDecoded& call = buffer->decoded[c];
        const int32_t argc = int32_t(call.word & 0xFFFF);
        const VMHandler after = RunsInto(buffer, c) ? buffer->decoded[c + 1].handler : nullptr;
        Then then = after == &VM_DropCallResult                                   ? kDrops
                    : after == &VM_LocalStoreFast && buffer->decoded[c + 1].operand ? kStores
                                                                                    : kPushes;
        // s = s + f(...): a fast push of a local straight before the first
        // source, the call's count of sources, add.v.v and the pop into the
        // same local straight after the call.
        uint32_t sum = 0;
        if (k == argc && after == &VM_AddRealValues && RunsInto(buffer, c + 1) &&
            buffer->decoded[c + 2].handler == &VM_LocalStoreFast && RunsInto(buffer, first - 1) &&
            buffer->decoded[first - 1].handler == &VM_LocalPushFast && buffer->decoded[first - 1].operand &&
            buffer->decoded[c + 2].operand &&
            VM_Load<uint32_t>(buffer->decoded[first - 1].operand) == VM_Load<uint32_t>(buffer->decoded[c + 2].operand) &&
            (VM_Load<uint32_t>(buffer->decoded[c + 2].operand) & 0x0FFFFFFFu) - 100000u < kSlotLimit) {
            then = kAddsInto;
            sum = (VM_Load<uint32_t>(buffer->decoded[c + 2].operand) & 0x0FFFFFFFu) - 100000u;
            first -= 1;
        }
        bool strings = false;
        for (int32_t j = 0; j < k; ++j) strings |= sources[j].from == VMBuiltinLocalsSite::kString;
        // f(...) + c: an immediate pushed and added to the value straight
        // after the call (add.i.v), or a number constant pushed and made a
        // value, then add.v.v.
        double addend = 0;
        int32_t added = 0;  // the add's instruction
        VMBuiltinLocalsSite::Source constant;
        if (then == kPushes && k == argc && !strings && after == &PushImmediate && RunsInto(buffer, c + 1) &&
            buffer->decoded[c + 2].handler == &VM_AddIntToReal) {
            then = kAddsConstant;
            addend = VM_Immediate(buffer->decoded[c + 1].word);
            added = c + 2;
        } else if (then == kPushes && k == argc && !strings && after && RunsInto(buffer, c + 2) &&
                   buffer->decoded[c + 3].handler == &VM_AddRealValues &&
                   SourceEndingAt(buffer, c + 3, &constant) == c + 1 &&
                   constant.from == VMBuiltinLocalsSite::kConstant) {
            then = kAddsConstant;
            addend = constant.constant.val;
            added = c + 3;
        }
        VMDecoded& push = buffer->decoded[first];
        VMBuiltinLocalsSite& site = *next++;
        site.sum = sum;
        site.addend = addend;
        site.operand = push.operand ? VM_Load<uint32_t>(push.operand) : 0;
        site.firstWord = push.word;
        site.firstHandler = push.handler;
        site.firstOperand = push.operand;
        site.site = const_cast<VMBuiltinSite*>(reinterpret_cast<const VMBuiltinSite*>(call.operand));
        site.strings = strings;
        site.allLocals = true;
        for (int32_t j = 0; j < k; ++j) {
            site.sources[j] = sources[j];
            site.sources[j].offset = sources[j].slot * uint32_t(sizeof(RValue));
            if (sources[j].from == VMBuiltinLocalsSite::kLocal)
                site.localsNeeded = std::max(site.localsNeeded, sources[j].slot + 1);
            else if (sources[j].from == VMBuiltinLocalsSite::kArgument)
                site.argumentsNeeded = std::max(site.argumentsNeeded, sources[j].slot + 1);
            site.allLocals &= sources[j].from == VMBuiltinLocalsSite::kLocal;
        }
        if (then == kAddsInto) site.localsNeeded = std::max(site.localsNeeded, sum + 1);
        // (No next where the code ends after the last: the loop ends it.)
        const auto exitAt = [buffer](int32_t last) {
            VMBuiltinLocalsSite::Exit exit;
            exit.last = &buffer->decoded[last];
            if (exit.last->nextPc < buffer->validLength) exit.next = &buffer->decoded[exit.last->nextCursor];
            return exit;
        };
        site.afterCall = exitAt(c);
        site.afterAll = then == kDrops || then == kStores ? exitAt(c + 1)
                        : then == kAddsInto                        ? exitAt(c + 2)
                        : then == kAddsConstant                    ? exitAt(added)
                                                                   : site.afterCall;
        push.operand = reinterpret_cast<const uint8_t*>(&site);
        push.handler = (*kLocalsCalls[argc][k])[then][strings ? 1 : 0];
    }
}
