// Named embedded images of the archive (EMBI).
#pragma once
#include <cstdint>

bool EmbeddedImage_Load(const uint8_t* chunk);
