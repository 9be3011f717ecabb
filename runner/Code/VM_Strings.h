// The string tables that push.s and push.ds index: the game's strings
// (the STRG chunk of the loaded archive) and the strings the debugger link
// sends with its code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SharedString;

// The text of entry index, or null when the table has no such entry.
const char* VM_GameString(int32_t index);
const char* VM_DebugString(int32_t index);
// Entries of the game's string table (0 when there is none).
int32_t VM_GameStringCount();
// Entry index of the game's table as a string record, with a reference for
// the caller, or null when the table has no such entry. Each entry's record
// is made once and shared (the table keeps a reference) until the table
// changes.
SharedString* VM_GameStringRecord(int32_t index);

// Replaces a table by these texts (tests, the debugger link); an empty list
// for the game table goes back to the archive's.
void VM_SetGameStrings(const std::vector<std::string>& texts);
void VM_SetDebugStrings(const std::vector<std::string>& texts);
