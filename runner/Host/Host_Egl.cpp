/*
 * Loads the EGL library on the first call and hands out a table of its functions.
 */
#include "Host/Host_Egl.h"

#include "Host/Host_SystemLibrary.h"

const HostEglApi* Host_Egl()
{
    // The initialiser runs once, even when threads race to the first call, and its result is kept:
    // a failed load is not tried again.
    static const HostEglApi* api = []() -> const HostEglApi* {
        void* library = Host_OpenSystemLibrary("libEGL.so.1", "libEGL.so");
        if (!library) return nullptr;
        static HostEglApi a;
        const bool ok = Host_BindSymbol(library, "eglQueryString", a.QueryString) &&
                        Host_BindSymbol(library, "eglGetProcAddress", a.GetProcAddress) &&
                        Host_BindSymbol(library, "eglInitialize", a.Initialize) &&
                        Host_BindSymbol(library, "eglGetError", a.GetError) &&
                        Host_BindSymbol(library, "eglBindAPI", a.BindAPI) &&
                        Host_BindSymbol(library, "eglChooseConfig", a.ChooseConfig) &&
                        Host_BindSymbol(library, "eglCreateContext", a.CreateContext) &&
                        Host_BindSymbol(library, "eglDestroyContext", a.DestroyContext) &&
                        Host_BindSymbol(library, "eglMakeCurrent", a.MakeCurrent) &&
                        Host_BindSymbol(library, "eglGetCurrentContext", a.GetCurrentContext);
        // Binding stops at the first missing symbol, so the table may be half filled; null keeps
        // it from callers.
        return ok ? &a : nullptr;
    }();
    return api;
}
