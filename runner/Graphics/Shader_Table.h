// The shader table.
#pragma once
#include <cstdint>

// The index of the first shader whose name equals the text exactly; -1 when none.
int32_t Shader_FindByName(const char* name);
