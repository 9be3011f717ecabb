// A run of bytecode inside the archive image: where it starts and how long
// it is. The bytecode machine runs it; the loader only records it.
#pragma once
#include <cstdint>

struct VMBuffer {
    const uint8_t* data = nullptr;
    int32_t length = 0;  // bytes
};
