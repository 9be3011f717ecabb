// The load's calls into the variable-name tables, the builtin table and the
// global-scope object. They go through these thin functions so the loader
// states what it needs in one place; until those tables are linked in, a
// small name table of this file answers.
#pragma once
#include <cstddef>
#include <cstdint>

// Sizes the variable-name tables for the counts.
void Link_InitVariableTables(int32_t globals, int32_t instances, int32_t locals);
// Registers a variable of a bytecode entry by scope and slot; returns its id
// (negative: not found).
int32_t Link_RegisterVariable(const char* name, int32_t scope, int32_t slot);
// The id the name tables give a name, adding it when new.
int32_t Link_VariableIdOfName(const char* name);
// The id of the built-in variable of that name, -1 when none.
int32_t Link_BuiltinVariableId(const char* name);
// Function id of a name: scripts (100000 + index), extension functions,
// builtin rows; -1 when none.
int32_t Link_FunctionIdOfName(const char* name);
// Reads the texts of the string pool (the list at that offset of the
// archive being loaded) for names that the game may look up while it runs.
void Link_ScanStringPool(size_t listOffset, size_t listSize);
// The local-variable lists after the FUNC entries.
bool Link_LoadLocals(const uint8_t* archive, size_t archiveSize, size_t offset);
// Creates the global-scope object with that many slots, once per run.
void Link_CreateGlobalScope(int32_t slots);
bool Link_GlobalScopeExists();
// Registers every builtin function group (the pre-scan does it once the
// header is read).
void Link_RegisterBuiltins();
// The game's named constants (prepare step).
bool Link_PrepareConstants();
