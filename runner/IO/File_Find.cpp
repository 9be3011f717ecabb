/*
 * Searches a folder by mask and keeps the names found in one module-wide list. File_FindFiles
 * splits the mask, filters the sorted entries by name and attributes and adds to the list without
 * clearing it, so a new search needs FileFindList_Clear first. FileFindList_Next walks the names
 * only after FileFindList_Activate, which a clear undoes.
 */
#include "IO/File_Find.h"

#include <algorithm>

#include "Host/Host_Files.h"
#include "IO/File_Names.h"

namespace {
FileFindList s_findList;
} // namespace

const FileFindList& FileFindList_Get()
{
    return s_findList;
}

void FileFindList_Clear()
{
    s_findList = FileFindList{};
}

void FileFindList_Activate()
{
    s_findList.active = true;
}

const std::string* FileFindList_Next()
{
    FileFindList& list = s_findList;
    if (!list.active) return nullptr;
    // The cursor starts at 0 and moves before the read, so the first call gives names[1]. The
    // first name has to be taken through FileFindList_Get.
    ++list.cursor;
    return list.cursor < int(list.names.size()) ? &list.names[size_t(list.cursor)] : nullptr;
}

void FileFindList_Add(const std::string& name)
{
    if (name == "." || name == "..") return;
    auto& names = s_findList.names;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

bool File_MatchesMask(const char* name, const char* pattern)
{
    if (std::string(pattern) == "*.*") pattern = "*";
    // Greedy match with one back-tracking point for the last '*'.
    const char* star = nullptr;
    // Where in the name to restart after a mismatch; each retry lets the last '*' take one more
    // character. For "*ab" on "aab", the 'b' fails against the second 'a', so matching restarts
    // there and succeeds.
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

void File_FindFiles(const std::string& fullMask, int attributes)
{
    if (fullMask.empty()) return;
    const std::string mask = File_ToHostSeparators(fullMask);
    const size_t cut = mask.rfind('/');
    const std::string folder = cut == std::string::npos ? std::string(".") : (cut == 0 ? "/" : mask.substr(0, cut));
    const std::string pattern = cut == std::string::npos ? mask : mask.substr(cut + 1);
    std::vector<HostDirEntry> entries;
    if (!Host_ListDirectory(folder, entries)) return;
    // Sorting by name makes the result order independent of the order in which the host lists
    // entries.
    std::sort(entries.begin(), entries.end(),
              [](const HostDirEntry& a, const HostDirEntry& b) { return a.name < b.name; });
    for (const HostDirEntry& e : entries) {
        if (!File_MatchesMask(e.name.c_str(), pattern.c_str())) continue;
        const int bits = (e.readOnly ? 1 : 0) | (e.hidden ? 2 : 0) | (e.system ? 4 : 0) | (e.directory ? 16 : 0);
        bool pass;
        // Attributes 0 pass every matching non-folder, hidden ones included; 16 adds the folders
        // to these; 2 passes hidden files only; 18 passes hidden files and folders.
        if (e.directory) pass = (attributes & 16) != 0;
        else pass = (attributes & ~16) == 0 || (bits & attributes) != 0;
        if (pass) FileFindList_Add(e.name);
    }
}
