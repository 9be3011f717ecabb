// Shared libraries loaded at run time: games' own libraries, extensions and
// vendor services. The only place above the host that may name a library.
#pragma once

#include <string>

struct HostLibrary;

// Opens the library at `path` (a file path or a bare name for the system
// search). Returns null when it cannot be loaded; `error`, when given, then
// receives the loader's reason.
HostLibrary* Host_LibraryOpen(const std::string& path, std::string* error = nullptr);

// Opens the library as Host_LibraryOpen does with the process's current
// folder switched to `folder` while it loads, so that the library's
// initialisers and the relative paths of its dependencies see that folder.
// The current folder is switched back whatever the load did, also when the
// library's initialisers changed it. It is process-wide: a relative path used
// by another thread meanwhile meets the library's folder. A folder that
// cannot be entered leaves the library to load from the current folder; an
// empty folder, or a current folder that cannot be held open to return to,
// leaves the current folder alone.
HostLibrary* Host_LibraryOpenInFolder(const std::string& path, const std::string& folder,
                                      std::string* error = nullptr);

// The address of `name` in `library`, or null when it does not export it.
void* Host_LibrarySymbol(HostLibrary* library, const char* name);

// Closes a library opened by Host_LibraryOpen; null is ignored.
void Host_LibraryClose(HostLibrary* library);
