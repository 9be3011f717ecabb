/*
 * Loads libepoxy at run time and fills the pointer table behind the GL names of the header.
 * Host_GlLoad does the work once; until the loader's two query functions are found, Host_GlVersion
 * answers 0 and Host_GlHasExtension false.
 */
#include "Host/Host_Gl.h"
#include "Host/Host_SystemLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

// The GL entry points and the loader's two queries; written only by
// Host_GlLoad.
struct GlEntryPoints {
    HostGlFunctions functions;
    // The queries are ordinary functions of the loader, so their symbol addresses are called
    // directly, unlike the table's fields, which point at pointer variables.
    int (*glVersion)() = nullptr;
    bool (*hasGlExtension)(const char*) = nullptr;
};

GlEntryPoints s_gl;

template <typename T>
bool Bind(void* library, const char* name, T& out, std::string& missing)
{
    out = reinterpret_cast<T>(Host_SystemSymbol(library, name));
    // Only the first missing name is kept for the message; the remaining lookups still run.
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

} // namespace

const HostGlFunctions& Host_Gl = s_gl.functions;

bool Host_GlLoad()
{
    // The static initialiser runs once, also with several threads calling, and a failure is kept
    // like a success.
    static const bool loaded = [] {
        void* library = Host_OpenSystemLibrary("libepoxy.so.0", "libepoxy.so");
        if (!library) {
            const char* reason = dlerror();
            std::fprintf(stderr, "GL: the GL loader (libepoxy.so.0) cannot be loaded: %s\n",
                         reason ? reason : "unknown reason");
            return false;
        }
        std::string missing;
        Bind(library, "epoxy_gl_version", s_gl.glVersion, missing);
        Bind(library, "epoxy_has_gl_extension", s_gl.hasGlExtension, missing);
// # and ## take the name unexpanded, although the header makes it a macro: glClear gives
// "epoxy_glClear" and fn_glClear. Handing it through one more macro would expand it first and
// break both.
#define HOST_GL_BIND(type, name) Bind(library, "epoxy_" #name, s_gl.functions.fn_##name, missing);
        HOST_GL_FUNCTIONS(HOST_GL_BIND)
#undef HOST_GL_BIND
        if (!missing.empty()) {
            std::fprintf(stderr, "GL: the GL loader has no %s\n", missing.c_str());
            return false;
        }
        return true;
    }();
    return loaded;
}

int Host_GlVersion()
{
    return s_gl.glVersion ? s_gl.glVersion() : 0;
}

bool Host_GlHasExtension(const char* name)
{
    return name && s_gl.hasGlExtension && s_gl.hasGlExtension(name);
}
