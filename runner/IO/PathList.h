// The read and write path lists: full paths that the user chose in a file
// dialog (exact entries) and folders the runner opened for writing (prefix
// entries). The mappings let paths on them through unchanged.
#pragma once
#include <cstdint>
#include <string>

struct UserPathEntry {
    UserPathEntry* next;
    char* path;     // owned copy of a full path
    uint8_t prefix; // 1: a folder, every path inside it matches
};

struct UserPathList {
    UserPathEntry* head = nullptr;
};

// The two lists, owned by this module.
UserPathList& PathList_Read();
UserPathList& PathList_Write();

// Adds a copy at the head; separators are stored as the file system uses them.
void PathList_Add(UserPathList& list, const char* path, bool prefix);
// An exact entry matches a path equal to it; a prefix entry matches the folder
// itself and every path inside it (whole folder names only: "/g" does not
// take in "/g2/x").
bool PathList_Contains(const UserPathList& list, const std::string& fullPath);
// The same over prefix entries only.
bool PathList_ContainsPrefix(const UserPathList& list, const std::string& fullPath);
// Empties the list (tests and game restarts).
void PathList_Clear(UserPathList& list);
// Empties both lists.
void PathList_ResetAll();

// True when path is folder or lies inside it, comparing whole folder names.
// A trailing separator on the folder is ignored.
bool Path_IsInside(const std::string& path, const std::string& folder);
