// Shared libraries loaded at run time: games' own libraries, extensions and
// vendor services. The only place above the host that may name a library.
#pragma once

#include <string>

struct HostLibrary;

// Opens the library at `path` (a file path or a bare name for the system
// search). Returns null when it cannot be loaded; `error`, when given, then
// receives the loader's reason.
HostLibrary* Host_LibraryOpen(const std::string& path, std::string* error = nullptr);

// The address of `name` in `library`, or null when it does not export it.
void* Host_LibrarySymbol(HostLibrary* library, const char* name);

// Closes a library opened by Host_LibraryOpen; null is ignored.
void Host_LibraryClose(HostLibrary* library);
