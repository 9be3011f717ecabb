#include "Code/VM_Fused.h"

#include "Code/MathEpsilon.h"
#include "Code/RValue.h"
#include "Code/VM_BranchCount.h"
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
            // Kinds 1-6 (<, <=, ==, !=, >=, >) as "below", "above" or both,
            // and whether the answer is the opposite of that.
            constexpr bool kBelow[7] = {false, true, false, true, true, true, false};
            constexpr bool kAbove[7] = {false, false, true, true, true, false, true};
            constexpr bool kOpposite[7] = {false, false, true, true, false, true, false};
            op->takeBelow = kBelow[kind];
            op->takeAbove = kAbove[kind];
            op->flip = kOpposite[kind] != op->branchOnTrue ? false : true;
            // A NaN difference satisfies no comparison.
            op->jumpOnNaN = !op->branchOnTrue;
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
    const int32_t count = buffer->instructionCount;
    for (int32_t n = 0; n < count; ++n) {
        if (!fuser.Valid(n)) break;
        VMFusedOp op;
        if (!fuser.Match(n, &op)) continue;
        if (!buffer->fused) buffer->fused = new VMFusedOp[size_t(count) + 1];
        op.plain = buffer->decoded[n].handler;
        op.dispatch = VM_FusedDispatch(op.shape, op.a.from, op.b.from);
        buffer->fused[n] = op;
        buffer->decoded[n].handler = &VM_FusedRun;
    }
    if (!buffer->fused) return;
    // Runs go on into the next run without returning to the loop; the entry
    // past the last instruction (dispatch 0) ends them at the end of the code.
    const auto runAt = [&](int32_t cursor, int32_t pc) -> const VMFusedOp* {
        if (cursor < 0 || cursor > count) return &buffer->fused[count];
        if (pc >= buffer->validLength || cursor == count || buffer->decoded[cursor].handler != &VM_FusedRun)
            return &buffer->fused[count];
        return &buffer->fused[cursor];
    };
    for (int32_t n = 0; n < count; ++n) {
        if (buffer->decoded[n].handler != &VM_FusedRun) continue;
        VMFusedOp& op = buffer->fused[n];
        op.nextOp = runAt(op.nextCursor, op.nextPc);
        op.targetOp = runAt(op.targetCursor, op.targetPc);
    }
}

namespace {

// The state of one call of the runner: the locals, the last run done (the
// frame's offsets are those after it, written only when something can look
// at them: before the message pump, before a plain handler, and when the
// runner leaves) and the branches counted but not yet added to the globals.
struct CRunState {
    VMFrame* frame;
    CSlots locals;
    const VMFusedOp* last = nullptr;
    bool jumped = false;  // whether the last run's branch was taken
    // Branches taken since the globals were written, and how many may be
    // taken before one reaches the message pump or the end of the budget.
    uint32_t taken = 0;
    uint32_t fastLeft = 0;

    explicit CRunState(VMFrame* f) : frame(f) { StartCounting(); }

    void StartCounting()
    {
        taken = 0;
        uint64_t left = 4095u - (g_VMBranchCount & 4095u);
        if (g_VMBranchBudget > 0 && uint64_t(g_VMBranchBudget - 1) < left) left = uint64_t(g_VMBranchBudget - 1);
        fastLeft = uint32_t(left);
    }
    void FlushCount()
    {
        g_VMBranchCount += taken;
        if (g_VMBranchBudget > 0) g_VMBranchBudget -= taken;
        fastLeft -= taken;
        taken = 0;
    }
    // The frame's offsets as the plain loop leaves them after `last`.
    void StorePlace() const
    {
        const VMFusedOp* op = last;
        if (!op) return;
        if (op->shape == VM_FUSED_BRANCH || op->shape == VM_FUSED_COMPARE_BRANCH) {
            frame->instructionOffset = op->branchPc;
            frame->pc = jumped ? op->targetPc : op->nextPc;
            frame->cursor = jumped ? op->targetCursor : op->nextCursor;
        } else {
            frame->instructionOffset = op->startPc;
            frame->pc = op->nextPc;
            frame->cursor = op->nextCursor;
        }
    }
    // Counts the branch `last` took. False when the run must stop: the
    // budget ends at this branch (the run goes the plain way, which reports
    // it) or the message pump stopped the frame. The pump may run other
    // code, so the locals are looked up again after it.
    enum ECount { kCounted, kBudget, kStopped };
    [[gnu::always_inline]] ECount CountBranch()
    {
        if (taken != fastLeft) {
            ++taken;
            return kCounted;
        }
        FlushCount();
        if (g_VMBranchBudget == 1) return kBudget;
        StorePlace();
        VM_CountBranch(frame);
        locals.loaded = false;
        StartCounting();
        return frame->stopped ? kStopped : kCounted;
    }
};

} // namespace

// Runs fused runs one after another while the next one is fused too, each
// ending in its own jump to the next run's case (a table of label
// addresses): one shared jump is predicted far worse in loops that cycle
// through several shapes. Reports and the debugger see the frame's offsets
// as the plain loop leaves them.
VM_HANDLER(VM_FusedRun)
{
    (void)word;
    (void)operand;
    const VMFusedOp* op = &frame->buffer->fused[frame->cursor - 1];
    CRunState run(frame);
    double a = 0, b = 0;
#define VM_FUSED_LABEL(S, A, B) &&run_##S##_##A##_##B
#define VM_FUSED_LABELS(S, A) VM_FUSED_LABEL(S, A, 0), VM_FUSED_LABEL(S, A, 1), VM_FUSED_LABEL(S, A, 2)
#define VM_FUSED_SHAPE_LABELS(S) VM_FUSED_LABELS(S, 0), VM_FUSED_LABELS(S, 1), VM_FUSED_LABELS(S, 2)
    // Indexed by VM_FusedDispatch; the entries of shape 0 (no run) leave,
    // those of shape 3 (a branch) ignore the sources.
    static void* const kRuns[] = {
        &&leave, &&leave, &&leave, &&leave, &&leave, &&leave, &&leave, &&leave, &&leave,
        VM_FUSED_SHAPE_LABELS(1), VM_FUSED_SHAPE_LABELS(2), VM_FUSED_SHAPE_LABELS(3), VM_FUSED_SHAPE_LABELS(4),
    };
#undef VM_FUSED_SHAPE_LABELS
#undef VM_FUSED_LABELS
#undef VM_FUSED_LABEL
    static_assert(VM_FUSED_COMPARE_BRANCH == 1 && VM_FUSED_ARITHMETIC_STORE == 2 && VM_FUSED_BRANCH == 3 &&
                      VM_FUSED_ARITHMETIC_PUSH == 4 && VM_FUSED_LOCAL == 0 && VM_FUSED_ARGUMENT == 1 &&
                      VM_FUSED_CONSTANT == 2 && VM_FusedDispatch(1, 0, 0) == 9,
                  "the label table follows the shape and source numbers");
    static_assert(sizeof kRuns / sizeof kRuns[0] == VM_FusedDispatch(4, 2, 2) + 1);
#define VM_FUSED_GO(next)              \
    do {                               \
        op = (next);                   \
        goto* kRuns[op->dispatch];     \
    } while (0)
#define VM_FUSED_READ(S, A, B)                                                                            \
    if (!Read<A>(op->a, frame, run.locals, &a) || !Read<B>(op->b, frame, run.locals, &b)) goto plain;
    // Compare and branch.
#define VM_FUSED_CASE_1(A, B)                                                                             \
    run_1_##A##_##B : {                                                                                   \
        VM_FUSED_READ(1, A, B)                                                                            \
        const double d = a - b, e = g_MathEpsilon;                                                        \
        const bool jump =                                                                                 \
            d != d ? op->jumpOnNaN : (((d < -e) & op->takeBelow) | ((d > e) & op->takeAbove)) != op->flip; \
        run.last = op;                                                                                    \
        run.jumped = jump;                                                                                \
        switch (run.CountBranch()) {                                                                      \
        case CRunState::kBudget: goto plain;                                                              \
        case CRunState::kStopped: goto leave;                                                             \
        default: break;                                                                                   \
        }                                                                                                 \
        VM_FUSED_GO(jump ? op->targetOp : op->nextOp);                                                    \
    }
    // Arithmetic stored in a local: a real replacing a real or an unset
    // slot owns nothing, so the store is a copy.
#define VM_FUSED_CASE_2(A, B)                                                                             \
    run_2_##A##_##B : {                                                                                   \
        VM_FUSED_READ(2, A, B)                                                                            \
        run.locals.Load(frame);                                                                           \
        if (uint32_t(op->storeSlot) >= run.locals.count) goto plain;                                      \
        RValue* target = &run.locals.slots[op->storeSlot];                                                \
        if (target->kind != VALUE_REAL && target->kind != VALUE_UNSET) goto plain;                        \
        *target = MakeReal(op->operation == OP_ADD ? a + b : a - b);                                      \
        run.last = op;                                                                                    \
        VM_FUSED_GO(op->nextOp);                                                                          \
    }
    // A branch.
#define VM_FUSED_CASE_3(A, B)                                                                             \
    run_3_##A##_##B : {                                                                                   \
        run.last = op;                                                                                    \
        run.jumped = true;                                                                                \
        switch (run.CountBranch()) {                                                                      \
        case CRunState::kBudget: goto plain;                                                              \
        case CRunState::kStopped: goto leave;                                                             \
        default: break;                                                                                   \
        }                                                                                                 \
        VM_FUSED_GO(op->targetOp);                                                                        \
    }
    // Arithmetic left on the stack (the loop keeps room for one push per
    // step: back to it).
#define VM_FUSED_CASE_4(A, B)                                                                             \
    run_4_##A##_##B : {                                                                                   \
        VM_FUSED_READ(4, A, B)                                                                            \
        sp = VM_PushValue(frame, sp, MakeReal(op->operation == OP_ADD ? a + b : a - b));                  \
        run.last = op;                                                                                    \
        goto leave;                                                                                       \
    }
#define VM_FUSED_CASES(S, A) VM_FUSED_CASE_##S(A, 0) VM_FUSED_CASE_##S(A, 1) VM_FUSED_CASE_##S(A, 2)
#define VM_FUSED_SHAPE(S) VM_FUSED_CASES(S, 0) VM_FUSED_CASES(S, 1) VM_FUSED_CASES(S, 2)
    goto* kRuns[op->dispatch];
    VM_FUSED_SHAPE(1)
    VM_FUSED_SHAPE(2)
    VM_FUSED_SHAPE(3)
    VM_FUSED_SHAPE(4)
#undef VM_FUSED_SHAPE
#undef VM_FUSED_CASES
#undef VM_FUSED_CASE_1
#undef VM_FUSED_CASE_2
#undef VM_FUSED_CASE_3
#undef VM_FUSED_CASE_4
#undef VM_FUSED_READ
#undef VM_FUSED_GO
plain:
    // This run goes the plain way, after the runs before it.
    run.FlushCount();
    return Plain(*op, int32_t(op - frame->buffer->fused), sp, frame);
leave:
    run.FlushCount();
    run.StorePlace();
    return sp;
}
