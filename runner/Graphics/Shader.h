// Shaders of the archive (SHDR).
#pragma once
#include <cstdint>

bool Shader_Load(const uint8_t* chunk);
