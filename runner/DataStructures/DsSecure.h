// Secure map files and buffers: the map's JSON text, Base64-encoded, behind
// an 80-digit tag made from the machine's identifier. The tag binds a file to
// the machine that wrote it; it is not protection, since anyone who knows
// the rule can make the tag of any identifier.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The 80 lower-case hex digits of the machine identifier's tag.
std::string DsSecure_MakeMachineTag(const std::string& machineId);
bool DsSecure_CheckMachineTag(const char* data, size_t length, const std::string& machineId);
// This machine's identifier ("NOT SUPPORTED" when it has none).
std::string DsSecure_MachineId();
// Overrides the identifier (tests); an empty text restores the machine's.
void DsSecure_SetMachineIdForTest(const std::string& machineId);

// The tag and Base64 text of a map (an id without a map gives "{ }").
std::string DsSecure_Encode(int32_t mapId);
// A new map id, or -1 for a wrong tag or text that is not a JSON object.
int32_t DsSecure_Decode(const uint8_t* data, size_t length);

// The save-area path of a script file name by the file areas' write
// mapping; empty for a name it refuses.
std::string DsSecure_SavePath(const char* name);
