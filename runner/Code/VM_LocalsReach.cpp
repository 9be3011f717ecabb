#include "Code/VM_LocalsReach.h"

#include <cstring>

#include "Code/Builtin_CallerLocals.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Format.h"

namespace {

// Whether a variable reference (the operand of a push.v or pop) can name
// the locals or the scope chain.
bool ReferenceReachesLocals(uint32_t word, const uint8_t* operand)
{
    if (!operand) return true;
    uint32_t ref;
    std::memcpy(&ref, operand, sizeof ref);  // operands need not be aligned
    if (!(ref & 0x20000000u)) return true;  // the scope is read from the stack
    int32_t scope = VM_Immediate(word);
    if (ref & 0x40000000u) scope = int32_t(uint32_t(scope) + 100000u);
    if (scope == -7 || scope == -8 || scope == -12) return true;
    // An argument of an enclosing call is found through the scope chain.
    if (scope == -13) return ((ref & 0x0FFFFFFFu) >> 8 & 0xFFu) != 0;
    return false;
}

bool ReachesLocals(uint32_t word, const uint8_t* operand)
{
    if (VM_TopByte(word) == 0xFF) return false;  // special breaks touch no variable
    const uint32_t op = VM_Opcode(word), t1 = VM_Type1(word);
    switch (op) {
    case OP_PUSHLOC: return true;
    case OP_PUSH: return t1 == VMT_VAR && ReferenceReachesLocals(word, operand);
    case OP_POP: return (t1 == VMT_VAR || t1 == VMT_INT) && ReferenceReachesLocals(word, operand);
    case OP_CALL: {
        if (t1 != VMT_INT) return false;  // a function value's callee has locals of its own
        if (!operand) return false;       // stops the run
        int32_t id;
        std::memcpy(&id, operand, sizeof id);
        return Builtin_ReadsCallerLocals(id);
    }
    default: return false;
    }
}

} // namespace

bool VM_CodeReachesLocals(const uint8_t* code, int32_t length)
{
    if (!code) return false;
    for (int32_t at = 0; at + 4 <= length;) {
        uint32_t word;
        std::memcpy(&word, code + at, sizeof word);
        const int32_t size = VM_InstructionLength(word);
        if (size <= 0 || size > length - at) break;
        if (ReachesLocals(word, VM_HasOperandBytes(word) ? code + at + 4 : nullptr)) return true;
        at += size;
    }
    return false;
}
