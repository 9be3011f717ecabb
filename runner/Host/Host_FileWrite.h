// Writing whole files for the save area.
#pragma once
#include <cstddef>
#include <string>

// Creates every missing folder of the path's parent; true when it exists.
bool Host_MakeParentDirectories(const std::string& path);
// Creates or replaces the file with the bytes; false when it cannot be opened
// or not every byte is written.
bool Host_WriteFile(const std::string& path, const void* data, size_t size);
