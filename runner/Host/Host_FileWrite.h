// Writing whole files.
#pragma once
#include <cstddef>
#include <string>

// Creates the file's missing folders, then writes the bytes as the whole
// file; false when a folder cannot be made or the file cannot be written.
bool Host_WriteFile(const std::string& path, const void* data, size_t size);
