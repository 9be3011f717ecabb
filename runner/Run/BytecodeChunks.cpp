/*
 * Makes the loaded bytecode ready to run by rewriting it inside the archive's own memory.
 * CODE_Load brings older opcodes to the current numbering, and CODE_GetEntry locates the bytecode
 * of one entry. VARI_Link and FUNC_Load walk their tables of names, ask the Link_ functions for an
 * id and let PatchChain write it into each instruction that refers to the name. The header version
 * picks the layout for all three chunks, so the header must be read first. Damage is noted and
 * skipped where possible, while an unresolved name normally ends the process.
 */
#include "Run/BytecodeChunks.h"

#include "Archive/ArchiveDamage.h"

#include "Code/Code_Variable.h"

#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/VMBuffer.h"
#include "Code/VariableCounts.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Host/Host_Process.h"
#include "Option/GameChange.h"
#include "Run/ArchiveLink.h"
#include "Run/Run_Frame.h"

namespace {

bool NewerLayout()
{
    return GameHeader_Get().version >= 15;
}

uint32_t Load32(const uint8_t* p)
{
    // Copied bytewise because p need not be aligned for a 32-bit read.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// An unresolved name ends the process, unless this run came from a game
// change with a game to return to: then the game end is requested and the
// walk goes on. An aborting message is shown on its own; otherwise it goes
// out as a runtime error report.
void UnresolvedName(const char* format, const char* name, bool aborting)
{
    char text[512];
    // Cuts a long name to fit the buffer instead of running past it.
    std::snprintf(text, sizeof text, format, name);
    if (aborting)
        Error_Display(text, true);
    else
        Error_ReportRuntime(text, false);
    if (Runner_IsGameChangeWithExit()) {
        Room_RequestGameEnd();
        return;
    }
    Host_Exit(1);
}

// Walks a chain of count references from the archive offset first, writing
// id into each operand (the bits of mask), reading the distance (low
// distanceBits bits, sign-extended) before overwriting. A link that leaves
// the archive stops the walk.
void PatchChain(uint32_t first, uint32_t count, int32_t id, uint32_t mask, int distanceBits)
{
    // Chain offsets count from the start of the archive, not of the chunk.
    const CArchiveReader& a = Archive_Current();
    // Each reference is an instruction of its own, 8 bytes at least: a
    // longer chain has to visit some twice and would patch them for ever.
    if (size_t(count) > a.Length() / 8) {
        Console_Debug()->Output("Bad reference chain in the bytecode\n");
        ArchiveDamage_Note("a chain of references in its bytecode is longer than the archive can hold");
        return;
    }
    size_t at = first;
    for (uint32_t i = 0; i < count; ++i) {
        // Covers the instruction word and the operand behind it, and also catches a forward link
        // past the end from the previous round.
        if (!a.Has(at, 8)) {
            Console_Debug()->Output("Bad reference chain in the bytecode\n");
            ArchiveDamage_Note("a chain of references in its bytecode leaves the archive");
            return;
        }
        // The archive is handed out as const but is patched in place, so its memory must be
        // writable.
        uint8_t* operand = const_cast<uint8_t*>(a.Base()) + at + 4;
        const uint32_t word = Load32(operand);
        int64_t distance;
        // Handled apart because shifting a 32-bit value by 32 is undefined.
        if (distanceBits == 32) {
            distance = static_cast<int32_t>(word);
        } else {
            const uint32_t raw = word & ((1u << distanceBits) - 1);
            const uint32_t sign = 1u << (distanceBits - 1);
            // Sign extension: with 28 bits, raw 0x0FFFFFF0 becomes 0x07FFFFF0 after the xor, and
            // subtracting 0x08000000 gives -16.
            distance = static_cast<int32_t>((raw ^ sign) - sign);
        }
        // Bits outside the mask keep what the instruction stored there.
        Store32(operand, (word & ~mask) | (static_cast<uint32_t>(id) & mask));
        // Distances count from the start of the instruction, not from its operand.
        const int64_t next = int64_t(at) + distance;
        // The last reference has no successor, so its distance may point anywhere; a negative
        // target is damage only while references remain.
        if (next < 0 && i + 1 < count) {
            Console_Debug()->Output("Bad reference chain in the bytecode\n");
            ArchiveDamage_Note("a chain of references in its bytecode leaves the archive");
            return;
        }
        if (next < 0) return;
        at = static_cast<size_t>(next);
    }
}

} // namespace

// Steps from instruction to instruction and returns the offset where the walk stopped. That can
// lie past length when the last operand is cut off, or up to 3 bytes short of it when a partial
// word is left over.
size_t CODE_WalkInstructions(const uint8_t* bytecode, size_t length)
{
    size_t pc = 0;
    while (pc + 4 <= length) {
        const uint32_t word = Load32(bytecode + pc);
        pc += 4;
        // Bit 30 says that an operand follows; the upper half of the word determines its size.
        if (word & 0x40000000u) pc += VM_OperandSize(word >> 16);
    }
    return pc;
}

// Rewrites the five opcode bits of each instruction in place. It must run once only on the same
// bytecode, since the result would be translated again: 1 becomes 5, and a second pass would make
// it 9.
void CODE_TranslateOldOpcodes(uint8_t* bytecode, size_t length)
{
    size_t pc = 0;
    while (pc + 4 <= length) {
        uint32_t word = Load32(bytecode + pc);
        const uint32_t old = (word >> 24) & 0x1F;
        uint32_t current = old;
        // Opcodes 0 and 31 match no range and keep their number.
        if (old >= 1 && old <= 16) {
            current = old + 4;
        } else if (old >= 17 && old <= 22) {
            // Six older opcodes share number 21 and are told apart by 1 to 6 in bits 8 to 15: 19
            // becomes 21 with a 3 there.
            current = 21;
            word = (word & ~0x0000FF00u) | ((old - 16) << 8);
        } else if (old >= 23 && old <= 30) {
            current = old - 1;
        }
        // The top three bits survive, among them the operand flag tested below.
        word = (word & ~0x1F000000u) | (current << 24);
        Store32(bytecode + pc, word);
        pc += 4;
        if (word & 0x40000000u) pc += VM_OperandSize(word >> 16);
    }
}

bool CODE_GetEntry(int32_t id, CodeEntryInfo* info)
{
    const GameArchiveState& g = GameArchive_Get();
    const CArchiveReader& a = Archive_Current();
    // The sign test comes first, as a negative id would turn into a large unsigned one.
    if (!g.hasCodeChunk || id < 0 || uint32_t(id) >= g.codeEntryCount) return false;
    uint32_t entry = 0, nameAt = 0, length = 0;
    // The table holds one archive offset per entry; the entry itself begins with its name offset
    // and bytecode length.
    if (!a.U32(g.codeData + 4 + size_t(id) * 4, &entry) || !a.U32(entry, &nameAt) || !a.U32(entry + 4, &length))
        return false;
    *info = CodeEntryInfo{a.StringOrEmpty(nameAt), nullptr, length, 0, 0, 0, 0};
    // In the older layout the bytecode follows these two fields directly.
    size_t start = entry + 8;
    if (NewerLayout()) {
        uint16_t locals = 0, args = 0;
        int32_t relative = 0, blob = 0;
        if (!a.U16(entry + 8, &locals) || !a.U16(entry + 10, &args) || !a.I32(entry + 12, &relative) ||
            !a.I32(entry + 16, &blob))
            return false;
        // The offset counts from its own field, 12 bytes into the entry, and may be negative:
        // entry 1000 with -512 starts at 500. The 64-bit sum keeps a negative result detectable.
        const int64_t s = int64_t(entry) + 12 + relative;
        if (s < 0) return false;
        start = static_cast<size_t>(s);
        info->locals = locals;
        // The low 13 bits are the argument count and the top three are flags: 0x2002 means 2
        // arguments and flags 1.
        info->arguments = args & 0x1FFF;
        info->argumentFlags = args >> 13;
        info->blobOffset = blob;
    }
    // info is already filled in when this or the newer layout's reads fail, so callers must go by
    // the return value.
    info->bytecode = a.At(start, length);
    return info->bytecode != nullptr;
}

bool CODE_Load(uint8_t*, size_t, uint8_t*)
{
    // Newer bytecode needs no translation.
    if (NewerLayout()) return true;
    for (uint32_t i = 0; i < GameArchive_Get().codeEntryCount; ++i) {
        CodeEntryInfo e;
        // An unreadable entry is passed over and the rest are still translated.
        if (!CODE_GetEntry(int32_t(i), &e)) continue;
        CODE_TranslateOldOpcodes(const_cast<uint8_t*>(e.bytecode), e.length);
    }
    return true;
}

int VARI_Link(uint8_t* chunk, size_t size, uint8_t* archive)
{
    if (!NewerLayout()) {
        // The older chunk gives no counts: every name it links has one id
        // in a single numbering, usable as a global or an instance
        // variable, so both objects hold that many slots.
        VARI_LinkOld(chunk, size, archive);
        // Read after linking, because VARI_LinkOld is what adds the names being counted.
        const int32_t named = Code_Variable_FlatCount();
        VARI_SetCounts({named, named, 0});
        return 1;
    }
    CArchiveReader c(chunk, size);
    uint32_t globals = 0, instances = 0, locals = 0;
    if (!c.U32(0, &globals) || !c.U32(4, &instances) || !c.U32(8, &locals)) return 1;
    // Zero instance variables are raised to 2 before the limit check, whose own allowance of 2
    // lets that value through.
    if (instances == 0) instances = 2;
    // Every slot is named by an entry; counts beyond the entries the chunk
    // holds come from a damaged archive and would size the tables from
    // nothing.
    const uint32_t entries = static_cast<uint32_t>((size - 12) / 20) + 2;
    if (globals > entries || instances > entries || locals > entries) {
        Console_Debug()->Output("VARI: variable counts exceed the chunk's entries\n");
        ArchiveDamage_Note("its variable counts exceed the entries of its VARI chunk");
        if (globals > entries) globals = entries;
        if (instances > entries) instances = entries;
        if (locals > entries) locals = entries;
    }
    const VariableCounts counts{int32_t(globals), int32_t(instances), int32_t(locals)};
    VARI_SetCounts(counts);
    // The tables must be sized before the first name is registered below.
    Link_InitVariableTables(counts.globals, counts.instances, counts.locals);
    Console_Quiet()->Output("got %d global variables\n", int(globals));
    Console_Quiet()->Output("got %d instance variables\n", int(instances));
    Console_Quiet()->Output("got %d local variables\n", int(locals));
    Link_RegisterVariable("arguments", -1, 10000000);
    const CArchiveReader& a = Archive_Current();
    for (size_t at = 12; at + 20 <= size; at += 20) {
        uint32_t nameAt = 0, count = 0, first = 0;
        int32_t scope = 0, slot = 0;
        c.U32(at, &nameAt);
        c.I32(at + 4, &scope);
        c.I32(at + 8, &slot);
        c.U32(at + 12, &count);
        c.U32(at + 16, &first);
        const char* name = a.StringOrEmpty(nameAt);
        // Entries for "arguments" with slot -6 are moved to the scope and slot registered above,
        // so they meet the same variable; other names with that slot take -6 as their scope too.
        if (slot == -6 && std::strcmp(name, "arguments") == 0) {
            scope = -1;
            slot = 10000000;
        } else if (slot == -6) {
            scope = -6;
        }
        const int32_t id = Link_RegisterVariable(name, scope, slot);
        if (id < 0) UnresolvedName("Error on load\nUnable to find variable %s\n", name, false);
        // The top four bits of the operand are not part of the id and stay as they are.
        PatchChain(first, count, id, 0x0FFFFFFFu, 28);
    }
    return 1;
}

bool VARI_LinkOld(uint8_t* entries, size_t size, uint8_t*)
{
    CArchiveReader c(entries, size);
    const CArchiveReader& a = Archive_Current();
    // Without a header, entries start at offset 0; a remainder shorter than 12 bytes is ignored.
    for (size_t at = 0; at + 12 <= size; at += 12) {
        uint32_t nameAt = 0, count = 0, first = 0;
        c.U32(at, &nameAt);
        c.U32(at + 4, &count);
        c.U32(at + 8, &first);
        const char* name = a.StringOrEmpty(nameAt);
        const int32_t id = Link_VariableIdOfName(name);
        if (id < 0) UnresolvedName("Error on load\nUnable to find variable %s\n", name, true);
        // The distance takes 29 bits here, against 28 in the newer chunk.
        PatchChain(first, count, id, 0x0FFFFFFFu, 29);
    }
    return true;
}

namespace {

// Shared by both layouts, which differ only in where the entries begin and end. The reads go
// unchecked, so the range from from to end must lie inside c.
void LinkFunctions(const CArchiveReader& c, size_t from, size_t end)
{
    const CArchiveReader& a = Archive_Current();
    for (size_t at = from; at + 12 <= end; at += 12) {
        uint32_t nameAt = 0, count = 0, first = 0;
        c.U32(at, &nameAt);
        c.U32(at + 4, &count);
        c.U32(at + 8, &first);
        const char* name = a.StringOrEmpty(nameAt);
        const int32_t id = Link_FunctionIdOfName(name);
        if (id < 0) UnresolvedName("Error on load\nUnable to find function %s\n", name, true);
        // A function reference uses the whole operand, for the distance before patching and for
        // the id after it.
        PatchChain(first, count, id, 0xFFFFFFFFu, 32);
    }
}

} // namespace

int FUNC_Load(uint8_t* chunk, size_t size, uint8_t* archive)
{
    if (!NewerLayout()) {
        FUNC_LoadOld(chunk, size, archive);
        return 1;
    }
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    // An entry table that does not fit is left out entirely, together with the local lists behind
    // it, yet the result is still 1.
    if (!c.U32(0, &count) || !c.Has(4, size_t(count) * 12)) {
        Console_Debug()->Output("FUNC: entries run past the chunk\n");
        ArchiveDamage_Note("the entries of its FUNC chunk run past the chunk");
        return 1;
    }
    LinkFunctions(c, 4, 4 + size_t(count) * 12);
    const CArchiveReader& a = Archive_Current();
    // The lists begin right after the last entry: with 3 entries, 4 + 36 = 40 bytes into the
    // chunk. The chunk must lie inside the current archive for OffsetOf to apply.
    Link_LoadLocals(a.Base(), a.Length(), a.OffsetOf(chunk) + 4 + size_t(count) * 12);
    return 1;
}

bool FUNC_LoadOld(uint8_t* entries, size_t size, uint8_t*)
{
    CArchiveReader c(entries, size);
    // The older chunk has neither a count nor local lists, so its full size is taken as entries.
    LinkFunctions(c, 0, size);
    return true;
}
