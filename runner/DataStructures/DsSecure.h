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

// ds_map_secure_save: writes the map's secure text to the save-area file;
// always 0 (a file that could not be written is said on the console).
int32_t DsSecure_SaveFile(int32_t mapId, const char* name);
// ds_map_secure_load: a new map from the save-area file; -1 for a name the
// save area refuses, a missing, unreadable or too long file, or bad text.
int32_t DsSecure_LoadFile(const char* name);
// ds_map_secure_save_buffer: the text goes in at the buffer's position
// without a terminating zero; the write's status (0, -1 for a bad or
// refusing buffer, -2 when a fixed buffer has no room).
int32_t DsSecure_SaveBuffer(int32_t mapId, int32_t bufferId);
// ds_map_secure_load_buffer: reads from the buffer's position, the tag first
// (a wrong one stops there), then at most the buffer's size less the tag, up
// to its end; a new map id, or -1.
int32_t DsSecure_LoadBuffer(int32_t bufferId);
