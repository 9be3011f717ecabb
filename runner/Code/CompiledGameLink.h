// The link record of a game compiled into the executable.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

struct CompiledGameLink {
    const uint8_t* archive = nullptr;  // embedded archive, null when none
    size_t archiveLength = 0;
};

void CompiledGameLink_Fill(CompiledGameLink* link);
