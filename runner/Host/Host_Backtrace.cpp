#include "Host/Host_Backtrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

__attribute__((noinline)) int Host_CaptureBacktrace(void** frames, int maxFrames)
{
    if (!frames || maxFrames <= 0) return 0;
    return backtrace(frames, maxFrames);
}

void Host_LookupSymbol(void* address, HostSymbol& out)
{
    out.name.clear();
    out.address = uintptr_t(address);
    Dl_info info{};
    if (!dladdr(address, &info)) {
        out.name.assign(1, '?');
        return;
    }
    if (info.dli_sname && info.dli_saddr) {
        int status = -1;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        out.name = (status == 0 && demangled) ? demangled : info.dli_sname;
        std::free(demangled);
        out.address = uintptr_t(info.dli_saddr);
        return;
    }
    // Not exported: name the module and the offset into it.
    const char* module = info.dli_fname ? info.dli_fname : "?";
    if (const char* slash = std::strrchr(module, '/')) module = slash + 1;
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%zx",
                  size_t(uintptr_t(address) - uintptr_t(info.dli_fbase)));
    out.name = std::string(module) + offset;
}
