// Games that declare the test library as an extension package in their
// archive: its functions called by their script names, its initialiser run
// before the first room and its finaliser at the game's end. Run headless
// by the runner executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "archive/ExtensionChunk.h"
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

namespace Extension_e2e_test {

using namespace archive;

namespace {

constexpr int32_t kString = 1, kReal = 2;

ExtensionFileDesc TestLibrary()
{
    ExtensionFileDesc file{.fileName = "testlib.dll", .finalName = "tl_final", .initName = "tl_init"};
    file.functions = {
        ExtensionFunctionDesc{"ext_add4", 0, 12, kReal, "tl_add4", {kReal, kReal, kReal, kReal}},
        ExtensionFunctionDesc{"ext_join", 1, 12, kString, "tl_join", {kString, kString}},
        ExtensionFunctionDesc{"ext_inits", 2, 12, kReal, "tl_inits", {}},
        // Not exported: bound to nothing, called it answers 0.
        ExtensionFunctionDesc{"ext_absent", 3, 12, kReal, "tl_absent", {}},
        // Two functions of id 4: the later one is called by either name.
        ExtensionFunctionDesc{"ext_first", 4, 12, kReal, "tl_touches", {}},
        ExtensionFunctionDesc{"ext_second", 4, 12, kReal, "tl_touch", {kReal}},
        // A record left out of the file.
        std::nullopt,
        // 20 argument types: too many to bind.
        ExtensionFunctionDesc{"ext_wide", 5, 12, kReal, "tl_weighted16", std::vector<int32_t>(20, kReal)},
        ExtensionFunctionDesc{"ext_text", 6, 12, kString, "tl_number_text", {kReal}},
        // The initialiser and finaliser are found by their script names.
        ExtensionFunctionDesc{"tl_init", 7, 12, kReal, "tl_init", {}},
        ExtensionFunctionDesc{"tl_final", 8, 12, kReal, "tl_final", {}},
    };
    return file;
}

// The calls run by the one instance's Create event, which then ends the
// game.
CGameRun::Result RunPackage(const CBuiltinCalls& calls, const ExtensionPackageDesc& package)
{
    CEventGame g;
    g.On(0, 0) = calls;
    g.handlers.back().calls.Call("game_end", 0).Drop();
    g.more = [&](CArchiveWriter& w) { WriteExtensions(w, {std::nullopt, package}); };
    CGameRun run;
    std::filesystem::copy_file(BRANTLE_TESTLIB, run.Dir() / "testlib.so");
    return run.Run(g.Game({}), 30);
}

} // namespace

TEST(ExtensionRun, FunctionsAreCalledByNameBetweenTheInitialiserAndTheFinaliser)
{
    CBuiltinCalls c;
    c.Call("ext_inits", 0).Print();
    c.Nums({1, 2, 3, 4}).Call("ext_add4", 4).Print();
    c.Text("right").Text("left").Call("ext_join", 2).Print();
    c.Call("ext_absent", 0).Print();
    c.Num(7).Call("ext_second", 1).Print();
    c.Num(8).Call("ext_first", 1).Print();
    c.Num(9).Call("ext_wide", 1).Print();
    // A text copied from the library's buffer outlives the next call.
    c.Num(1).Call("ext_text", 1);
    c.Num(2).Call("ext_text", 1).Print().Print();
    c.Text("room done").Print();

    const CGameRun::Result r = RunPackage(c, {.name = "tests", .files = {std::nullopt, TestLibrary()}});
    const std::string all = r.output + r.stdoutText + r.stderrText;
    EXPECT_EQ(r.exitCode, 0) << all;
    EXPECT_NE(r.output.find("1\n10\nleft+right\n0\n7\n8\n0\nn=2\nn=1\nroom done\n"), std::string::npos) << all;
    // The library's own lines: the initialiser once, the finaliser after the
    // two touches.
    EXPECT_NE(r.stdoutText.find("testlib: init 1\n"), std::string::npos) << all;
    EXPECT_NE(r.stdoutText.find("testlib: final after 2 touches\n"), std::string::npos) << all;
    EXPECT_NE(r.output.find("ERROR :: DLL_Define :: function tl_weighted16 has too many parameters (limit 16) - "
                            "has 20\n"),
              std::string::npos)
        << all;
}

TEST(ExtensionRun, AnInitialiserThatCannotBeFoundKeepsTheGameOutOfItsFirstRoom)
{
    CBuiltinCalls c;
    c.Text("room entered").Print();
    ExtensionFileDesc file = TestLibrary();
    file.initName = "tl_nowhere";
    const CGameRun::Result r = RunPackage(c, {.name = "tests", .files = {file}});
    const std::string all = r.output + r.stdoutText + r.stderrText;
    EXPECT_NE(all.find("Could not locate initialization function tl_nowhere"), std::string::npos) << all;
    EXPECT_EQ(r.output.find("room entered"), std::string::npos) << all;
}

TEST(ExtensionRun, ThePackageNamedZunderGamesTakesNoPart)
{
    // Listed first, its function would hide the other package's of the same
    // name, and its initialiser would run.
    ExtensionPackageDesc dropped{.name = "ZunderGames"};
    dropped.files = {ExtensionFileDesc{.fileName = "testlib.dll", .initName = "tl_init",
                                       .functions = {ExtensionFunctionDesc{"ext_sum", 0, 12, kReal, "tl_add4",
                                                                           {kReal, kReal, kReal, kReal}},
                                                     ExtensionFunctionDesc{"tl_init", 1, 12, kReal, "tl_init", {}}}}};
    ExtensionPackageDesc kept{.name = "tests"};
    kept.files = {ExtensionFileDesc{.fileName = "testlib.dll",
                                    .functions = {ExtensionFunctionDesc{"ext_sum", 2, 12, kReal, "tl_weighted5",
                                                                        {kReal, kReal, kReal, kReal, kReal}}}}};
    CBuiltinCalls c;
    c.Nums({1, 1, 1, 1, 1}).Call("ext_sum", 5).Print();
    CEventGame g;
    g.On(0, 0) = c;
    g.handlers.back().calls.Call("game_end", 0).Drop();
    g.more = [&](CArchiveWriter& w) { WriteExtensions(w, {dropped, kept}); };
    CGameRun run;
    std::filesystem::copy_file(BRANTLE_TESTLIB, run.Dir() / "testlib.so");
    const CGameRun::Result r = run.Run(g.Game({}), 30);
    const std::string all = r.output + r.stdoutText + r.stderrText;
    EXPECT_EQ(PrintedNumbers(r.output), std::vector<double>{15}) << all;
    EXPECT_EQ(r.stdoutText.find("testlib: init"), std::string::npos) << all;
}

}  // namespace Extension_e2e_test
