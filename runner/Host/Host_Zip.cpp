#include "Host/Host_Zip.h"

#include <dlfcn.h>

namespace {

template <typename T>
bool Bind(void* library, const char* name, T& out)
{
    out = reinterpret_cast<T>(dlsym(library, name));
    return out != nullptr;
}

void* OpenLibrary()
{
    if (void* library = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL)) return library;
    return dlopen("libzip.so", RTLD_NOW | RTLD_LOCAL);
}

} // namespace

const HostZipApi* Host_Zip()
{
    static const HostZipApi* api = []() -> const HostZipApi* {
        void* library = OpenLibrary();
        if (!library) return nullptr;
        static HostZipApi a;
        const bool ok = Bind(library, "zip_error_init", a.error_init) &&
                        Bind(library, "zip_error_fini", a.error_fini) &&
                        Bind(library, "zip_source_buffer_create", a.source_buffer_create) &&
                        Bind(library, "zip_source_free", a.source_free) &&
                        Bind(library, "zip_open_from_source", a.open_from_source) &&
                        Bind(library, "zip_stat_init", a.stat_init) &&
                        Bind(library, "zip_stat_index", a.stat_index) &&
                        Bind(library, "zip_fopen_index", a.fopen_index) &&
                        Bind(library, "zip_fread", a.fread) && Bind(library, "zip_fclose", a.fclose) &&
                        Bind(library, "zip_get_num_entries", a.get_num_entries) &&
                        Bind(library, "zip_get_name", a.get_name) && Bind(library, "zip_close", a.close);
        return ok ? &a : nullptr;
    }();
    return api;
}
