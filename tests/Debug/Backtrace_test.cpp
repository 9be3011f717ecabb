/*
 * Captures a backtrace from a helper function, splits it at CR LF and checks the number, name and
 * address on every line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Debug/Backtrace.h"

namespace Backtrace_test {

namespace {
__attribute__((noinline)) char* CaptureFromHelper()
{
    char* text = Debug_CaptureBacktrace();
    asm volatile("" ::: "memory"); // keep this frame on the stack
    return text;
}
} // namespace

TEST(Backtrace, OneLinePerFrameCountingDepthFromTheOutermost)
{
    char* text = CaptureFromHelper();
    ASSERT_NE(text, nullptr);
    std::string s(text);
    // The capture hands over a text that the caller must free, which is done once s has its copy.
    std::free(text);

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(s.substr(start, end - start));
    EXPECT_EQ(start, s.size()) << "every line ends with CR LF";
    ASSERT_GE(lines.size(), 3u);

    const std::regex line(R"((\d+): (.+) - 0x([0-9A-F]+))");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
        // The innermost frame comes first with the highest number: of 5 lines, the first is 4 and
        // the last 0.
        EXPECT_EQ(std::stoi(m[1]), int(lines.size() - 1 - i)) << lines[i];
        EXPECT_LE(m[2].length(), 255);
        EXPECT_LE(m[3].length(), 8u); // the low 32 bits only
    }
}

}  // namespace Backtrace_test
