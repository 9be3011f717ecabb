// Listing bytecode on a console, one line per instruction: address,
// offset, the instruction's bytes, mnemonic with type suffixes, operand.
#pragma once
#include <cstdint>

class tagIConsole;
struct VMBuffer;

// "push", "pop", ...; "unknown" for a top byte that names no instruction.
const char* VM_OpcodeName(uint32_t topByte);
// ".d", ".f", ...; "" for codes without meaning.
const char* VM_TypeSuffix(uint32_t typeCode);
// Prints the instruction at offset of code (length bytes in all) and
// returns the offset of the next one (length when it does not fit).
int32_t VM_ListInstruction(const char* name, const uint8_t* code, int32_t length, int32_t offset,
                           tagIConsole* console);
void VM_ListCode(const char* name, const VMBuffer* buffer, tagIConsole* console);
