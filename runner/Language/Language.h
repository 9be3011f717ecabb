// The language table of the archive (LANG).
#pragma once
#include <cstdint>

bool Language_Load(const uint8_t* chunk);
