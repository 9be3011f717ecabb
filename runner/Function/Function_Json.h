// The conversions behind json_encode and json_decode.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

// The map's JSON text; empty when no map has the id.
std::string Json_EncodeMap(int32_t mapId);
// The id of a new map from the value: a string's text, any other value as
// a map whose "default" holds its number with two decimals; -1 when it
// does not parse.
int32_t Json_DecodeValue(const RValue* value);
// The id of a new map from the text (see json_decode), or -1.
int32_t Json_DecodeToMap(const std::string& text);

void Function_Json_Register();
