/*
 * Turns bytecode into text, one console line for each instruction. VM_ListCode walks a buffer by
 * feeding each offset VM_ListInstruction returns into the next call, and a return of the full
 * length ends the walk. Each line is built up in a string by Append and Pad and handed to the
 * console once it is complete.
 */
#include "Code/VM_Lister.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Code/Builtin_Table.h"
#include "Code/Code_Variable.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Format.h"
#include "Code/VM_Strings.h"
#include "Debug/Console.h"

const char* VM_OpcodeName(uint32_t topByte)
{
    switch (topByte) {
    case 0xC0: return "push";
    case 0x80: return "pushv";
    case 0xC1: return "push.l";
    case 0xC2: return "push.g";
    case 0xC3: return "push.b";
    case 0x84: return "push.i";
    case 0x45: return "pop";
    case 0x05: return "popv";
    case 0x86: return "dup";
    case 0x07: return "conv";
    case 0x08: return "mul";
    case 0x09: return "div";
    case 0x0A: return "rem";
    case 0x0B: return "mod";
    case 0x0C: return "add";
    case 0x0D: return "sub";
    case 0x0E: return "and";
    case 0x0F: return "or";
    case 0x10: return "xor";
    case 0x11: return "neg";
    case 0x12: return "not";
    case 0x13: return "shl";
    case 0x14: return "shr";
    case 0x15: return "set";
    case 0xB6: return "b";
    case 0xB7: return "bt";
    case 0xB8: return "bf";
    case 0x99:
    case 0xD9: return "call";
    case 0xBA: return "pushenv";
    case 0xBB: return "popenv";
    case 0x9C: return "ret";
    case 0x9D: return "exit";
    case 0x9E: return "popz";
    case 0xFF: return "break";
    default: return "unknown";
    }
}

const char* VM_TypeSuffix(uint32_t typeCode)
{
    static const char* const kSuffix[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                            ".~", ".u", "",   "",   "",   "",   "",   ".e"};
    // The mask keeps the index inside the 16 entries whatever bits the caller passes.
    return kSuffix[typeCode & 0xF];
}

namespace {

// A line already at or past the column stays as it is, with no space added.
void Pad(std::string& line, size_t column)
{
    while (line.size() < column) line += ' ';
}

void Append(std::string& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& line, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Cuts a piece longer than 511 characters, such as a long string operand; the line itself can
    // grow beyond that through several calls.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    line += buffer;
}

} // namespace

// The name serves only to look up variable names. The console must not be null here, as
// VM_ListCode makes sure before it calls.
int32_t VM_ListInstruction(const char* name, const uint8_t* code, int32_t length, int32_t offset,
                           tagIConsole* console)
{
    // The instruction word itself needs four bytes. Returning length makes the caller's loop stop.
    if (!code || offset < 0 || offset + 4 > length) return length;
    const uint32_t word = VM_Load<uint32_t>(code + offset);
    const int32_t size = VM_InstructionLength(word);
    // Checked before the operand is touched, since the reads below rely on its bytes lying inside
    // the code.
    if (offset + size > length) return length;
    const uint32_t top = VM_TopByte(word);
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    const uint8_t* operand = VM_HasOperandBytes(word) ? code + offset + 4 : nullptr;

    std::string line;
    // The address column keeps its 8-digit width (the low half of the address).
    Append(line, "[%08x] %08x : ", unsigned(uintptr_t(code + offset)), unsigned(offset));
    // Bytes are shown in memory order, not as the word's value. The prefix takes 22 characters, so
    // a four-byte instruction ends at 30 and is padded to 36.
    for (int32_t i = 0; i < size; ++i) Append(line, "%02x", code[offset + i]);
    Pad(line, 36);
    line += VM_OpcodeName(top);
    // Bits 0x80 and 0x20 of the top byte decide the suffixes: push (0xC0) gets one, add (0x0C)
    // gets two, and b (0xB6) gets none because 0x20 is set.
    if ((top & 0x80) && !(top & 0x20)) {
        line += VM_TypeSuffix(t1);
    } else if (!(top & 0x80) && !(top & 0x20)) {
        line += VM_TypeSuffix(t1);
        line += VM_TypeSuffix(t2);
    }
    Pad(line, 46);
    if (operand) {
        switch (t1) {
        case VMT_DOUBLE: Append(line, "%f", VM_Load<double>(operand)); break;
        case VMT_FLOAT: Append(line, "%f", double(VM_Load<float>(operand))); break;
        case VMT_INT: {
            const int32_t v = VM_Load<int32_t>(operand);
            // Only the 0xD9 call form is looked up by name, and only for numbers 0 to 99,999;
            // other integers, and calls with no entry, print as numbers.
            const BuiltinEntry* entry = top == 0xD9 && v >= 0 && v < 100000 ? Builtin_GetEntry(v) : nullptr;
            if (entry) Append(line, "%s", entry->name);
            else Append(line, "%d", v);
            break;
        }
        case VMT_LONG: Append(line, "%lld", (long long)VM_Load<int64_t>(operand)); break;
        case VMT_BOOL: line += VM_Load<int32_t>(operand) ? "true" : "false"; break;
        case VMT_VAR: {
            const uint32_t w = VM_Load<uint32_t>(operand);
            if (w & 0x20000000u) {
                // The scope comes from the instruction word and the variable id from the low 28
                // bits of the operand. Bit 0x40000000 moves the scope up by 100,000, so 5 becomes
                // 100,005.
                int32_t scope = VM_Immediate(word);
                if (w & 0x40000000u) scope += 100000;
                Append(line, "$%s$", Code_Variable_GetName(name, scope, int32_t(w & 0x0FFFFFFFu)));
            } else {
                line += "$unknown$";
            }
            break;
        }
        case VMT_STRING:
        case VMT_DSTRING: {
            // The operand is an index into one of two string tables, chosen by the type; an index
            // without text prints as empty quotes.
            const int32_t index = VM_Load<int32_t>(operand);
            const char* text = t1 == VMT_STRING ? VM_GameString(index) : VM_DebugString(index);
            Append(line, "\"%s\"", text ? text : "");
            break;
        }
        case VMT_IMM: Append(line, "%d", VM_Immediate(word)); break;
        default: break;
        }
    } else if (t1 == VMT_IMM && !(word & VM_BRANCH_FLAG)) {
        Append(line, "%d", VM_Immediate(word));
    } else if (word & VM_BRANCH_FLAG) {
        // The distance counts four-byte words from the branch itself: 3 words at offset 0x10 give
        // 0x1c.
        Append(line, "0x%08x", unsigned(offset + 4 * VM_BranchWords(word)));
    }
    line += "\n";
    // Passed as an argument, not as the format, because string operands may contain percent signs.
    console->Output("%s", line.c_str());
    return offset + size;
}

void VM_ListCode(const char* name, const VMBuffer* buffer, tagIConsole* console)
{
    if (!buffer || !console) return;
    int32_t offset = 0;
    while (offset < buffer->length) offset = VM_ListInstruction(name, buffer->data, buffer->length, offset, console);
}
