#include "Path/Path_Table.h"

#include <cstring>
#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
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
    const CArchiveReader& a = Archive_Current();
    CArchiveList list(a, a.OffsetOf(chunk), size);
    if (!list.Valid()) return false;
    DeleteAll();
    const uint32_t n = list.Count();
    s_paths.assign(n, nullptr);
    s_names.assign(n, std::string());
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t record = 0, nameAt = 0;
        if (!list.Record(i, &record)) {
            ok = false;
            continue;
        }
        if (record == 0) continue;
        auto* path = new CMotionPath();
        if (!a.U32(record, &nameAt) || !path->LoadFromChunk(a, record)) {
            g_DebugConsole->Output("Path record %u is damaged\n", i);
            delete path;
            ok = false;
            continue;
        }
        s_paths[i] = path;
        s_names[i] = a.StringOrEmpty(nameAt);
    }
    return ok;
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
