// The game's named constants as the options chunk keeps them: name and value
// texts in chunk order, without the entries the options consume themselves.
#pragma once
#include <cstdint>

int32_t Options_GetConstantCount();
const char* Options_GetConstantName(int32_t index);
const char* Options_GetConstantValue(int32_t index);
