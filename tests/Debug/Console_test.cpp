/*
 * Checks which console's text reaches which log file and that the error-stream console can grow.
 * The log files and the headless setting are shared by the process, so the first test sets them
 * back at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Debug/Console.h"

namespace Console_test {

namespace {
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
} // namespace

TEST(Console, QuietConsoleReachesOutputFileOnlyWithDebugOutput)
{
    std::string out = ::testing::TempDir() + "console_out.txt";
    std::string dbg = ::testing::TempDir() + "console_dbg.txt";
    std::remove(out.c_str());
    std::remove(dbg.c_str());
    Console_SetHeadless(true);

    // A null debug name turns debug output off, and then the quiet and debug lines stay out of the
    // output file.
    Console_SetLogFiles(out.c_str(), nullptr);
    Console_Quiet()->Output("quiet %d\n", 1);
    Console_Output()->Output("output %d\n", 2);
    Console_Debug()->Output("debug %d\n", 3);
    EXPECT_EQ(ReadAll(out), "output 2\n");

    Console_SetLogFiles(out.c_str(), dbg.c_str());
    Console_Quiet()->Output("quiet %d\n", 4);
    Console_Debug()->Output("debug %d\n", 5);
    EXPECT_EQ(ReadAll(out), "output 2\nquiet 4\n");
    EXPECT_EQ(ReadAll(dbg), "debug 5\n");

    Console_SetLogFiles(nullptr, nullptr);
    Console_SetHeadless(false);
}

TEST(Console, ErrStreamGrowsPastItsCapacity)
{
    TErrStreamConsole c;
    std::string chunk(10000, 'x');
    for (int i = 0; i < 12; ++i) c.Output("%s", chunk.c_str());
    EXPECT_EQ(std::string(c.Text()).size(), 120000u);
    // 12 x 10,000 characters is 120,000, past 102,400, so the buffer must have grown.
    EXPECT_GT(c.Capacity(), 102400);
}

}  // namespace Console_test
