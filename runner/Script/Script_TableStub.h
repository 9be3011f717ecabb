// Until scripts are loaded from the archive, the script table is a plain list
// of names that tests fill.
#pragma once
#include <string>
#include <vector>

void ScriptStub_SetNames(std::vector<std::string> names);
