// The table of built-in variables: variables whose value lives in a runner
// structure and is reached through a getter and a setter. A built-in
// variable's id is its row; instance variables come first, global ones from
// the first-global mark on.
#pragma once
#include <cstdint>

#include "Code/NameMap.h"
#include "Code/RValue.h"

class ZuObjectBase;

// The self object is the instance the variable is read on (instances derive
// from ZuObjectBase); arrayIndex is the combined element index or
// ARRAY_INDEX_NONE.
using BuiltinVarGetter = bool (*)(ZuObjectBase* self, int32_t arrayIndex, RValue* out);
using BuiltinVarSetter = bool (*)(ZuObjectBase* self, int32_t arrayIndex, RValue* value);

struct BuiltinVarEntry {
    char* name;  // owned copy
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;  // null for a read-only variable
    bool settable;
    // Non-zero when the getter reads nothing but a single-precision field
    // at this byte offset of an instance: the VM then reads the field in
    // place on an instance (never the offset of an object's first field,
    // which is its table of virtual functions).
    uint32_t singleField;
};

constexpr int32_t BUILTIN_VAR_MAX = 500;
// Ids below this are built-in rows; readers and writers reject ids from it
// up to the first slot id.
constexpr int32_t BUILTIN_VAR_ID_LIMIT = 10000;

// The table, owned by this module: rows are appended by
// BuiltinVar_Register and cleared by Variable_ClearBuiltins. The record is
// visible for the inline accessors below (the VM reads a row on every
// built-in variable it reaches). Rows from the count on are empty.
struct BuiltinVar_Table {
    BuiltinVarEntry rows[BUILTIN_VAR_MAX] = {};
    int32_t count = 0;
    int32_t firstGlobal = 0;
    NameMap names{};
};
extern BuiltinVar_Table g_BuiltinVarTable;

// Rows registered.
inline int32_t BuiltinVar_Count()
{
    return g_BuiltinVarTable.count;
}
// The first global row (rows below it are instance variables).
inline int32_t BuiltinVar_FirstGlobal()
{
    return g_BuiltinVarTable.firstGlobal;
}
// The row of an id from 0 to BuiltinVar_Count() - 1.
inline const BuiltinVarEntry& BuiltinVar_Row(int32_t id)
{
    return g_BuiltinVarTable.rows[id];
}

// Makes the name map afresh and clears every row and the first-global mark.
void Variable_ClearBuiltins();
// Sets the first-global mark to the current row count.
void Variable_MarkFirstGlobalBuiltin();

// Appends a row. name must stay valid (the name map keeps the pointer).
// A 501st row is refused with "INTERNAL ERROR: Adding too many variables".
void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter);
// Marks row id's getter as a plain read of the single-precision field at
// offset (BuiltinVarEntry::singleField); nothing for an id not registered.
void BuiltinVar_SetSingleField(int32_t id, uint32_t offset);
int32_t Variable_FindBuiltin(const char* name);
// "<unknown built-in variable>" outside 0 .. row count - 1.
const char* Variable_GetBuiltinName(int32_t id);
void Variable_FreeBuiltins();
