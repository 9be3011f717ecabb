// The debug information's instance entries (the INST chunk of the
// debug-information file): the names a debugger shows for the room
// instances that have creation code.
//
// After the chunk's count word, per entry: u32 instance id, u32 name (the
// offset of the name's first character in the file, stored as every string
// of the container: u32 length, the bytes, a zero; 0 for none).
#pragma once
#include <cstdint>
#include <unordered_map>

// The names by instance id, read from the loaded debug information (empty
// without one). Entries that run past the file end the table; a name whose
// offset does not hold a terminated string is left out. The names point into
// the debug block and live as long as it does.
std::unordered_map<int32_t, const char*> DebugInfo_InstanceNames();
