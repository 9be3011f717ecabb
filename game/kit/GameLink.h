// The game's side of the link record: the code table (one row per code id,
// filled by the entries as they register), the variable and builtin name
// tables from the generated id header, and the builtin ids the runner fills
// in when it loads the game.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/CompiledGameLink.h"

namespace kit {

// Called by the entry macros before main: a function for a code id.
void Link_RegisterEvent(int codeId, CodeEntryFunction function);
void Link_RegisterScript(int codeId, ScriptEntryFunction function);

// The link record over the embedded archive (null: none), built once.
const CompiledGameLink& Link_Record(uint8_t* archive, size_t length);

// The row of a code id (null outside the table).
const CodeTableRow* Link_CodeRow(int codeId);

// The runner's id of builtin fn (a position in the builtin table), -1 while
// it is unresolved: the first such call is logged, once per builtin.
int32_t Link_BuiltinId(int fn);
// The variable id of a built-in variable (bvar position), -1 when the
// runner has no such variable.
int32_t Link_BuiltinVariableId(int bvar);

// Names of the builtins that the loaded game could not resolve, and of the
// code ids whose row has no function yet.
const char* Link_BuiltinName(int fn);

} // namespace kit
