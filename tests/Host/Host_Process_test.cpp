/*
 * Checks how paths are made absolute and which signal settings a started program receives. The
 * path cases compare text only, so the files named need not exist. The signal test changes
 * settings of the whole process, reads the ignored masks of itself and of a child from /proc, and
 * then puts the old settings back.
 */
#include <gtest/gtest.h>

#include "Host/Host_Process.h"
#include "Host/Host_Spawn.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace Host_Process_test {

TEST(HostProcess, GetFullPathFoldsDotsAgainstTheWorkingDirectory)
{
    const std::string cwd = Host_GetWorkingDirectory();
    ASSERT_FALSE(cwd.empty());
    // For "/a/b" the parent is "/a", so "../z" becomes "/a/z"; for "/a" it is empty and the result
    // is "/z".
    const std::string parent = cwd.substr(0, cwd.rfind('/'));
    struct Case {
        std::string in, out;
    };
    // Climbing above the root stays at the root, a trailing slash is dropped, and an empty path
    // stays empty instead of becoming the working directory.
    const Case cases[] = {
        {"a/../b", cwd + "/b"},
        {"./x", cwd + "/x"},
        {"x/./y/", cwd + "/x/y"},
        {"../z", (parent.empty() ? "" : parent) + "/z"},
        {"/usr/lib/../bin", "/usr/bin"},
        {"/a//b///c", "/a/b/c"},
        {"/..", "/"},
        {"/../../etc", "/etc"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Host_GetFullPath(c.in), c.out) << "'" << c.in << "'";
}

}  // namespace Host_Process_test

namespace Host_Process_test {

// The signals a process ignores are ignored by the programs it starts,
// unless the start says otherwise: a program started by the runner must
// still end on a broken pipe and at the file-size limit as programs do.
TEST(HostProcess, StartedProgramsDoNotInheritTheIgnoredSignals)
{
    // The mask is the hex number after the seven characters of "SigIgn:". If the line is missing,
    // all bits are set, so the child's check fails instead of passing on no data.
    const auto ignoredMask = [](const std::string& status) {
        const size_t at = status.find("SigIgn:");
        return at == std::string::npos ? ~0ull : std::strtoull(status.c_str() + at + 7, nullptr, 16);
    };
    // Signal n sits at bit n - 1: SIGPIPE, 13, is 0x1000.
    const auto bit = [](int signal) { return 1ull << (signal - 1); };
    struct sigaction oldPipe{}, oldSize{};
    sigaction(SIGPIPE, nullptr, &oldPipe);
    sigaction(SIGXFSZ, nullptr, &oldSize);
    Host_IgnoreBrokenPipeSignal();
    Host_IgnoreFileSizeSignal();

    const std::string out = testing::TempDir() + "host_spawn_signals.txt";
    std::remove(out.c_str());
    // Here /proc/self is grep's own entry. Ignored signals stay ignored across exec, so grep shows
    // what the shell was started with.
    ASSERT_TRUE(Host_Spawn({"sh", "-c", "grep '^SigIgn:' /proc/self/status > '" + out + "'"}, true, nullptr));
    std::ifstream in(out);
    const std::string child((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream self("/proc/self/status");
    const std::string own((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());

    // Without this check the child's could pass merely because nothing was being ignored.
    EXPECT_EQ(ignoredMask(own) & (bit(SIGPIPE) | bit(SIGXFSZ)), bit(SIGPIPE) | bit(SIGXFSZ)) << own;
    EXPECT_EQ(ignoredMask(child) & (bit(SIGPIPE) | bit(SIGXFSZ)), 0u) << child;
    sigaction(SIGPIPE, &oldPipe, nullptr);
    sigaction(SIGXFSZ, &oldSize, nullptr);
    std::remove(out.c_str());
}

}  // namespace Host_Process_test
