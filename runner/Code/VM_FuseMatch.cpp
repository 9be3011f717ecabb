#include "Code/VM_FuseMatch.h"

#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"

namespace {

constexpr int16_t kScopeLocal = -7;
constexpr int16_t kScopeGlobal = -5;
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
    CFuser(const VMBuffer* buffer, const int32_t* starts) : m_buffer(buffer), m_starts(starts) {}

    bool Valid(int32_t n) const { return n < m_buffer->instructionCount && m_starts[n] < m_buffer->validLength; }
    CDecoded At(int32_t n) const
    {
        CDecoded d;
        d.word = VM_Load<uint32_t>(m_buffer->data + m_starts[n]);
        if (VM_HasOperandBytes(d.word)) d.operand = m_buffer->data + m_starts[n] + 4;
        return d;
    }

    // A push of a local, global or argument (.v, no index), or of an
    // integer constant; `type` is the entry type it leaves and `width` the
    // instructions it takes: a real or integer constant converted to a
    // value at once (push.d or push.i, conv to .v) is one constant value.
    bool Operand(int32_t n, VMFusedOperand* out, uint32_t* type, int32_t* width) const
    {
        if (!Valid(n)) return false;
        *width = 1;
        if (ConvertedConstant(n, out)) {
            *type = VMT_VAR;
            *width = 2;
            return true;
        }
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
            out->offset = 16 * uint32_t(id - 100000);
        } else if (scope == kScopeArgument && id < 256) {
            out->from = VM_FUSED_ARGUMENT;
            out->offset = 16 * uint32_t(id);
        } else if (scope == kScopeGlobal && id >= 100000) {
            out->from = VM_FUSED_GLOBAL;
            out->offset = 16 * uint32_t(id - 100000);
        } else {
            return false;
        }
        *type = VMT_VAR;
        return true;
    }

    // push.d c or push.i c, then conv.d.v or conv.i.v: the real value c.
    bool ConvertedConstant(int32_t n, VMFusedOperand* out) const
    {
        if (!Valid(n + 1)) return false;
        const CDecoded d = At(n);
        const uint32_t t1 = VM_Type1(d.word);
        if (VM_Opcode(d.word) != OP_PUSH || !d.operand || (t1 != VMT_DOUBLE && t1 != VMT_INT)) return false;
        const uint32_t c = At(n + 1).word;
        if (VM_Opcode(c) != OP_CONV || VM_Type1(c) != t1 || VM_Type2(c) != VMT_VAR || (c & 0xF00u) ||
            (c & VM_OPERAND_FLAG))
            return false;
        out->from = VM_FUSED_CONSTANT;
        out->constant = t1 == VMT_DOUBLE ? VM_Load<double>(d.operand) : double(VM_Load<int32_t>(d.operand));
        return true;
    }

    // push.v index (a local, argument or global); conv.v.i; then at n + 2
    // an instruction on an element of an array held in a local, a global
    // or self's variable, the index on the stack, run by `handler` (its
    // fast form, whose conditions the fused element keeps).
    bool Element(int32_t n, VMHandler handler, VMFusedOperand* out) const
    {
        VMFusedOperand index;
        uint32_t type = 0;
        int32_t width = 0;
        if (!Operand(n, &index, &type, &width) || type != VMT_VAR || width != 1 ||
            index.from == VM_FUSED_CONSTANT || !Valid(n + 2))
            return false;
        if (m_buffer->decoded[n + 1].handler != &VM_ConvRealValueToInt || m_buffer->decoded[n + 2].handler != handler)
            return false;
        const CDecoded at = At(n + 2);
        const int32_t id = int32_t(VM_Load<uint32_t>(at.operand) & 0x0FFFFFFFu);
        const int16_t scope = int16_t(VM_Immediate(at.word));
        if (id < 100000) return false;
        out->from = VM_FUSED_ELEMENT;
        out->holder = scope == kScopeLocal    ? VM_FUSED_HOLDER_LOCAL
                      : scope == kScopeGlobal ? VM_FUSED_HOLDER_GLOBAL
                                              : VM_FUSED_HOLDER_SELF;
        out->offset = 16 * uint32_t(id - 100000);
        out->indexFrom = index.from;
        out->indexOffset = index.offset;
        return true;
    }

    // A branch at n whose target is an instruction start (or the end).
    bool BranchTarget(int32_t n, VMFusedOp* op) const
    {
        const int64_t target = int64_t(m_starts[n]) + 4 * int64_t(VM_BranchWords(At(n).word));
        if (target < 0 || target > m_buffer->length || !m_buffer->IsInstructionStart(int32_t(target))) return false;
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
            op->a.from = op->b.from = VM_FUSED_LOCAL;  // not read
            return End(n, 1, op);
        }
        uint32_t ta = 0, tb = 0;
        // Both operands then an operator on (.v below, .i or .v on top);
        // either may be an array element (three instructions).
        int32_t j = n + 1;  // the right operand
        if (Element(n, &VM_IndexedPushFast, &op->a)) {
            j = n + 3;
        } else {
            int32_t width = 0;
            // The left operand is never a constant.
            if (!Operand(n, &op->a, &ta, &width) || ta != VMT_VAR || op->a.from == VM_FUSED_CONSTANT) return false;
            // A value stored into an array element.
            if (Element(n + 1, &VM_IndexedStoreFast, &op->b)) {
                op->shape = VM_FUSED_ELEMENT_STORE;
                return End(n, 4, op);
            }
        }
        int32_t k = j + 1;  // the operator
        int32_t width = 1;
        if (Element(j, &VM_IndexedPushFast, &op->b)) {
            tb = VMT_VAR;
            k = j + 3;
        } else if (!Operand(j, &op->b, &tb, &width)) {
            return false;
        } else {
            k = j + width;
        }
        if (!Valid(k)) return false;
        const uint32_t w = At(k).word;
        if (VM_Type2(w) != VMT_VAR || VM_Type1(w) != tb || (w & VM_OPERAND_FLAG)) return false;
        if (VM_Opcode(w) == OP_SET) {
            if (!Valid(k + 1)) return false;
            const CDecoded last = At(k + 1);
            const uint32_t kind = VM_Mode(w);
            const uint32_t branch = VM_Opcode(last.word);
            if (kind < 1 || kind > 6 || (branch != OP_BT && branch != OP_BF)) return false;
            if (!BranchTarget(k + 1, op)) return false;
            op->shape = VM_FUSED_COMPARE_BRANCH;
            op->operation = uint8_t(kind);
            op->branchOnTrue = branch == OP_BT;
            return End(n, k + 2 - n, op);
        }
        if ((VM_Opcode(w) != OP_ADD && VM_Opcode(w) != OP_SUB && VM_Opcode(w) != OP_MUL) || VM_Mode(w) != 0)
            return false;
        op->operation = uint8_t(VM_Opcode(w));
        // Followed by a store into an array element (its index pushed and
        // converted), a store (pop.v.v of a local or global, no index), or
        // the result stays on the stack.
        VMFusedOperand target;
        if (Element(k + 1, &VM_IndexedStoreFast, &target)) {
            op->storeHolder = target.holder;
            op->storeOffset = target.offset;
            op->storeIndexFrom = target.indexFrom;
            op->storeIndexOffset = target.indexOffset;
            op->shape = VM_FUSED_ARITHMETIC_ELEMENT_STORE;
            return End(n, k + 4 - n, op);
        }
        if (Valid(k + 1)) {
            const CDecoded last = At(k + 1);
            const uint32_t bits = last.operand ? VM_Load<uint32_t>(last.operand) : 0;
            const int16_t scope = int16_t(VM_Immediate(last.word));
            if (VM_Opcode(last.word) == OP_POP && VM_Type1(last.word) == VMT_VAR && VM_Type2(last.word) == VMT_VAR &&
                (scope == kScopeLocal || scope == kScopeGlobal) && last.operand &&
                (bits & kPlainRefMask) == kPlainRef && int32_t(bits & 0x0FFFFFFFu) >= 100000) {
                op->storeGlobal = scope == kScopeGlobal;
                op->storeOffset = 16 * uint32_t(int32_t(bits & 0x0FFFFFFFu) - 100000);
                // A loop's body often ends in the store: the jump back
                // joins the run.
                if (Valid(k + 2) && VM_Opcode(At(k + 2).word) == OP_B && BranchTarget(k + 2, op)) {
                    op->shape = VM_FUSED_ARITHMETIC_STORE_BRANCH;
                    return End(n, k + 3 - n, op);
                }
                op->shape = VM_FUSED_ARITHMETIC_STORE;
                return End(n, k + 2 - n, op);
            }
        }
        op->shape = VM_FUSED_ARITHMETIC_PUSH;
        return End(n, k + 1 - n, op);
    }

private:
    bool End(int32_t n, int32_t count, VMFusedOp* op) const
    {
        op->pc = m_starts[n];
        op->cursor = n;
        op->lastPc = m_starts[n + count - 1];
        op->nextCursor = n + count;
        op->nextPc = m_starts[n + count];
        return true;
    }

    const VMBuffer* m_buffer;
    const int32_t* m_starts;
};

} // namespace

bool VM_FuseMatch(const VMBuffer* buffer, const int32_t* starts, int32_t n, VMFusedOp* op)
{
    return CFuser(buffer, starts).Match(n, op);
}
