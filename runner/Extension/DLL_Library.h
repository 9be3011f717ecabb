// Where a library named by a game is looked for, and its loading.
#pragma once
#include <string>

struct HostLibrary;

// The name a library is known by: its path in the save area when a file of
// that name is there, else its path in the bundle area, else the name as
// given (left to the system's search). A name ending in ".dll" is looked
// for as the same stem with ".so" when the areas hold no file of its own
// name.
std::string DLL_ResolveLibraryName(const std::string& name);

// Loads a library by its resolved name (a ".dll" name left to the system's
// search is also tried as ".so"); null after the console line when it
// cannot be loaded.
HostLibrary* DLL_LoadLibrary(const std::string& resolved);
