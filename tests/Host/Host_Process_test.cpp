#include <gtest/gtest.h>

#include "Host/Host_Process.h"

namespace Host_Process_test {

TEST(HostProcess, GetFullPathFoldsDotsAgainstTheWorkingDirectory)
{
    const std::string cwd = Host_GetWorkingDirectory();
    ASSERT_FALSE(cwd.empty());
    const std::string parent = cwd.substr(0, cwd.rfind('/'));
    struct Case {
        std::string in, out;
    };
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
