#include "Code/Variable_BuiltIn.h"

#include <cstring>

#include "Code/NameMap.h"
#include "Code/Variable_GlobalFlags.h"
#include "Host/Host_Dialog.h"
#include "Platform/MemoryManager.h"

BuiltinVarEntry g_BuiltinVars[BUILTIN_VAR_MAX];
int32_t g_BuiltinVarCount;
int32_t g_BuiltinVarFirstGlobal;

namespace {
NameMap s_builtinNames;
constexpr int32_t BUILTIN_MAP_CAPACITY = 128;

// Rows from the count on are always empty (rows are only ever appended), so
// only those below it are cleared: the table is 16 KiB, most of it never
// written, and clearing it whole at start cost a page fault a page.
void ClearRows()
{
    for (int32_t i = 0; i < g_BuiltinVarCount; ++i) {
        BuiltinVarEntry& row = g_BuiltinVars[i];
        if (row.name) MemoryManager_Free(row.name);
        row = BuiltinVarEntry{};
    }
}
} // namespace

void Variable_MarkFirstGlobalBuiltin()
{
    g_BuiltinVarFirstGlobal = g_BuiltinVarCount;
}

void Variable_ClearBuiltins()
{
    NameMap_Free(&s_builtinNames);
    NameMap_Init(&s_builtinNames, BUILTIN_MAP_CAPACITY);
    ClearRows();
    g_BuiltinVarCount = 0;
    g_BuiltinVarFirstGlobal = 0;
}

void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter)
{
    if (g_BuiltinVarCount >= BUILTIN_VAR_MAX) {
        Host_ShowMessageBox("", "INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (!s_builtinNames.entries) NameMap_Init(&s_builtinNames, BUILTIN_MAP_CAPACITY);
    BuiltinVarEntry& row = g_BuiltinVars[g_BuiltinVarCount];
    if (row.name) MemoryManager_Free(row.name);
    size_t length = std::strlen(name);
    row.name = static_cast<char*>(MM_Alloc(length + 1, false));
    std::memcpy(row.name, name, length + 1);
    row.getter = getter;
    row.setter = setter;
    row.settable = setter != nullptr;
    NameMap_Insert(&s_builtinNames, name, g_BuiltinVarCount);
    ++g_BuiltinVarCount;
}

int32_t Variable_FindBuiltin(const char* name)
{
    if (!name) return -1;
    return NameMap_Find(&s_builtinNames, name);
}

const char* Variable_GetBuiltinName(int32_t id)
{
    if (id < 0 || id >= g_BuiltinVarCount || !g_BuiltinVars[id].name) return "<unknown built-in variable>";
    return g_BuiltinVars[id].name;
}

void Variable_FreeBuiltins()
{
    ClearRows();
    g_BuiltinVarCount = 0;
    Variable_FreeGlobalFlags();
}
