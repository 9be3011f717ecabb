#include "Code/VM_BuiltinSite.h"

#include "Code/Code_State.h"
#include "Code/VM.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Stack.h"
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

bool VM_IsBuiltinSiteCall(VMHandler handler)
{
    return handler == &VM_CallBuiltinSite1 || handler == &VM_CallBuiltinSite2 || handler == &VM_CallBuiltinSite3;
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
