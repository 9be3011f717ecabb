/*
 * Creates a path's missing parent folders one level at a time, outermost first.
 */
#include "Host/Host_FileWrite.h"

#include <cerrno>
#include <sys/stat.h>

bool Host_MakeParentDirectories(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = path.substr(0, slash);
    for (size_t i = 1; i <= folder.size(); ++i) {
        // "a/b/c.txt" has the folder "a/b": i stops at 1 for "a" and at 3 for "a/b".
        if (i != folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // mkdir also reports EEXIST for a plain file, so this check decides.
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
