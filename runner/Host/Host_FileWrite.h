// Writing whole files for the save area.
#pragma once
#include <cstddef>
#include <string>

// Creates every missing folder of the path's parent; true when it exists.
bool Host_MakeParentDirectories(const std::string& path);
