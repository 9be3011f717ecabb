// Until sprites are loaded from the archive, the sprite table is a plain list
// of names that tests fill.
#pragma once
#include <string>
#include <vector>

void SpriteStub_SetNames(std::vector<std::string> names);
