// The loaded game's code entries as code objects read them: name, bytecode,
// locals and arguments by code id. The archive loader above the VM reads
// them and installs its reader at start-up; until then no entry exists.
#pragma once
#include <cstdint>

struct CodeEntryInfo {
    const char* name;
    const uint8_t* bytecode;
    uint32_t length;
    uint16_t locals;
    uint16_t arguments;      // low 13 bits
    uint16_t argumentFlags;  // top 3 bits
    int32_t blobOffset;
};

// Fills info for a code id; false when there is no such entry.
using CodeEntries_Reader = bool (*)(int32_t id, CodeEntryInfo* info);

// Null restores the default (no entries).
void CodeEntries_SetReader(CodeEntries_Reader reader);
bool CodeEntries_Get(int32_t id, CodeEntryInfo* info);
