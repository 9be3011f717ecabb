/*
 * Keeps result maps in one process-wide table under ids that count up from 0 and are not reused
 * after a destroy.
 */
#include "IO/AsyncResultMap.h"

#include <map>
#include <string>

namespace {

std::map<int, std::map<std::string, double>>& Maps()
{
    // Built on first use, so static initializers elsewhere can already call in.
    static std::map<int, std::map<std::string, double>> maps;
    return maps;
}

int s_nextId = 0;

} // namespace

int AsyncResultMap_CreateFromPairs(const AsyncMapPair* pairs, int count)
{
    const int id = s_nextId++;
    auto& map = Maps()[id];
    // Null pairs leave the map empty; a repeated key keeps its last value.
    for (int i = 0; pairs && i < count; ++i)
        if (pairs[i].key) map[pairs[i].key] = pairs[i].value;
    return id;
}

bool AsyncResultMap_Exists(int id)
{
    return Maps().count(id) != 0;
}

bool AsyncResultMap_FindReal(int id, const char* key, double* value)
{
    auto m = Maps().find(id);
    if (m == Maps().end() || !key) return false;
    auto e = m->second.find(key);
    if (e == m->second.end()) return false;
    if (value) *value = e->second;
    return true;
}

void AsyncResultMap_Destroy(int id)
{
    Maps().erase(id);
}
