/*
 * Keeps the built-in variable table: each registration fills the row at the current count and
 * enters the name in a map that leads back to that row, so ids follow the order of registration.
 * The first-global mark is just the count when it is set, so instance variables have to be
 * registered before that call and global ones after it. Freeing the table also drops the
 * global-scope flags.
 */
#include "Code/Variable_BuiltIn.h"

#include <cstring>

#include "Code/NameMap.h"
#include "Code/Variable_GlobalFlags.h"
#include "Host/Host_Dialog.h"
#include "Platform/MemoryManager.h"

constinit BuiltinVar_Table g_BuiltinVarTable;

namespace {
constexpr int32_t BUILTIN_MAP_CAPACITY = 128;

// Rows from the count on are always empty (rows are only ever appended), so
// only those below it are cleared: the table is 16 KiB, most of it never
// written, and clearing it whole at start cost a page fault a page.
void ClearRows()
{
    for (int32_t i = 0; i < g_BuiltinVarTable.count; ++i) {
        BuiltinVarEntry& row = g_BuiltinVarTable.rows[i];
        if (row.name) MemoryManager_Free(row.name);
        row = BuiltinVarEntry{};
    }
}
} // namespace

void Variable_MarkFirstGlobalBuiltin()
{
    g_BuiltinVarTable.firstGlobal = g_BuiltinVarTable.count;
}

void Variable_ClearBuiltins()
{
    NameMap_Free(&g_BuiltinVarTable.names);
    NameMap_Init(&g_BuiltinVarTable.names, BUILTIN_MAP_CAPACITY);
    // Runs before the count goes to 0: ClearRows walks only the rows below the count, so with the
    // count reset first the name copies would leak.
    ClearRows();
    g_BuiltinVarTable.count = 0;
    g_BuiltinVarTable.firstGlobal = 0;
}

void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter)
{
    if (g_BuiltinVarTable.count >= BUILTIN_VAR_MAX) {
        Host_ShowMessageBox("", "INTERNAL ERROR: Adding too many variables");
        return;
    }
    // Lets rows be registered before Variable_ClearBuiltins has ever run: the map is then made on
    // first use.
    if (!g_BuiltinVarTable.names.entries) NameMap_Init(&g_BuiltinVarTable.names, BUILTIN_MAP_CAPACITY);
    BuiltinVarEntry& row = g_BuiltinVarTable.rows[g_BuiltinVarTable.count];
    if (row.name) MemoryManager_Free(row.name);
    size_t length = std::strlen(name);
    row.name = static_cast<char*>(MM_Alloc(length + 1, false));
    std::memcpy(row.name, name, length + 1);
    row.getter = getter;
    row.setter = setter;
    row.settable = setter != nullptr;
    row.singleField = 0;
    // The count is still the new row's index here, so the map gets the row's id; the first
    // variable registered gets 0.
    NameMap_Insert(&g_BuiltinVarTable.names, name, g_BuiltinVarTable.count);
    ++g_BuiltinVarTable.count;
}

void BuiltinVar_SetSingleField(int32_t id, uint32_t offset)
{
    if (id >= 0 && id < g_BuiltinVarTable.count) g_BuiltinVarTable.rows[id].singleField = offset;
}

int32_t Variable_FindBuiltin(const char* name)
{
    if (!name) return -1;
    return NameMap_Find(&g_BuiltinVarTable.names, name);
}

const char* Variable_GetBuiltinName(int32_t id)
{
    const BuiltinVar_Table& t = g_BuiltinVarTable;
    if (id < 0 || id >= t.count || !t.rows[id].name) return "<unknown built-in variable>";
    return t.rows[id].name;
}

void Variable_FreeBuiltins()
{
    ClearRows();
    g_BuiltinVarTable.count = 0;
    Variable_FreeGlobalFlags();
}
