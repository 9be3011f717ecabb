// The link record of a game compiled into the executable: where the embedded
// archive is, and how the compiled code lines up with the archive's names
// (variable names and slots, the builtins called by id, one native function
// per code id).
#pragma once
#include <cstddef>
#include <cstdint>

class CInstance;
struct RValue;
struct TraceFrame;

// An event, timeline moment or room creation code.
using CodeEntryFunction = void (*)(CInstance* self, CInstance* other);
// A script: returns its result in result; args points at argc values.
using ScriptEntryFunction = RValue* (*)(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                        RValue** args);

// One row of the code table, per code id. A script row has a script entry;
// every other row a code entry.
struct CodeTableRow {
    const char* traceName;
    CodeEntryFunction function;
    ScriptEntryFunction script;
};

// A name with the id the load fills in (variables: slot id or -1 for a
// built-in variable until linked; builtins: the builtin row).
struct LinkNameEntry {
    const char* name;
    int32_t id;
};

struct CompiledGameLink {
    uint8_t* archive = nullptr;          // embedded archive, null when none
    size_t archiveLength = 0;            // its size word + 8
    int32_t globalSlotCount = 0;
    int32_t instanceSlotCount = 0;
    int32_t codeEntryCount = 0;
    LinkNameEntry** variableTable = nullptr;  // null-terminated
    LinkNameEntry** builtinTable = nullptr;   // null-terminated
    const CodeTableRow* codeTable = nullptr;  // codeEntryCount rows
    TraceFrame** traceHead = nullptr;
};

// The record the compiled game provides (the game registers it before the
// runner starts; null: the runner alone, with no compiled code).
void CompiledGameLink_SetSource(const CompiledGameLink* source);
const CompiledGameLink* CompiledGameLink_GetSource();

// Writes the link record's fields from the compiled game.
void CompiledGameLink_Fill(CompiledGameLink* link);

// The compiled-game flag: code comes from the code table.
bool CompiledGameLink_IsCompiledGame();
// The link record of the loaded game (null before RunnerLoadGame).
const CompiledGameLink* CompiledGameLink_Current();
