// Call-stack capture and symbol lookup for diagnostics.
#pragma once
#include <cstdint>
#include <string>

// Fills frames with up to maxFrames return addresses of the calling thread,
// innermost first; the first is inside this function itself. Returns the count.
int Host_CaptureBacktrace(void** frames, int maxFrames);

struct HostSymbol {
    std::string name;     // demangled where possible
    uintptr_t address = 0; // start of the symbol (the frame address when unknown)
};

// Names the code at a frame address: the enclosing exported symbol, else the
// module and offset, else "?". Always fills out.
void Host_LookupSymbol(void* address, HostSymbol& out);
