// The builtin function table: every script-callable function of the runner is
// one row, registered by name at start-up and called by its row index.
//
// Function ids share one number space:
//   0 .. 99,999        a row of this table
//   100,000 .. 499,999 a script (id - 100,000 is the script index)
//   500,000 and above  an extension function (id - 500,000 is its id)
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;

constexpr int BUILTIN_NAME_SIZE = 64;
constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;
// script_execute answers with this fixed id whatever its row, so compiled
// code that names it keeps one id across runner versions.
constexpr int32_t FUNCTION_ID_SCRIPT_EXECUTE = 499999;

// (result, self, other, argument count, arguments): the arguments are
// contiguous values; the handler writes its result into the prepared result.
using BuiltinHandler = void (*)(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                                RValue* args);

// A row's direct form: answers a call of exactly the declared count from the
// stack's own arguments, without the handler, or declines (false) having
// changed nothing, and the call goes on to the handler. It runs with no trace
// frame and as no current builtin, so it declines every call that would
// report, nest a run or see its caller. A string argument may be lent
// without a reference of its own (a local's, read where it lies): a form
// takes its own reference for anything it keeps and never changes a record
// it is handed, whatever its count.
using BuiltinDirect = bool (*)(RValue* result, const RValue* args);

struct BuiltinEntry {
    const char* name;      // the program's own literal as given, else the table's copy (at most 63 characters, NUL-terminated)
    BuiltinHandler handler;
    int32_t argumentCount; // -1: variadic
    uint8_t flag;          // kept as registered and handed back, nothing more
    // The handler reads its arguments without changing or keeping them, so
    // the VM may hand it the stack's own entries when a call passes exactly
    // the declared count (no copy into a block of its own). Cleared when the
    // handler is replaced.
    uint8_t argumentsInPlace;
    int32_t slot;          // -1 at registration
    BuiltinDirect direct;  // null: none (cleared when the handler is replaced)
};

// Appends a row; the table grows by 500 rows at a time. Longer names are cut
// to 63 characters.
void Builtin_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flag);

// Marks the row registered last as reading its arguments in place (see
// BuiltinEntry::argumentsInPlace).
void Builtin_SetLastArgumentsInPlace();
// Gives the row registered last a direct form (see BuiltinDirect); the row
// reads its arguments in place too.
void Builtin_SetLastDirect(BuiltinDirect direct);

// Fills the outputs for an index from 0 to count - 1; any other index leaves
// them unchanged.
void Code_Function_GetInfo(int32_t index, const char** name, BuiltinHandler* handler,
                           int32_t* argumentCount, uint8_t* flag);

// Replaces the handler of the first row of that name; unknown names change nothing.
void Function_Replace(const char* name, BuiltinHandler handler);

// Resolves a function name to an id: scripts first (the last of a name wins),
// then extension functions, then script_execute (its fixed id), then the
// builtin rows from row 0. A script or an
// extension function therefore hides a builtin of the same name. Absent,
// null or empty names give false and id -1.
bool Builtin_FindByName(const char* name, int32_t* id);

// Frees the table; count and capacity go back to 0.
void Code_Function_Free();

// The routine that registers every builtin family in its fixed order (Main
// installs it); null restores the default, which registers nothing.
void Builtin_SetRegistrar(void (*registrar)());
// Runs the registrar when the table is empty, so a game change, which loads
// another archive into the same process, keeps the rows it has.
void Builtin_EnsureRegistered();

// The generic call of compiled code: copies the argument values into one
// contiguous block, makes the result undefined, and runs the handler with the
// row as the current builtin. Returns result.
RValue* Builtin_CallById(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                         int32_t id, RValue** args);
// The same with the result left as the caller prepared it (the VM starts it
// as a real 0).
RValue* Builtin_Invoke(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id,
                       RValue** args);
// The same over the argc values of a block with room for the row's declared
// arguments too (kStackArgs slots hold any call of up to that many), which
// the handler is given as it lies: the slots past argc are made undefined.
void Builtin_InvokeBlock(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id, RValue* block);
// The same for a row Builtin_GetEntry gave, with a handler (not looked up again).
void Builtin_InvokeRow(const BuiltinEntry* row, CInstance* self, CInstance* other, RValue* result, int32_t argc,
                       RValue* block);
// Calls of up to this many arguments (or declared arguments) fit a block on
// the caller's stack.
constexpr int32_t kBuiltinBlockArgs = 16;

int32_t Builtin_GetCount();
int32_t Builtin_GetCapacity();
// The row of a builtin id (script_execute's fixed id included), null outside
// the table.
const BuiltinEntry* Builtin_GetEntry(int32_t id);
