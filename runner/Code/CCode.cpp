/*
 * Makes the game's code entries and runs them, either as functions of a compiled game or as
 * bytecode in the VM. The constructor fills an entry from the code table or the archive and links
 * it into the list of live entries, and Code_AddCode also records it by creation position.
 * Bytecode loaded early is checked in one pass by Code_CheckLoadedEntries, later bytecode in the
 * constructor. CCode_Run picks the form to run, and its two wrappers treat a failure differently.
 */
#include "Code/CCode.h"

#include <cstdio>

#include "Archive/GameArchive.h"
#include "Code/CodeEntries.h"
#include "Code/CompiledGameLink.h"
#include "Code/VM.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Strings.h"
#include "Code/VM_Verify.h"
#include "Code/VariableCounts.h"
#include "Debug/Console.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "Debug/Profiler.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {

// The code entries alive (a list, newest first), the ones made in creation
// order, and whether the archive's bytecode is final.
struct CodeEntries_State {
    CCode* listHead = nullptr;
    int32_t listCount = 0;
    // Indexed by creation position, not by code id; a slot is null where Code_AddCode made no
    // entry.
    CCode** creation = nullptr;
    int32_t creationCount = 0;
    int32_t creationCapacity = 0;
    // Whether the archive's bytecode is final (linked, older opcodes
    // translated): entries made from then on are checked as they are made.
    bool entriesFinal = false;
};
CodeEntries_State s_codes;

// The debug information's source text of a code id, "" when none.
const char* DebugSourceText(int32_t id)
{
    const GameArchiveState& g = GameArchive_Get();
    if (!g.debugScpt || !g.debugInfo) return "";
    CArchiveReader d(g.debugInfo, g.debugInfoLength);
    uint32_t record = 0, text = 0;
    // Two steps lead to the text: for id 3, the word at debugScpt + 12 gives the record's offset,
    // and the record's first word gives the text's offset.
    if (!d.U32(g.debugScpt + size_t(id) * 4, &record) || !d.U32(record, &text)) return "";
    return d.StringOrEmpty(text);
}

// A record is a count followed by that many 4-byte words, so a count of 5 gives a 20-byte buffer.
// The caller owns the buffer; an entry deletes it in its destructor.
VMBuffer* DebugLineTable(int32_t id)
{
    const GameArchiveState& g = GameArchive_Get();
    if (!g.debugDbgi || !g.debugInfo) return nullptr;
    CArchiveReader d(g.debugInfo, g.debugInfoLength);
    uint32_t record = 0, count = 0;
    if (!d.U32(g.debugDbgi + size_t(id) * 4, &record) || !d.U32(record, &count)) return nullptr;
    const uint8_t* words = d.At(record + 4, size_t(count) * 4);
    if (!words) return nullptr;
    return new VMBuffer{words, static_cast<int32_t>(count * 4)};
}

// Bytecode that fails the load-time check is reported and dropped: the
// entry then runs nothing.
void CheckBytecode(CCode* code)
{
    const VMBuffer* b = code->m_bytecode;
    if (!b) return;
    const VariableCounts counts = VARI_Counts();
    const VMVerifyTables tables{counts.locals, counts.globals, VM_GameStringCount()};
    VMVerifyFault fault;
    VMVerifyProofs proofs;
    if (VM_Verify(b->data, b->length, code->m_bytecodeOffset, tables, &fault, &proofs)) {
        code->m_bytecode->SetProofs(code->m_bytecodeOffset, proofs);
        return;
    }
    Console_Debug()->Output("Code entry %s is not run: %s (offset %d)\n", code->m_name ? code->m_name : "",
                           fault.reason, int(fault.offset));
    delete code->m_bytecode;
    // With the pointer null, CCode_Run passes over the entry and returns true, and the destructor
    // has nothing left to delete.
    code->m_bytecode = nullptr;
}

} // namespace

CCode::CCode(int32_t codeId, bool scriptFlag) : m_index(codeId)
{
    const CompiledGameLink* link = CompiledGameLink_Current();
    if (CompiledGameLink_IsCompiledGame()) {
        // Ids come from the archive, which matches the code table; a bad
        // archive still must not reach past it.
        if (codeId >= 0 && codeId < link->codeEntryCount) {
            m_codeRow = &link->codeTable[codeId];
            m_name = m_codeRow->traceName;
        }
    } else {
        CodeEntryInfo e;
        if (CodeEntries_Get(codeId, &e)) {
            m_name = e.name;
            m_sourceText = DebugSourceText(codeId);
            m_bytecode = new VMBuffer{e.bytecode, static_cast<int32_t>(e.length)};
            m_locals = e.locals;
            m_arguments = e.arguments;
            m_argumentFlags = e.argumentFlags;
            m_bytecodeOffset = e.blobOffset;
            m_lineTable = DebugLineTable(codeId);
            // The check reads the name, bytecode and offset from the entry, so those must be set
            // before this call.
            if (s_codes.entriesFinal) CheckBytecode(this);
        }
    }
    m_textCopy = m_sourceText;
    m_state = 1;
    // CCode_Run skips kinds of 0 or less and answers kind 3 with the stored constant; 1 and 2 both
    // run code.
    m_kind = scriptFlag ? 2 : 1;
    m_constant = RValue{};
    // An entry with a negative id stays off the list and out of the count, and the destructor's
    // search then finds nothing to unlink.
    if (m_index >= 0) {
        m_next = s_codes.listHead;
        s_codes.listHead = this;
        ++s_codes.listCount;
    }
}

CCode::~CCode()
{
    // Views of scripts' code may hold this code.
    VM_CodeFreed();
    if (!m_unlisted) {
        // p is the address of the link leading to an entry, so the list head and a later m_next
        // are unlinked in the same way.
        for (CCode** p = &s_codes.listHead; *p; p = &(*p)->m_next) {
            if (*p == this) {
                *p = m_next;
                --s_codes.listCount;
                break;
            }
        }
    }
    RValue_Release(&m_constant);
    delete m_bytecode;
    delete m_lineTable;
}

void Code_ResetEntryChecks()
{
    // Entries made after this go unchecked until Code_CheckLoadedEntries runs again.
    s_codes.entriesFinal = false;
}

void Code_CheckLoadedEntries()
{
    for (CCode* code = s_codes.listHead; code; code = code->m_next) CheckBytecode(code);
    s_codes.entriesFinal = true;
}

CCode* Code_ListHead()
{
    return s_codes.listHead;
}

int32_t Code_ListCount()
{
    return s_codes.listCount;
}

int32_t Code_AddCode(int32_t codeId, bool scriptFlag)
{
    if (s_codes.creationCount >= s_codes.creationCapacity) {
        // Grows by half, rounded up: 5 becomes 8. The first block takes its size from the link's
        // code entry count.
        int32_t capacity = (s_codes.creationCapacity * 3 + 1) / 2;
        if (capacity == 0) {
            const CompiledGameLink* link = CompiledGameLink_Current();
            capacity = link ? link->codeEntryCount : 0;
        }
        // A game without code entries still gets room for the entry.
        if (capacity <= s_codes.creationCount) capacity = s_codes.creationCount + 1;
        auto* grown = static_cast<CCode**>(MM_Realloc(s_codes.creation, size_t(capacity) * sizeof(CCode*)));
        if (!grown) return 0;
        s_codes.creation = grown;
        s_codes.creationCapacity = capacity;
    }
    CCode* code = nullptr;
    if ((CompiledGameLink_IsCompiledGame() || GameArchive_Get().hasCodeChunk) && codeId != -1)
        code = new CCode(codeId, scriptFlag);
    // A null entry is stored too, so each position handed out stays valid and Code_GetByIndex
    // gives null for it.
    s_codes.creation[s_codes.creationCount] = code;
    return s_codes.creationCount++;
}

CCode* Code_GetByIndex(int32_t position)
{
    if (position < 0 || position >= s_codes.creationCount) return nullptr;
    return s_codes.creation[position];
}

int32_t Code_GetCreationCount()
{
    return s_codes.creationCount;
}

void Code_FreeCreationCodes()
{
    // Each destructor unlinks its entry from the live list, so the list is not reset here and
    // entries made outside Code_AddCode stay on it.
    for (int32_t i = 0; i < s_codes.creationCount; ++i) delete s_codes.creation[i];
    MemoryManager_Free(s_codes.creation);
    s_codes.creation = nullptr;
    s_codes.creationCount = 0;
    s_codes.creationCapacity = 0;
}

bool CCode_Run(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t)
{
    // True means that no error arose, not that something ran: a null entry or one without code
    // gives true as well.
    if (!Switches_Get().codeExecution) return true;
    // Clears what an earlier run left, so that an error text read afterwards belongs to this run.
    Error_ClearRunError();
    if (!code || code->m_kind <= 0) return true;
    if (code->m_kind == 3) {
        RValue_Release(result);
        // The caller gets a copy and the entry keeps its constant, so it can answer again.
        RValue_Copy(result, &code->m_constant);
        return true;
    }
    if (code->m_codeRow && code->m_codeRow->function) {
        // This form is not handed the result, which stays as the caller prepared it.
        code->m_codeRow->function(self, other);
    } else if (code->m_codeRow && code->m_codeRow->script) {
        code->m_codeRow->script(self, other, result, 0, nullptr);
    }
    else if (code->m_bytecode) {
        // Bytecode runs in the VM with the arguments of the script call
        // that runs it (none outside script calls), timed by its code index.
        CProfileScope marker(1, code->m_index);
        // The marker outlives this call, so the whole VM run is timed. Only this path can return
        // false.
        return VM_RunCode(code, self, other, result, nullptr, Script_CurrentArgumentCount(),
                          Script_CurrentArguments(), nullptr);
    }
    return true;
}

bool CCode_RunReporting(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argument)
{
    const bool ok = CCode_Run(self, other, code, result, argument);
    if (!ok) {
        // The text has to be reported before the next line clears it.
        Error_ReportRuntime(Error_GetLastText(), false);
        Error_ClearRunError();
    }
    return ok;
}

bool CCode_RunOrError(CInstance* self, CInstance* other, CCode* code, RValue* result, int32_t argument)
{
    const bool ok = CCode_Run(self, other, code, result, argument);
    if (!ok) {
        // Releases whatever the failed run left before the text replaces it. The run error stays
        // set here, unlike in CCode_RunReporting.
        RValue_Release(result);
        RValue_InitString(result, "ERROR");
    }
    return ok;
}
