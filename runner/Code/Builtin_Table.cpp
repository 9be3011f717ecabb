#include "Code/Builtin_Table.h"

#include <cstring>

#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_ExtensionLookup.h"
#include "Code/CurrentBuiltin.h"
#include "Debug/Error_Runtime.h"
#include "Debug/Profiler.h"
#include "Host/Host_Memory.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {
constexpr int32_t kGrowRows = 500;
// Arguments of one call live on the stack up to this count, beyond it in a
// block of the memory manager.
constexpr int32_t kStackArgs = kBuiltinBlockArgs;

// The rows' names that are not the program's own constants (names built at
// run time, names that had to be cut), copied end to end into blocks that
// never move (a row keeps a pointer to its name); the program's own literals
// are kept where they lie. A block comes uncleared from the heap, so only the
// pages the names fill are touched.
struct NameBlock {
    NameBlock* next;
    size_t used;
    char text[65536 - 2 * sizeof(void*)];
};

// The table, owned here and emptied by Code_Function_Free.
struct BuiltinTable_State {
    BuiltinEntry* rows = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    NameBlock* names = nullptr;  // the newest block first
    // The row of script_execute, -1 until it is registered.
    int32_t scriptExecuteRow = -1;
};
BuiltinTable_State s_builtins;

const char* KeepName(const char* name)
{
    size_t length = name ? ::strnlen(name, BUILTIN_NAME_SIZE - 1) : 0;
    if (length == 0) return "";
    // A name in the program's constant data (the runner registers its
    // builtins by literal names) is kept as it is, unless it must be cut:
    // copied, the runner's names were some thirteen pages written at start.
    if (name[length] == '\0' && Host_IsProgramConstant(name)) return name;
    if (!s_builtins.names || s_builtins.names->used + length + 1 > sizeof(s_builtins.names->text)) {
        auto* block = static_cast<NameBlock*>(MemoryManager_Grow(nullptr, sizeof(NameBlock)));
        block->next = s_builtins.names;
        block->used = 0;
        s_builtins.names = block;
    }
    char* kept = s_builtins.names->text + s_builtins.names->used;
    std::memcpy(kept, name, length);
    kept[length] = '\0';
    s_builtins.names->used += length + 1;
    return kept;
}

// Builtin ids to rows: the fixed script_execute id to its row.
int32_t RowOf(int32_t id)
{
    return id == FUNCTION_ID_SCRIPT_EXECUTE ? s_builtins.scriptExecuteRow : id;
}

using Registrar = void (*)();

void NoRegistrar() {}

constinit Registrar s_registrar = NoRegistrar;
} // namespace

void Builtin_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flag)
{
    if (s_builtins.count >= s_builtins.capacity) {
        s_builtins.capacity += kGrowRows;
        // Every row up to the count is written here, so the rows beyond it
        // need no zeroing, and the heap may move the table without copying.
        s_builtins.rows = static_cast<BuiltinEntry*>(
            MemoryManager_Grow(s_builtins.rows, sizeof(BuiltinEntry) * static_cast<size_t>(s_builtins.capacity)));
    }
    BuiltinEntry* row = &s_builtins.rows[s_builtins.count];
    row->name = KeepName(name);
    row->handler = handler;
    row->argumentCount = argumentCount;
    row->flag = flag;
    row->argumentsInPlace = 0;
    row->slot = -1;
    row->direct = nullptr;
    if (s_builtins.scriptExecuteRow < 0 && std::strcmp(row->name, "script_execute") == 0) s_builtins.scriptExecuteRow = s_builtins.count;
    ++s_builtins.count;
    ++g_Code.builtinTableVersion;
}

void Builtin_SetLastArgumentsInPlace()
{
    if (s_builtins.count == 0) return;
    s_builtins.rows[s_builtins.count - 1].argumentsInPlace = 1;
    ++g_Code.builtinTableVersion;
}

void Builtin_SetLastDirect(BuiltinDirect direct)
{
    if (s_builtins.count == 0) return;
    BuiltinEntry& row = s_builtins.rows[s_builtins.count - 1];
    row.argumentsInPlace = 1;
    row.direct = direct;
    ++g_Code.builtinTableVersion;
}

void Code_Function_GetInfo(int32_t index, const char** name, BuiltinHandler* handler,
                           int32_t* argumentCount, uint8_t* flag)
{
    if (index < 0 || index >= s_builtins.count) return;
    const BuiltinEntry& row = s_builtins.rows[index];
    if (name) *name = row.name;
    if (handler) *handler = row.handler;
    if (argumentCount) *argumentCount = row.argumentCount;
    if (flag) *flag = row.flag;
}

void Function_Replace(const char* name, BuiltinHandler handler)
{
    if (!name) return;
    for (int32_t i = 0; i < s_builtins.count; ++i) {
        if (std::strcmp(s_builtins.rows[i].name, name) == 0) {
            s_builtins.rows[i].handler = handler;
            // The promise was the old handler's.
            s_builtins.rows[i].argumentsInPlace = 0;
            s_builtins.rows[i].direct = nullptr;
            ++g_Code.builtinTableVersion;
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
    if (s_builtins.scriptExecuteRow >= 0 && std::strcmp(name, "script_execute") == 0) {
        *id = FUNCTION_ID_SCRIPT_EXECUTE;
        return true;
    }
    for (int32_t i = 0; i < s_builtins.count; ++i) {
        if (std::strcmp(s_builtins.rows[i].name, name) == 0) {
            *id = i;
            return true;
        }
    }
    return false;
}

void Code_Function_Free()
{
    MemoryManager_Free(s_builtins.rows);
    while (s_builtins.names) {
        NameBlock* next = s_builtins.names->next;
        MemoryManager_Free(s_builtins.names);
        s_builtins.names = next;
    }
    s_builtins = BuiltinTable_State{};
    ++g_Code.builtinTableVersion;
}

void Builtin_SetRegistrar(void (*registrar)())
{
    s_registrar = registrar ? registrar : NoRegistrar;
}

void Builtin_EnsureRegistered()
{
    if (s_builtins.count == 0) s_registrar();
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
    const int32_t declared = row >= 0 && row < s_builtins.count ? s_builtins.rows[row].argumentCount : 0;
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
    if (id < 0 || id >= s_builtins.count || !s_builtins.rows[id].handler) {
        Error_Runtime("Unknown builtin function id %d", id);
        return;
    }
    Builtin_InvokeRow(&s_builtins.rows[id], self, other, result, argc, block);
}

void Builtin_InvokeRow(const BuiltinEntry* row, CInstance* self, CInstance* other, RValue* result, int32_t argc,
                       RValue* block)
{
    if (argc < 0) argc = 0;
    // A handler reads as many values as its row declares: slots the caller
    // did not fill read as undefined rather than as stack garbage.
    for (int32_t i = argc; i < row->argumentCount; ++i) RValue_SetUndefined(&block[i]);

    const char* saved = g_Code.currentBuiltinName;
    g_Code.currentBuiltinName = row->name;
    // Profiled frames time each builtin call under its caller.
    const bool profiled = g_Profiler.profilingFrame;
    if (profiled) g_Profiler.Begin(0, int32_t(row - s_builtins.rows));
    row->handler(result, self, other, argc, block);
    if (profiled) g_Profiler.End();
    g_Code.currentBuiltinName = saved;
}

int32_t Builtin_GetCount()
{
    return s_builtins.count;
}

int32_t Builtin_GetCapacity()
{
    return s_builtins.capacity;
}

const BuiltinEntry* Builtin_GetEntry(int32_t id)
{
    id = RowOf(id);
    if (id < 0 || id >= s_builtins.count) return nullptr;
    return &s_builtins.rows[id];
}
