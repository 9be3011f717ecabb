// The with-blocks of pushenv/popenv.
#include "Code/VM_With.h"

#include "Code/VM.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Platform/MemoryManager.h"

namespace {

// With-blocks nested deeper than this are a runaway program.
constexpr int32_t kMaxWithDepth = 100000;

} // namespace

void VM_CloseWith(VMWithRecord& w, VMFrame* frame, bool restore)
{
    if (w.targets) MemoryManager_Free(w.targets);
    w.targets = nullptr;
    if (restore) {
        frame->self = w.savedSelf;
        frame->other = w.savedOther;
    }
}

namespace {

// Null (the frame stopped) past the nesting limit.
VMWithRecord* OpenWith(VMFrame* frame)
{
    if (frame->withCount >= kMaxWithDepth) {
        VM_Fault(frame, "With-blocks nested too deeply");
        return nullptr;
    }
    if (frame->withCount == frame->withCapacity) {
        frame->withCapacity = frame->withCapacity ? frame->withCapacity * 2 : 8;
        frame->withs = static_cast<VMWithRecord*>(
            MM_Realloc(frame->withs, sizeof(VMWithRecord) * size_t(frame->withCapacity)));
    }
    VMWithRecord* w = &frame->withs[frame->withCount++];
    *w = VMWithRecord{0, frame->self, frame->other, nullptr, nullptr, 0, VM_CallDepth(frame), nullptr, -1, 0, 0};
    return w;
}

VMWithRecord* CurrentWith(VMFrame* frame)
{
    const int32_t floor = VM_InCall(frame) ? VM_WithFloor(*frame->callTop) : 0;
    if (frame->withCount <= floor) return nullptr;
    return &frame->withs[frame->withCount - 1];
}

// With-block jumps use up the harnesses' branch budget as branches do.
bool SpendBranch(VMFrame* frame)
{
    if (g_VMRun.branchBudget > 0 && --g_VMRun.branchBudget == 0) {
        VM_Fault(frame, "VM branch budget used up");
        return false;
    }
    return true;
}

// Jumps by the instruction's branch offset; false (the frame stopped) when
// the budget ends or the target is not an instruction of the code.
bool Jump(uint32_t word, VMFrame* frame)
{
    if (!SpendBranch(frame)) return false;
    const int64_t target = int64_t(frame->instructionOffset) + 4 * int64_t(VM_BranchWords(word));
    if (target < 0 || target > frame->codeLength || !VM_IsInstructionStart(frame, target)) {
        VM_Fault(frame, "Branch target lies outside the code");
        return false;
    }
    frame->pc = int32_t(target);
    frame->cursor = frame->index[target / 4];
    return true;
}

uint8_t* JumpBy(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    Jump(word, frame);
    return sp;
}

// The popenv's jump back to the block's body for the next target. The code
// does not change under a running frame, so a jump from the same
// instruction lands where it landed before: it is checked the first time
// and then only spends the budget.
uint8_t* JumpBack(uint32_t word, uint8_t* sp, VMFrame* frame, VMWithRecord& w)
{
    if (w.jumpFrom == frame->instructionOffset && w.jumpCode == frame->decoded) {
        if (!SpendBranch(frame)) return sp;
        frame->pc = w.jumpPc;
        frame->cursor = w.jumpCursor;
        return sp;
    }
    if (!Jump(word, frame)) return sp;
    w.jumpCode = frame->decoded;
    w.jumpFrom = frame->instructionOffset;
    w.jumpPc = frame->pc;
    w.jumpCursor = frame->cursor;
    return sp;
}

} // namespace

VM_HANDLER(PushEnv)
{
    (void)operand;
    CInstance* oldSelf = frame->self;
    CInstance* oldOther = frame->other;
    if (word & 0x00800000u) {
        if (!VM_CheckEntries(frame, sp, VMT_VAR)) return sp;
        RValue v = VM_LoadValue(sp);
        sp += 16;
        if (RValue_Kind(&v) == VALUE_OBJECT && v.pObj) {
            if (!OpenWith(frame)) return sp;
            frame->self = VM_InstanceOf(v.pObj);
            frame->other = oldSelf;
            return sp;
        }
        RValue_Release(&v);
        VM_Report(frame, "FOo");
        if (!OpenWith(frame)) return sp;
        return JumpBy(word, sp, frame);
    }
    if (!VM_CheckEntries(frame, sp, VMT_INT)) return sp;
    const int32_t target = VM_Load<int32_t>(sp);
    sp += 4;
    if (target == -7) {
        VM_Report(frame, "Cannot use local in with statement");
        return sp;
    }
    if (target == -5) {
        VM_Report(frame, "Cannot use global in with statement");
        return sp;
    }
    VMWithRecord* w = OpenWith(frame);
    if (!w) return sp;
    if (target == -1 || target == -6) {
        frame->other = oldSelf;
        return sp;
    }
    if (target == -2) {
        frame->self = oldOther;
        frame->other = oldSelf;
        return sp;
    }
    if (target == -4 || (target < 0 && target != -3)) return JumpBy(word, sp, frame);
    VMTargetList list;
    VM_GetInstanceAccess().collectTargets(target, &list);
    if (list.count == 0) {
        list.Free();
        return JumpBy(word, sp, frame);
    }
    frame->other = oldSelf;
    if (list.count == 1) {
        frame->self = list.items[0];
    } else if (list.count == 2) {
        frame->self = list.items[0];
        w->kind = 1;
        w->pending = list.items[1];
    } else {
        // Three or more: visited from the last collected backwards. The
        // record takes the collected block over.
        frame->self = list.items[list.count - 1];
        w->kind = -1;
        w->targets = list.items;
        w->cursor = list.count - 1;
        list.items = nullptr;
    }
    list.Free();
    return sp;
}

namespace {

[[gnu::noinline]] uint8_t* PopEnvGeneral(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    VMWithRecord* w = CurrentWith(frame);
    if (!w) {
        VM_Fault(frame, "popenv without a with-block");
        return sp;
    }
    if (((word >> 16) & 0xFF) == 0xF0) {
        VM_CloseWith(*w, frame, true);
        --frame->withCount;
        return sp;
    }
    if (w->kind == -1) {
        CInstance* next = w->cursor > 0 ? w->targets[--w->cursor] : nullptr;
        if (next) {
            frame->self = next;
            return JumpBack(word, sp, frame, *w);
        }
    } else if (w->kind == 1) {
        frame->self = w->pending;
        w->kind = 0;
        w->pending = nullptr;
        return JumpBy(word, sp, frame);
    }
    VM_CloseWith(*w, frame, true);
    --frame->withCount;
    return sp;
}

} // namespace

VM_HANDLER(PopEnv)
{
    (void)operand;
    // The next of many targets, back to the body by a jump already checked
    // and with no branch budget to spend: nothing else to look at.
    VMWithRecord* w = CurrentWith(frame);
    if (w && w->kind == -1 && w->cursor > 0 && w->jumpFrom == frame->instructionOffset &&
        w->jumpCode == frame->decoded && g_VMRun.branchBudget <= 0 && ((word >> 16) & 0xFF) != 0xF0) {
        CInstance* next = w->targets[w->cursor - 1];
        if (next) {
            --w->cursor;
            frame->self = next;
            frame->pc = w->jumpPc;
            frame->cursor = w->jumpCursor;
            // The body's first instruction runs here, as the loop would run
            // it next, while the loop would find its room and the machine's
            // stack is within the chain's bound (a body whose steps all run
            // into each other comes back here each time).
            if (reinterpret_cast<uintptr_t>(sp) < frame->roomFloor ||
                VM_NativeStackPointer() < frame->nativeFloor) [[unlikely]]
                return sp;
            const VMDecoded& d = frame->decoded[frame->cursor];
            VM_StepTo(frame, d);
            return d.handler(d.word, sp, d.operand, frame);
        }
    }
    return PopEnvGeneral(word, sp, frame);
}
