/*
 * Registers the builtins with the console headless and its output sent to a file, then compares
 * the file with the exact text announcing the groups, so a group that is added, dropped or moved
 * shows up here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Main/Builtin_RegisterAll.h"

namespace Builtin_RegisterAll_test {

TEST(BuiltinRegisterAll, AnnouncesEveryGroupInOrderOnTheQuietConsole)
{
    std::string out = ::testing::TempDir() + "register_all_out.txt";
    std::string dbg = ::testing::TempDir() + "register_all_dbg.txt";
    // Leftovers of an earlier run must not end up in the compared text.
    std::remove(out.c_str());
    std::remove(dbg.c_str());
    Console_SetHeadless(true);
    Console_SetLogFiles(out.c_str(), dbg.c_str());

    Code_Function_Free();
    Builtin_RegisterAll();

    // Logging to the files stops before the output is read back.
    Console_SetLogFiles(nullptr, nullptr);
    Console_SetHeadless(false);
    std::ifstream f(out);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(),
              "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle.."
              "Misc..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...\nZunder..Fini\n");
    Code_Function_Free();
}

}  // namespace Builtin_RegisterAll_test
