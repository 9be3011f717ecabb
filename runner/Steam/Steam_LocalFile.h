// A script's file name found in the save area first, then the bundle area.
#pragma once
#include <string>

// The mapped path of the first area holding the file; empty when neither does.
std::string Steam_FindLocalFile(const char* name);
