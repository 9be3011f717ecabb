#include "Host/Host_Backtrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <unwind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Unwound {
    void** frames;
    int maxFrames;
    int count;
};

_Unwind_Reason_Code KeepFrame(_Unwind_Context* context, void* data)
{
    auto* unwound = static_cast<Unwound*>(data);
    unwound->frames[unwound->count] = reinterpret_cast<void*>(_Unwind_GetIP(context));
    return ++unwound->count == unwound->maxFrames ? _URC_END_OF_STACK : _URC_NO_REASON;
}

} // namespace

// The unwinder the program is linked with, walked directly: the C library's
// backtrace() opens the shared unwinder library on its first call, which a
// program linked with the unwinder's archive (brantle) would otherwise load
// at every start, when the crash handlers are installed.
__attribute__((noinline)) int Host_CaptureBacktrace(void** frames, int maxFrames)
{
    if (!frames || maxFrames <= 0) return 0;
    Unwound unwound{frames, maxFrames, 0};
    _Unwind_Backtrace(&KeepFrame, &unwound);
    // The walk can end on a null address above the program's entry.
    if (unwound.count > 1 && frames[unwound.count - 1] == nullptr) --unwound.count;
    return unwound.count;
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
