// Environment variables of the process.
#pragma once
#include <string>

// The variable's value (UTF-8 on this platform); false when it is not set,
// which an empty value is not.
bool Host_LookupEnv(const char* name, std::string& value);
