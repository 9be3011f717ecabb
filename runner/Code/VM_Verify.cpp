#include "Code/VM_Verify.h"

#include <cstring>
#include <vector>

#include "Code/VMBuffer.h"
#include "Code/VM_Format.h"

namespace {

// Depth of the stack in bytes where the effect of an instruction is known;
// kUnknown where it depends on values only the run sees (from there on a
// path is not checked for depth).
constexpr int64_t kUnknown = -1;
constexpr int64_t kNotSeen = -2;
// A with-block's record, whatever its size at run time, counts as one unit.
constexpr int64_t kWithRecord = 12;
// Ids at or above this are the runner's own names, not slots.
constexpr int32_t kFirstSlotId = 100000;
constexpr int32_t kSpecialIds = 10000000;

// Bytes an entry of a type code takes on the stack; 0 when it pushes or
// pops nothing; -1 when the type is not a stack entry the operators know.
int64_t EntryBytes(uint32_t t)
{
    switch (t) {
    case VMT_DOUBLE:
    case VMT_LONG:
    case VMT_STRING: return 8;
    case VMT_FLOAT:
    case VMT_INT:
    case VMT_BOOL: return 4;
    case VMT_VAR: return 16;
    default: return -1;
    }
}

struct Step {
    int64_t pop = 0;       // bytes that must be on the stack
    int64_t push = 0;      // bytes left in their place
    bool unknown = false;  // the depth after it is not known
    bool falls = true;     // goes on to the next instruction
    bool branches = false; // goes to its branch target
    bool branchKeeps = false;
};

// Bytes a variable reference takes off the stack (array index, scope,
// object or container), or -1 when that depends on a scope read at run time.
int64_t ReferenceBytes(uint32_t word, uint32_t ref)
{
    int64_t bytes = (ref & 0x80000000u) ? 0 : 4;
    if (!(ref & 0x20000000u)) return -1;
    const int32_t scope = VM_Immediate(word);
    if (scope == -9) bytes += 16;
    if (scope == -10) bytes += 32;
    return bytes;
}

Step Effect(uint32_t word, const uint8_t* operand)
{
    Step s;
    const uint32_t op = VM_Opcode(word), t1 = VM_Type1(word), t2 = VM_Type2(word);
    uint32_t ref = 0xFFFFFFFFu;
    if (operand) std::memcpy(&ref, operand, sizeof ref);  // operands need not be aligned
    switch (op) {
    case OP_PUSH:
        if (t1 == VMT_VAR) {
            const int64_t r = ReferenceBytes(word, ref);
            if (r < 0) s.unknown = true;
            s.pop = r < 0 ? 0 : r;
            s.push = 16;
        } else if (t1 == VMT_IMM) {
            s.push = 4;
        } else if (t1 <= VMT_STRING) {
            s.push = EntryBytes(t1);
        } else if (t1 == VMT_DSTRING) {
            s.unknown = true;
        }
        break;
    case OP_PUSHLOC:
    case OP_PUSHGLB:
    case OP_PUSHBLTN: s.push = 16; break;
    case OP_PUSHI: s.push = 4; break;
    case OP_POP: {
        if (t1 != VMT_INT && t1 != VMT_VAR) {
            // The rearranging form moves the stack by its immediate; other
            // forms stop the run.
            s.unknown = t1 == VMT_IMM;
            s.falls = t1 == VMT_IMM;
            break;
        }
        const int64_t r = ReferenceBytes(word, ref);
        if (r < 0) {
            s.unknown = true;
            break;
        }
        if (t1 == VMT_VAR && t2 == VMT_DELETE) {
            s.pop = r;
            s.push = 4;
        } else if (t1 == VMT_VAR && t2 == VMT_UNDEF) {
            s.pop = r;
        } else if (EntryBytes(t2) > 0) {
            s.pop = r + EntryBytes(t2);
        } else {
            s.falls = false;  // "Pop :: Execution Engine"
        }
        break;
    }
    case OP_DUP: {
        const int64_t size = VM_EntrySize(t1);
        const uint32_t n = word & 0xFFFF;
        if (size == 0) break;
        if (n & 0x8000u) {
            s.pop = ((n & 0x7FFF) + 1) * size;
            s.push = s.pop + size;
        } else if (n & 0xFF00u) {
            if (t1 == VMT_VAR) s.pop = s.push = (((n >> 4) & 0xF) + (n & 0xF)) * 16;
        } else {
            s.pop = (int64_t(n) + 1) * size;
            s.push = 2 * s.pop;
        }
        break;
    }
    case OP_CONV:
        if (EntryBytes(t1) > 0 && EntryBytes(t2) > 0) {
            s.pop = EntryBytes(t1);
            s.push = EntryBytes(t2);
        } else {
            s.unknown = true;
        }
        break;
    case OP_MUL: case OP_DIV: case OP_REM: case OP_MOD: case OP_ADD: case OP_SUB:
    case OP_AND: case OP_OR: case OP_XOR: case OP_SHL: case OP_SHR:
        // A typed result's type is the run's to choose; a value result is
        // always one value.
        if (EntryBytes(t1) > 0 && EntryBytes(t2) > 0 && (t1 == VMT_VAR || t2 == VMT_VAR)) {
            s.pop = EntryBytes(t1) + EntryBytes(t2);
            s.push = 16;
        } else {
            s.unknown = true;
        }
        break;
    case OP_NEG:
    case OP_NOT:
        if (t1 == VMT_VAR) s.pop = s.push = 16;
        else s.unknown = true;
        break;
    case OP_SET:
        if (EntryBytes(t1) > 0 && EntryBytes(t2) > 0) {
            s.pop = EntryBytes(t1) + EntryBytes(t2);
            s.push = 4;
        } else {
            s.unknown = true;
        }
        break;
    case OP_B:
        s.falls = false;
        s.branches = true;
        break;
    case OP_BT:
    case OP_BF:
        s.pop = 4;
        s.branches = true;
        break;
    case OP_CALL: {
        const int64_t argc = word & 0xFFFF;
        if (t1 == VMT_INT) s.pop = 16 * argc;
        else if (t1 == VMT_VAR) s.pop = 32 + 16 * argc;
        else s.falls = false;  // "DoCall :: Execution Engine type error"
        s.push = 16;
        break;
    }
    case OP_PUSHENV:
        s.pop = (word & 0x00800000u) ? 16 : 4;
        s.push = kWithRecord;
        s.branches = true;
        break;
    case OP_POPENV:
        s.pop = kWithRecord;
        if (((word >> 16) & 0xFF) != 0xF0) {
            // The branch back to the body keeps the record.
            s.branches = true;
            s.branchKeeps = true;
        }
        break;
    case OP_RET:
    case OP_EXIT: s.falls = false; break;
    case OP_POPZ:
    case OP_BREAK:
        if (VM_TopByte(word) == 0xFF) {
            if (VM_Immediate(word) == -1) s.pop = s.push = 4;
        } else {
            s.pop = VM_EntrySize(t1);
        }
        break;
    default: break;
    }
    return s;
}

// The entries known on top of the stack, bottom first: each a byte size,
// with kValueEntry set when it is always a value. Below them nothing is
// known. Only a few are followed, which also bounds how often a join can
// shorten them.
constexpr int32_t kTopEntries = 16;
constexpr uint8_t kValueEntry = 0x80;
struct TopEntries {
    int8_t count = -1;  // -1: no path has reached the instruction yet
    uint8_t entry[kTopEntries] = {};

    void Push(uint8_t e)
    {
        if (count == kTopEntries) {
            for (int32_t i = 1; i < kTopEntries; ++i) entry[i - 1] = entry[i];
            --count;
        }
        entry[count++] = e;
    }
    // Takes bytes off the top: whole entries, or nothing is known after.
    void Pop(int64_t bytes)
    {
        while (bytes > 0 && count > 0) {
            const int64_t size = entry[count - 1] & ~kValueEntry;
            if (size > bytes) {
                count = 0;
                return;
            }
            bytes -= size;
            --count;
        }
        if (bytes > 0) count = 0;
    }
    // Keeps the entries on top that both agree on; whether this changed.
    bool Join(const TopEntries& other)
    {
        if (count < 0) {
            *this = other;
            return true;
        }
        int32_t same = 0;
        while (same < count && same < other.count &&
               entry[count - 1 - same] == other.entry[other.count - 1 - same])
            ++same;
        if (same == count) return false;
        for (int32_t i = 0; i < same; ++i) entry[i] = entry[count - same + i];
        count = int8_t(same);
        return true;
    }
    bool ValuesOnTop(int32_t n) const
    {
        if (n > count) return false;
        for (int32_t i = 1; i <= n; ++i)
            if (!(entry[count - i] & kValueEntry)) return false;
        return true;
    }
};

// Whether the entry an instruction leaves (when its step pushes 16 bytes)
// is always a value.
bool PushesValue(uint32_t word)
{
    switch (VM_Opcode(word)) {
    case OP_PUSH: return VM_Type1(word) == VMT_VAR;
    case OP_PUSHLOC:
    case OP_PUSHGLB:
    case OP_PUSHBLTN:
    case OP_CALL: return true;
    case OP_CONV: return VM_Type2(word) == VMT_VAR;
    case OP_MUL: case OP_DIV: case OP_REM: case OP_MOD: case OP_ADD: case OP_SUB:
    case OP_AND: case OP_OR: case OP_XOR: case OP_SHL: case OP_SHR:
    case OP_NEG: case OP_NOT: return true;  // their 16-byte results are values
    default: return false;
    }
}

// The entries on top after a step.
TopEntries EntriesAfter(TopEntries top, uint32_t word, const Step& s)
{
    const uint32_t op = VM_Opcode(word);
    // A dup or swap moves entries of any type; a with-block's record is not
    // on the stack the code sees; the special breaks are not followed entry
    // by entry.
    if (s.unknown || op == OP_DUP || op == OP_PUSHENV || op == OP_POPENV ||
        ((op == OP_BREAK || op == OP_POPZ) && VM_TopByte(word) == 0xFF)) {
        top.count = 0;
        return top;
    }
    top.Pop(s.pop);
    if (s.push > 0) {
        if (s.push == 16 && PushesValue(word)) top.Push(uint8_t(16 | kValueEntry));
        else if (s.push < 16) top.Push(uint8_t(s.push));
        else top.count = 0;
    }
    return top;
}

bool HasBranchTarget(uint32_t word)
{
    const uint32_t op = VM_Opcode(word);
    if (op == OP_POPENV) return ((word >> 16) & 0xFF) != 0xF0;
    return op == OP_B || op == OP_BT || op == OP_BF || op == OP_PUSHENV;
}

bool Fail(VMVerifyFault* fault, int32_t offset, const char* reason)
{
    if (fault) {
        fault->offset = offset;
        fault->reason = reason;
    }
    return false;
}

// A variable index past its table: a local (scope -7, push.l) or a global
// (scope -5, push.g) slot beyond the slots the game declares.
bool SlotOutOfRange(uint32_t word, uint32_t ref, const VMVerifyTables& tables)
{
    const uint32_t op = VM_Opcode(word);
    const int32_t id = int32_t(ref & 0x0FFFFFFFu);
    if (id < kFirstSlotId || id >= kSpecialIds) return false;
    int32_t scope = 0;
    if (op == OP_PUSHLOC) scope = -7;
    else if (op == OP_PUSHGLB) scope = -5;
    else if ((op == OP_PUSH || op == OP_POP) && VM_Type1(word) == VMT_VAR && (ref & 0x20000000u))
        scope = VM_Immediate(word);
    else if (op == OP_POP && VM_Type1(word) == VMT_INT && (ref & 0x20000000u))
        scope = VM_Immediate(word);
    const int32_t slot = id - kFirstSlotId;
    if (scope == -7) return tables.locals > 0 && slot >= tables.locals;
    if (scope == -5) return tables.globals > 0 && slot >= tables.globals;
    return false;
}

} // namespace

bool VM_Verify(const uint8_t* code, int32_t length, int32_t start, const VMVerifyTables& tables,
               VMVerifyFault* fault, VMVerifyProofs* proofs)
{
    if (proofs) {
        proofs->valueArgumentCalls.clear();
        proofs->valueOperandSteps.clear();
    }
    if (!code || length <= 0) return true;
    // Instruction starts, one flag per word; each instruction lies inside.
    const int32_t words = length / 4;
    std::vector<int32_t> number(size_t(words) + 1, -1);
    std::vector<int32_t> starts;
    int32_t at = 0;
    while (at < length) {
        if (at + 4 > length) return Fail(fault, at, "the code ends inside an instruction");
        const uint32_t word = VM_Load<uint32_t>(code + at);
        const int32_t size = VM_InstructionLength(word);
        if (size > length - at) return Fail(fault, at, "the code ends inside an instruction");
        number[size_t(at / 4)] = int32_t(starts.size());
        starts.push_back(at);
        at += size;
    }
    number[size_t(words)] = int32_t(starts.size());  // the end of the code
    const auto isStart = [&](int64_t offset) {
        return offset >= 0 && offset <= length && (offset & 3) == 0 && number[size_t(offset / 4)] >= 0;
    };
    // What each instruction names lies inside the code and its tables.
    for (const int32_t o : starts) {
        const uint32_t word = VM_Load<uint32_t>(code + o);
        if (HasBranchTarget(word)) {
            const int64_t target = int64_t(o) + 4 * int64_t(VM_BranchWords(word));
            if (target < 0 || target > length) return Fail(fault, o, "a branch leaves the code");
            if (!isStart(target)) return Fail(fault, o, "a branch lands inside an instruction");
        }
        if (!VM_HasOperandBytes(word)) continue;
        const uint32_t operand = VM_Load<uint32_t>(code + o + 4);
        if (SlotOutOfRange(word, operand, tables)) return Fail(fault, o, "a variable index lies past its table");
        if (VM_Opcode(word) == OP_PUSH && VM_Type1(word) == VMT_STRING && tables.strings > 0 &&
            operand >= uint32_t(tables.strings))
            return Fail(fault, o, "a string index lies past the string table");
    }
    if (!isStart(start) || start == length) return start == length ? true : Fail(fault, start, "the code starts inside an instruction");

    // Depth on every path from the start.
    const size_t count = starts.size();
    std::vector<int64_t> depth(count + 1, kNotSeen);
    // The entries known on top of the stack on every path into each
    // instruction.
    std::vector<TopEntries> tops(count + 1);
    std::vector<int32_t> work;
    const auto reach = [&](int32_t n, int64_t d, const TopEntries& top, int32_t from) {
        int64_t& seen = depth[size_t(n)];
        const bool fewer = tops[size_t(n)].Join(top);
        if (seen == kNotSeen || (seen == kUnknown && d != kUnknown)) {
            seen = d;
            if (size_t(n) < count) work.push_back(n);
            return true;
        }
        if (seen != kUnknown && d != kUnknown && seen != d)
            return Fail(fault, size_t(n) < count ? starts[size_t(n)] : from,
                        "the stack depth differs where paths join");
        if (fewer && size_t(n) < count) work.push_back(n);
        return true;
    };
    TopEntries none;
    none.count = 0;
    if (!reach(number[size_t(start / 4)], 0, none, start)) return false;
    while (!work.empty()) {
        const int32_t n = work.back();
        work.pop_back();
        const int32_t o = starts[size_t(n)];
        const int64_t d = depth[size_t(n)];
        const uint32_t word = VM_Load<uint32_t>(code + o);
        const Step s = Effect(word, VM_HasOperandBytes(word) ? code + o + 4 : nullptr);
        if (d != kUnknown && s.pop > d) return Fail(fault, o, "the stack would go below its bottom");
        const int64_t after = d == kUnknown || s.unknown ? kUnknown : d - s.pop + s.push;
        const TopEntries topAfter = EntriesAfter(tops[size_t(n)], word, s);
        if (s.falls && !reach(n + 1, after, topAfter, o)) return false;
        if (s.branches) {
            const int64_t target = int64_t(o) + 4 * int64_t(VM_BranchWords(word));
            const int64_t there = s.branchKeeps ? (d == kUnknown ? kUnknown : d) : after;
            if (!reach(number[size_t(target / 4)], there, s.branchKeeps ? none : topAfter, o)) return false;
        }
    }
    if (proofs) {
        for (size_t n = 0; n < count; ++n) {
            const uint32_t word = VM_Load<uint32_t>(code + starts[n]);
            const uint32_t op = VM_Opcode(word);
            if (tops[n].count < 0) continue;
            if (op == OP_CALL && VM_Type1(word) == VMT_INT) {
                if (tops[n].ValuesOnTop(int32_t(word & 0xFFFF))) proofs->valueArgumentCalls.push_back(starts[n]);
            } else if ((op == OP_ADD || op == OP_SUB) && VM_Type1(word) == VMT_VAR && VM_Type2(word) == VMT_VAR) {
                if (tops[n].ValuesOnTop(2)) proofs->valueOperandSteps.push_back(starts[n]);
            } else if (op == OP_RET && ((word >> 16) & 0xFF) == VMT_VAR) {
                if (tops[n].ValuesOnTop(1)) proofs->valueOperandSteps.push_back(starts[n]);
            }
        }
    }
    return true;
}
