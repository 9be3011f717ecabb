// The one result list of file_find_first: unique file names (never "." or
// ".."), walked by file_find_next.
#pragma once
#include <string>
#include <vector>

struct FileFindList {
    int cursor = 0; // index of the name last returned
    std::vector<std::string> names;
    bool active = false;
};

// The list the file module owns.
const FileFindList& FileFindList_Get();

void FileFindList_Clear();
// The list of file_find_first: file_find_next walks it from here on.
void FileFindList_Activate();
// The next name of an active list, or null when there is none (the cursor
// moves on either way).
const std::string* FileFindList_Next();
// Adds a name unless it is listed already (compared case-sensitively).
void FileFindList_Add(const std::string& name);
// True when the name matches the pattern: '*' any run, '?' one character,
// letters compared without case as the game's own platform did; "*.*"
// matches every name.
bool File_MatchesMask(const char* name, const char* pattern);
// Lists the entries of the mask's folder that match its last part and pass
// the attribute filter: a folder only when the attributes ask for folders
// (16); any other entry when the attributes ask for nothing but folders, or
// share a bit with its own (read-only 1, hidden 2, system 4).
void File_FindFiles(const std::string& fullMask, int attributes);
