#include "Host/Host_Mpg123.h"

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
    if (void* library = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL)) return library;
    return dlopen("libmpg123.so", RTLD_NOW | RTLD_LOCAL);
}

} // namespace

const HostMpg123Api* Host_Mpg123()
{
    static const HostMpg123Api* api = []() -> const HostMpg123Api* {
        void* library = OpenLibrary();
        if (!library) return nullptr;
        static HostMpg123Api a;
        const bool ok = Bind(library, "mpg123_init", a.init) && Bind(library, "mpg123_new", a.create) &&
                        Bind(library, "mpg123_delete", a.destroy) && Bind(library, "mpg123_param", a.param) &&
                        Bind(library, "mpg123_format_none", a.format_none) &&
                        Bind(library, "mpg123_rates", a.rates) && Bind(library, "mpg123_format", a.format) &&
                        Bind(library, "mpg123_open_feed", a.open_feed) && Bind(library, "mpg123_feed", a.feed) &&
                        Bind(library, "mpg123_read", a.read) && Bind(library, "mpg123_getformat", a.getformat) &&
                        Bind(library, "mpg123_plain_strerror", a.plain_strerror) &&
                        Bind(library, "mpg123_strerror", a.strerror);
        return ok ? &a : nullptr;
    }();
    return api;
}
