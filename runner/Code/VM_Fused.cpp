#include "Code/VM_Fused.h"

#include "Code/RValue.h"
#include "Code/VM_BranchCount.h"
#include "Code/VM_CompareDecide.h"
#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Stack.h"
#include "Code/ZuObjectBase.h"

namespace {

constexpr int16_t kScopeLocal = -7;
constexpr int16_t kScopeArgument = -13;
// Operand bits of a variable reference without an array index or an
// instance on the stack (the scope is in the word).
constexpr uint32_t kPlainRefMask = 0xE0000000u;
constexpr uint32_t kPlainRef = 0xA0000000u;

struct CDecoded {
    uint32_t word = 0;
    const uint8_t* operand = nullptr;
};

class CFuser {
public:
    CFuser(VMBuffer* buffer, const int32_t* starts) : m_buffer(buffer), m_starts(starts) {}

    bool Valid(int32_t n) const { return n < m_buffer->instructionCount && m_starts[n] < m_buffer->validLength; }
    CDecoded At(int32_t n) const
    {
        CDecoded d;
        d.word = VM_Load<uint32_t>(m_buffer->data + m_starts[n]);
        if (VM_HasOperandBytes(d.word)) d.operand = m_buffer->data + m_starts[n] + 4;
        return d;
    }

    // A push of a local or argument (.v, no index), or of an integer
    // constant; `type` is the entry type it leaves.
    bool Operand(int32_t n, VMFusedOperand* out, uint32_t* type) const
    {
        if (!Valid(n)) return false;
        const CDecoded d = At(n);
        const uint32_t op = VM_Opcode(d.word), t1 = VM_Type1(d.word);
        if (op == OP_PUSHI) {
            out->from = VM_FUSED_CONSTANT;
            out->constant = VM_Immediate(d.word);
            *type = VMT_INT;
            return true;
        }
        if (op != OP_PUSH) return false;
        if (t1 == VMT_IMM) {
            out->from = VM_FUSED_CONSTANT;
            out->constant = VM_Immediate(d.word);
            *type = VMT_INT;
            return true;
        }
        if (t1 == VMT_INT && d.operand) {
            out->from = VM_FUSED_CONSTANT;
            out->constant = VM_Load<int32_t>(d.operand);
            *type = VMT_INT;
            return true;
        }
        if (t1 != VMT_VAR || !d.operand) return false;
        const uint32_t bits = VM_Load<uint32_t>(d.operand);
        if ((bits & kPlainRefMask) != kPlainRef) return false;
        const int32_t id = int32_t(bits & 0x0FFFFFFFu);
        const int16_t scope = int16_t(VM_Immediate(d.word));
        if (scope == kScopeLocal && id >= 100000) {
            out->from = VM_FUSED_LOCAL;
            out->index = id - 100000;
        } else if (scope == kScopeArgument && id < 256) {
            out->from = VM_FUSED_ARGUMENT;
            out->index = id;
        } else {
            return false;
        }
        *type = VMT_VAR;
        return true;
    }

    // A branch at n whose target is an instruction start (or the end).
    bool BranchTarget(int32_t n, VMFusedOp* op) const
    {
        const int64_t target = int64_t(m_starts[n]) + 4 * int64_t(VM_BranchWords(At(n).word));
        if (target < 0 || target > m_buffer->length || !m_buffer->IsInstructionStart(int32_t(target))) return false;
        op->branchPc = m_starts[n];
        op->targetPc = int32_t(target);
        op->targetCursor = m_buffer->index[target / 4];
        return true;
    }

    bool Match(int32_t n, VMFusedOp* op) const
    {
        const CDecoded first = At(n);
        if (VM_Opcode(first.word) == OP_B) {
            if (!BranchTarget(n, op)) return false;
            op->shape = VM_FUSED_BRANCH;
            return End(n, 1, op);
        }
        uint32_t ta = 0, tb = 0;
        // Both operands then an operator on (.v below, .i or .v on top).
        if (!Operand(n, &op->a, &ta) || ta != VMT_VAR || !Operand(n + 1, &op->b, &tb) || !Valid(n + 2)) return false;
        const uint32_t w = At(n + 2).word;
        if (VM_Type2(w) != VMT_VAR || VM_Type1(w) != tb || (w & VM_OPERAND_FLAG)) return false;
        if (VM_Opcode(w) == OP_SET) {
            if (!Valid(n + 3)) return false;
            const CDecoded last = At(n + 3);
            const uint32_t kind = VM_Mode(w);
            const uint32_t branch = VM_Opcode(last.word);
            if (kind < 1 || kind > 6 || (branch != OP_BT && branch != OP_BF)) return false;
            if (!BranchTarget(n + 3, op)) return false;
            op->shape = VM_FUSED_COMPARE_BRANCH;
            op->operation = uint8_t(kind);
            op->branchOnTrue = branch == OP_BT;
            return End(n, 4, op);
        }
        if ((VM_Opcode(w) != OP_ADD && VM_Opcode(w) != OP_SUB) || VM_Mode(w) != 0) return false;
        op->operation = uint8_t(VM_Opcode(w));
        // Followed by a store (pop.v.v of a local, no index), or the result
        // stays on the stack.
        if (Valid(n + 3)) {
            const CDecoded last = At(n + 3);
            const uint32_t bits = last.operand ? VM_Load<uint32_t>(last.operand) : 0;
            if (VM_Opcode(last.word) == OP_POP && VM_Type1(last.word) == VMT_VAR && VM_Type2(last.word) == VMT_VAR &&
                VM_Immediate(last.word) == kScopeLocal && last.operand && (bits & kPlainRefMask) == kPlainRef &&
                int32_t(bits & 0x0FFFFFFFu) >= 100000) {
                op->shape = VM_FUSED_ARITHMETIC_STORE;
                op->storeSlot = int32_t(bits & 0x0FFFFFFFu) - 100000;
                return End(n, 4, op);
            }
        }
        op->shape = VM_FUSED_ARITHMETIC_PUSH;
        return End(n, 3, op);
    }

private:
    bool End(int32_t n, int32_t count, VMFusedOp* op) const
    {
        op->startPc = m_starts[n];
        op->nextCursor = n + count;
        op->nextPc = m_starts[n + count];
        return true;
    }

    VMBuffer* m_buffer;
    const int32_t* m_starts;
};

// The locals' slot array as the fused runs read it: only while the slots
// are a plain array (a locals object kept in a map goes the plain way).
// Looked up on first use: runs of arguments and constants never need it.
struct CSlots {
    RValue* slots = nullptr;
    uint32_t count = 0;
    bool loaded = false;
    void Load(const VMFrame* frame)
    {
        if (loaded) return;
        loaded = true;
        const ZuObjectBase* locals = frame->locals;
        if (locals && locals->m_slots && locals->m_slotCount > 0) {
            slots = locals->m_slots;
            count = uint32_t(locals->m_slotCount);
        } else {
            slots = nullptr;
            count = 0;
        }
    }
    // The slot when it holds a real (or, for a store, is unset), else null.
    RValue* Real(int32_t index) const
    {
        if (uint32_t(index) >= count) return nullptr;
        RValue* v = &slots[index];
        return v->kind == VALUE_REAL ? v : nullptr;
    }
};

// The value of a fused operand when it is a real (or a constant); From is
// where it comes from, fixed per run at load.
template <uint8_t From>
inline bool Read(const VMFusedOperand& o, const VMFrame* frame, CSlots& locals, double* out)
{
    if constexpr (From == VM_FUSED_LOCAL) {
        locals.Load(frame);
        const RValue* v = locals.Real(o.index);
        if (!v) return false;
        *out = v->val;
        return true;
    } else if constexpr (From == VM_FUSED_CONSTANT) {
        *out = o.constant;
        return true;
    } else {
        if (uint32_t(o.index) >= uint32_t(frame->argumentCount) || !frame->arguments) return false;
        const RValue v = VM_LoadValue(reinterpret_cast<const uint8_t*>(frame->arguments) + 16 * o.index);
        if (v.kind != VALUE_REAL) return false;
        *out = v.val;
        return true;
    }
}

inline RValue MakeReal(double d)
{
    RValue out;
    out.v64 = 0;
    out.val = d;
    out.flags = 0;
    out.kind = VALUE_REAL;
    return out;
}

// Whether counting one more branch leaves the budget unspent (a run that
// would end the budget goes the plain way, which reports it at its branch).
inline bool BranchFits()
{
    return g_VMBranchBudget != 1;
}

// The run at n goes the plain way: its first instruction through its own
// handler, as the loop would have run it.
uint8_t* Plain(const VMFusedOp& op, int32_t n, uint8_t* sp, VMFrame* frame)
{
    const uint32_t word = VM_Load<uint32_t>(frame->code + op.startPc);
    frame->instructionOffset = op.startPc;
    frame->pc = op.startPc + VM_InstructionLength(word);
    frame->cursor = n + 1;
    return op.plain(word, sp, VM_HasOperandBytes(word) ? frame->code + op.startPc + 4 : nullptr, frame);
}

} // namespace

void VM_FuseInstructions(VMBuffer* buffer, const int32_t* starts)
{
    CFuser fuser(buffer, starts);
    for (int32_t n = 0; n < buffer->instructionCount; ++n) {
        if (!fuser.Valid(n)) break;
        VMFusedOp op;
        if (!fuser.Match(n, &op)) continue;
        if (!buffer->fused) buffer->fused = new VMFusedOp[size_t(buffer->instructionCount)];
        op.plain = buffer->decoded[n].handler;
        op.dispatch = VM_FusedDispatch(op.shape, op.a.from, op.b.from);
        buffer->fused[n] = op;
        buffer->decoded[n].handler = &VM_FusedRun;
    }
    if (!buffer->fused) return;
    const auto fusedAt = [&](int32_t cursor, int32_t pc) {
        return pc < buffer->validLength && cursor < buffer->instructionCount &&
               buffer->decoded[cursor].handler == &VM_FusedRun;
    };
    for (int32_t n = 0; n < buffer->instructionCount; ++n) {
        if (buffer->decoded[n].handler != &VM_FusedRun) continue;
        VMFusedOp& op = buffer->fused[n];
        op.nextFused = fusedAt(op.nextCursor, op.nextPc);
        op.targetFused = fusedAt(op.targetCursor, op.targetPc);
    }
}

// Counts the branch a run took; false when the message pump it ran stopped
// the frame. The pump may run other code, so the locals are looked up again
// after it.
static bool CountBranch(VMFrame* frame, CSlots* locals)
{
    const bool pump = (g_VMBranchCount & 4095u) == 4095u;
    VM_CountBranch(frame);
    if (!pump) return true;
    locals->loaded = false;
    return !frame->stopped;
}

namespace {

// What a fused step leaves the runner to do.
enum EStep { kNext, kDone, kPlain };

// One fused run of shape S with operands from A and B: the frame's offsets
// are left as the plain loop would leave them after the run's instructions.
template <uint8_t S, uint8_t A, uint8_t B>
inline EStep Step(const VMFusedOp& op, VMFrame* frame, CSlots* locals, uint8_t** sp, int32_t* next)
{
    double a = 0, b = 0;
    if constexpr (S == VM_FUSED_BRANCH) {
        if (!BranchFits()) return kPlain;
        frame->instructionOffset = op.branchPc;
        frame->pc = op.targetPc;
        frame->cursor = *next = op.targetCursor;
        if (!CountBranch(frame, locals)) return kDone;
        return op.targetFused ? kNext : kDone;
    } else if constexpr (S == VM_FUSED_COMPARE_BRANCH) {
        if (!Read<A>(op.a, frame, *locals, &a) || !Read<B>(op.b, frame, *locals, &b) || !BranchFits()) return kPlain;
        const bool jump = VM_CompareDecide(op.operation, a - b, false) == op.branchOnTrue;
        frame->instructionOffset = op.branchPc;
        frame->pc = jump ? op.targetPc : op.nextPc;
        frame->cursor = *next = jump ? op.targetCursor : op.nextCursor;
        if (!CountBranch(frame, locals)) return kDone;
        return (jump ? op.targetFused : op.nextFused) ? kNext : kDone;
    } else if constexpr (S == VM_FUSED_ARITHMETIC_PUSH) {
        if (!Read<A>(op.a, frame, *locals, &a) || !Read<B>(op.b, frame, *locals, &b)) return kPlain;
        frame->instructionOffset = op.startPc;
        frame->pc = op.nextPc;
        frame->cursor = op.nextCursor;
        // The loop keeps room for one push per step: back to it.
        *sp = VM_PushValue(frame, *sp, MakeReal(op.operation == OP_ADD ? a + b : a - b));
        return kDone;
    } else {
        if (!Read<A>(op.a, frame, *locals, &a) || !Read<B>(op.b, frame, *locals, &b)) return kPlain;
        // A real replacing a real or an unset slot owns nothing, so the
        // store is a copy.
        locals->Load(frame);
        if (uint32_t(op.storeSlot) >= locals->count) return kPlain;
        RValue* target = &locals->slots[op.storeSlot];
        if (target->kind != VALUE_REAL && target->kind != VALUE_UNSET) return kPlain;
        *target = MakeReal(op.operation == OP_ADD ? a + b : a - b);
        frame->instructionOffset = op.startPc;
        frame->pc = op.nextPc;
        frame->cursor = *next = op.nextCursor;
        return op.nextFused ? kNext : kDone;
    }
}

} // namespace

// Runs fused runs one after another while the next one is fused too. The
// frame's offsets are kept as the plain loop leaves them after each
// instruction it would have run, so reports and the debugger see the same.
VM_HANDLER(VM_FusedRun)
{
    (void)word;
    (void)operand;
    const VMFusedOp* const ops = frame->buffer->fused;
    CSlots locals;
    int32_t n = frame->cursor - 1;
    for (;;) {
        const VMFusedOp& op = ops[n];
        const int32_t at = n;
        EStep step;
        switch (op.dispatch) {
#define VM_FUSED_CASE(S, A, B)                                   \
    case VM_FusedDispatch(S, A, B):                              \
        step = Step<S, A, B>(op, frame, &locals, &sp, &n);      \
        break;
#define VM_FUSED_CASES(S, A)                                     \
    VM_FUSED_CASE(S, A, VM_FUSED_LOCAL)                          \
    VM_FUSED_CASE(S, A, VM_FUSED_ARGUMENT)                       \
    VM_FUSED_CASE(S, A, VM_FUSED_CONSTANT)
#define VM_FUSED_SHAPE(S)                                        \
    VM_FUSED_CASES(S, VM_FUSED_LOCAL)                            \
    VM_FUSED_CASES(S, VM_FUSED_ARGUMENT)                         \
    VM_FUSED_CASES(S, VM_FUSED_CONSTANT)
            VM_FUSED_SHAPE(VM_FUSED_COMPARE_BRANCH)
            VM_FUSED_SHAPE(VM_FUSED_ARITHMETIC_STORE)
            VM_FUSED_SHAPE(VM_FUSED_ARITHMETIC_PUSH)
#undef VM_FUSED_SHAPE
#undef VM_FUSED_CASES
#undef VM_FUSED_CASE
        default:
            step = Step<VM_FUSED_BRANCH, VM_FUSED_CONSTANT, VM_FUSED_CONSTANT>(op, frame, &locals, &sp, &n);
            break;
        }
        if (step == kPlain) return Plain(op, at, sp, frame);
        if (step == kDone) return sp;
        // n is the next run; the loop would count it as it starts.
        frame->cursor = n + 1;
    }
}
