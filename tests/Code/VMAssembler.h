// A small assembler for VM tests: instruction words as the VM reads them,
// with labels for branches and with-blocks.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Code/VM_Format.h"

namespace vmasm {

constexpr uint32_t D = VMT_DOUBLE, F = VMT_FLOAT, I = VMT_INT, L = VMT_LONG, B = VMT_BOOL, V = VMT_VAR,
                   S = VMT_STRING, E = VMT_IMM;

// Variable reference operand: scope from the immediate, no array index.
constexpr uint32_t Ref(int32_t id)
{
    // The low 28 bits hold the id; 0x20000000 takes the scope from the instruction and 0x80000000
    // says there is no array index. Ref(5) gives 0xA0000005.
    return (uint32_t(id) & 0x0FFFFFFFu) | 0x20000000u | 0x80000000u;
}

class Asm {
public:
    std::vector<uint32_t> words;

    // A position in bytes, four per word; labels and fixups are kept in this unit.
    int32_t Here() const { return int32_t(words.size() * 4); }
    Asm& Word(uint32_t w)
    {
        words.push_back(w);
        return *this;
    }
    static uint32_t Make(uint32_t top, uint32_t t1, uint32_t t2, uint32_t low16)
    {
        // Top byte, second type, first type, then 16 bits of immediate: Make(0xC0, 2, 5, 1) gives
        // 0xC0520001. Masking keeps a wide argument from spilling into its neighbours.
        return (top << 24) | ((t2 & 0xF) << 20) | ((t1 & 0xF) << 16) | (low16 & 0xFFFF);
    }

    // Fits in a single word: -7 is stored as 0xFFF9 in the low half. Values beyond 16 bits need
    // PushInt, which spends a second word.
    Asm& PushI(int16_t v) { return Word(Make(0x84, E, 0, uint16_t(v))); }
    Asm& PushInt(int32_t v) { return Word(Make(0xC0, I, 0, 0)).Word(uint32_t(v)); }
    Asm& PushBool(bool v) { return Word(Make(0xC0, B, 0, 0)).Word(v ? 1 : 0); }
    Asm& PushD(double d)
    {
        uint32_t w[2];
        // Copies the bits unchanged, so the two words follow the host's byte order, low word first
        // on a little-endian machine.
        std::memcpy(w, &d, 8);
        return Word(Make(0xC0, D, 0, 0)).Word(w[0]).Word(w[1]);
    }
    Asm& PushL(int64_t l)
    {
        uint32_t w[2];
        std::memcpy(w, &l, 8);
        return Word(Make(0xC0, L, 0, 0)).Word(w[0]).Word(w[1]);
    }
    Asm& PushS(int32_t index) { return Word(Make(0xC0, S, 0, 0)).Word(uint32_t(index)); }
    Asm& PushVar(int16_t scope, int32_t id) { return Word(Make(0xC0, V, 0, uint16_t(scope))).Word(Ref(id)); }
    Asm& PushLocal(int32_t id) { return Word(Make(0xC1, V, 0, 0)).Word(Ref(id)); }
    Asm& PushGlobal(int32_t id) { return Word(Make(0xC2, V, 0, 0)).Word(Ref(id)); }
    // pop.v.<type>: the stored value lies below the reference.
    Asm& PopVar(int16_t scope, int32_t id, uint32_t valueType = V)
    {
        return Word(Make(0x45, V, valueType, uint16_t(scope))).Word(Ref(id));
    }
    // The element forms: the array index (an int entry) lies on top.
    Asm& PushAt(int16_t scope, int32_t id)
    {
        // Clearing the top bit says that an array index is present: Ref(5) turns into 0x20000005.
        return Word(Make(0xC0, V, 0, uint16_t(scope))).Word(Ref(id) & ~0x80000000u);
    }
    Asm& PopAt(int16_t scope, int32_t id)
    {
        return Word(Make(0x45, V, V, uint16_t(scope))).Word(Ref(id) & ~0x80000000u);
    }
    Asm& Op(uint32_t opcode, uint32_t t1, uint32_t t2, uint32_t mode = 0)
    {
        // The mode goes into bits 8 to 15, so a compare kind of 3 appears as 0x0300.
        return Word(Make(opcode, t1, t2, mode << 8));
    }
    Asm& Conv(uint32_t from, uint32_t to) { return Op(OP_CONV, from, to); }
    Asm& Set(uint32_t kind, uint32_t t1, uint32_t t2) { return Op(OP_SET, t1, t2, kind); }
    Asm& Dup(uint32_t type, uint16_t n) { return Word(Make(0x86, type, 0, n)); }
    Asm& Popz(uint32_t type) { return Word(Make(0x9E, type, 0, 0)); }
    Asm& Call(int32_t id, uint16_t argc) { return Word(Make(0xD9, I, 0, argc)).Word(uint32_t(id)); }
    Asm& Ret(uint32_t type) { return Word(Make(0x9C, type, 0, 0)); }
    Asm& Exit() { return Word(Make(0x9D, E, 0, 0)); }
    Asm& Break(int16_t imm) { return Word(Make(0xFF, E, 0, uint16_t(imm))); }

    // Branch forms: top byte and a label resolved by Build.
    Asm& Br(const std::string& label) { return Jump(0xB6, label); }
    Asm& BrTrue(const std::string& label) { return Jump(0xB7, label); }
    Asm& BrFalse(const std::string& label) { return Jump(0xB8, label); }
    Asm& PushEnv(const std::string& label) { return Jump(0xBA, label); }
    Asm& PopEnv(const std::string& label) { return Jump(0xBB, label); }
    Asm& Label(const std::string& name)
    {
        // Using a name again moves the label, and every branch to it then goes to the last place,
        // so names must be unique within one assembler.
        m_labels[name] = Here();
        return *this;
    }

    // The code bytes with every branch resolved.
    std::vector<uint8_t> Build() const
    {
        // Works on a copy, so the words keep their blank offsets and Build can be called again.
        std::vector<uint32_t> w = words;
        for (const auto& [at, label] : m_fixups) {
            // Counted in words from the branch instruction itself, negative when jumping back. A
            // label that was never placed makes at() throw.
            const int32_t offset = (m_labels.at(label) - at) / 4;
            // Keeps 23 bits in two's complement: three words back is 0x7FFFFD. Combining with OR
            // is enough because Jump leaves these bits zero.
            w[size_t(at / 4)] |= uint32_t(offset) & 0x7FFFFFu;
        }
        std::vector<uint8_t> bytes(w.size() * 4);
        if (!bytes.empty()) std::memcpy(bytes.data(), w.data(), bytes.size());
        return bytes;
    }

private:
    Asm& Jump(uint32_t top, const std::string& label)
    {
        // Must come before the word is added, so that the fixup records the branch's own position.
        // The label may be placed later, since it is looked up only in Build.
        m_fixups.emplace_back(Here(), label);
        return Word(top << 24);
    }
    std::map<std::string, int32_t> m_labels;
    std::vector<std::pair<int32_t, std::string>> m_fixups;
};

} // namespace vmasm
