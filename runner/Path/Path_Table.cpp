#include "Path/Path_Table.h"

#include <cstring>
#include <string>
#include <vector>

#include "Archive/Archive_NamedRecords.h"
#include "Path/MotionPath.h"
#include "Path/Path.h"

namespace {

// One slot per path index; null for an empty slot.
std::vector<CMotionPath*> s_paths;
std::vector<std::string> s_names;

void DeleteAll()
{
    for (CMotionPath* p : s_paths) delete p;
    s_paths.clear();
    s_names.clear();
}

} // namespace

void Path_ModuleReset()
{
    DeleteAll();
}

void Path_ResetAll()
{
    DeleteAll();
}

bool Path_Load(const uint8_t* chunk, size_t size, const uint8_t*)
{
    return Archive_LoadNamedRecords(chunk, size, "Path", &s_paths, &s_names, &DeleteAll,
                                    [](const CArchiveReader& a, uint32_t record, CMotionPath* path) {
                                        return path->LoadFromChunk(a, record);
                                    });
}

int32_t Path_GetCount()
{
    return int32_t(s_paths.size());
}

int32_t Path_Find(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < s_paths.size(); ++i)
        if (s_paths[i] && s_names[i] == name) return int32_t(i);
    return -1;
}

CMotionPath* Path_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(s_paths.size())) return nullptr;
    return s_paths[size_t(index)];
}
