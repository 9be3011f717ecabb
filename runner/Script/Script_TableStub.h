// Fills the script table with empty scripts of the given names (an empty
// name leaves an empty slot), for tests of name lookups that need no archive.
#pragma once
#include <string>
#include <vector>

void ScriptStub_SetNames(std::vector<std::string> names);
