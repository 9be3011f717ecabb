// The execution loop: VM_RunCode, the loop over the decoded instructions, the
// opcode table and the handlers of the loop itself (push.i, push.b, dup,
// popz, break, exit and the branches).
#include <cstring>

#include "Code/CCode.h"
#include "Code/ContextStack.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VM_Try.h"
#include "Code/VM.h"
#include "Code/VM_BranchCount.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Lister.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/ValueArray.h"
#include "Code/VariableCounts.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Console.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Runtime.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/MessagePump.h"
#include "Platform/SharedString.h"

VM_RunState g_VMRun;

const VMHandler g_VMOpcodeTable[32] = {
    &Push,        &PushLocal, &PushGlobal, &DoPushBuiltin, &PushImmediate, &Pop,     &DoDup,     &DoConv,
    &DoMul,       &DoDiv,     &DoRem,      &DoMod,         &DoAdd,         &DoSub,   &DoAnd,     &DoOr,
    &DoXor,       &DoNeg,     &DoNot,      &DoShl,         &DoShr,         &DoSet,   &Branch,    &BranchTrue,
    &BranchFalse, &DoCall,    &PushEnv,    &PopEnv,        &VM_Return,     &VM_Exit, &DoPopNull, &DoPopNull,
};

void VM_StopFrame(VMFrame* frame)
{
    if (!frame) return;
    frame->stopped = true;
    frame->pc = frame->codeLength;
    VM_SetRoomFloor(frame);
}

namespace {

bool s_poolReady = false;

constexpr int64_t kInstructionRoom = VM_INSTRUCTION_ROOM;

uint8_t* BlockEnd(VMFrame* f)
{
    return f->block + f->stackSize;
}

uint8_t* PushReal(VMFrame* f, uint8_t* sp, double d)
{
    RValue v;
    RValue_SetReal(&v, d);
    return VM_PushValue(f, sp, v);
}

// The loop under a debugger: the same steps as Run, with the hook before
// every instruction and each instruction through its plain handler.
uint8_t* RunChecked(VMFrame* f, uint8_t* sp)
{
    for (;;) {
        while (f->pc < f->validLength) {
            if (reinterpret_cast<uintptr_t>(sp) < f->roomFloor) [[unlikely]] {
                if (f->stopped) break;
                if (f->throwPending) {
                    sp = VM_Unwind(f, sp);
                    continue;
                }
                uint8_t* grown = VM_Reserve(sp, f, kInstructionRoom);
                if (!grown) break;
                sp = grown;
            }
            const VMDecoded& d = f->decoded[f->cursor];
            if (g_VMDebug.hook) {
                g_VMDebug.hook(f, d.pc);
                if (f->stopped) break;
            }
            const VMDecoded& e = f->decoded[f->cursor];
            const uint32_t word = VM_Load<uint32_t>(f->code + e.pc);
            const uint8_t* operand = VM_HasOperandBytes(word) ? f->code + e.pc + 4 : nullptr;
            f->instructionOffset = e.pc;
            f->pc = e.pc + VM_InstructionLength(word);
            f->cursor = f->cursor + 1;
            sp = VM_PlainHandler(word, operand)(word, sp, operand, f);
        }
        if (f->stopped) break;
        if (f->pc < f->codeLength) {
            VM_Fault(f, "Malformed instruction: the code ends inside it");
            break;
        }
        if (VM_InCall(f)) {
            sp = VM_ReturnFromCall(sp, f);
            sp = PushReal(f, sp, 0);
            continue;
        }
        break;
    }
    return sp;
}

uint8_t* Run(VMFrame* f, uint8_t* sp)
{
    if (g_VMDebug.debugging) [[unlikely]]
        return RunChecked(f, sp);
    // Calls may run their callees' first instructions from here on.
    f->nativeFloor = VM_NativeStackPointer() - VM_NATIVE_CHAIN_BYTES;
    for (;;) {
        while (f->pc < f->validLength) {
            // One compare for the room below sp and for a stopped frame.
            if (reinterpret_cast<uintptr_t>(sp) < f->roomFloor) [[unlikely]] {
                if (f->stopped) break;
                if (f->throwPending) {
                    sp = VM_Unwind(f, sp);
                    continue;
                }
                uint8_t* grown = VM_Reserve(sp, f, kInstructionRoom);
                if (!grown) break;
                sp = grown;
            }
            const VMDecoded& d = f->decoded[f->cursor];
            VM_StepTo(f, d);
            // Popped words keep their tags: every push writes the tags of
            // all the words it covers, so nothing below sp is ever read.
            sp = d.handler(d.word, sp, d.operand, f);
        }
        if (f->stopped) break;
        if (f->pc < f->codeLength) {
            VM_Fault(f, "Malformed instruction: the code ends inside it");
            break;
        }
        if (VM_InCall(f)) {
            // A script ran off its end: its result is a real 0.
            sp = VM_ReturnOffEnd(sp, f);
            continue;
        }
        break;
    }
    return sp;
}

// The run's result: what a ret left at the outermost level, or the value
// on top of the stack.
void TakeResult(VMFrame* f, uint8_t* sp, uint8_t* bottom, RValue* result)
{
    if (!result || sp >= bottom) return;
    RValue v;
    int32_t type = f->resultType;
    if (type < 0) type = VM_IsValueEntry(f, sp) ? int32_t(VMT_VAR) : VM_IsStringEntry(f, sp) ? int32_t(VMT_STRING) : -1;
    if (type < 0 || bottom - sp < VM_EntrySize(uint32_t(type))) return;
    if (type == VMT_VAR && !VM_IsValueEntry(f, sp)) return;
    if (type == VMT_STRING && !VM_IsStringEntry(f, sp)) return;
    if (VM_EntrySize(uint32_t(type)) == 0) return;
    VM_EntryToValue(&v, uint32_t(type), sp);
    RValue_Release(result);
    *result = v;
    // The reference moved into the result.
    VM_ClearTags(f, sp, VM_EntrySize(uint32_t(type)));
}

// Call record arrays of the first capacity, kept from one run for the next
// (a run would otherwise take a heap block and an entry in the memory
// manager's table of large blocks, and give both back). A frame owns its
// array while it runs; one that grew is freed as before.
constexpr int32_t kFirstCallCapacity = 8;
constexpr int32_t kKeptCallArrays = 16;
struct KeptCallArrays {
    VMCallRecord* kept[kKeptCallArrays] = {};
    int32_t count = 0;
};
constinit KeptCallArrays s_keptCallArrays;

VMCallRecord* TakeCallArray()
{
    constexpr size_t bytes = sizeof(VMCallRecord) * kFirstCallCapacity;
    if (s_keptCallArrays.count == 0) return static_cast<VMCallRecord*>(MM_Alloc(bytes, true));
    VMCallRecord* calls = s_keptCallArrays.kept[--s_keptCallArrays.count];
    std::memset(static_cast<void*>(calls), 0, bytes);
    return calls;
}

void GiveCallArray(VMCallRecord* calls, int32_t capacity)
{
    if (capacity == kFirstCallCapacity && s_keptCallArrays.count < kKeptCallArrays) {
        s_keptCallArrays.kept[s_keptCallArrays.count++] = calls;
        return;
    }
    MemoryManager_Free(calls);
}

// Closes the with-blocks still open (a stopped frame).
void CloseWiths(VMFrame* f)
{
    for (int32_t i = f->withCount - 1; i >= 0; --i) {
        if (f->withs[i].targets) MemoryManager_Free(f->withs[i].targets);
    }
    f->withCount = 0;
}

} // namespace

bool VM_RunCode(CCode* code, CInstance* self, CInstance* other, RValue* result, ZuObjectBase* locals,
                int32_t argc, RValue* arguments, ZuObjectBase* context)
{
    if (!code || !code->m_bytecode) return true;
    if (!s_poolReady) {
        VM_StackPoolReset();
        s_poolReady = true;
    }
    const char* name = code->m_name ? code->m_name : "";
    if (g_VMDebug.trace || Switches_Get().trace) Console_Debug()->Output("script = %s\n", name);
    VMBuffer* buffer = code->m_bytecode;
    if (g_VMDebug.dumpInstructions) VM_ListCode(name, buffer, Console_Debug());
    if (argc < 0 || !arguments) argc = 0;

    VMFrame frame;
    // Arguments go to the top of the block, 16 bytes below its end.
    const int64_t needed = int64_t(argc) * 16 + 16 + VM_STACK_RESERVE;
    if (needed <= VM_STACK_BYTES) {
        // Pooled and not cleared (a run costs no 40 KB of zeroing): a run
        // reads only words between sp and its ceiling, each pushed with its
        // tags by this run, and the arguments above the ceiling, pushed
        // below. Only the tags of the last 16 bytes (never pushed) and the
        // slack past them, which reads of an entry's tags as one word may
        // reach, are cleared.
        frame.block = VM_StackAlloc();
        frame.stackSize = VM_STACK_BYTES;
        frame.blockFromPool = true;
        frame.tags = VM_TagsAlloc();
        std::memset(frame.tags + VM_STACK_BYTES / 4 - 4, VM_TAG_DATA, 4 + VM_TAG_SLACK);
    } else {
        frame.stackSize = int32_t((needed + VM_STACK_GROWTH - 1) / VM_STACK_GROWTH * VM_STACK_GROWTH);
        frame.block = static_cast<uint8_t*>(MM_Alloc(size_t(frame.stackSize), true));
        frame.tags = static_cast<uint8_t*>(MM_Alloc(size_t(frame.stackSize / 4) + VM_TAG_SLACK, true));
    }
    VM_SetRoomFloor(&frame);
    uint8_t* sp = BlockEnd(&frame) - 16;
    for (int32_t i = argc - 1; i >= 0; --i) {
        RValue copy;
        RValue_Copy(&copy, &arguments[i]);
        sp = VM_PushValue(&frame, sp, copy);
    }
    const VMArgumentsState savedArguments = VM_SaveArguments();
    frame.arguments = reinterpret_cast<RValue*>(sp);
    frame.argumentCount = argc;

    // The outermost call record.
    frame.callCapacity = kFirstCallCapacity;
    frame.calls = TakeCallArray();
    VM_SetCallLimit(&frame);
    frame.callTop = frame.calls;
    // A return through it is never a common one.
    frame.calls[0].withCount = VM_CALL_UNCOMMON;

    if (!buffer->ProofsHoldFrom(code->m_bytecodeOffset)) buffer->DropProofs();
    buffer->BuildIndex();
    frame.ownBuffer = buffer;
    frame.code = buffer->data;
    frame.codeLength = buffer->length > 0 ? buffer->length : 0;
    frame.validLength = buffer->validLength;
    frame.decoded = buffer->decoded;
    frame.index = buffer->index;
    frame.ownCodeName = name;
    frame.ownDebugLines = code->m_lineTable;
    frame.ownSource = code->m_sourceText ? code->m_sourceText : "";
    frame.self = self;
    frame.other = other;
    frame.pc = code->m_bytecodeOffset;
    frame.previous = g_VMRun.currentFrame;
    if (g_VMRun.currentFrame) g_VMRun.currentFrame->child = &frame;
    g_VMRun.currentFrame = &frame;
    // The arguments are the frame's from here on.
    g_VMRun.argumentsOfFrame = true;

    if (locals) {
        frame.locals = locals;
        frame.localsSupplied = 1;
    } else {
        int32_t count = VARI_Counts().locals;
        if (code->m_locals > count) count = code->m_locals;
        frame.locals = VM_CreateLocals(count);
        frame.localsSupplied = 0;
    }
    if (ScriptObjectMode() && context && frame.locals->m_slotCount > 0) {
        ContextStack_Push(frame.locals);
        RValue* slot = frame.locals->GetSlot(0);
        RValue_Release(slot);
        slot->kind = VALUE_OBJECT;
        slot->flags = 0;
        slot->pObj = context;
        ContextStack_Pop();
    }

    const bool startOk = buffer->IsInstructionStart(frame.pc) && frame.pc <= frame.codeLength;
    if (!startOk) {
        VM_Fault(&frame, "Code start offset lies outside the code");
    } else {
        frame.cursor = frame.index ? frame.index[frame.pc / 4] : 0;
        Error_ClearRunError();
        sp = Run(&frame, sp);
    }

    // Open calls of a stopped frame are left as a return would leave them.
    while (VM_InCall(&frame)) sp = VM_ReturnFromCall(sp, &frame);
    CloseWiths(&frame);
    VM_FreeTries(&frame);
    uint8_t* bottom = VM_Ceiling(&frame);
    TakeResult(&frame, sp, bottom, result);
    VM_ReleaseEntries(&frame, sp, BlockEnd(&frame) - 16);

    g_VMRun.currentFrame = frame.previous;
    if (g_VMRun.currentFrame) g_VMRun.currentFrame->child = nullptr;
    VM_RestoreArguments(savedArguments);
    if (!frame.localsSupplied) VM_DisposeLocals(frame.locals);
    VM_StackFree(frame.block, frame.blockFromPool);
    VM_TagsFree(frame.tags);
    GiveCallArray(frame.calls, frame.callCapacity);
    if (frame.withs) MemoryManager_Free(frame.withs);
    return !Error_GetState().runError;
}

VM_HANDLER(VM_Malformed)
{
    (void)word;
    (void)operand;
    VM_Fault(frame, "Malformed instruction: the code ends inside it");
    return sp;
}

VM_HANDLER(PushImmediate)
{
    (void)operand;
    return VM_PushData<int32_t>(frame, sp, VM_Immediate(word));
}

VM_HANDLER(DoPushBuiltin)
{
    (void)word;
    const int32_t id = operand ? int32_t(VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) : -1;
    if (id < 0 || id >= g_BuiltinVarTable.count || !g_BuiltinVarTable.rows[id].getter) {
        VM_Report(frame, "DoPushBuiltin :: variable index is out of range %d max is %d", id, g_BuiltinVarTable.count);
        return sp;
    }
    RValue v;
    RValue_SetUndefined(&v);
    g_BuiltinVarTable.rows[id].getter(nullptr, ARRAY_INDEX_NONE, &v);
    return VM_PushValue(frame, sp, v);
}

namespace {

// Copies one entry of type t from src to dst (below the top), with its
// references.
void CopyEntry(VMFrame* frame, uint32_t t, const uint8_t* src, uint8_t* dst)
{
    const int32_t size = VM_EntrySize(t);
    if (t == VMT_VAR) {
        RValue from = VM_LoadValue(src), copy;
        RValue_Copy(&copy, &from);
        VM_PushValue(frame, dst + 16, copy);
    } else if (t == VMT_STRING) {
        SharedString* s = VM_Load<SharedString*>(src);
        if (s) s->IncRef();
        VM_PushString(frame, dst + 8, s);
    } else {
        std::memmove(dst, src, size_t(size));
        VM_ClearTags(frame, dst, size);
    }
}

bool EntryFits(VMFrame* frame, uint32_t t, const uint8_t* p)
{
    if (t == VMT_VAR) return VM_IsValueEntry(frame, p);
    if (t == VMT_STRING) return VM_IsStringEntry(frame, p);
    return true;
}

} // namespace

VM_HANDLER(DoDup)
{
    (void)operand;
    const uint32_t t = VM_Type1(word);
    const uint32_t n = word & 0xFFFF;
    const int32_t size = VM_EntrySize(t);
    if (size == 0) return sp;
    if (n & 0x8000u) {
        // One entry n entries below the top.
        const int64_t k = n & 0x7FFF;
        if (!VM_CanPop(frame, sp, (k + 1) * size) || !EntryFits(frame, t, sp + k * size)) {
            VM_Fault(frame, "DoDup :: stack entry out of range");
            return sp;
        }
        uint8_t* grown = VM_Reserve(sp, frame, size + kInstructionRoom);
        if (!grown) return sp;
        sp = grown;
        CopyEntry(frame, t, sp + k * size, sp - size);
        return sp - size;
    }
    if (n & 0xFF00u) {
        if (t != VMT_VAR) {
            if (t <= VMT_STRING) Error_Runtime("Argument type %d currently unhandled by DoDup swap mode", int(t));
            return sp;
        }
        const int64_t e = (n >> 4) & 0xF, d = n & 0xF;
        if (!VM_CanPop(frame, sp, (e + d) * 16)) {
            VM_Fault(frame, "DoDup :: stack entry out of range");
            return sp;
        }
        for (int64_t i = 0; i < e + d; ++i) {
            if (!VM_IsValueEntry(frame, sp + i * 16)) {
                VM_Fault(frame, "VM stack entry does not match its instruction's type");
                return sp;
            }
        }
        // Rotate: the top e values go below the next d values.
        uint8_t saved[16 * 15];
        std::memcpy(saved, sp, size_t(e * 16));
        std::memmove(sp, sp + e * 16, size_t(d * 16));
        std::memcpy(sp + d * 16, saved, size_t(e * 16));
        return sp;
    }
    const int64_t count = int64_t(n) + 1;
    if (!VM_CanPop(frame, sp, count * size)) {
        VM_Fault(frame, "DoDup :: stack entry out of range");
        return sp;
    }
    for (int64_t i = 0; i < count; ++i) {
        if (!EntryFits(frame, t, sp + i * size)) {
            VM_Fault(frame, "VM stack entry does not match its instruction's type");
            return sp;
        }
    }
    uint8_t* grown = VM_Reserve(sp, frame, count * size + kInstructionRoom);
    if (!grown) return sp;
    sp = grown;
    uint8_t* top = sp - count * size;
    for (int64_t i = 0; i < count; ++i) CopyEntry(frame, t, sp + i * size, top + i * size);
    return top;
}

namespace {

uint8_t* BreakHandler(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const int32_t imm = VM_Immediate(word);
    if (imm == -1) {
        if (!VM_CanPop(frame, sp, 4)) {
            VM_Fault(frame, "VM stack underflow");
            return sp;
        }
        const int32_t index = VM_Load<int32_t>(sp);
        if (index < 0) VM_Report(frame, "Array index must be positive");
        else if (index >= 32000) VM_Report(frame, "Array index must be < %d", 32000);
    }
    // Breakpoints (immediate 0) stop only under the debugger link.
    return sp;
}

} // namespace

VM_HANDLER(DoPopNull)
{
    (void)operand;
    if (VM_TopByte(word) == 0xFF) return BreakHandler(word, sp, frame);
    const uint32_t t = VM_Type1(word);
    if (!VM_CheckEntries(frame, sp, t)) return sp;
    if (t == VMT_STRING) {
        SharedString_Release(VM_Load<SharedString*>(sp));
    } else if (t == VMT_VAR) {
        RValue v = VM_LoadValue(sp);
        if (v.kind == VALUE_UNSET) VM_ThrowReferenceError(frame, "DoPopNull : Could not find variable");
        RValue_Release(&v);
    }
    return sp + VM_EntrySize(t);
}

VM_HANDLER(VM_Exit)
{
    (void)word;
    (void)operand;
    if (VM_InCall(frame)) {
        sp = VM_ReturnFromCall(sp, frame);
        return PushReal(frame, sp, 0);
    }
    frame->pc = frame->codeLength;
    return sp;
}


VM_HANDLER(Branch)
{
    (void)operand;
    if (!VM_CountBranch(frame)) return sp;
    return VM_BranchTo(word, sp, frame);
}

VM_HANDLER(BranchTrue)
{
    (void)operand;
    if (!VM_CountBranch(frame)) return sp;
    if (!VM_CheckEntries(frame, sp, VMT_BOOL)) return sp;
    const bool truth = VM_Load<int32_t>(sp) != 0;
    sp += 4;
    return truth ? VM_BranchTo(word, sp, frame) : sp;
}

VM_HANDLER(BranchFalse)
{
    (void)operand;
    if (!VM_CountBranch(frame)) return sp;
    if (!VM_CheckEntries(frame, sp, VMT_BOOL)) return sp;
    const bool truth = VM_Load<int32_t>(sp) != 0;
    sp += 4;
    return truth ? sp : VM_BranchTo(word, sp, frame);
}
