// JSON text of a map, as the secure map files carry it: entries become
// members, values marked as nested maps become objects and marked lists
// arrays. Reading builds new maps and lists with their marks.
#pragma once
#include <cstdint>
#include <string>

// False when the id names no map.
bool DsMapJson_Write(int32_t mapId, std::string& out);
// The id of a new map built from a JSON object, or -1 when the text is not
// one (nothing is left behind then).
int32_t DsMapJson_Read(const char* text);
