// The bytecode chunks: CODE (code entries and their bytecode), VARI and FUNC
// (the names the bytecode uses, each with its chain of referring
// instructions). Linking patches the bytecode in place so that every
// reference carries the runtime id.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Code/CodeEntries.h"

struct VMBuffer;

bool CODE_Load(uint8_t* chunk, size_t size, uint8_t* archive);
int VARI_Link(uint8_t* chunk, size_t size, uint8_t* archive);
bool VARI_LinkOld(uint8_t* entries, size_t size, uint8_t* archive);
int FUNC_Load(uint8_t* chunk, size_t size, uint8_t* archive);
bool FUNC_LoadOld(uint8_t* entries, size_t size, uint8_t* archive);
void CODE_TranslateOldOpcodes(uint8_t* bytecode, size_t length);
size_t CODE_WalkInstructions(const uint8_t* bytecode, size_t length);

// A CODE entry as the loader records it; false for an id outside the
// entries or an entry that does not lie inside the archive.
bool CODE_GetEntry(int32_t id, CodeEntryInfo* info);
