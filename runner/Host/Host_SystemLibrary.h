// System libraries the host layer loads on first use instead of linking
// them: opened once by their versioned name (or the plain one where the
// versioned one is missing) and kept for the life of the process.
#pragma once

// The library, or null when neither name loads.
void* Host_OpenSystemLibrary(const char* versioned, const char* plain = nullptr);
// The named entry point of a library, or null.
void* Host_SystemSymbol(void* library, const char* name);

// Sets out to the named entry point; false when the library lacks it.
template <typename T>
bool Host_BindSymbol(void* library, const char* name, T& out)
{
    out = reinterpret_cast<T>(Host_SystemSymbol(library, name));
    return out != nullptr;
}
