// Calls of the VM (builtins, scripts, extension functions, function
// values) and returns.
#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/CurrentBuiltin.h"
#include "Code/ObjectHooks.h"
#include "Code/VM.h"
#include "Code/VM_BuiltinSite.h"
#include "Code/VM_CallShapes.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Format.h"
#include "Code/VM_Fused.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_LocalsReach.h"
#include "Code/VM_PropertySite.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Profile.h"
#include "Code/VM_PushPairs.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/VM_With.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Console.h"
#include "Debug/Trace.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"
#include "Script/Script_Table.h"

namespace {

// Calls nested deeper than this are a runaway program.
constexpr int32_t kMaxCallDepth = 100000;

bool ArgumentsAreValues(VMFrame* frame, const uint8_t* sp, int32_t argc)
{
    if (!VM_CanPop(frame, sp, int64_t(argc) * 16)) {
        VM_Fault(frame, "VM stack underflow");
        return false;
    }
    for (int32_t i = 0; i < argc; ++i) {
        if (!VM_IsValueEntry(frame, sp + 16 * i)) {
            VM_Fault(frame, "VM stack entry does not match its instruction's type");
            return false;
        }
    }
    return true;
}

// Releases argc values at sp and returns the address above them.
uint8_t* DropArguments(VMFrame* frame, uint8_t* sp, int32_t argc)
{
    for (int32_t i = 0; i < argc; ++i) {
        RValue v = VM_LoadValue(sp + 16 * i);
        // A string's count goes down inline.
        if (RValue_Kind(&v) == VALUE_STRING) SharedString_Release(v.pStr);
        else if (RValue_HoldsReference(&v)) RValue_Release(&v);
    }
    VM_ClearTags(frame, sp, int64_t(argc) * 16);
    return sp + 16 * int64_t(argc);
}

uint8_t* PushResult(VMFrame* frame, uint8_t* sp, const RValue& v)
{
    return VM_PushValue(frame, sp, v);
}

// Runs a native handler over argc values lying at sp; the result replaces
// them.
uint8_t* CallNative(VMFrame* frame, uint8_t* sp, int32_t argc, const char* name,
                    void (*call)(void* context, RValue* result, int32_t argc, RValue* args), void* context)
{
    RValue local[16];
    RValue* args = argc <= 16 ? local : static_cast<RValue*>(MM_Alloc(sizeof(RValue) * size_t(argc), false));
    for (int32_t i = 0; i < argc; ++i) args[i] = VM_LoadValue(sp + 16 * i);
    // The VM's calls hand the handler a real 0: a builtin that leaves its
    // result alone gives 0 to the script.
    RValue result;
    RValue_SetReal(&result, 0.0);
    {
        CTraceScope trace(name, -1);
        call(context, &result, argc, args);
    }
    if (args != local) MemoryManager_Free(args);
    // A nested run may have made another frame current.
    g_VMRun.currentFrame = frame;
    sp = DropArguments(frame, sp, argc);
    return PushResult(frame, sp, result);
}

struct BuiltinCall {
    CInstance* self;
    CInstance* other;
    int32_t id;
};

void RunBuiltin(void* context, RValue* result, int32_t argc, RValue* args)
{
    auto* c = static_cast<BuiltinCall*>(context);
    RValue* local[16];
    RValue** pointers = argc <= 16 ? local : static_cast<RValue**>(MM_Alloc(sizeof(RValue*) * size_t(argc), false));
    for (int32_t i = 0; i < argc; ++i) pointers[i] = &args[i];
    Builtin_Invoke(c->self, c->other, result, argc, c->id, pointers);
    if (pointers != local) MemoryManager_Free(pointers);
}

void RunExtension(void* context, RValue* result, int32_t argc, RValue* args)
{
    const int32_t id = *static_cast<int32_t*>(context);
    if (g_Code.extensionCall) g_Code.extensionCall(id, result, argc, args);
}

// The callee of a function object runs with the call's this as self and
// other, and its locals object continues the scope chain of the function
// (the locals of the code that made it), so a closure reads that code's
// variables through it.
[[gnu::noinline]] void EnterFunctionObject(VMFrame* frame, CScriptRef* function, ZuObjectBase* thisObject)
{
    if (thisObject) frame->self = frame->other = VM_InstanceOf(thisObject);
    // Code that uses "arguments" finds its arguments object in local 0.
    const CCode* code = function->m_code ? function->m_code : function->m_script->GetCode();
    auto makeArguments = Code_GetObjectHooks().makeArguments;
    if (code && (code->m_argumentFlags & 1) && makeArguments && frame->locals && frame->locals->m_slotCount > 0) {
        RValue* slot = frame->locals->GetSlot(0);
        ZuObjectBase_ReleaseValue(slot);
        makeArguments(slot, function, frame->argumentCount, frame->arguments);
    }
    if (RValue_Kind(&function->m_scope) != VALUE_OBJECT || !function->m_scope.pObj) return;
    if (!frame->locals) {
        frame->locals = VM_CreateLocals(0);
        frame->localsSupplied = 0;
    }
    frame->locals->m_scopeParent = function->m_scope.pObj;
}

// A call of a row that reads its arguments in place, with its declared
// count of N: the handler is given the stack's entries as they lie (aligned
// as a value is), its result goes where the first of them lay. Null when the
// call is not of that shape; nothing is changed then.
// Whether the top N entries can be handed over as they lie: aligned as a
// value is, inside the frame's stack, each a value, and no profiled frame;
// *references tells whether any of them holds a reference.
template <int32_t N>
[[gnu::always_inline]] inline bool ArgumentsLieInPlace(VMFrame* frame, uint8_t* sp, bool* references)
{
    if ((reinterpret_cast<uintptr_t>(sp) & (alignof(RValue) - 1)) != 0 || g_Profiler.profilingFrame) return false;
    if (VM_Ceiling(frame) - sp < 16 * N) return false;
    const RValue* args = reinterpret_cast<const RValue*>(sp);
    bool held = false;
    for (int32_t i = 0; i < N; ++i) {
        if (!VM_IsValueEntry(frame, sp + 16 * i)) return false;
        held |= RValue_HoldsReference(&args[i]);
    }
    *references = held;
    return true;
}

template <int32_t N>
uint8_t* CallBuiltinInPlace(VMFrame* frame, uint8_t* sp, const BuiltinEntry* entry)
{
    bool references;
    if (!ArgumentsLieInPlace<N>(frame, sp, &references)) return nullptr;
    RValue* args = reinterpret_cast<RValue*>(sp);
    // The VM's calls hand the handler a real 0 (see CallNative).
    RValue result;
    RValue_SetReal(&result, 0.0);
    const char* saved = g_Code.currentBuiltinName;
    g_Code.currentBuiltinName = entry->name;
    {
        CTraceScope trace(entry->name, -1);
        entry->handler(&result, frame->self, frame->other, N, args);
    }
    g_Code.currentBuiltinName = saved;
    g_VMRun.currentFrame = frame;
    uint8_t* top = sp + 16 * N;
    if (references) top = DropArguments(frame, sp, N);
    else VM_ClearTags(frame, sp, 16 * N);
    return VM_PushResultByFields(frame, top, result);
}

// The same through the row's direct form: no trace frame, no current
// builtin; null when the form declines or the call is not of that shape.
template <int32_t N>
uint8_t* CallBuiltinDirect(VMFrame* frame, uint8_t* sp, const BuiltinEntry* entry)
{
    bool references;
    if (!ArgumentsLieInPlace<N>(frame, sp, &references)) return nullptr;
    const RValue* args = reinterpret_cast<const RValue*>(sp);
    RValue result;
    RValue_SetReal(&result, 0.0);
    if (!entry->direct(&result, args)) return nullptr;
    uint8_t* top = sp + 16 * N;
    if (references) top = DropArguments(frame, sp, N);
    else VM_ClearTags(frame, sp, 16 * N);
    return VM_PushResultByFields(frame, top, result);
}

// (The caller has checked the row's direct form and count.)
[[gnu::noinline]] uint8_t* CallBuiltinDirect(VMFrame* frame, uint8_t* sp, int32_t argc, const BuiltinEntry* entry)
{
    switch (argc) {
    case 1: return CallBuiltinDirect<1>(frame, sp, entry);
    case 2: return CallBuiltinDirect<2>(frame, sp, entry);
    case 3: return CallBuiltinDirect<3>(frame, sp, entry);
    default: return nullptr;
    }
}

// (The caller has checked the row's mark and count.)
[[gnu::noinline]] uint8_t* CallBuiltinInPlace(VMFrame* frame, uint8_t* sp, int32_t argc, const BuiltinEntry* entry)
{
    if (!entry->handler) return nullptr;
    switch (argc) {
    case 1: return CallBuiltinInPlace<1>(frame, sp, entry);
    case 2: return CallBuiltinInPlace<2>(frame, sp, entry);
    case 3: return CallBuiltinInPlace<3>(frame, sp, entry);
    default: return nullptr;
    }
}

// Any other builtin call: the arguments copied into a block of the
// handler's own.
[[gnu::noinline]] uint8_t* CallBuiltinCopied(VMFrame* frame, uint8_t* sp, int32_t argc, int32_t id,
                                             const BuiltinEntry* entry)
{
    if (argc <= kBuiltinBlockArgs && VM_CanPop(frame, sp, int64_t(argc) * 16)) {
        // The values go straight into the block the handler is given, each
        // as its entry is checked; the stack's entries are released after
        // the call only when one of them holds a reference.
        RValue block[kBuiltinBlockArgs];
        bool references = false;
        for (int32_t i = 0; i < argc; ++i) {
            if (!VM_IsValueEntry(frame, sp + 16 * i)) {
                VM_Fault(frame, "VM stack entry does not match its instruction's type");
                return sp;
            }
            block[i] = VM_LoadValue(sp + 16 * i);
            references |= RValue_HoldsReference(&block[i]);
        }
        if (entry && entry->handler && entry->argumentCount <= kBuiltinBlockArgs) {
            // The VM's calls hand the handler a real 0 (see CallNative).
            RValue result;
            RValue_SetReal(&result, 0.0);
            {
                CTraceScope trace(entry->name, -1);
                if (g_Profiler.profilingFrame) [[unlikely]] {
                    Builtin_InvokeRow(entry, frame->self, frame->other, &result, argc, block);
                } else {
                    // What Builtin_InvokeRow does, in place; a profiled frame takes it to time the call.
                    for (int32_t i = argc; i < entry->argumentCount; ++i) RValue_SetUndefined(&block[i]);
                    const char* saved = g_Code.currentBuiltinName;
                    g_Code.currentBuiltinName = entry->name;
                    entry->handler(&result, frame->self, frame->other, argc, block);
                    g_Code.currentBuiltinName = saved;
                }
            }
            g_VMRun.currentFrame = frame;
            // The stack's entries still own what they hold (the handler had copies).
            if (references) {
                for (int32_t i = 0; i < argc; ++i) {
                    RValue v = VM_LoadValue(sp + 16 * i);
                    if (RValue_Kind(&v) == VALUE_STRING) SharedString_Release(v.pStr);
                    else if (RValue_HoldsReference(&v)) RValue_Release(&v);
                }
            }
            VM_ClearTags(frame, sp, int64_t(argc) * 16);
            return VM_PushResultByFields(frame, sp + 16 * int64_t(argc), result);
        }
    }
    if (!ArgumentsAreValues(frame, sp, argc)) return sp;
    if (!entry || !entry->handler) {
        VM_Report(frame, "DoCall :: unknown builtin function id %d", id);
        RValue undefined;
        RValue_SetUndefined(&undefined);
        return PushResult(frame, DropArguments(frame, sp, argc), undefined);
    }
    // More arguments than a block holds.
    BuiltinCall call{frame->self, frame->other, id};
    return CallNative(frame, sp, argc, entry->name, &RunBuiltin, &call);
}

[[gnu::always_inline]] inline uint8_t* CallBuiltinId(VMFrame* frame, uint8_t* sp, int32_t argc, int32_t id)
{
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (entry && entry->argumentsInPlace && entry->argumentCount == argc) {
        if (entry->direct && entry->handler)
            if (uint8_t* top = CallBuiltinDirect(frame, sp, argc, entry)) return top;
        if (uint8_t* top = CallBuiltinInPlace(frame, sp, argc, entry)) return top;
    }
    return CallBuiltinCopied(frame, sp, argc, id, entry);
}

uint8_t* CallExtension(VMFrame* frame, uint8_t* sp, int32_t argc, int32_t id)
{
    if (!ArgumentsAreValues(frame, sp, argc)) return sp;
    int32_t extension = id - FUNCTION_ID_EXTENSION_BASE;
    return CallNative(frame, sp, argc, "<extension>", &RunExtension, &extension);
}

int32_t ArgumentCount(uint32_t word)
{
    return int32_t(word & 0xFFFF);
}

uint8_t* CallValueChecked(int32_t argc, uint8_t* sp, VMFrame* frame);
uint8_t* CallFunctionValue(int32_t argc, uint8_t* sp, VMFrame* frame);

} // namespace

// A builtin call of the shape chosen at load, then the next instruction run
// as the loop would run it next, when the loop would find the room it keeps
// (and the frame not stopped, no throw pending), the code goes on and
// handlers have not nested too deep on the machine's stack; else back to
// the loop. (The loop's own run sets that depth; a checked run never goes on.)
VM_HANDLER(VM_CallBuiltin)
{
    return VM_RunNextInstruction(frame, CallBuiltinId(frame, sp, ArgumentCount(word), VM_Load<int32_t>(operand)));
}

uint8_t* VM_CallBuiltinDeclined(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const int32_t argc = ArgumentCount(word), id = VM_Load<int32_t>(operand);
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    uint8_t* top = nullptr;
    if (entry && entry->argumentsInPlace && entry->argumentCount == argc) top = CallBuiltinInPlace(frame, sp, argc, entry);
    return VM_RunNextInstruction(frame, top ? top : CallBuiltinCopied(frame, sp, argc, id, entry));
}

VM_HANDLER(DoCall)
{
    const uint32_t t = VM_Type1(word);
    const int32_t argc = ArgumentCount(word);
    if (t == VMT_INT) {
        if (!operand) {
            VM_Fault(frame, "DoCall :: Execution Engine type error");
            return sp;
        }
        const int32_t id = VM_Load<int32_t>(operand);
        if ((id >= 0 && id < FUNCTION_ID_SCRIPT_BASE) || id == FUNCTION_ID_SCRIPT_EXECUTE)
            return CallBuiltinId(frame, sp, argc, id);
        if (id >= FUNCTION_ID_SCRIPT_BASE && id < FUNCTION_ID_EXTENSION_BASE)
            return VM_CallScript(Script_Get(id - FUNCTION_ID_SCRIPT_BASE), argc, sp, frame, nullptr, nullptr);
        if (id >= FUNCTION_ID_EXTENSION_BASE) return CallExtension(frame, sp, argc, id);
        VM_Fault(frame, "DoCall :: unknown function id");
        return sp;
    }
    if (t != VMT_VAR) {
        VM_Report(frame, "DoCall :: Execution Engine type error");
        return sp;
    }
    return CallFunctionValue(argc, sp, frame);
}

namespace {

// The arguments a call of the function must have: its "length" when that is
// a count above zero (at most a million), else 0.
int32_t DeclaredLength(CScriptRef* function)
{
    const RValue* v = function->FindProperty("length");
    if (!v || RValue_Kind(v) != VALUE_REAL || !(v->val > 0)) return 0;
    return v->val > 1e6 ? 1000000 : int32_t(v->val);
}

// Adds undefined values after the argc arguments lying at sp until there
// are `count`: the arguments move down to make room, so they still end
// where the call's entries end. Returns where they now start (sp, with a
// fault, when the stack cannot grow).
uint8_t* PadArguments(VMFrame* frame, uint8_t* sp, int32_t argc, int32_t count)
{
    const int64_t extra = int64_t(count - argc) * 16;
    uint8_t* grown = VM_Reserve(sp, frame, extra + VM_STACK_RESERVE);
    if (!grown) return sp;
    sp = grown;
    uint8_t* const args = sp - extra;
    std::memmove(args, sp, size_t(argc) * 16);
    std::memmove(VM_TagAt(frame, args), VM_TagAt(frame, sp), size_t(argc) * 4);
    RValue undefined;
    RValue_SetUndefined(&undefined);
    for (int32_t i = count; i > argc; --i) VM_PushValue(frame, args + 16 * int64_t(i), undefined);
    return args;
}

// A call of a function value: [callee] [this] [arguments] on the stack.
uint8_t* CallValueChecked(int32_t argc, uint8_t* sp, VMFrame* frame)
{
    if (!VM_CheckEntries(frame, sp, VMT_VAR, VMT_VAR) || !ArgumentsAreValues(frame, sp + 32, argc)) return sp;
    RValue callee = VM_LoadValue(sp);
    RValue self = VM_LoadValue(sp + 16);
    VM_ClearTags(frame, sp, 32);
    sp += 32;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    if (RValue_Kind(&callee) == VALUE_OBJECT && callee.pObj && callee.pObj->IsFunction()) {
        auto* function = static_cast<CScriptRef*>(callee.pObj);
        // A bound function runs with its own this and its bound arguments
        // first, whatever the call gives.
        auto call = Code_GetObjectHooks().call;
        if (call && RValue_Kind(&function->m_boundThis) == VALUE_OBJECT && function->m_boundThis.pObj) {
            RValue_Release(&self);
            struct Bound {
                decltype(call) run;
                ZuObjectBase* function;
            } b{call, function};
            return CallNative(frame, sp, argc, "<bound>",
                              [](void* c, RValue* result, int32_t count, RValue* args) {
                                  auto* bb = static_cast<Bound*>(c);
                                  bb->run(nullptr, result, bb->function, count, args);
                              },
                              &b);
        }
        // A string, number or bool this is its wrapper object.
        RValue wrapper;
        RValue_SetUndefined(&wrapper);
        ZuObjectBase* thisObject =
            RValue_Kind(&self) == VALUE_OBJECT ? self.pObj : VM_ToObject(&self, &wrapper);
        if (RValue_Kind(&function->m_boundThis) == VALUE_OBJECT && function->m_boundThis.pObj)
            thisObject = function->m_boundThis.pObj;
        RValue_Release(&self);
        RValue_Release(&wrapper);
        if (function->m_script) {
            // Arguments the function names but the call does not give are
            // undefined.
            const int32_t length = DeclaredLength(function);
            if (length > argc) {
                uint8_t* const args = PadArguments(frame, sp, argc, length);
                if (args == sp) return sp;
                sp = args;
                argc = length;
            }
            const int32_t depth = VM_CallDepth(frame);
            sp = VM_CallScript(function->m_script, argc, sp, frame, nullptr, nullptr);
            if (VM_CallDepth(frame) > depth) EnterFunctionObject(frame, function, thisObject);
            return sp;
        }
        if (function->m_native) {
            CInstance* thisInstance = thisObject ? VM_InstanceOf(thisObject) : frame->self;
            struct Native {
                ScriptRefNative native;
                CInstance* self;
                CInstance* other;
            } n{function->m_native, thisInstance, thisObject ? thisInstance : frame->other};
            return CallNative(frame, sp, argc, "<native>",
                              [](void* c, RValue* result, int32_t count, RValue* args) {
                                  auto* nn = static_cast<Native*>(c);
                                  nn->native(result, nn->self, nn->other, count, args);
                              },
                              &n);
        }
        VM_ThrowTypeError(frame, "Invalid callv target #1");
    } else if (callee.kind == VALUE_UNSET) {
        VM_ThrowReferenceError(frame, "Invalid callv target");
    } else if (g_VMDebug.flags.badRefsCrash) {
        VM_ThrowTypeError(frame, "Invalid callv target #2");
    }
    RValue_Release(&callee);
    RValue_Release(&self);
    return PushResult(frame, DropArguments(frame, sp, argc), undefined);
}

} // namespace

namespace {

// The rare branches of a call stay out of line, so the common path saves
// few registers.
[[gnu::noinline, gnu::cold]] void FaultCallsTooDeep(VMFrame* frame)
{
    // Script calls live on the VM's stack, not the machine's; the bound
    // stops a script that calls itself without end with a clear error.
    char text[96];
    std::snprintf(text, sizeof text, "Script calls nested too deeply (more than %d calls)", kMaxCallDepth);
    VM_Fault(frame, text);
}

[[gnu::noinline, gnu::cold]] void TraceCall(const CScript* script)
{
    Console_Debug()->Output("script call = %s\n", script->m_name);
}

// The records never outnumber the calls the depth bound lets open (and the
// outermost record), so a call that finds room for its record is within
// the bound.
[[gnu::noinline]] void GrowCallRecords(VMFrame* frame)
{
    frame->callCapacity = frame->callCapacity > kMaxCallDepth / 2 ? kMaxCallDepth + 1 : frame->callCapacity * 2;
    const ptrdiff_t top = frame->callTop - frame->calls;
    frame->calls =
        static_cast<VMCallRecord*>(MM_Realloc(frame->calls, sizeof(VMCallRecord) * size_t(frame->callCapacity)));
    frame->callTop = frame->calls + top;
    VM_SetCallLimit(frame);
}

[[gnu::noinline, gnu::cold]] void FaultBadStart(VMFrame* frame)
{
    VM_Fault(frame, "Code start offset lies outside the code");
}

// Moves argc arguments lying at an unaligned sp to an aligned place below
// it, with their tags; returns where they now lie.
[[gnu::noinline]] uint8_t* AlignArguments(VMFrame* frame, uint8_t* sp, int32_t argc)
{
    // Handlers and argument readers see the arguments as RValues.
    uint8_t* args =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(sp) - uintptr_t(argc) * 16) & ~uintptr_t(15));
    std::memcpy(args, sp, size_t(argc) * 16);
    std::memcpy(VM_TagAt(frame, args), VM_TagAt(frame, sp), size_t(argc) * 4);
    VM_ClearTags(frame, sp, int64_t(argc) * 16);
    return args;
}

// The start of a script's code: the decoded instruction and its offset
// (checked once per call; code entries start at 0 unless they share a blob).
[[gnu::always_inline]] inline bool StartOf(VMFrame* frame, const VMBuffer* buffer, int32_t start, int32_t* cursor)
{
    if (start != 0 && !buffer->IsInstructionStart(start)) [[unlikely]] {
        FaultBadStart(frame);
        return false;
    }
    *cursor = buffer->index[start / 4];
    return true;
}

// The frame's code fields the loop reads, as a view holds them (the others
// are then the view's: the caller makes it the frame's view).
[[gnu::always_inline]] inline void CodeFromView(VMFrame* frame, const VMCalleeView& v)
{
    __builtin_memcpy(&frame->code, &v.code, VM_CODE_HOT_BYTES);
}

// All of them, for code the frame runs without a view.
void CodeFromViewWhole(VMFrame* frame, const VMCalleeView& v)
{
    __builtin_memcpy(&frame->code, &v.code, VM_CODE_BYTES);
}

// A view of the code the frame runs without one.
void CodeToView(const VMFrame* frame, VMCalleeView* v)
{
    __builtin_memcpy(&v->code, &frame->code, VM_CODE_BYTES);
}

// A frame running code without a view: the first call from the outermost
// code makes the frame's view of it; other code is copied into the record.
[[gnu::noinline]] void SaveCallerCode(VMFrame* frame, VMCallRecord* r)
{
    if (frame->callTop == frame->calls + 1) {
        CodeToView(frame, &frame->rootView);
        frame->view = r->view = &frame->rootView;
        return;
    }
    CodeToView(frame, &r->saved);
    r->view = nullptr;
    // Only the checked return restores code from a record's copy.
    r->withCount |= VM_CALL_UNCOMMON;
}

// Copies the state a call record saves, frame to record or back. The
// offsets (pc and cursor) end it and go as one 8-byte word of their own,
// the rest as one block: the step to a call stored them a moment before as
// the first half of a 16-byte copy (VM_StepTo), and a return often comes
// soon after its call stored them in the record, and a read reaching
// across the edge of a store still pending cannot be served from it: it
// waits for the store to reach the cache. (The asm keeps the compiler from
// joining the word to the copy before it.)
// The offsets copied are returned (pc in the low half, VM_OffsetsPc).
[[gnu::always_inline]] inline uint64_t CopySavedState(void* to, const void* from)
{
    constexpr size_t kBeforeOffsets = offsetof(VMFrame, pc) - offsetof(VMFrame, localsSupplied);
    static_assert(kBeforeOffsets + 8 == VM_CALL_SAVED_BYTES, "the offsets end the saved block");
    static_assert(offsetof(VMFrame, cursor) == offsetof(VMFrame, pc) + 4, "pc, then cursor");
    __builtin_memcpy(to, from, kBeforeOffsets);
    uint64_t offsets;
    __builtin_memcpy(&offsets, static_cast<const uint8_t*>(from) + kBeforeOffsets, 8);
    asm("" : "+r"(offsets));
    __builtin_memcpy(static_cast<uint8_t*>(to) + kBeforeOffsets, &offsets, 8);
    return offsets;
}

// Saves the caller's state, whose code's view is `view`, in a new call
// record (room for it checked); `uncommon` is VM_CALL_UNCOMMON for a call
// whose return cannot be a common one, else 0.
[[gnu::always_inline]] inline VMCallRecord& PushCallRecord(VMFrame* frame, const VMCalleeView* view,
                                                           uint8_t* returnTo, int32_t uncommon)
{
    VMCallRecord& r = *++frame->callTop;
    r.view = view;
    r.withCount = frame->withCount | uncommon;
    CopySavedState(&r.localsSupplied, &frame->localsSupplied);
    r.returnTo = returnTo;
    return r;
}

// Saves the caller's state in a new call record and makes the frame run the
// callee's code from the decoded instruction `cursor` at `start`, with argc
// arguments at args (locals are the caller's business).
[[gnu::always_inline]] inline void EnterCallee(VMFrame* frame, CScript* script, const CCode* code,
                                               VMBuffer* buffer, int32_t start, int32_t cursor, uint8_t* args,
                                               uint8_t* returnTo, int32_t argc)
{
    if (frame->callTop + 1 == frame->calls + frame->callCapacity) [[unlikely]]
        GrowCallRecords(frame);
    // Arguments moved to an aligned place no longer end at the return place.
    VMCallRecord& r =
        PushCallRecord(frame, frame->view, returnTo, args + 16 * int64_t(argc) == returnTo ? 0 : VM_CALL_UNCOMMON);
    if (!r.view) SaveCallerCode(frame, &r);
    // The script's view serves a return to this code when it is this code's.
    const VMCalleeView& v = script->m_callee;
    frame->view = start == 0 && v.generation == g_Code.codeGeneration && v.owner == code && v.buffer == buffer
                      ? &v
                      : nullptr;
    frame->ownBuffer = buffer;
    frame->code = buffer->data;
    frame->codeLength = buffer->length > 0 ? buffer->length : 0;
    frame->validLength = buffer->validLength;
    frame->decoded = buffer->decoded;
    frame->index = buffer->index;
    frame->pc = start;
    frame->cursor = cursor;
    frame->ownDebugLines = code->m_lineTable;
    frame->ownSource = code->m_sourceText ? code->m_sourceText : "";
    frame->ownCodeName = code->m_name ? code->m_name : script->m_name;
    frame->arguments = reinterpret_cast<RValue*>(args);
    frame->argumentCount = argc;
}

// Inlined into the call instructions; VM_CallScript is the entry for the
// rest of the runner.
[[gnu::always_inline]] inline uint8_t* CallScript(CScript* script, int32_t argc, uint8_t* sp, VMFrame* frame,
                                                  ZuObjectBase* locals)
{
    if (!ArgumentsAreValues(frame, sp, argc)) [[unlikely]]
        return sp;
    CCode* const code = script ? script->GetCode() : nullptr;
    VMBuffer* const buffer = code ? code->m_bytecode : nullptr;
    if (!buffer) [[unlikely]] {
        RValue zero;
        RValue_SetReal(&zero, 0);
        // Code compiled ahead of time does not run here: the call gives 0
        // in place of its arguments.
        if (!script) VM_Report(frame, "call to non-existent script\n");
        return PushResult(frame, DropArguments(frame, sp, argc), zero);
    }
    if (VM_CallDepth(frame) >= kMaxCallDepth) [[unlikely]] {
        FaultCallsTooDeep(frame);
        return sp;
    }
    if (g_VMDebug.trace || Switches_Get().trace) [[unlikely]]
        TraceCall(script);
    const int32_t start = code->m_bytecodeOffset;
    if (!buffer->ProofsHoldFrom(start)) [[unlikely]]
        buffer->DropProofs();
    if (!buffer->decoded) [[unlikely]]
        buffer->BuildIndex();
    int32_t cursor;
    if (!StartOf(frame, buffer, start, &cursor)) return sp;

    // Room for the callee, and for moving the arguments to an aligned place.
    uint8_t* grown = VM_Reserve(sp, frame, int64_t(argc) * 16 + 16 + VM_STACK_RESERVE);
    if (!grown) [[unlikely]]
        return sp;
    sp = grown;
    uint8_t* const returnTo = sp + int64_t(argc) * 16;
    uint8_t* args = sp;
    if (reinterpret_cast<uintptr_t>(sp) & 7) [[unlikely]]
        args = AlignArguments(frame, sp, argc);

    EnterCallee(frame, script, code, buffer, start, cursor, args, returnTo, argc);

    if (code->m_argumentFlags & 4) {
        frame->locals = nullptr;
        frame->localsSupplied = 1;
    } else if (locals) {
        frame->locals = locals;
        frame->localsSupplied = 1;
    } else if (code->m_locals <= 0) {
        // A script without locals gets no locals object: every local access
        // finds no slot in an empty object and in none alike, and a call
        // then costs no allocation.
        frame->locals = nullptr;
        frame->localsSupplied = 1;
    } else {
        frame->locals = VM_CreateLocals(code->m_locals);
        frame->localsSupplied = 0;
    }
    return VM_ProfileCall(frame, code, args);
}

} // namespace

uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMFrame* frame, ZuObjectBase* locals,
                       ZuObjectBase* context)
{
    (void)context;
    return CallScript(script, argc, sp, frame, locals);
}

namespace {

// The checked call of script `id` with argc arguments. The common call's
// ways off pass the count and id rather than the instruction's word and
// operand, so its own way keeps fewer values live.
[[gnu::noinline]] uint8_t* CallScriptByIdChecked(int32_t argc, int32_t id, uint8_t* sp, VMFrame* frame)
{
    return CallScript(Script_Get(id - FUNCTION_ID_SCRIPT_BASE), argc, sp, frame, nullptr);
}

} // namespace

namespace {

bool SameView(const VMCalleeView& a, const VMCalleeView& b)
{
    return a.cursor == b.cursor && a.owner == b.owner && a.code == b.code && a.buffer == b.buffer &&
           a.name == b.name && a.debugLines == b.debugLines && a.source == b.source &&
           a.codeLength == b.codeLength && a.validLength == b.validLength && a.decoded == b.decoded &&
           a.index == b.index && a.localsToMake == b.localsToMake &&
           a.localsUnreachedAt == b.localsUnreachedAt;
}

// Gathers what a call of the script sets in the frame; false (and the view
// left invalid) when the common call cannot run it: no bytecode, code that
// does not start its buffer, holds no whole instruction, or a buffer not
// indexed yet (the checked path indexes it).
[[gnu::noinline]] bool PrepareCallee(CScript* script)
{
    script->m_callee.generation = 0;
    const CCode* const code = script->m_code;
    VMBuffer* const buffer = code ? code->m_bytecode : nullptr;
    // (A common call may run the first instruction itself: there is one.)
    if (!buffer || !buffer->decoded || code->m_bytecodeOffset != 0 || buffer->validLength <= 0) return false;
    if (!buffer->ProofsHoldFrom(0)) buffer->DropProofs();
    VMCalleeView v;
    v.cursor = buffer->index[0];
    v.owner = code;
    v.code = buffer->data;
    v.buffer = buffer;
    v.name = code->m_name ? code->m_name : script->m_name;
    v.debugLines = code->m_lineTable;
    v.source = code->m_sourceText ? code->m_sourceText : "";
    v.codeLength = buffer->length > 0 ? buffer->length : 0;
    v.validLength = buffer->validLength;
    v.decoded = buffer->decoded;
    v.index = buffer->index;
    v.localsToMake = (code->m_argumentFlags & 4) || code->m_locals <= 0 ? 0 : code->m_locals;
    // Code that uses its arguments object finds it in local 0.
    const bool unreached = !(code->m_argumentFlags & 1) && !VM_CodeReachesLocals(buffer->data, buffer->length);
    v.localsUnreachedAt = unreached ? g_Code.builtinTableVersion : 0;
    v.generation = g_Code.codeGeneration;
    // Open calls of the script's old code still return through its view.
    if (!SameView(script->m_callee, v)) VM_RetireCalleeView(&script->m_callee);
    script->m_callee = v;
    return true;
}

// A call whose callee's view must be made first.
uint8_t* CallAtSiteAgain(int32_t argc, VMCallSite* site, uint8_t* sp, VMFrame* frame);

// The checked call of the site's script.
[[gnu::noinline]] uint8_t* CallAtSiteChecked(int32_t argc, const VMCallSite* site, uint8_t* sp, VMFrame* frame)
{
    return CallScriptByIdChecked(argc, int32_t(site->operand), sp, frame);
}

// A site whose view does not hold in this generation: the script's view is
// checked against its code and buffer as they are now (made again when it
// does not hold) and kept at the site, or the call takes the checked way.
[[gnu::noinline]] uint8_t* FindSiteView(int32_t argc, VMCallSite* site, uint8_t* sp, VMFrame* frame)
{
    const int32_t id = int32_t(site->operand);
    CScript* const script = Script_Get(id - FUNCTION_ID_SCRIPT_BASE);
    if (!script) return CallScriptByIdChecked(argc, id, sp, frame);
    const CCode* const code = script->m_code;
    const VMCalleeView& v = script->m_callee;
    if ((v.generation != g_Code.codeGeneration || v.owner != code || code->m_bytecode != v.buffer) &&
        !PrepareCallee(script))
        return CallScriptByIdChecked(argc, id, sp, frame);
    site->view = &v;
    site->first = &v.decoded[v.cursor];
    site->generation = g_Code.codeGeneration;
    return CallAtSiteAgain(argc, site, sp, frame);
}

// A call from code without a view: from the outermost code it makes the
// frame's view of it and goes on as usual; other code takes the checked
// path, which copies the code fields into the record.
[[gnu::noinline]] uint8_t* CallFromCodeWithoutView(int32_t argc, VMCallSite* site, uint8_t* sp, VMFrame* frame)
{
    if (VM_InCall(frame)) return CallAtSiteChecked(argc, site, sp, frame);
    CodeToView(frame, &frame->rootView);
    frame->view = &frame->rootView;
    return CallAtSiteAgain(argc, site, sp, frame);
}

} // namespace

namespace {

// The callee's localsSupplied, argument count and locals, stored as one
// 16-byte block. The callee's own calls copy that block into their records
// with one 16-byte read, and a read reaching over several smaller stores
// still pending waits until they reach the cache: in recursion the copy
// comes a few instructions after these stores.
[[gnu::always_inline]] inline void SetCalleeState(VMFrame* frame, int32_t localsSupplied, int32_t argc,
                                                  ZuObjectBase* locals)
{
    static_assert(offsetof(VMFrame, argumentCount) == offsetof(VMFrame, localsSupplied) + 4 &&
                      offsetof(VMFrame, locals) == offsetof(VMFrame, localsSupplied) + 8,
                  "the three lie together");
    const uint64_t counts = uint64_t(uint32_t(localsSupplied)) | uint64_t(uint32_t(argc)) << 32;
    const __m128i block = _mm_set_epi64x(int64_t(reinterpret_cast<uintptr_t>(locals)), int64_t(counts));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&frame->localsSupplied), block);
}

// Self and other both set to one instance, as one 16-byte store (see above).
[[gnu::always_inline]] inline void SetSelfAndOther(VMFrame* frame, CInstance* instance)
{
    static_assert(offsetof(VMFrame, other) == offsetof(VMFrame, self) + 8, "self and other lie together");
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&frame->self),
                     _mm_set1_epi64x(int64_t(reinterpret_cast<uintptr_t>(instance))));
}

// Whether a call of the view's code needs a locals object (or, for a
// function value, one to carry the function's scope): unless the code
// cannot reach them, a debugger, which shows every frame's locals, is
// attached, or the builtin table changed since the code was looked at.
[[gnu::always_inline]] inline bool NeedsLocals(const VMCalleeView& v)
{
    return v.localsUnreachedAt != g_Code.builtinTableVersion || v.localsUnreachedAt == 0 || g_VMDebug.debugging;
}

// Whether the `count` entries at p are values, two tags at a time.
[[gnu::always_inline]] inline bool ValueTags(const VMFrame* frame, const uint8_t* p, int32_t count)
{
    const uint8_t* tags = VM_TagAt(frame, p);
    constexpr uint8_t kValueTags[8] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT,
                                       VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    uint64_t want2;
    __builtin_memcpy(&want2, kValueTags, 8);
    for (; count >= 2; count -= 2, tags += 8) {
        uint64_t have;
        __builtin_memcpy(&have, tags, 8);
        if (have != want2) return false;
    }
    if (count) {
        uint32_t have;
        __builtin_memcpy(&have, tags, 4);
        if (have != uint32_t(want2)) return false;
    }
    return true;
}

// The frame's offsets at the start of a callee entered through its view.
[[gnu::always_inline]] inline void VM_StartCallee(VMFrame* frame, const VMCalleeView& v)
{
    frame->pc = 0;
    frame->cursor = v.cursor;
}

// Enters a callee whose arguments lie at args: the caller's record, the
// callee's code from its view (a script calling itself already runs it),
// the arguments where they lie and the callee's stack above them. The
// caller then sets the offsets: the callee's start (VM_StartCallee), or
// those after its first instruction when it runs it.
// The argument count is set with the locals (SetCalleeState).
[[gnu::always_inline]] inline void EnterCallee(VMFrame* frame, const VMCalleeView* view, const VMCalleeView& v,
                                               uint8_t* args, int32_t argc)
{
    PushCallRecord(frame, view, args + int64_t(argc) * 16, 0);
    if (view != &v) {
        CodeFromView(frame, v);
        frame->view = &v;
    }
    frame->arguments = reinterpret_cast<RValue*>(args);
}

// The callee's first instruction, run as the loop would run it next (the
// frame's offsets those of the loop's step to it), when the loop would find
// the room it keeps (and the frame not stopped) and handlers have not nested
// too deep on the machine's stack; else back to the loop at the callee's
// start. (A view is made only of code that holds an instruction.)
// `first` is the view's first decoded instruction.
[[gnu::always_inline]] inline uint8_t* RunFirstInstruction(VMFrame* frame, const VMCalleeView& v,
                                                           const VMDecoded& first, uint8_t* sp)
{
    if (VM_NativeStackPointer() < frame->nativeFloor || reinterpret_cast<uintptr_t>(sp) < frame->roomFloor)
        [[unlikely]] {
        VM_StartCallee(frame, v);
        return sp;
    }
    VM_StepTo(frame, first);
    return first.handler(first.word, sp, first.operand, frame);
}
[[gnu::always_inline]] inline uint8_t* RunFirstInstruction(VMFrame* frame, const VMCalleeView& v, uint8_t* sp)
{
    return RunFirstInstruction(frame, v, v.decoded[v.cursor], sp);
}

// The end of a call whose callee declares locals: a tail call off the
// common path, which then makes no call and saves no registers.
[[gnu::noinline]] uint8_t* GiveLocals(VMFrame* frame, const CCode* code, const VMCalleeView& v, uint8_t* sp,
                                      int32_t argc)
{
    if (NeedsLocals(v)) SetCalleeState(frame, 0, argc, VM_CreateLocals(v.localsToMake));
    else SetCalleeState(frame, 1, argc, nullptr);
    // A profiled call opens its marker and the callee starts from the loop.
    if (g_Profiler.profilingFrame) [[unlikely]]
        return VM_ProfileCallBegin(frame, code, sp);
    return RunFirstInstruction(frame, v, sp);
}

// The common call: a bytecode script of the table whose code starts its
// buffer, value arguments lying aligned, room for the callee and its
// record, no trace. Unless the callee needs a locals object it makes no
// call of its own, so it runs without saving registers; anything else
// takes the checked path, which finds and reports what is wrong. With
// kProven the load-time check has shown that the arguments are values the
// caller pushed, so neither their tags nor the caller's floor are looked at.
// argc and id are the instruction's argument count and script id.
template <bool kProven>
[[gnu::always_inline]] inline uint8_t* CallAtSite(int32_t argc, VMCallSite* site, uint8_t* sp, VMFrame* frame)
{
    const int64_t argBytes = int64_t(argc) * 16;
    if ((!kProven && VM_Ceiling(frame) - sp < argBytes) || sp - frame->block < argBytes + 16 + VM_STACK_RESERVE ||
        (reinterpret_cast<uintptr_t>(sp) & 7)) [[unlikely]]
        return CallAtSiteChecked(argc, site, sp, frame);
    // The arguments' tags, two values at a time.
    if (!kProven && !ValueTags(frame, sp, argc)) [[unlikely]]
        return CallAtSiteChecked(argc, site, sp, frame);
    // The site's view was found valid for its script's code and buffer in
    // this generation, and nothing has been freed or bound again since.
    if (site->generation != g_Code.codeGeneration) [[unlikely]]
        return FindSiteView(argc, site, sp, frame);
    const VMCalleeView& v = *site->view;
    // A full set of records, a trace and a profiled frame all stop at the
    // call limit.
    if (reinterpret_cast<uintptr_t>(frame->callTop) >= frame->callLast) [[unlikely]]
        return CallAtSiteChecked(argc, site, sp, frame);
    const VMCalleeView* const view = frame->view;
    if (!view) [[unlikely]]
        return CallFromCodeWithoutView(argc, site, sp, frame);
    // (A return from more than four arguments finds them too many itself.)
    EnterCallee(frame, view, v, sp, argc);
    if (v.localsToMake > 0) [[unlikely]] {
        VM_StartCallee(frame, v);
        return GiveLocals(frame, v.owner, v, sp, argc);
    }
    frame->argumentCount = argc;
    frame->locals = nullptr;
    frame->localsSupplied = 1;
    // (A profiled frame's calls took the checked way at the call limit.)
    return RunFirstInstruction(frame, v, *site->first, sp);
}

inline VMCallSite* SiteOfCall(const uint8_t* operand)
{
    return reinterpret_cast<VMCallSite*>(const_cast<uint8_t*>(operand));
}

} // namespace

VM_HANDLER(VM_CallScriptInCode)
{
    return CallScriptByIdChecked(ArgumentCount(word), VM_Load<int32_t>(operand), sp, frame);
}

VM_HANDLER(VM_CallScriptById)
{
    return CallAtSite<false>(ArgumentCount(word), SiteOfCall(operand), sp, frame);
}

VM_HANDLER(VM_CallScriptByIdProven)
{
    return CallAtSite<true>(ArgumentCount(word), SiteOfCall(operand), sp, frame);
}

namespace {

// A call at a site made again once its way off has prepared what it lacked.
[[gnu::noinline]] uint8_t* CallAtSiteAgain(int32_t argc, VMCallSite* site, uint8_t* sp, VMFrame* frame)
{
    return CallAtSite<false>(argc, site, sp, frame);
}

} // namespace

namespace {

// Binds what a function value's call adds to a script call once the callee
// is entered: this as self and other, and the function's scope as the
// parent of the callee's locals. The arguments object and a scope for a
// callee without locals go the way EnterFunctionObject goes.
[[gnu::always_inline]] inline void BindFunction(VMFrame* frame, CScriptRef* function, ZuObjectBase* thisObject,
                                                const CCode* code)
{
    if (thisObject) SetSelfAndOther(frame, VM_InstanceOf(thisObject));
    const bool scoped = RValue_Kind(&function->m_scope) == VALUE_OBJECT && function->m_scope.pObj;
    if (code->m_argumentFlags & 1) [[unlikely]] {
        EnterFunctionObject(frame, function, thisObject);
    } else if (scoped) {
        if (frame->locals) frame->locals->m_scopeParent = function->m_scope.pObj;
        else EnterFunctionObject(frame, function, thisObject);
    }
}

// The end of a function value's call whose callee needs its locals (or
// one to carry the function's scope): off the common path, which then makes
// no call of its own and saves no registers. The view is the callee's code's
// (v.owner, checked by the caller). Six arguments, all in registers, so the
// callers reach it by a jump.
[[gnu::noinline]] uint8_t* EnterWithLocals(VMFrame* frame, CScriptRef* function, ZuObjectBase* thisObject,
                                           const VMCalleeView& v, uint8_t* args, int32_t argc)
{
    const CCode* const code = v.owner;
    if (v.localsToMake > 0) SetCalleeState(frame, 0, argc, VM_CreateLocals(v.localsToMake));
    else SetCalleeState(frame, 1, argc, nullptr);
    BindFunction(frame, function, thisObject, code);
    // A profiled call opens its marker and the callee starts from the loop.
    if (g_Profiler.profilingFrame) [[unlikely]]
        return VM_ProfileCallBegin(frame, code, args);
    return RunFirstInstruction(frame, v, args);
}

uint8_t* CallFunctionValue(int32_t argc, uint8_t* sp, VMFrame* frame);

// A function value's call whose callee's view must be made first.
[[gnu::noinline]] uint8_t* PrepareAndCallValue(int32_t argc, uint8_t* sp, VMFrame* frame, CScript* script)
{
    if (!PrepareCallee(script)) return CallValueChecked(argc, sp, frame);
    return CallFunctionValue(argc, sp, frame);
}

// From the outermost code the first call makes the frame's view of it;
// other code without a view takes the checked way.
[[gnu::noinline]] uint8_t* CallValueFromCodeWithoutView(int32_t argc, uint8_t* sp, VMFrame* frame)
{
    if (VM_InCall(frame)) return CallValueChecked(argc, sp, frame);
    CodeToView(frame, &frame->rootView);
    frame->view = &frame->rootView;
    return CallFunctionValue(argc, sp, frame);
}

// A function value's call whose callee is bytecode takes the common call's
// way: [callee] [this] [arguments] lying aligned, the callee a function
// object of a script (not bound to a this of its own) whose code starts its
// buffer, an object as this, room for the callee and its record, no trace.
// The callee runs with its arguments where they lie; the two entries below
// them fall under its stack. Anything else goes the checked way, which
// finds and reports what is wrong; nothing is changed before that. A
// callee whose code cannot reach its locals gets none, and no scope.
uint8_t* CallFunctionValue(int32_t argc, uint8_t* sp, VMFrame* frame)
{
    const int64_t bytes = int64_t(argc) * 16 + 32;
    if (VM_Ceiling(frame) - sp < bytes || sp - frame->block < bytes + 16 + VM_STACK_RESERVE ||
        (reinterpret_cast<uintptr_t>(sp) & 7) || !ValueTags(frame, sp, argc + 2)) [[unlikely]]
        return CallValueChecked(argc, sp, frame);
    const RValue callee = VM_LoadValue(sp), self = VM_LoadValue(sp + 16);
    if (RValue_Kind(&callee) != VALUE_OBJECT || !callee.pObj || !callee.pObj->IsFunction() ||
        RValue_Kind(&self) != VALUE_OBJECT) [[unlikely]]
        return CallValueChecked(argc, sp, frame);
    auto* const function = static_cast<CScriptRef*>(callee.pObj);
    CScript* const script = function->m_script;
    if (!script || (RValue_Kind(&function->m_boundThis) == VALUE_OBJECT && function->m_boundThis.pObj)) [[unlikely]]
        return CallValueChecked(argc, sp, frame);
    const CCode* const code = script->m_code;
    const VMCalleeView& v = script->m_callee;
    // A function's length is at most its code's argument count (bound
    // functions have fewer), so a call giving that many needs no padding.
    if (!code || (function->m_code && function->m_code != code) || argc < code->m_arguments) [[unlikely]]
        return CallValueChecked(argc, sp, frame);
    if (v.generation != g_Code.codeGeneration || v.owner != code || code->m_bytecode != v.buffer) [[unlikely]]
        return PrepareAndCallValue(argc, sp, frame, script);
    if (reinterpret_cast<uintptr_t>(frame->callTop) >= frame->callLast) [[unlikely]]
        return CallValueChecked(argc, sp, frame);
    const VMCalleeView* const view = frame->view;
    if (!view) [[unlikely]]
        return CallValueFromCodeWithoutView(argc, sp, frame);
    uint8_t* const args = sp + 32;
    EnterCallee(frame, view, v, args, argc);
    if (NeedsLocals(v)) [[unlikely]] {
        VM_StartCallee(frame, v);
        return EnterWithLocals(frame, function, self.pObj, v, args, argc);
    }
    // Code that cannot reach its locals cannot reach the function's scope
    // either (the scope hangs off them): neither is made.
    SetCalleeState(frame, 1, argc, nullptr);
    if (self.pObj) SetSelfAndOther(frame, VM_InstanceOf(self.pObj));
    // (A profiled frame's calls took the checked way at the call limit.)
    return RunFirstInstruction(frame, v, args);
}

} // namespace

namespace {

uint8_t* CallMethod(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// A method call whose site does not hold the function found: the same checks
// as a function value's common call (above) are made on it, its script's
// view is made when it does not hold, and the site keeps both for the next
// call. Anything else runs the push of this alone, and the others follow
// one by one with their own checks and messages; nothing is changed before
// that.
// (Its four arguments are the handler's, so the call's way to it is a jump:
// what it needs is found again from the frame.)
[[gnu::noinline]] uint8_t* FindMethodView(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMDecoded* const steps = &frame->decoded[frame->cursor];
    const RValue* const method =
        vmsite::NodeOf<false>(vmsite::LocalObject(frame, operand), vmsite::SiteOf(steps[1].operand));
    ZuObjectBase* const object = method && RValue_Kind(method) == VALUE_OBJECT ? method->pObj : nullptr;
    auto* const site = reinterpret_cast<VMMethodSite*>(const_cast<uint8_t*>(steps[2].operand));
    const int32_t argc = ArgumentCount(steps[2].word);
    if (!object || !object->IsFunction()) return VM_LocalPushFast(word, sp, operand, frame);
    auto* const function = static_cast<CScriptRef*>(object);
    CScript* const script = function->m_script;
    if (!script || (RValue_Kind(&function->m_boundThis) == VALUE_OBJECT && function->m_boundThis.pObj))
        return VM_LocalPushFast(word, sp, operand, frame);
    const CCode* const code = script->m_code;
    if (!code || (function->m_code && function->m_code != code) || argc < code->m_arguments)
        return VM_LocalPushFast(word, sp, operand, frame);
    const VMCalleeView& v = script->m_callee;
    if ((v.generation != g_Code.codeGeneration || v.owner != code || code->m_bytecode != v.buffer) &&
        !PrepareCallee(script))
        return VM_LocalPushFast(word, sp, operand, frame);
    site->function = function;
    site->view = &v;
    site->first = &v.decoded[v.cursor];
    site->generation = g_Code.codeGeneration;
    site->functionsFreed = g_Code.functionsFreed;
    return CallMethod(word, sp, operand, frame);
}

// From the outermost code the first call makes the frame's view of it;
// other code without a view runs the instructions one by one.
[[gnu::noinline]] uint8_t* CallMethodFromCodeWithoutView(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                         VMFrame* frame)
{
    if (VM_InCall(frame)) return VM_LocalPushFast(word, sp, operand, frame);
    CodeToView(frame, &frame->rootView);
    frame->view = &frame->rootView;
    return CallMethod(word, sp, operand, frame);
}

// Runs at the push of this; the loop has moved on to the local's push with
// the method's read, which begins the two steps that follow it: the read's
// site and the call.v, whose site keeps the function it last called. The
// callee and this are read where they lie; the callee is the site's
// function (else FindMethodView checks it as a function value's common call
// checks its callee), and the call is entered as that call enters it, its
// arguments where they lie. Anything else runs the push of this alone, and
// the others follow one by one with their own checks and messages; nothing
// is changed before that.
uint8_t* CallMethod(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMDecoded* const steps = &frame->decoded[frame->cursor];
    ZuObjectBase* const thisObject = vmsite::LocalObject(frame, operand);
    const RValue* const method = vmsite::NodeOf<false>(thisObject, vmsite::SiteOf(steps[1].operand));
    if (!method || RValue_Kind(method) != VALUE_OBJECT) [[unlikely]]
        return VM_LocalPushFast(word, sp, operand, frame);
    const VMDecoded& call = steps[2];
    const int32_t argc = ArgumentCount(call.word);
    const int64_t bytes = int64_t(argc) * 16;
    // As much room as the call finds once the callee and this are pushed.
    if (VM_Ceiling(frame) - sp < bytes || sp - frame->block < bytes + 80 + VM_STACK_RESERVE ||
        (reinterpret_cast<uintptr_t>(sp) & 7) || !ValueTags(frame, sp, argc)) [[unlikely]]
        return VM_LocalPushFast(word, sp, operand, frame);
    auto* const site = reinterpret_cast<VMMethodSite*>(const_cast<uint8_t*>(call.operand));
    // The function the site found, its script's code and view as they were
    // then: no function deleted since (so this is no other at its address)
    // and nothing freed or bound again.
    if (method->pObj != site->function || site->generation != g_Code.codeGeneration ||
        site->functionsFreed != g_Code.functionsFreed) [[unlikely]]
        return FindMethodView(word, sp, operand, frame);
    auto* const function = static_cast<CScriptRef*>(method->pObj);
    const VMCalleeView& v = *site->view;
    if (reinterpret_cast<uintptr_t>(frame->callTop) >= frame->callLast) [[unlikely]]
        return VM_LocalPushFast(word, sp, operand, frame);
    const VMCalleeView* const view = frame->view;
    if (!view) [[unlikely]]
        return CallMethodFromCodeWithoutView(word, sp, operand, frame);
    // The caller goes on after the call.v.
    VM_StepTo(frame, call);
    EnterCallee(frame, view, v, sp, argc);
    if (NeedsLocals(v)) [[unlikely]] {
        VM_StartCallee(frame, v);
        return EnterWithLocals(frame, function, thisObject, v, sp, argc);
    }
    SetCalleeState(frame, 1, argc, nullptr);
    SetSelfAndOther(frame, VM_InstanceOf(thisObject));
    // (A profiled frame's calls took the checked way at the call limit.)
    return RunFirstInstruction(frame, v, *site->first, sp);
}

} // namespace

VM_HANDLER(VM_CallMethodOfLocal)
{
    return CallMethod(word, sp, operand, frame);
}

namespace {

// What a return leaves behind that the common case does not have: with
// blocks still open, entries the callee left on its stack, references in
// the arguments, arguments moved for alignment. Releases them and clears
// the tags of everything between sp and the return place.
[[gnu::noinline]] void ReleaseCallee(uint8_t* sp, VMFrame* frame, const VMCallRecord& r)
{
    while (frame->withCount > VM_WithFloor(r)) VM_CloseWith(frame->withs[--frame->withCount], frame, false);
    // What the callee left on its stack, then its arguments.
    uint8_t* const args = VM_Ceiling(frame);
    const int32_t argc = frame->argumentCount;
    VM_ReleaseEntries(frame, sp, args);
    for (int32_t i = 0; i < argc; ++i) {
        RValue v = VM_LoadValue(args + 16 * i);
        if (RValue_HoldsReference(&v)) RValue_Release(&v);
    }
    VM_ClearTags(frame, args, int64_t(argc) * 16);
    if (r.returnTo > sp) VM_ClearTags(frame, sp, r.returnTo - sp);
}

// Whether a return has nothing to release: a call the record does not
// mark uncommon (so at most four arguments, lying where the call found
// them), no with-block opened in the callee, nothing left above its
// arguments and no argument holding a reference.
// Whether the arguments lying at sp hold no reference (false for more than
// a common return looks at).
[[gnu::always_inline]] inline bool ArgumentsHoldNoReference(const uint8_t* sp, const VMFrame* frame)
{
    // Unrolled: a common return has at most four (more go the checked way).
    // Reals (kind 0) are the common arguments: the kinds of all of them are
    // or-ed together and looked at once; only a non-real sends the return
    // to the look at each.
    static_assert(VM_COMMON_RETURN_ARGUMENTS == 4, "the cases below cover four arguments");
    static_assert(VALUE_REAL == 0, "a real's kind is 0");
    const auto kind = [sp](int32_t i) { return VM_Load<uint32_t>(sp + 16 * i + offsetof(RValue, kind)); };
    const int32_t argc = frame->argumentCount;
    if (uint32_t(argc) > 4) return false;
    if (argc == 0) return true;
    // Tests of the count, not a table: one argument costs a test and a load.
    uint32_t kinds = kind(0);
    if (argc != 1) {
        kinds |= kind(1);
        if (argc != 2) {
            kinds |= kind(2);
            if (argc != 3) kinds |= kind(3);
        }
    }
    if ((kinds & 0x00FFFFFFu) == 0) [[likely]]
        return true;
    // Not all reals: each one looked at (no call, so the common way saves
    // no registers for one).
    for (int32_t i = 0; i < argc; ++i) {
        const RValue v = VM_LoadValue(sp + 16 * i);
        if (RValue_HoldsReference(&v)) return false;
    }
    return true;
}

// A callee that ends at its arguments (sp, the stack pointer above
// whatever it returns) with no with-block of its own open, through a record
// not marked uncommon.
[[gnu::always_inline]] inline bool CalleeEndsClean(const uint8_t* sp, const VMFrame* frame, const VMCallRecord& r)
{
    return frame->withCount == r.withCount && sp == VM_Ceiling(frame);
}

[[gnu::always_inline]] inline bool NothingToRelease(const uint8_t* sp, const VMFrame* frame, const VMCallRecord& r)
{
    return CalleeEndsClean(sp, frame, r) && ArgumentsHoldNoReference(sp, frame);
}

// What a return put back that the step into the caller's next instruction
// goes on from, held in registers rather than read back from the frame: the
// caller's decoded entries and offsets.
struct VMWayOn {
    const VMDecoded* decoded;
    uint64_t offsets;  // pc, then cursor (VM_OffsetsPc, VM_OffsetsCursor)
};

// The caller's state comes back from its record and its code's view; the
// offset of the instruction that returned stays until the next one runs.
// Whether the caller runs other code than the callee did.
// With kCommon the record is one a common return takes, which always has
// a view: a record whose caller's code is its own copy is marked uncommon.
// With `on`, what it put back is kept there too.
template <bool kCommon = true>
[[gnu::always_inline]] inline bool RestoreCaller(VMFrame* frame, const VMCallRecord& r, VMWayOn* on = nullptr)
{
    const uint64_t offsets = CopySavedState(&frame->localsSupplied, &r.localsSupplied);
    if (on) on->offsets = offsets;
    // A return into the same script's code leaves the code fields alone.
    if (!kCommon && !r.view) {
        CodeFromViewWhole(frame, r.saved);
        frame->view = nullptr;
        if (on) on->decoded = r.saved.decoded;
        return true;
    }
    if (r.view != frame->view) {
        CodeFromView(frame, *r.view);
        frame->view = r.view;
        if (on) on->decoded = r.view->decoded;
        return true;
    }
    if (on) on->decoded = frame->decoded;
    return false;
}

[[gnu::noinline]] void DisposeLocals(ZuObjectBase* locals)
{
    VM_DisposeLocals(locals);
}

// Inlined into the return instruction; VM_ReturnFromCall is the entry for
// unwinding from outside.
[[gnu::always_inline]] inline uint8_t* ReturnFromCall(uint8_t* sp, VMFrame* frame)
{
    if (frame->callTop <= frame->calls) [[unlikely]]
        return sp;
    // Read in place: nothing below adds a call record.
    const VMCallRecord& r = *frame->callTop--;
    uint8_t* const returnTo = r.returnTo;
    if (NothingToRelease(sp, frame, r)) [[likely]]
        VM_ClearTags(frame, sp, returnTo - sp);
    else
        ReleaseCallee(sp, frame, r);

    ZuObjectBase* const calleeLocals = frame->localsSupplied ? nullptr : frame->locals;
    RestoreCaller<false>(frame, r);
    if (calleeLocals) [[unlikely]]
        DisposeLocals(calleeLocals);
    return VM_ProfileReturn(frame, returnTo);
}

} // namespace

uint8_t* VM_ReturnFromCall(uint8_t* sp, VMFrame* frame)
{
    return ReturnFromCall(sp, frame);
}

namespace {

// A run off a callee's end that is not the common one: the checked return,
// then its 0 pushed.
[[gnu::noinline]] uint8_t* ReturnOffEndChecked(uint8_t* sp, VMFrame* frame)
{
    RValue zero;
    RValue_SetReal(&zero, 0);
    sp = ReturnFromCall(sp, frame);
    return VM_PushValue(frame, sp, zero);
}

} // namespace

uint8_t* VM_ReturnOffEnd(uint8_t* sp, VMFrame* frame)
{
    RValue zero;
    RValue_SetReal(&zero, 0);
    // The common case, as a ret.v of the 0 lying just below the callee's
    // arguments would return it: a script call open (the outermost record
    // is marked uncommon), no locals object, nothing left on the stack.
    const VMCallRecord& r = *frame->callTop;
    if (frame->localsSupplied && NothingToRelease(sp, frame, r)) [[likely]] {
        --frame->callTop;
        uint8_t* const returnTo = r.returnTo;
        VMWayOn on;
        RestoreCaller(frame, r, &on);
        // A statement's call drops the 0 at once: its popz is run here.
        const VMDecoded& next = on.decoded[VM_OffsetsCursor(on.offsets)];
        if (next.handler == &VM_DropCallResult) {
            VM_StepTo(frame, next);
            return VM_RunNextAt(frame, returnTo, on.decoded, VM_OffsetsAfter(next));
        }
        return VM_RunNextAt(frame, VM_PushValue(frame, returnTo, zero), on.decoded, on.offsets);
    }
    return ReturnOffEndChecked(sp, frame);
}

uint8_t* VM_ReturnAtEnd(uint8_t* sp, VMFrame* frame)
{
    if (VM_NativeStackPointer() < frame->nativeFloor || reinterpret_cast<uintptr_t>(sp) < frame->roomFloor ||
        frame->pc < frame->codeLength || !VM_InCall(frame)) [[unlikely]]
        return sp;
    return VM_ReturnOffEnd(sp, frame);
}

namespace {

inline void CopyEntryBytes(void* to, const void* from, int32_t bytes)
{
    switch (bytes) {
    case 16: __builtin_memcpy(to, from, 16); break;
    case 8: __builtin_memcpy(to, from, 8); break;
    case 4: __builtin_memcpy(to, from, 4); break;
    case 2: __builtin_memcpy(to, from, 2); break;
    case 1: __builtin_memcpy(to, from, 1); break;
    default: break;
    }
}

} // namespace

namespace {

[[gnu::noinline]] uint8_t* ReturnChecked(uint32_t word, uint8_t* sp, VMFrame* frame);

} // namespace

namespace {

uint8_t* StoreRealResultInCaller(VMFrame* frame, uint8_t* top, RValue result, VMWayOn on);

// The common return of a value from a script call (its entry checked by the
// caller) that has nothing to release but a locals object: no with-block,
// no entries left, arguments in place holding no references. The result
// moves to where the arguments began and the caller's state comes back as
// one block. Null, with nothing changed, for any other return. With
// kIntoStore a real returned into other code goes straight into the local
// the caller stores it in next, as StoreResultInCaller does.
// ReturnThrough makes such a return through r once it is known to be one.
[[gnu::always_inline]] inline uint8_t* ReturnThrough(uint8_t* sp, VMFrame* frame, const VMCallRecord& r,
                                                     bool* intoOtherCode, RValue* returned = nullptr,
                                                     VMWayOn* on = nullptr)
{
    --frame->callTop;
    const RValue result = VM_LoadValue(sp);
    if (returned) *returned = result;
    uint8_t* const top = r.returnTo - 16;
    // The result takes the place of the last argument; the others fall
    // below the stack pointer with their tags, which nothing reads there
    // (every push writes the tags of the words it covers).
    if (top != sp) VM_PushValue(frame, r.returnTo, result);
    *intoOtherCode = RestoreCaller(frame, r, on);
    return top;
}

[[gnu::always_inline]] inline uint8_t* CommonReturn(uint8_t* sp, VMFrame* frame)
{
    const VMCallRecord& r = *frame->callTop;
    if (!NothingToRelease(sp + 16, frame, r)) [[unlikely]]
        return nullptr;
    bool intoOtherCode;
    return ReturnThrough(sp, frame, r, &intoOtherCode);
}

// The common return of a callee with a locals object of its own.
[[gnu::noinline]] uint8_t* ReturnWithLocals(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    ZuObjectBase* const locals = frame->locals;
    uint8_t* const top = CommonReturn(sp, frame);
    if (!top) return ReturnChecked(word, sp, frame);
    VM_DisposeLocals(locals);
    return VM_RunNextInstruction(frame, top);
}

} // namespace

namespace {

// The call record a common return of a value lying at `at` comes back
// through, or null: a script call is open (the outermost record is marked
// uncommon), its callee has no locals object, the value lies just below
// the arguments and nothing is left to release (as CommonReturn).
[[gnu::always_inline]] inline const VMCallRecord* CommonReturnAt(const uint8_t* at, const VMFrame* frame)
{
    const VMCallRecord& r = *frame->callTop;
    if (!frame->localsSupplied || !NothingToRelease(at + 16, frame, r)) return nullptr;
    return &r;
}

// After a return into other code, with the result to lie at top: a caller
// that stores it in a local next (x = f(...)) takes it there as that store
// would, a real over a real or an unset slot of its locals' slot array,
// the frame's offsets those after the store; false when it does not (the
// result then goes on the caller's stack). (A return into the same code,
// recursion, does not look: it would pay the look on every return and
// rarely stores.)
// The result comes in registers, not from a stack entry: a 16-byte read of
// an entry written a moment before as two 8-byte halves waits for both
// stores to reach the cache.
// Returns the store's decoded entry when it took the result, else null.
// `on` is the way on RestoreCaller put back.
[[gnu::always_inline]] inline const VMDecoded* StoreInCaller(VMFrame* frame, const RValue& result, const VMWayOn& on)
{
    const VMDecoded& next = on.decoded[VM_OffsetsCursor(on.offsets)];
    if (next.handler != &VM_LocalStoreFast) return nullptr;
    const uint32_t w = VM_Load<uint32_t>(next.operand);
    const ZuObjectBase* const locals = frame->locals;
    const uint32_t slot = (w & 0x0FFFFFFFu) - 100000;
    if ((w & 0xA0000000u) != 0xA0000000u || !locals || !locals->m_slots || slot >= uint32_t(locals->m_slotCount))
        return nullptr;
    RValue* const target = &locals->m_slots[slot];
    if (target->kind != VALUE_REAL && target->kind != VALUE_UNSET) return nullptr;
    *target = result;
    VM_StepTo(frame, next);
    return &next;
}

// Pushes a real at top (the stack pointer after it) as a value entry: one
// 16-byte store of the real, zero flags and kind, since the caller often
// reads the entry back whole (an argument of its next call).
[[gnu::always_inline]] inline void PutReal(VMFrame* frame, uint8_t* top, double result)
{
    static_assert(VALUE_REAL == 0 && offsetof(RValue, flags) == 8 && offsetof(RValue, kind) == 12,
                  "a real's upper half is zero");
    _mm_storeu_si128(reinterpret_cast<__m128i*>(top), _mm_castpd_si128(_mm_set_sd(result)));
    constexpr uint8_t kValueTags[4] = {VM_TAG_VALUE, VM_TAG_CONT, VM_TAG_CONT, VM_TAG_CONT};
    constexpr uint32_t kTagWord = __builtin_bit_cast(uint32_t, kValueTags);
    __builtin_memcpy(VM_TagAt(frame, top), &kTagWord, 4);
}

// A real returned into other code: stored in the caller's local as above,
// or pushed at top for the loop to go on with.
[[gnu::noinline]] uint8_t* StoreResultInCaller(VMFrame* frame, uint8_t* top, double result, VMWayOn on)
{
    RValue v;
    RValue_SetReal(&v, result);
    if (const VMDecoded* store = StoreInCaller(frame, v, on))
        return VM_RunNextAt(frame, top + 16, on.decoded, VM_OffsetsAfter(*store));
    PutReal(frame, top, result);
    return top;
}

// The same for a result of any kind already pushed at top: only a real is
// taken (it holds no reference, so the copy and the slot's old real or
// unset need no count).
[[gnu::noinline]] uint8_t* StoreRealResultInCaller(VMFrame* frame, uint8_t* top, RValue result, VMWayOn on)
{
    if (result.kind != VALUE_REAL) return top;
    const VMDecoded* const store = StoreInCaller(frame, result, on);
    if (!store) return top;
    return VM_RunNextAt(frame, top + 16, on.decoded, VM_OffsetsAfter(*store));
}

// Returns a real `result` through r as a ret of a value lying just below
// the callee's arguments does (every shape that returns through here has
// seen its result to be a real, which StoreResultInCaller relies on). The
// returning instruction is the one after the running one. A result the
// caller stores in a local next never lies on the stack.
[[gnu::always_inline]] inline uint8_t* ReturnValue(VMFrame* frame, const VMCallRecord& r,
                                                   const RValue& result)
{
    frame->instructionOffset = frame->pc;
    --frame->callTop;
    uint8_t* const top = r.returnTo - 16;
    VMWayOn on;
    if (RestoreCaller(frame, r, &on)) [[unlikely]]
        return StoreResultInCaller(frame, top, result.val, on);
    PutReal(frame, top, result.val);
    return VM_RunNextAt(frame, top, on.decoded, on.offsets);
}

} // namespace

namespace {

// The push of an argument before a ret.v, run alone: its word and operand
// are read from its own decoded entry (the shape is chosen only on one
// whose next entry is the ret), so the return's common way keeps neither
// in a register.
[[gnu::noinline]] uint8_t* ArgumentPushAlone(uint8_t* sp, VMFrame* frame)
{
    const VMDecoded& push = frame->decoded[frame->cursor - 1];
    return VM_ArgumentPushFast(push.word, sp, push.operand, frame);
}

} // namespace

// push.v of an argument then ret.v: a real argument is returned without
// going through the stack.
VM_HANDLER(VM_ReturnArgument)
{
    (void)word;
    const uint32_t selector = VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
    const uint32_t argc = uint32_t(frame->argumentCount);
    if (selector < argc && frame->localsSupplied) {
        const RValue v = VM_LoadValue(reinterpret_cast<const uint8_t*>(frame->arguments) + 16 * selector);
        const VMCallRecord& r = *frame->callTop;
        // The only argument is the real returned: nothing else to look at.
        if (v.kind == VALUE_REAL && CalleeEndsClean(sp, frame, r) && (argc == 1 || ArgumentsHoldNoReference(sp, frame)))
            return ReturnValue(frame, r, v);
    }
    return ArgumentPushAlone(sp, frame);
}

namespace {

// add.v.v or sub.v.v of two reals then ret.v: the sum or difference is
// returned in place of the entries. With kProven both entries are known to
// be values.
template <bool kAdd, bool kProven>
[[gnu::always_inline]] inline uint8_t* ReturnSum(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    const VMCallRecord* r = CommonReturnAt(sp + 16, frame);
    if (r) {
        bool values = true;
        if constexpr (!kProven) values = VM_AreTwoValueEntries(frame, sp);
        const RValue b = VM_LoadValue(sp), a = VM_LoadValue(sp + 16);
        if (values && a.kind == VALUE_REAL && b.kind == VALUE_REAL) {
            RValue sum;
            RValue_SetReal(&sum, kAdd ? a.val + b.val : a.val - b.val);
            return ReturnValue(frame, *r, sum);
        }
    }
    if constexpr (kAdd)
        return kProven ? VM_AddProvenValues(word, sp, operand, frame) : VM_AddRealValues(word, sp, operand, frame);
    else
        return kProven ? VM_SubProvenValues(word, sp, operand, frame) : VM_SubRealValues(word, sp, operand, frame);
}

} // namespace

VM_HANDLER(VM_ReturnSum)
{
    return ReturnSum<true, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_ReturnProvenSum)
{
    return ReturnSum<true, true>(word, sp, operand, frame);
}

VM_HANDLER(VM_ReturnDifference)
{
    return ReturnSum<false, false>(word, sp, operand, frame);
}

VM_HANDLER(VM_ReturnProvenDifference)
{
    return ReturnSum<false, true>(word, sp, operand, frame);
}

// A fused push arg; push arg; add run whose way on is ret.v: two real
// arguments are summed and returned in one step, without the run leaving
// its sum on the stack for the ret.
VM_HANDLER(VM_ReturnArgumentSum)
{
    const auto* op = reinterpret_cast<const VMFusedOp*>(operand);
    const VMCallRecord& r = *frame->callTop;
    const uint32_t argc = uint32_t(frame->argumentCount);
    const uint32_t first = op->a.offset / 16, second = op->b.offset / 16;
    if (frame->localsSupplied && CalleeEndsClean(sp, frame, r) && first < argc && second < argc) [[likely]] {
        const uint8_t* args = reinterpret_cast<const uint8_t*>(frame->arguments);
        const RValue a = VM_LoadValue(args + op->a.offset), b = VM_LoadValue(args + op->b.offset);
        // Two reals that are the only two arguments hold no reference.
        if (a.kind == VALUE_REAL && b.kind == VALUE_REAL &&
            ((argc == 2 && first != second) || ArgumentsHoldNoReference(sp, frame))) [[likely]] {
            RValue sum;
            RValue_SetReal(&sum, a.val + b.val);
            // The ret is the instruction that returns.
            frame->pc = op->nextPc;
            return ReturnValue(frame, r, sum);
        }
    }
    return VM_FusedRun(word, sp, operand, frame);
}

void VM_ChooseReturnShapes(VMBuffer* buffer)
{
    if (buffer->fused) {
        for (int32_t n = 0; n < buffer->instructionCount; ++n) {
            const VMFusedOp* op = VM_FusedRunAt(buffer, n);
            if (!op || op->shape != VM_FUSED_ARITHMETIC_PUSH || op->operation != OP_ADD ||
                op->a.from != VM_FUSED_ARGUMENT || op->b.from != VM_FUSED_ARGUMENT || op->nextCursor <= n ||
                op->nextCursor >= buffer->instructionCount)
                continue;
            const VMDecoded& ret = buffer->decoded[op->nextCursor];
            if (ret.handler != &VM_Return || ((ret.word >> 16) & 0xFF) != VMT_VAR || ret.pc != op->nextPc) continue;
            buffer->decoded[n].handler = &VM_ReturnArgumentSum;
        }
    }
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const VMDecoded& next = buffer->decoded[n + 1];
        if (next.handler != &VM_Return || ((next.word >> 16) & 0xFF) != VMT_VAR || d.nextCursor != n + 1) continue;
        if (d.handler == &VM_ArgumentPushFast) d.handler = &VM_ReturnArgument;
        else if (d.handler == &VM_AddRealValues) d.handler = &VM_ReturnSum;
        else if (d.handler == &VM_SubRealValues) d.handler = &VM_ReturnDifference;
    }
}

void VM_ChoosePushesIntoReturns(VMBuffer* buffer)
{
    constexpr VMHandler kReturns[] = {&VM_Return,           &VM_ReturnProven,    &VM_ReturnSum,
                                      &VM_ReturnProvenSum,  &VM_ReturnDifference, &VM_ReturnProvenDifference};
    constexpr VMHandler kPushes[][2] = {{&VM_LocalPushFast, &VM_LocalPushIntoReturn},
                                        {&VM_ArgumentPushFast, &VM_ArgumentPushIntoReturn},
                                        {&VM_GlobalPushFast, &VM_GlobalPushIntoReturn}};
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const VMDecoded& next = buffer->decoded[n + 1];
        if (d.nextCursor != n + 1 || d.nextPc != next.pc) continue;
        if (std::find(std::begin(kReturns), std::end(kReturns), next.handler) == std::end(kReturns)) continue;
        for (const auto& push : kPushes) {
            if (d.handler == push[0]) d.handler = push[1];
        }
    }
}

void VM_ChoosePushesIntoCalls(VMBuffer* buffer)
{
    constexpr VMHandler kCalls[] = {&VM_CallScriptById,        &VM_CallScriptByIdProven, &VM_CallMethodOfLocal,
                                    &VM_CallBuiltin,           &VM_PushLocalsAndCall,    &VM_PushLocalPairIntoCall};
    constexpr VMHandler kPushes[][2] = {{&VM_LocalPushFast, &VM_LocalPushIntoCall},
                                        {&VM_ArgumentPushFast, &VM_ArgumentPushIntoCall},
                                        {&VM_GlobalPushFast, &VM_GlobalPushIntoCall}};
    for (int32_t n = 0; n + 1 < buffer->instructionCount; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const VMDecoded& next = buffer->decoded[n + 1];
        if (d.nextCursor != n + 1 || d.nextPc != next.pc) continue;
        if (std::find(std::begin(kCalls), std::end(kCalls), next.handler) == std::end(kCalls) &&
            !VM_IsBuiltinSiteCall(next.handler))
            continue;
        for (const auto& push : kPushes) {
            if (d.handler == push[0]) d.handler = push[1];
        }
    }
    // A constant pushed as a value (push, conversion) before a call or
    // before a push that runs one: f(a, b, 1).
    constexpr VMHandler kConstants[][2] = {{&VM_PushImmediateAsValue, &VM_PushImmediateAsValueIntoCall},
                                           {&VM_PushIntAsValue, &VM_PushIntAsValueIntoCall},
                                           {&VM_PushRealAsValue, &VM_PushRealAsValueIntoCall}};
    for (int32_t n = 0; n + 2 < buffer->instructionCount; ++n) {
        VMDecoded& d = buffer->decoded[n];
        const VMDecoded& conv = buffer->decoded[n + 1];
        const VMDecoded& next = buffer->decoded[n + 2];
        if (d.nextCursor != n + 1 || conv.nextCursor != n + 2 || conv.nextPc != next.pc) continue;
        const bool call = std::find(std::begin(kCalls), std::end(kCalls), next.handler) != std::end(kCalls) ||
                          VM_IsBuiltinSiteCall(next.handler) || next.handler == &VM_LocalPushIntoCall ||
                          next.handler == &VM_ArgumentPushIntoCall || next.handler == &VM_GlobalPushIntoCall ||
                          next.handler == &VM_PushArgumentPairIntoCall;
        if (!call) continue;
        for (const auto& push : kConstants) {
            if (d.handler == push[0]) d.handler = push[1];
        }
    }
}

// push.v of two locals, then call of a script: two real locals are pushed
// and the call made in one step, as the loop would run the three.
VM_HANDLER(VM_PushLocalsAndCall)
{
    const VMDecoded* const second = &frame->decoded[frame->cursor];
    const ZuObjectBase* const locals = frame->locals;
    // The second push's operand follows the first's in the code (as the
    // shape is chosen), read without waiting for its decoded entry.
    const uint32_t first = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000;
    const uint32_t next = (VM_Load<uint32_t>(operand + 8) & 0x0FFFFFFFu) - 100000;
    // The loop would make room before each of the three; the room it made
    // for the first must cover both pushes.
    if (locals && locals->m_slots && first < uint32_t(locals->m_slotCount) &&
        next < uint32_t(locals->m_slotCount) && reinterpret_cast<uintptr_t>(sp - 32) >= frame->roomFloor) [[likely]] {
        const RValue* a = &locals->m_slots[first];
        const RValue* b = &locals->m_slots[next];
        if (a->kind == VALUE_REAL && b->kind == VALUE_REAL) [[likely]] {
            sp = VM_PushValue(frame, sp, *a);
            sp = VM_PushValue(frame, sp, *b);
            const VMDecoded& call = second[1];
            VM_StepTo(frame, call);
            // The arguments are the two values just pushed.
            return CallAtSite<true>(2, SiteOfCall(call.operand), sp, frame);
        }
    }
    return VM_LocalPushFast(word, sp, operand, frame);
}

namespace {

// The run's push and the call after it as one step: the real is pushed as
// the run would push it, the frame's offsets are the call's as the loop sets
// them, and the call is made on the value just pushed. When the argument is
// no real or the loop would first make room, the run goes its own way,
// nothing changed.
[[gnu::always_inline]] inline uint8_t* StepAndCall(uint32_t word, const VMFusedOp* op, uint8_t* sp, VMFrame* frame)
{
    const uint32_t offset = op->a.offset;
    uint8_t* const top = sp - 16;
    // The call's handler was one of the two forms of a script call by id
    // when the step was chosen, and the load-time check's proofs only swap
    // it for the other.
    const VMDecoded* const call = &frame->decoded[op->nextCursor];
    RValue a;
    if (offset / 16 >= uint32_t(frame->argumentCount)) [[unlikely]]
        goto own;
    a = VM_LoadValue(reinterpret_cast<const uint8_t*>(frame->arguments) + offset);
    if (a.kind != VALUE_REAL || reinterpret_cast<uintptr_t>(top) < frame->roomFloor) [[unlikely]]
        goto own;
    {
        RValue v;
        RValue_SetReal(&v, op->operation == OP_ADD ? a.val + op->b.constant : a.val - op->b.constant);
        VM_PushValue(frame, sp, v);
    }
    VM_StepTo(frame, *call);
    return CallAtSite<true>(1, SiteOfCall(call->operand), top, frame);
own:
    return VM_FusedRun(word, sp, reinterpret_cast<const uint8_t*>(op), frame);
}

// The same run reached from the run before it (a compare's way on).
uint8_t* StepAndCallRun(const VMFusedPlace* at, uint8_t* sp, VMFrame* frame, VMFusedSlots)
{
    return StepAndCall(0, static_cast<const VMFusedOp*>(at), sp, frame);
}

} // namespace

VM_HANDLER(VM_StepAndCall)
{
    return StepAndCall(word, reinterpret_cast<const VMFusedOp*>(operand), sp, frame);
}

VM_HANDLER(VM_CallValue)
{
    (void)operand;
    return CallFunctionValue(ArgumentCount(word), sp, frame);
}

VM_HANDLER(VM_DropCallResult)
{
    if (VM_Ceiling(frame) - sp >= 16 && VM_IsValueEntry(frame, sp) &&
        VM_Load<uint32_t>(sp + offsetof(RValue, kind)) == VALUE_REAL) [[likely]]
        return sp + 16;
    return DoPopNull(word, sp, operand, frame);
}

void VM_ChooseCallShapes(VMBuffer* buffer)
{
    for (int32_t n = 0; n < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        if (d[0].handler == &DoCall && VM_Type1(d[0].word) == VMT_VAR) d[0].handler = &VM_CallValue;
        if (VM_Opcode(d[0].word) == OP_CALL && d[0].nextCursor == n + 1 && d[1].handler == &DoPopNull &&
            VM_TopByte(d[1].word) != 0xFF && VM_Type1(d[1].word) == VMT_VAR)
            d[1].handler = &VM_DropCallResult;
    }
    // A fused argument plus or minus a constant whose result is the only
    // argument of the script call right after it (f(n - 1)).
    for (int32_t n = 0; n < buffer->instructionCount; ++n) {
        const VMFusedOp* found = VM_FusedRunAt(buffer, n);
        if (!found || found->shape != VM_FUSED_ARITHMETIC_PUSH || found->loops ||
            (found->operation != OP_ADD && found->operation != OP_SUB) || found->a.from != VM_FUSED_ARGUMENT ||
            found->b.from != VM_FUSED_CONSTANT || found->yes->dispatch != 0 || !found->yes->direct ||
            found->nextCursor >= buffer->instructionCount)
            continue;
        const VMDecoded& call = buffer->decoded[found->nextCursor];
        if (call.handler != &VM_CallScriptById || call.pc != found->nextPc || ArgumentCount(call.word) != 1) continue;
        VMFusedOp* op = buffer->fused + (found - buffer->fused);
        op->run = &StepAndCallRun;
        buffer->decoded[n].handler = &VM_StepAndCall;
    }
    for (int32_t n = 0; n + 2 < buffer->instructionCount; ++n) {
        VMDecoded* d = &buffer->decoded[n];
        // Only a call of those two: it takes them as proven values, and an
        // argument below them is not.
        if (d[0].handler == &VM_LocalPushFast && d[1].handler == &VM_LocalPushFast &&
            d[2].handler == &VM_CallScriptById && ArgumentCount(d[2].word) == 2 && d[0].nextCursor == n + 1 &&
            d[1].nextCursor == n + 2 && d[0].operand && d[1].operand == d[0].operand + 8)
            d[0].handler = &VM_PushLocalsAndCall;
    }
}

namespace {

template <bool kProven>
[[gnu::always_inline]] inline uint8_t* Return(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    // The common return makes no call of its own when the callee has no
    // locals object; anything else than a value returned from a script call
    // takes the checked path.
    // The outermost record is marked uncommon, so the common return finds
    // no script call open there and goes the checked way. The callee's ceiling is where
    // its arguments begin, so a value lying just below them is in its stack.
    // With kProven the entry is known to be a value.
    if (((word >> 16) & 0xFF) != VMT_VAR || sp + 16 != VM_Ceiling(frame) ||
        (!kProven && !VM_IsValueEntry(frame, sp))) [[unlikely]]
        return ReturnChecked(word, sp, frame);
    if (!frame->localsSupplied) [[unlikely]]
        return ReturnWithLocals(word, sp, frame);
    const VMCallRecord& r = *frame->callTop;
    if (!NothingToRelease(sp + 16, frame, r)) [[unlikely]]
        return ReturnChecked(word, sp, frame);
    // A real returned into other code goes straight into the local the
    // caller stores it in next, as StoreResultInCaller does.
    bool intoOtherCode;
    RValue result;
    VMWayOn on;
    uint8_t* const top = ReturnThrough(sp, frame, r, &intoOtherCode, &result, &on);
    if (intoOtherCode) [[unlikely]]
        return StoreRealResultInCaller(frame, top, result, on);
    return VM_RunNextAt(frame, top, on.decoded, on.offsets);
}

} // namespace

VM_HANDLER(VM_Return)
{
    (void)operand;
    return Return<false>(word, sp, frame);
}

VM_HANDLER(VM_ReturnProven)
{
    (void)operand;
    return Return<true>(word, sp, frame);
}

namespace {

uint8_t* ReturnChecked(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const uint32_t type = (word >> 16) & 0xFF;
    if (type == VMT_VAR && VM_InCall(frame)) {
        // The common return of a value from a script call.
        if (!VM_CheckEntries(frame, sp, VMT_VAR)) return sp;
        const RValue result = VM_LoadValue(sp);
        VM_ClearTags(frame, sp, 16);
        sp = ReturnFromCall(sp + 16, frame);
        return VM_PushValue(frame, sp, result);
    }
    if (type == VMT_IMM) {
        RValue undefined;
        RValue_SetUndefined(&undefined);
        sp = VM_PushValue(frame, sp, undefined);
    }
    const uint32_t entryType = type == VMT_IMM ? VMT_VAR : type;
    const int32_t size = entryType <= VMT_STRING ? VM_EntrySize(entryType) : 0;
    if (size > 0 && !VM_CheckEntries(frame, sp, entryType)) return sp;
    if (!VM_InCall(frame)) {
        frame->resultType = size > 0 ? int32_t(entryType) : -1;
        frame->pc = frame->codeLength;
        return sp;
    }
    // The result is 4, 8 or 16 bytes: fixed-size copies (a copy of a
    // variable size becomes a slow string move).
    uint8_t saved[16];
    uint8_t savedTags[16];  // size / 4 bytes are used; sized so the copy's cases all fit
    CopyEntryBytes(saved, sp, size);
    CopyEntryBytes(savedTags, VM_TagAt(frame, sp), size / 4);
    VM_ClearTags(frame, sp, size);
    sp = VM_ReturnFromCall(sp + size, frame);
    sp -= size;
    CopyEntryBytes(sp, saved, size);
    CopyEntryBytes(VM_TagAt(frame, sp), savedTags, size / 4);
    return sp;
}

} // namespace

void VM_RetireCalleeView(const VMCalleeView* view)
{
    for (VMFrame* f = g_VMRun.currentFrame; f; f = f->previous) {
        if (f->view == view) {
            // The frame's own fields take the view's code.
            CodeFromViewWhole(f, *view);
            f->view = nullptr;
        }
        for (int32_t i = 1; i < VM_CallCount(f); ++i) {
            VMCallRecord& r = f->calls[i];
            if (r.view != view) continue;
            r.saved = *view;
            r.view = nullptr;
            // Only the checked return restores code from a record's copy.
            r.withCount |= VM_CALL_UNCOMMON;
        }
    }
}

void VM_SetCallLimit(VMFrame* frame)
{
    // A trace, and a profiled frame, send every call by id the checked way,
    // which traces and profiles it.
    const int32_t limit = g_VMDebug.trace || Switches_Get().trace || g_Profiler.profilingFrame ? 0 : frame->callCapacity;
    frame->callLast = reinterpret_cast<uintptr_t>(frame->calls) + uintptr_t(limit - 1) * sizeof(VMCallRecord);
}

void VM_ResetRunState()
{
    g_VMRun = VM_RunState{};
}

void VM_SetArguments(RValue* arguments, int32_t count)
{
    g_VMRun.arguments = arguments;
    g_VMRun.argumentCount = count;
    g_VMRun.argumentsOfFrame = false;
}
