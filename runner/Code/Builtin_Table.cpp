#include "Code/Builtin_Table.h"

#include <cstring>

#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_ExtensionLookup.h"
#include "Code/CurrentBuiltin.h"
#include "Debug/Error_Runtime.h"
#include "Debug/Profiler.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {
constexpr int32_t kGrowRows = 500;
// Arguments of one call live on the stack up to this count, beyond it in a
// block of the memory manager.
constexpr int32_t kStackArgs = kBuiltinBlockArgs;

BuiltinEntry* g_rows = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

// The rows' names, copied end to end into blocks that never move (a row
// keeps a pointer to its name). A row of its own name buffer was 88 bytes,
// most of them zeros: the 2,500 rows of a start were some 50 pages written,
// against about 30 as a row of pointers and its names apart. The runner's
// names (about 50 KB) fit one block, which comes uncleared from the heap, so
// only the pages the names fill are touched.
struct NameBlock {
    NameBlock* next;
    size_t used;
    char text[65536 - 2 * sizeof(void*)];
};
NameBlock* g_names = nullptr;

const char* KeepName(const char* name)
{
    size_t length = name ? ::strnlen(name, BUILTIN_NAME_SIZE - 1) : 0;
    if (length == 0) return "";
    if (!g_names || g_names->used + length + 1 > sizeof(g_names->text)) {
        auto* block = static_cast<NameBlock*>(MemoryManager_Grow(nullptr, sizeof(NameBlock)));
        block->next = g_names;
        block->used = 0;
        g_names = block;
    }
    char* kept = g_names->text + g_names->used;
    std::memcpy(kept, name, length);
    kept[length] = '\0';
    g_names->used += length + 1;
    return kept;
}
// The row of script_execute, -1 until it is registered.
int32_t g_scriptExecuteRow = -1;

// Builtin ids to rows: the fixed script_execute id to its row.
int32_t RowOf(int32_t id)
{
    return id == FUNCTION_ID_SCRIPT_EXECUTE ? g_scriptExecuteRow : id;
}

using Registrar = void (*)();

void NoRegistrar() {}

constinit Registrar s_registrar = NoRegistrar;
} // namespace

void Builtin_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flag)
{
    if (g_count >= g_capacity) {
        g_capacity += kGrowRows;
        // Every row up to the count is written here, so the rows beyond it
        // need no zeroing, and the heap may move the table without copying.
        g_rows = static_cast<BuiltinEntry*>(
            MemoryManager_Grow(g_rows, sizeof(BuiltinEntry) * static_cast<size_t>(g_capacity)));
    }
    BuiltinEntry* row = &g_rows[g_count];
    row->name = KeepName(name);
    row->handler = handler;
    row->argumentCount = argumentCount;
    row->flag = flag;
    row->slot = -1;
    if (g_scriptExecuteRow < 0 && std::strcmp(row->name, "script_execute") == 0) g_scriptExecuteRow = g_count;
    ++g_count;
    ++g_BuiltinTableVersion;
}

void Code_Function_GetInfo(int32_t index, const char** name, BuiltinHandler* handler,
                           int32_t* argumentCount, uint8_t* flag)
{
    if (index < 0 || index >= g_count) return;
    const BuiltinEntry& row = g_rows[index];
    if (name) *name = row.name;
    if (handler) *handler = row.handler;
    if (argumentCount) *argumentCount = row.argumentCount;
    if (flag) *flag = row.flag;
}

void Function_Replace(const char* name, BuiltinHandler handler)
{
    if (!name) return;
    for (int32_t i = 0; i < g_count; ++i) {
        if (std::strcmp(g_rows[i].name, name) == 0) {
            g_rows[i].handler = handler;
            ++g_BuiltinTableVersion;
            return;
        }
    }
}

bool Builtin_FindByName(const char* name, int32_t* id)
{
    *id = -1;
    if (!name || !*name) return false;

    int32_t script = Script_IndexOfName(name);
    if (script >= 0) {
        *id = FUNCTION_ID_SCRIPT_BASE + script;
        return true;
    }
    int32_t extension = Builtin_FindExtension(name);
    if (extension >= 0) {
        *id = FUNCTION_ID_EXTENSION_BASE + extension;
        return true;
    }
    if (g_scriptExecuteRow >= 0 && std::strcmp(name, "script_execute") == 0) {
        *id = FUNCTION_ID_SCRIPT_EXECUTE;
        return true;
    }
    for (int32_t i = 0; i < g_count; ++i) {
        if (std::strcmp(g_rows[i].name, name) == 0) {
            *id = i;
            return true;
        }
    }
    return false;
}

void Code_Function_Free()
{
    MemoryManager_Free(g_rows);
    g_rows = nullptr;
    while (g_names) {
        NameBlock* next = g_names->next;
        MemoryManager_Free(g_names);
        g_names = next;
    }
    g_count = 0;
    g_capacity = 0;
    g_scriptExecuteRow = -1;
    ++g_BuiltinTableVersion;
}

void Builtin_SetRegistrar(void (*registrar)())
{
    s_registrar = registrar ? registrar : NoRegistrar;
}

void Builtin_EnsureRegistered()
{
    if (g_count == 0) s_registrar();
}

RValue* Builtin_CallById(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                         int32_t id, RValue** args)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    return Builtin_Invoke(self, other, result, argc, id, args);
}

RValue* Builtin_Invoke(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id,
                       RValue** args)
{
    if (argc < 0) argc = 0;
    const int32_t row = RowOf(id);
    const int32_t declared = row >= 0 && row < g_count ? g_rows[row].argumentCount : 0;
    // The handler sees the caller's values as one contiguous block; the bits
    // are copied and the caller keeps ownership.
    const int32_t slots = declared > argc ? declared : argc;
    RValue onStack[kStackArgs];
    RValue* block = onStack;
    if (slots > kStackArgs)
        block = static_cast<RValue*>(MM_Alloc(sizeof(RValue) * static_cast<size_t>(slots), false));
    for (int32_t i = 0; i < argc; ++i) std::memcpy(&block[i], args[i], sizeof(RValue));
    Builtin_InvokeBlock(self, other, result, argc, id, block);
    if (block != onStack) MemoryManager_Free(block);
    return result;
}

void Builtin_InvokeBlock(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id, RValue* block)
{
    // Compiled code only passes ids it resolved, but a corrupt id must not
    // index past the table.
    id = RowOf(id);
    if (id < 0 || id >= g_count || !g_rows[id].handler) {
        Error_Runtime("Unknown builtin function id %d", id);
        return;
    }
    Builtin_InvokeRow(&g_rows[id], self, other, result, argc, block);
}

void Builtin_InvokeRow(const BuiltinEntry* row, CInstance* self, CInstance* other, RValue* result, int32_t argc,
                       RValue* block)
{
    if (argc < 0) argc = 0;
    // A handler reads as many values as its row declares: slots the caller
    // did not fill read as undefined rather than as stack garbage.
    for (int32_t i = argc; i < row->argumentCount; ++i) RValue_SetUndefined(&block[i]);

    const char* saved = g_CurrentBuiltinName;
    g_CurrentBuiltinName = row->name;
    // Profiled frames time each builtin call under its caller.
    const bool profiled = g_Profiler.profilingFrame;
    if (profiled) g_Profiler.Begin(0, int32_t(row - g_rows));
    row->handler(result, self, other, argc, block);
    if (profiled) g_Profiler.End();
    g_CurrentBuiltinName = saved;
}

int32_t Builtin_GetCount()
{
    return g_count;
}

int32_t Builtin_GetCapacity()
{
    return g_capacity;
}

const BuiltinEntry* Builtin_GetEntry(int32_t id)
{
    id = RowOf(id);
    if (id < 0 || id >= g_count) return nullptr;
    return &g_rows[id];
}
