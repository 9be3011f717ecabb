#include "Host/Host_Egl.h"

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
    if (void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL)) return library;
    return dlopen("libEGL.so", RTLD_NOW | RTLD_LOCAL);
}

} // namespace

const HostEglApi* Host_Egl()
{
    static const HostEglApi* api = []() -> const HostEglApi* {
        void* library = OpenLibrary();
        if (!library) return nullptr;
        static HostEglApi a;
        const bool ok = Bind(library, "eglQueryString", a.QueryString) &&
                        Bind(library, "eglGetProcAddress", a.GetProcAddress) &&
                        Bind(library, "eglInitialize", a.Initialize) && Bind(library, "eglGetError", a.GetError) &&
                        Bind(library, "eglBindAPI", a.BindAPI) && Bind(library, "eglChooseConfig", a.ChooseConfig) &&
                        Bind(library, "eglCreateContext", a.CreateContext) &&
                        Bind(library, "eglDestroyContext", a.DestroyContext) &&
                        Bind(library, "eglMakeCurrent", a.MakeCurrent) &&
                        Bind(library, "eglGetCurrentContext", a.GetCurrentContext);
        return ok ? &a : nullptr;
    }();
    return api;
}
