// Requests started by the http_* builtins.
#include "Networking/Http_Script.h"

#include <cstring>
#include <string>

#include "IO/AsyncRequest.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"
#include "Networking/Http.h"
#include "Platform/MemoryManager.h"

namespace {

// Copies the text and its closing zero into a memory-manager block that does not depend on the
// caller's string.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

} // namespace

bool Http_IsWebUrl(const char* url)
{
    return url && (std::strncmp(url, "http://", 7) == 0 || std::strncmp(url, "https://", 8) == 0);
}

int Http_ScriptGet(const char* url)
{
    if (!Http_IsWebUrl(url)) return -1;
    // Read before the request is made, since making it uses this id up.
    const int id = AsyncRequest_PeekNextId();
    LoadSave_HttpGet(url, Http_TextCompletion, nullptr, nullptr);
    return id;
}

int Http_ScriptPostString(const char* url, const char* body)
{
    if (!Http_IsWebUrl(url)) return -1;
    const int id = AsyncRequest_PeekNextId();
    LoadSave_HttpPost(url, body ? body : "", Http_TextCompletion, nullptr, nullptr);
    return id;
}

int Http_ScriptGetFile(const char* url, const char* name)
{
    if (!Http_IsWebUrl(url) || !name) return -1;
    // A name the save area refuses has nowhere to go: no request is made.
    const std::string path = LoadSave_MapWritePath(name);
    if (path.empty()) return -1;
    // The folder is made before the request, so it is there when the completion writes the reply.
    File_CreateDirectoryOf(path);
    const int id = AsyncRequest_PeekNextId();
    // The path is copied because the local string ends with this call, long before the completion
    // reads it.
    LoadSave_HttpGet(url, Http_FileCompletion, nullptr, CopyText(path.c_str()));
    return id;
}
