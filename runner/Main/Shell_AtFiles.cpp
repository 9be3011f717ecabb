// At-sign files: a file shipped as "a@b@c.txt" is moved to "a/b/c.txt" at
// start-up, creating the folders on the way.
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Host/Host_Files.h"
#include "Main/Shell.h"

namespace {

// Names that would leave the working folder ("..", empty parts, an absolute
// start) are never moved.
bool IsSafeAtName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    for (;;) {
        size_t at = name.find('@', start);
        std::string part = name.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (part.empty() || part == ".." || part.find('/') != std::string::npos) return false;
        if (at == std::string::npos) return true;
        start = at + 1;
    }
}

} // namespace

bool Runner_MoveAtFile(const char* name)
{
    if (!name || !std::strchr(name, '@')) return false;
    const std::string from = name;
    if (from.size() >= 2048 || !IsSafeAtName(from)) {
        Console_Debug()->Output("Not moving unsafe file name %s\n", name);
        return false;
    }
    std::string to;
    for (char c : from) {
        if (c == '@') {
            Host_MakeDirectory(to);  // it may exist already
            to += '/';
        } else {
            to += c;
        }
    }
    return Host_MoveFile(from, to);
}

void Runner_MoveAtFiles()
{
    std::vector<HostDirEntry> entries;
    if (!Host_ListDirectory("", entries)) return;
    for (const HostDirEntry& e : entries) {
        if (e.readOnly || e.hidden || e.system || e.directory) continue;
        Runner_MoveAtFile(e.name.c_str());
    }
}
