/*
 * Checks that a stack capture stays within its limit and that code addresses resolve to names,
 * with "?" for one that belongs to no symbol.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "Host/Host_Backtrace.h"

namespace Host_Backtrace_test {

TEST(HostBacktrace, CaptureRespectsTheLimit)
{
    void* frames[4] = {};
    EXPECT_EQ(Host_CaptureBacktrace(frames, 0), 0);
    EXPECT_EQ(Host_CaptureBacktrace(nullptr, 4), 0);
    int n = Host_CaptureBacktrace(frames, 2);
    EXPECT_EQ(n, 2);
    EXPECT_NE(frames[0], nullptr);
    // Still null from the initialiser, which shows that nothing was written past the two frames
    // allowed.
    EXPECT_EQ(frames[2], nullptr);
}

TEST(HostBacktrace, LookupNamesExportedAndUnknownCode)
{
    HostSymbol sym;
    void* abortAddress = reinterpret_cast<void*>(&std::abort);
    Host_LookupSymbol(abortAddress, sym);
    EXPECT_NE(sym.name.find("abort"), std::string::npos) << sym.name;
    EXPECT_LE(sym.address, uintptr_t(abortAddress));

    // The same sym is passed again, so the name left by the first lookup has to be replaced.
    Host_LookupSymbol(reinterpret_cast<void*>(uintptr_t(16)), sym);
    EXPECT_EQ(sym.name, "?");
}

}  // namespace Host_Backtrace_test
