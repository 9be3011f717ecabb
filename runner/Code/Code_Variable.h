// Names of user variables: the global and instance variable-name tables
// (indexed by slot), the instance-name map, the flat id table and the local
// name lists of bytecode. They turn names into slots and ids back into names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/NameMap.h"
#include "Code/cARRAY_CLASS.h"

class ZuObjectBase;

// Ids of user variables start here: id = 100000 + slot.
constexpr int32_t VARIABLE_SLOT_BASE = 100000;

// Set when the game archive's header version byte is above 14: messages then
// take names from the slot tables instead of the flat table.
bool Code_Variable_NewStyleTables();
void Code_Variable_SetNewStyleTables(bool on);
// The code entry the debugger is stopped in (null: none); its local names
// answer debugger lookups.
const char* Code_Variable_DebuggedCode();
void Code_Variable_SetDebuggedCode(const char* codeName);

void Code_Variable_Init(int32_t globalCount, int32_t instanceCount, int32_t localCount);
// Registers name in scope (-5 global, -1 instance; -6 resolves only).
int32_t Code_Variable_SetSlot(const char* name, int32_t scope, int32_t index);
// Local-name lists from the archive: a u32 count then, per code entry,
// {u32 n, u32 name offset} and n {u32 index, u32 name offset}; offsets are
// from the archive start. False (nothing kept) when the data runs outside
// the archive or a name is not terminated inside it.
bool Code_Variable_LoadLocals(const uint8_t* archive, size_t archiveSize, size_t offset);
void Code_Variable_Free();
// Code_Variable_Free, the older naming, and no code debugged.
void Code_Variable_Reset();

// Slot index of name for object (-1 absent): the global table for the global
// object while the object mode is off, else the instance table.
int32_t Code_Variable_Find(ZuObjectBase* object, const char* name);
int32_t Code_Variable_FindOrAdd(ZuObjectBase* object, const char* name);
int32_t Code_Variable_FindGlobalIndex(const char* name);
int32_t Code_Variable_FindInstanceIndex(const char* name);
// 100000 + position in the flat table, adding the name when new.
int32_t Code_Variable_FindOrAddFlat(const char* name);
// Makes room in the instance table for `more` names about to be added one
// after another (the object model's builtins), so it grows once.
void Code_Variable_ReserveInstanceNames(int32_t more);
// The built-in row of a built-in name, else Code_Variable_FindOrAddFlat.
int32_t Variable_FindOrAddName(const char* name);

// Names for messages ("<unknown variable>" when there is none).
const char* Code_Variable_GetName(const char* codeName, int32_t scope, int32_t id);
const char* Code_Variable_GetSlotName(const char* codeName, int32_t scope, int32_t id);
// selector 0 global, 1 instance, 2 local, 3 any; -1 when not found.
int32_t Code_Variable_FindForDebugger(const char* name, int32_t selector);

// Counts of the slot tables (used entries; in the older naming, every name
// of the flat table counts for both).
int32_t Code_Variable_GlobalCount();
int32_t Code_Variable_InstanceCount();
int32_t Code_Variable_FlatCount();
