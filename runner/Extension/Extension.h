// Extension packages: the EXTN reader and the prepare step.
#pragma once
#include <cstdint>

bool Extension_Load(const uint8_t* chunk);
bool Extension_Prepare();
