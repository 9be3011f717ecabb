/*
 * Keeps two linked lists of paths, one for reading and one for writing, and answers whether a full
 * path is on them. Entries and their path strings are separate memory-manager blocks owned by the
 * list and released when it is cleared. Lookups compare text only, so callers must pass paths
 * already in full form with the host's separators.
 */
#include "IO/PathList.h"

#include <cstring>

#include "IO/File_Names.h"
#include "Platform/MemoryManager.h"

namespace {

struct PathList_State {
    UserPathList read;
    UserPathList write;
};

PathList_State s_pathLists;

} // namespace

UserPathList& PathList_Read()
{
    return s_pathLists.read;
}

UserPathList& PathList_Write()
{
    return s_pathLists.write;
}

void PathList_ResetAll()
{
    PathList_Clear(s_pathLists.read);
    PathList_Clear(s_pathLists.write);
}

bool Path_IsInside(const std::string& path, const std::string& folder)
{
    size_t n = folder.size();
    while (n > 0 && folder[n - 1] == '/') --n;
    // With folder "/g/", n is 2: "/g/x" has '/' at that position and matches, "/g2/x" has '2' and
    // does not. An empty folder or "/" gives n = 0, which takes in every path starting with '/'.
    if (path.size() < n || path.compare(0, n, folder, 0, n) != 0) return false;
    return path.size() == n || path[n] == '/';
}

void PathList_Add(UserPathList& list, const char* path, bool prefix)
{
    if (!path) return;
    const std::string hostPath = File_ToHostSeparators(path);
    auto* entry = static_cast<UserPathEntry*>(MM_Alloc(sizeof(UserPathEntry), true));
    entry->path = static_cast<char*>(MM_Alloc(hostPath.size() + 1, true));
    // Copies the text without its terminator; the extra byte of the block must already be zero.
    std::memcpy(entry->path, hostPath.data(), hostPath.size());
    entry->prefix = prefix ? 1 : 0;
    entry->next = list.head;
    list.head = entry;
}

namespace {

bool Matches(const UserPathEntry* e, const std::string& fullPath, bool prefixOnly)
{
    // An empty prefix entry would otherwise match every absolute path.
    if (e->path[0] == '\0') return false;
    if (e->prefix) return Path_IsInside(fullPath, e->path);
    // Exact entries compare exactly: names that differ in case are other files here.
    return !prefixOnly && fullPath == e->path;
}

} // namespace

bool PathList_Contains(const UserPathList& list, const std::string& fullPath)
{
    for (const UserPathEntry* e = list.head; e; e = e->next)
        if (Matches(e, fullPath, false)) return true;
    return false;
}

bool PathList_ContainsPrefix(const UserPathList& list, const std::string& fullPath)
{
    for (const UserPathEntry* e = list.head; e; e = e->next)
        if (Matches(e, fullPath, true)) return true;
    return false;
}

void PathList_Clear(UserPathList& list)
{
    while (UserPathEntry* e = list.head) {
        // The head moves on before the entry is freed, because next is stored in it; the list ends
        // empty and can be filled again.
        list.head = e->next;
        MemoryManager_Free(e->path);
        MemoryManager_Free(e);
    }
}
