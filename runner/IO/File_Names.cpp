/*
 * Pure text work on paths; the file system is never asked whether anything exists. The splitting
 * functions share one search for the last separator of either kind, so mixed paths such as "a\b/c"
 * split correctly.
 */
#include "IO/File_Names.h"

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

} // namespace

std::string File_DirectoryOf(const std::string& path)
{
    const size_t cut = LastSeparator(path);
    // "a.txt" and "/a.txt" both give the empty text, so a caller cannot tell a bare name from a
    // file in the root.
    if (cut == std::string::npos || cut == 0) return std::string();
    return path.substr(0, cut);
}

std::string File_NameOf(const std::string& path)
{
    const size_t cut = LastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string File_ExtensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string File_DriveOf(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return path.substr(0, 2);
    return std::string();
}

void File_StripTrailingBackslash(std::string& path)
{
    // The size check keeps a lone "/" whole, since stripping it would lose the root. "a//" becomes
    // "a/".
    if (path.size() >= 2 && IsSeparator(path.back())) path.pop_back();
}

std::string File_ToHostSeparators(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}
