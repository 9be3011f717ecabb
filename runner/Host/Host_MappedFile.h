// Whole files used where they lie: a private mapping that the reader may
// also patch (the changes stay in memory, never reach the file).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct HostMappedFile {
    uint8_t* data = nullptr;
    size_t length = 0;
};

// Maps the regular file; false when it cannot be opened or mapped, or is empty.
bool Host_MapFile(const std::string& path, HostMappedFile* out);
// Releases a mapping made by Host_MapFile and clears it.
void Host_UnmapFile(HostMappedFile* file);
