#include "Code/VM_BuiltinSite.h"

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

[[gnu::noinline]] void TakeFormAgain(VMBuiltinSite* site, int32_t n)
{
    site->direct = FormOfRow(int32_t(site->operand), n);
    site->version = g_Code.builtinTableVersion;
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

// The K sources read into the entries below sp, the first push's deepest
// (sp - 16), as the pushes would lay them out, without their tags: the
// words below sp are free (the loop keeps VM_INSTRUCTION_ROOM bytes there)
// and nothing reads tags there. A real or a string is copied as it lies: the
// form reads its arguments without changing or keeping them, so a string
// takes no reference here and none is dropped after. False, with nothing
// else written, for anything the pushes would take another way (no such
// local or argument, an unset local with its message, another kind).
template <int32_t K, bool kStrings>
[[gnu::always_inline]] inline bool ReadSources(const VMBuiltinLocalsSite* at, uint8_t* sp, const VMFrame* frame)
{
    // (Read once: the copies below sp could alias them for the compiler.)
    const ZuObjectBase* const locals = frame->locals;
    const RValue* const slots = locals ? locals->m_slots : nullptr;
    const uint32_t slotCount = slots ? uint32_t(locals->m_slotCount) : 0;
    for (int32_t j = 0; j < K; ++j) {
        const VMBuiltinLocalsSite::Source& s = at->sources[j];
        const RValue* v;
        if (s.from == VMBuiltinLocalsSite::kLocal) {
            if (s.slot >= slotCount) [[unlikely]]
                return false;
            v = &slots[s.slot];
        } else if (s.from == VMBuiltinLocalsSite::kArgument) {
            // (A frame with arguments has them in its stack: the count is
            // the check, as for the argument's push.)
            if (s.slot >= uint32_t(frame->argumentCount)) [[unlikely]]
                return false;
            v = &frame->arguments[s.slot];
        } else if (s.from == VMBuiltinLocalsSite::kConstant) {
            v = &s.constant;
        } else if constexpr (kStrings) {
            continue;  // a game string, taken below
        } else {
            return false;
        }
        if (v->kind != VALUE_REAL && v->kind != VALUE_STRING) [[unlikely]]
            return false;
        __builtin_memcpy(sp - 16 * (j + 1), v, 16);
    }
    // A game string's record with the reference its push would take, which
    // the call drops (DropTakenStrings); nothing declines after this.
    if constexpr (kStrings) {
        for (int32_t j = 0; j < K; ++j) {
            if (at->sources[j].from != VMBuiltinLocalsSite::kString) continue;
            RValue v;
            RValue_SetUndefined(&v);
            v.kind = VALUE_STRING;
            v.pStr = VM_GameStringRecord(int32_t(at->sources[j].slot));
            __builtin_memcpy(sp - 16 * (j + 1), &v, 16);
        }
    }
    return true;
}

// Drops the references ReadSources took for the game strings.
template <int32_t K>
[[gnu::noinline]] void DropTakenStrings(const VMBuiltinLocalsSite* at, const uint8_t* sp)
{
    for (int32_t j = 0; j < K; ++j) {
        if (at->sources[j].from != VMBuiltinLocalsSite::kString) continue;
        SharedString_Release(VM_LoadValue(sp - 16 * (j + 1)).pStr);
    }
}

// What the instruction after the call does with its value: nothing of its
// own (the value is pushed), a popz, a pop into a local; or an add.v.v with
// a local pushed before the arguments and a pop into that local after it
// (`s = s + f(...)`: the step then starts at that local's push).
enum Then : int32_t { kPushes, kDrops, kStores, kAddsInto };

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

// Runs at the first of the K pushes before a call of N arguments (the top
// K its sources, the others already on the stack).
template <int32_t N, int32_t K, Then kThen, bool kStrings>
uint8_t* CallFromSources(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const auto* at = reinterpret_cast<const VMBuiltinLocalsSite*>(operand);
    const VMBuiltinSite* const site = at->site;
    const BuiltinDirect direct = site->direct;
    // kAddsInto: the local's value lies below the sources as its push
    // would push it, the sources and the result below that.
    RValue* sum = nullptr;
    if constexpr (kThen == kAddsInto) {
        const ZuObjectBase* const locals = frame->locals;
        if (!locals || !locals->m_slots || at->sum >= uint32_t(locals->m_slotCount) ||
            locals->m_slots[at->sum].kind != VALUE_REAL) [[unlikely]]
            return FirstPushAlone(at, word, sp, frame);
        sum = &locals->m_slots[at->sum];
        sp -= 16;
    }
    // As the site's call checks it, and the room for the sources and the
    // result (the loop keeps more than that below sp).
    if (site->version != g_Code.builtinTableVersion || !direct || g_Profiler.profilingFrame ||
        (reinterpret_cast<uintptr_t>(sp) & (alignof(RValue) - 1)) != 0 || sp - frame->block < 16 * (K + 1))
        [[unlikely]]
        return FirstPushAlone(at, word, kThen == kAddsInto ? sp + 16 : sp, frame);
    if constexpr (K < N) {
        if (VM_Ceiling(frame) - sp < 16 * (N - K) || !AreValues<N - K>(frame, sp)) [[unlikely]]
            return FirstPushAlone(at, word, sp, frame);
    }
    if (!ReadSources<K, kStrings>(at, sp, frame)) [[unlikely]]
        return FirstPushAlone(at, word, kThen == kAddsInto ? sp + 16 : sp, frame);
    uint8_t* const args = sp - 16 * K;
    RValue* result = reinterpret_cast<RValue*>(args - 16);
    RValue_SetReal(result, 0.0);
    const bool answered = direct(result, reinterpret_cast<const RValue*>(args));
    if constexpr (kStrings) DropTakenStrings<K>(at, sp);
    if (!answered) [[unlikely]]
        return FirstPushAlone(at, word, kThen == kAddsInto ? sp + 16 : sp, frame);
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
    const VMDecoded* const call = &frame->decoded[at->callCursor];
    if constexpr (kThen == kDrops) {
        // A real dropped at once, as the popz's step drops it.
        if (result->kind == VALUE_REAL) [[likely]] {
            VM_StepTo(frame, call[1]);
            return VM_RunNextInstruction(frame, top);
        }
    } else if constexpr (kThen == kStores) {
        if (StoreIntoLocal(call[1], *result, frame)) [[likely]] {
            VM_StepTo(frame, call[1]);
            return VM_RunNextInstruction(frame, top);
        }
    } else if constexpr (kThen == kAddsInto) {
        // Two reals added as add.v.v adds them (the local's value below,
        // the call's on top), and stored over the local's real as the pop
        // stores it.
        if (result->kind == VALUE_REAL) [[likely]] {
            RValue_SetReal(sum, sum->val + result->val);
            VM_StepTo(frame, call[2]);
            return VM_RunNextInstruction(frame, top + 16);
        }
        // Else the local's real is pushed as its push pushes it, and the
        // add and the pop run after the call's value as they would.
        VM_PushValue(frame, top + 16, *sum);
    }
    VM_StepTo(frame, *call);
    return VM_RunNextInstruction(frame, VM_PushResultByFields(frame, top, *result));
}

// By count, sources, what follows and game strings among the sources:
// kLocalsCalls[N][K][kThen][kStrings] (kAddsInto is chosen only with K == N).
template <int32_t N, int32_t K>
constexpr VMHandler kBySources[4][2] = {
    {&CallFromSources<N, K, kPushes, false>, &CallFromSources<N, K, kPushes, true>},
    {&CallFromSources<N, K, kDrops, false>, &CallFromSources<N, K, kDrops, true>},
    {&CallFromSources<N, K, kStores, false>, &CallFromSources<N, K, kStores, true>},
    {&CallFromSources<N, K, kAddsInto, false>, &CallFromSources<N, K, kAddsInto, true>}};
using VMHandlerChoices = VMHandler[4][2];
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
            for (int32_t then = 0; choices && then < 4; ++then)
                for (const VMHandler h : (*choices)[then])
                    if (h == handler) return true;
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
        site.version = g_Code.builtinTableVersion;
        site.direct = FormOfRow(int32_t(site.operand), argc);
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
        return n;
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
            VM_Load<uint32_t>(buffer->decoded[first - 1].operand) == VM_Load<uint32_t>(buffer->decoded[c + 2].operand)) {
            then = kAddsInto;
            sum = (VM_Load<uint32_t>(buffer->decoded[c + 2].operand) & 0x0FFFFFFFu) - 100000u;
            first -= 1;
        }
        VMDecoded& push = buffer->decoded[first];
        VMBuiltinLocalsSite& site = *next++;
        site.sum = sum;
        site.operand = push.operand ? VM_Load<uint32_t>(push.operand) : 0;
        site.callCursor = c;
        site.firstHandler = push.handler;
        site.firstOperand = push.operand;
        site.site = const_cast<VMBuiltinSite*>(reinterpret_cast<const VMBuiltinSite*>(call.operand));
        for (int32_t j = 0; j < k; ++j) {
            site.sources[j] = sources[j];
            site.strings |= sources[j].from == VMBuiltinLocalsSite::kString;
        }
        push.operand = reinterpret_cast<const uint8_t*>(&site);
        push.handler = (*kLocalsCalls[argc][k])[then][site.strings ? 1 : 0];
    }
}
