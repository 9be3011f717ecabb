// The bytecode instruction word and its fields, the type codes and the
// opcodes. A word is little-endian: immediate in bits 0-15, first type code
// in 16-19, second type code in 20-23, opcode in 24-28, branch form in 29,
// operand-follows in 30, single-type form in 31.
#pragma once
#include <cstdint>
#include <cstring>

enum : uint32_t {
    VMT_DOUBLE = 0,   // .d
    VMT_FLOAT = 1,    // .f
    VMT_INT = 2,      // .i
    VMT_LONG = 3,     // .l
    VMT_BOOL = 4,     // .b
    VMT_VAR = 5,      // .v
    VMT_STRING = 6,   // .s
    VMT_DSTRING = 7,  // .ds
    VMT_DELETE = 8,   // .~
    VMT_UNDEF = 9,    // .u
    VMT_IMM = 15,     // .e
};

enum : uint32_t {
    OP_PUSH = 0,
    OP_PUSHLOC = 1,
    OP_PUSHGLB = 2,
    OP_PUSHBLTN = 3,
    OP_PUSHI = 4,
    OP_POP = 5,
    OP_DUP = 6,
    OP_CONV = 7,
    OP_MUL = 8,
    OP_DIV = 9,
    OP_REM = 10,
    OP_MOD = 11,
    OP_ADD = 12,
    OP_SUB = 13,
    OP_AND = 14,
    OP_OR = 15,
    OP_XOR = 16,
    OP_NEG = 17,
    OP_NOT = 18,
    OP_SHL = 19,
    OP_SHR = 20,
    OP_SET = 21,
    OP_B = 22,
    OP_BT = 23,
    OP_BF = 24,
    OP_CALL = 25,
    OP_PUSHENV = 26,
    OP_POPENV = 27,
    OP_RET = 28,
    OP_EXIT = 29,
    OP_POPZ = 30,
    OP_BREAK = 31,
};

constexpr uint32_t VM_OPERAND_FLAG = 0x40000000u;
constexpr uint32_t VM_BRANCH_FLAG = 0x20000000u;

inline uint32_t VM_Opcode(uint32_t word) { return (word >> 24) & 0x1F; }
inline uint32_t VM_TopByte(uint32_t word) { return word >> 24; }
inline uint32_t VM_Type1(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t VM_Type2(uint32_t word) { return (word >> 20) & 0xF; }
inline uint32_t VM_Mode(uint32_t word) { return (word >> 8) & 0xF; }
inline int32_t VM_Immediate(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }
inline bool VM_HasOperand(uint32_t word) { return (word & VM_OPERAND_FLAG) != 0; }
// Whether operand bytes follow: the flag is set and the first type has an
// operand size (types without one carry nothing even with the flag).
inline bool VM_HasOperandBytes(uint32_t word)
{
    const uint32_t t = (word >> 16) & 0xF;
    return (word & VM_OPERAND_FLAG) != 0 && t <= 7;
}
// The signed 23-bit branch field, in 4-byte words.
inline int32_t VM_BranchWords(uint32_t word)
{
    return static_cast<int32_t>((word & 0x7FFFFFu) ^ 0x400000u) - 0x400000;
}

// Unaligned little-endian access to code and stack bytes.
template <typename T>
inline T VM_Load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void VM_Store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}
