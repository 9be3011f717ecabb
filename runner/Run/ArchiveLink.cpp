#include "Run/ArchiveLink.h"

#include <string>
#include <vector>

#include "Script/Script_Table.h"

// Stand-in name tables until the variable and builtin tables are merged in:
// user variables get 100000 + their position, in registration order.
namespace {
std::vector<std::string> s_names;
bool s_globalScope = false;

int32_t FindOrAdd(const char* name)
{
    for (size_t i = 0; i < s_names.size(); ++i)
        if (s_names[i] == name) return static_cast<int32_t>(100000 + i);
    s_names.emplace_back(name);
    return static_cast<int32_t>(100000 + s_names.size() - 1);
}
} // namespace

void Link_InitVariableTables(int32_t, int32_t, int32_t)
{
    s_names.clear();
}

int32_t Link_RegisterVariable(const char* name, int32_t, int32_t)
{
    return name ? FindOrAdd(name) : -1;
}

int32_t Link_VariableIdOfName(const char* name)
{
    return name ? FindOrAdd(name) : -1;
}

int32_t Link_BuiltinVariableId(const char*)
{
    return -1;
}

int32_t Link_FunctionIdOfName(const char* name)
{
    const int32_t script = name ? Script_IndexOfName(name) : -1;
    return script >= 0 ? 100000 + script : -1;
}

bool Link_LoadLocals(const uint8_t*, size_t, size_t)
{
    return true;
}

void Link_CreateGlobalScope(int32_t)
{
    s_globalScope = true;
}

bool Link_GlobalScopeExists()
{
    return s_globalScope;
}

void Link_RegisterBuiltins() {}

bool Link_PrepareConstants()
{
    return true;
}
