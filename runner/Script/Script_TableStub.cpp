#include "Script/Script_Table.h"
#include "Script/Script_TableStub.h"

#include <utility>

namespace {
std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}
} // namespace

void ScriptStub_SetNames(std::vector<std::string> names)
{
    Names() = std::move(names);
}

int32_t Script_IndexOfName(const char* name)
{
    if (!name) return -1;
    const std::vector<std::string>& names = Names();
    for (int32_t i = static_cast<int32_t>(names.size()) - 1; i >= 0; --i) {
        if (!names[i].empty() && names[i] == name) return i;
    }
    return -1;
}
