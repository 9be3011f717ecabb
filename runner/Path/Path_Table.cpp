/*
 * Owns every path in two parallel vectors, one of pointers and one of names, which must keep the
 * same length because one index serves both. Adding and duplicating append a slot, deleting only
 * empties one, so the indices scripts hold stay valid until DeleteAll clears the table.
 */
#include "Path/Path_Table.h"

#include <cstring>
#include <string>
#include <vector>

#include "Archive/Archive_NamedRecords.h"
#include "Debug/Console.h"
#include "Path/MotionPath.h"
#include "Path/Path.h"

namespace {

// The path table: one slot per path index (null for an empty slot) and
// each slot's name.
struct Path_TableState {
    std::vector<CMotionPath*> paths;
    std::vector<std::string> names;
};
Path_TableState s_pathTable;

// The index is taken before the push so that it matches the new slot: with three slots present the
// path lands in slot 3 as "__newpath3". The table takes ownership of the pointer.
int32_t Append(CMotionPath* path)
{
    const int32_t index = int32_t(s_pathTable.paths.size());
    s_pathTable.paths.push_back(path);
    s_pathTable.names.push_back("__newpath" + std::to_string(index));
    return index;
}

void DeleteAll()
{
    for (CMotionPath* p : s_pathTable.paths) delete p;
    s_pathTable.paths.clear();
    s_pathTable.names.clear();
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
    return Archive_LoadNamedRecords(chunk, size, "Path", &s_pathTable.paths, &s_pathTable.names, &DeleteAll,
                                    [](const CArchiveReader& a, uint32_t record, CMotionPath* path) {
                                        return path->LoadFromChunk(a, record);
                                    });
}

int32_t Path_GetCount()
{
    return int32_t(s_pathTable.paths.size());
}

int32_t Path_Find(const char* name)
{
    if (!name) return -1;
    // The null test comes first because an emptied slot keeps an empty name, which a search for
    // empty text would otherwise match.
    for (size_t i = 0; i < s_pathTable.paths.size(); ++i)
        if (s_pathTable.paths[i] && s_pathTable.names[i] == name) return int32_t(i);
    return -1;
}

CMotionPath* Path_Get(int32_t index)
{
    if (index < 0 || index >= int32_t(s_pathTable.paths.size())) return nullptr;
    return s_pathTable.paths[size_t(index)];
}

bool Path_Exists(int32_t index)
{
    return Path_Get(index) != nullptr;
}

const char* Path_GetName(int32_t index)
{
    return Path_Exists(index) ? s_pathTable.names[size_t(index)].c_str() : "<undefined>";
}

int32_t Path_Add()
{
    return Append(new CMotionPath());
}

int32_t Path_Duplicate(int32_t index)
{
    const CMotionPath* source = Path_Get(index);
    if (!source) return -1;
    // The path's members are plain values and vectors, so the copy shares no points with its
    // source.
    return Append(new CMotionPath(*source));
}

bool Path_Assign(int32_t destination, int32_t source)
{
    const CMotionPath* from = Path_Get(source);
    if (!from || destination < 0 || destination >= int32_t(s_pathTable.paths.size())) return false;
    if (destination == source) {
        Console_Output()->Output("ERROR: Can not assign a path to itself!\n");
        return false;
    }
    // A reference to the slot, so that a path created below is stored in the table. An existing
    // destination keeps its object and its name; only the contents change.
    CMotionPath*& to = s_pathTable.paths[size_t(destination)];
    if (!to) {
        to = new CMotionPath();
        s_pathTable.names[size_t(destination)] = "__newpath" + std::to_string(destination);
    }
    *to = *from;
    return true;
}

bool Path_Delete(int32_t index)
{
    if (!Path_Exists(index)) return false;
    delete s_pathTable.paths[size_t(index)];
    // The slot stays, so Path_GetCount does not drop and later paths keep their indices.
    s_pathTable.paths[size_t(index)] = nullptr;
    s_pathTable.names[size_t(index)].clear();
    return true;
}
