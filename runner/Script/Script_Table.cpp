/*
 * Fills, binds, searches and runs the script table in g_Scripts. Script_Load turns archive records
 * into CScript objects; Script_Prepare then binds each one to a row of the compiled code table or
 * to a new CCode, a binding Script_RunByIndex relies on. The arrays scripts and names run in
 * parallel under one count, and a null slot is a hole that the walks have to allow for. Call sites
 * may hold views of scripts, so VM_CodeBound is called when scripts are replaced or destroyed.
 */
#include "Script/Script_Table.h"


#include <cstdio>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Code/CCode.h"
#include "Code/CompiledGameLink.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Frame.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

Script_TableState g_Scripts;

namespace {

// The copy comes from the memory manager, so it is released with MemoryManager_Free, not delete.
// The text must not be null.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

// Decides what the second word of a script record means: a code id when true, the offset of source
// text when false.
bool HasCodeIds()
{
    return GameArchive_Get().hasCodeChunk || CompiledGameLink_IsCompiledGame();
}

// The m_name of a loaded script points into names, so the scripts go before the copies they refer
// to.
void FreeArrays(bool names)
{
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        CScript_Delete(g_Scripts.scripts[i]);
        if (names && g_Scripts.names[i]) MemoryManager_Free(g_Scripts.names[i]);
    }
    MemoryManager_Free(g_Scripts.scripts);
    MemoryManager_Free(g_Scripts.names);
    g_Scripts.scripts = nullptr;
    g_Scripts.names = nullptr;
    g_Scripts.count = 0;
}

} // namespace

CScript::CScript(const char* name) : m_name(name ? name : "") {}

// The callee view is retired and call sites are told before m_code goes. m_codeRow and m_name are
// not freed here: the row belongs to the compiled game's table, the name to whoever supplied it.
CScript::~CScript()
{
    VM_RetireCalleeView(&m_callee);
    // Call sites may hold this script's view.
    VM_CodeBound();
    delete m_code;
    if (m_text) MemoryManager_Free(m_text);
}

void CScript_Delete(CScript* script)
{
    delete script;
}

bool CScript::Load(const uint8_t* record, const uint8_t*)
{
    const CArchiveReader& a = Archive_Current();
    const size_t at = a.OffsetOf(record);
    uint32_t nameAt = 0, second = 0;
    // Both words are read before any member changes, so a record that cannot be read leaves the
    // script as it was.
    if (!a.U32(at, &nameAt) || !a.U32(at + 4, &second)) return false;
    m_name = a.StringOrEmpty(nameAt);
    // Old code is dropped and stays null until Prepare binds the new id.
    delete m_code;
    m_code = nullptr;
    if (HasCodeIds()) {
        m_codeId = static_cast<int32_t>(second);
    } else {
        if (m_text) MemoryManager_Free(m_text);
        m_text = CopyText(a.StringOrEmpty(second));
    }
    return true;
}

bool CScript::Prepare()
{
    if (CompiledGameLink_IsCompiledGame()) {
        const CompiledGameLink* link = CompiledGameLink_Current();
        // The id indexes the code table directly; the default of -1 is refused here too.
        if (m_codeId < 0 || m_codeId >= link->codeEntryCount) return false;
        m_codeRow = &link->codeTable[m_codeId];
        return true;
    }
    if (!GameArchive_Get().hasCodeChunk || GameArchive_Get().codeEntryCount == 0) return false;
    // Deleting the earlier code first lets Prepare run again on the same script.
    delete m_code;
    m_code = new CCode(m_codeId, false);
    return true;
}

const char* CScript::GetText()
{
    if (m_text) return m_text;
    // The empty text is kept in m_text, so later calls return the same pointer and the destructor
    // frees it.
    m_text = static_cast<char*>(MM_Alloc(1, false));
    m_text[0] = 0;
    return m_text;
}

bool Script_Load(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    const uint32_t n = list.Count();
    const int32_t total = g_Scripts.count + static_cast<int32_t>(n);
    g_Scripts.scripts = static_cast<CScript**>(MM_Realloc(g_Scripts.scripts, size_t(total) * sizeof(CScript*)));
    g_Scripts.names = static_cast<char**>(MM_Realloc(g_Scripts.names, size_t(total) * sizeof(char*)));
    for (int32_t i = g_Scripts.count; i < total; ++i) {
        g_Scripts.scripts[i] = nullptr;
        g_Scripts.names[i] = nullptr;
    }
    g_Scripts.count = total;
    // Scripts of these ids are replaced: call sites find their views again.
    VM_CodeBound();
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0;
        // A bad record makes the result false but leaves its slot alone, and the remaining records
        // still load. A record offset of 0 is an intended hole and no failure.
        if (!list.Record(i, &record)) {
            ok = false;
            continue;
        }
        if (record == 0) continue;
        auto* script = new CScript("");
        if (!script->Load(a.Base() + record, archive)) {
            delete script;
            ok = false;
            continue;
        }
        delete g_Scripts.scripts[i];
        g_Scripts.scripts[i] = script;
        if (g_Scripts.names[i]) MemoryManager_Free(g_Scripts.names[i]);
        // The copy has to be made while m_name still points at the archive's string; the script is
        // switched to it just below.
        g_Scripts.names[i] = CopyText(script->m_name);
        // Later chunks patch the image in place; the script keeps the copy.
        script->m_name = g_Scripts.names[i];
    }
    return ok;
}

void Script_ClearTable()
{
    // The name copies go too: a new game's table would otherwise leave them behind.
    FreeArrays(true);
}

void Script_FreeTable()
{
    FreeArrays(true);
}

void Script_FreeAll()
{
    Script_FreeTable();
}

int32_t Script_GetCount()
{
    return g_Scripts.count;
}

bool Script_Exists(int32_t index)
{
    return index >= 0 && index < g_Scripts.count && g_Scripts.scripts[index] != nullptr;
}

const char* Script_GetName(int32_t index)
{
    if (!Script_Exists(index)) return "<undefined>";
    return g_Scripts.scripts[index]->m_name;
}

const char* Script_GetTextOf(int32_t index)
{
    CScript* script = Script_Get(index);
    return script ? script->GetText() : "";
}

int32_t Script_IndexOfName(const char* name)
{
    if (!name) return -1;
    // Searched from the end, so of duplicate names the highest index wins: with "a", "b", "a", the
    // name "a" gives 2.
    for (int32_t i = g_Scripts.count - 1; i >= 0; --i)
        if (g_Scripts.names[i] && std::strcmp(g_Scripts.names[i], name) == 0) return i;
    return -1;
}

CScript* Script_FindBlobOwner(const char* name)
{
    // An unknown name gives -1, which Script_Get sees as the unsigned 4294967295, outside the
    // table, and answers with null.
    CScript* named = Script_Get(Script_IndexOfName(name));
    if (!named || !named->m_code || !named->m_code->m_bytecode) return nullptr;
    const int32_t length = named->m_code->m_bytecode->length;
    for (int32_t i = g_Scripts.count - 1; i >= 0; --i) {
        CScript* s = g_Scripts.scripts[i];
        // Picks the script with the highest index whose code starts at offset 0 and whose bytecode
        // has the same length as the named script's.
        if (s && s->m_code && s->m_code->m_bytecode && s->m_code->m_bytecodeOffset == 0 &&
            s->m_code->m_bytecode->length == length)
            return s;
    }
    return nullptr;
}

void Script_SetNames(const std::vector<std::string>& names)
{
    Script_FreeTable();
    const int32_t n = static_cast<int32_t>(names.size());
    if (n == 0) return;
    g_Scripts.scripts = static_cast<CScript**>(MM_Alloc(size_t(n) * sizeof(CScript*), true));
    g_Scripts.names = static_cast<char**>(MM_Alloc(size_t(n) * sizeof(char*), true));
    g_Scripts.count = n;
    for (int32_t i = 0; i < n; ++i) {
        if (names[size_t(i)].empty()) continue;
        g_Scripts.names[i] = CopyText(names[size_t(i)].c_str());
        // These scripts have neither m_code nor m_codeRow, so Script_RunByIndex returns true for
        // them without running anything.
        g_Scripts.scripts[i] = new CScript(g_Scripts.names[i]);
    }
}

RValue* Script_CurrentArguments()
{
    return VM_CurrentArguments();
}

int32_t Script_CurrentArgumentCount()
{
    return VM_CurrentArgumentCount();
}

bool Script_RunByIndex(int32_t index, CInstance* self, CInstance* other, int32_t n, RValue* result,
                       RValue* arguments)
{
    CScript* script = Script_Get(index);
    if (!script) return false;
    CCode* code = script->m_code;
    if (code && (code->m_codeRow || !code->m_bytecode || code->m_bytecode->length == 0)) return true;
    if (!code && !script->m_codeRow) return true;

    // Scripts can call scripts: the caller's arguments are put back at the end so that it goes on
    // reading its own.
    const VMArgumentsState savedArguments = VM_SaveArguments();
    VM_SetArguments(arguments, n);
    bool ok = true;
    if (code) {
        ok = CCode_RunOrError(self, other, code, result, self != nullptr);
        if (!ok) {
            char text[1024];
            // Puts the script's name in front of the error text; the whole is cut to 1023
            // characters.
            std::snprintf(text, sizeof text, "In script %s:\n%s", script->m_name, Error_GetLastText());
            Error_SetLastText(text);
        }
    } else if (script->m_codeRow->script) {
        RValue* pointers[64];
        // Compiled scripts take an array of pointers to the arguments. Up to 64 fit on the stack;
        // from 65 on the array is allocated and freed after the call.
        RValue** args = n <= 64 ? pointers : static_cast<RValue**>(MM_Alloc(size_t(n) * sizeof(RValue*), false));
        for (int32_t i = 0; i < n; ++i) args[i] = &arguments[i];
        script->m_codeRow->script(self, other, result, n, args);
        if (args != pointers) MemoryManager_Free(args);
    } else if (script->m_codeRow->function) {
        script->m_codeRow->function(self, other);
    }
    // Runs after a failed script as well. Setting each argument to undefined keeps the caller from
    // releasing the same value twice.
    for (int32_t i = 0; i < n; ++i) {
        RValue_Release(&arguments[i]);
        RValue_SetUndefined(&arguments[i]);
    }
    VM_RestoreArguments(savedArguments);
    return ok;
}

// Binds the whole table before the first global script runs, since a global script may call any of
// the others. The first script that cannot be bound is reported and ends the preparation, with no
// global script run.
bool Script_Prepare()
{
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        CScript* s = g_Scripts.scripts[i];
        if (!s || s->Prepare()) continue;
        char text[1024];
        std::snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", s->m_name, Error_GetLastText());
        Error_Display(text, true);
        return false;
    }
    for (uint32_t id : GameArchive_Get().globalScripts) {
        // The code object lives for this one run only, and its result is thrown away.
        CCode code(static_cast<int32_t>(id), false);
        RValue result;
        RValue_SetUndefined(&result);
        // The global-scope object is self and other; compiled global scripts
        // reach it through the global slots, so no instance is passed.
        CCode_RunReporting(nullptr, nullptr, &code, &result, 0);
        RValue_Release(&result);
    }
    return true;
}
