// The conversions behind json_encode and json_decode.
#pragma once
#include <cstdint>
#include <string>

// The map's JSON text; empty when no map has the id.
std::string Json_EncodeMap(int32_t mapId);
// The id of a new map from the text (see json_decode), or -1.
int32_t Json_DecodeToMap(const std::string& text);

void Function_Json_Register();
