// Games that define functions of a shared library by signature and call
// them: the test library lies beside the game as "testlib.so" and the game
// names it "testlib.dll". Run headless by the runner executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "e2e/BuiltinCalls.h"

namespace External_e2e_test {

namespace {

constexpr double kReal = 0, kString = 1;

// The game's log once it ran with the test library in its folder (or
// where the run's folder names).
CGameRun::Result RunWithLibrary(CGameRun& run, const CBuiltinCalls& c, const std::string& extraArgs = "",
                                const std::filesystem::path& folder = {})
{
    const std::filesystem::path where = folder.empty() ? run.Dir() : folder;
    std::filesystem::create_directories(where);
    std::filesystem::copy_file(BRANTLE_TESTLIB, where / "testlib.so");
    return run.Run(c.Game({}), 30, extraArgs);
}

CGameRun::Result RunWithLibrary(const CBuiltinCalls& c, const std::string& extraArgs = "")
{
    CGameRun run;
    return RunWithLibrary(run, c, extraArgs);
}

// external_define(library, function, call type, result kind, n, kinds ...)
void Define(CBuiltinCalls& c, const std::string& function, double resultKind, const std::vector<double>& kinds,
            double callType = 0)
{
    for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) c.Num(*it);
    c.Num(double(kinds.size())).Num(resultKind).Num(callType).Text(function).Text("testlib.dll");
    c.Call("external_define", uint16_t(5 + kinds.size())).Print();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(ExternalCallRun, RealAndStringArgumentsAndResultsPassBothWays)
{
    CBuiltinCalls c;
    Define(c, "tl_add4", kReal, {kReal, kReal, kReal, kReal});                  // 0
    Define(c, "tl_mixed4", kReal, {kReal, kString, kReal, kString});            // 1
    c.Nums({1, 1, 1}).Text("tl_join").Text("testlib.dll").Call("external_define2", 5).Print();  // 2
    c.Num(kReal).Text("tl_weighted5").Text("testlib.dll").Call("external_define5", 3).Print();  // 3
    // Declared stdcall: the plain export is called all the same.
    Define(c, "tl_weighted16", kReal, std::vector<double>(16, kReal), 1);      // 4
    c.Num(kString).Text("tl_no_text").Text("testlib.dll").Call("external_define0", 3).Print();  // 5
    c.Nums({kReal, kString}).Text("tl_number_text").Text("testlib.dll").Call("external_define1", 4).Print();  // 6

    c.Nums({0, 1, 2, 3, 4}).Call("external_call", 5).Print();
    c.Text("hello").Num(2).Text("abc").Nums({1, 5}).Call("external_call4", 5).Print();
    c.Text("right").Text("left").Num(2).Call("external_call", 3).Print();
    // A number where a text is declared passes no text.
    c.Num(7).Text("x").Num(2).Call("external_call2", 3).Print();
    c.Nums({3, 1, 1, 1, 1, 2}).Call("external_call5", 6).Print();
    for (int i = 16; i >= 1; --i) c.Num(i);
    c.Num(4).Call("external_call", 17).Print();
    c.Num(5).Call("external_call0", 1).Call("is_string", 1).Print();
    // The first text is copied out of the library's buffer before the second
    // call overwrites it.
    c.Nums({6, 1}).Call("external_call1", 2);
    c.Nums({6, 2}).Call("external_call1", 2).Print().Print();
    c.Text("still running").Print();

    const CGameRun::Result r = RunWithLibrary(c);
    const std::string all = r.output + r.stderrText;
    EXPECT_NE(r.output.find("0\n1\n2\n3\n4\n5\n6\n"
                            "10\n5235\nleft+right\nx+(null)\n"
                            "20\n1496\n1\nn=2\nn=1\nstill running\n"),
              std::string::npos)
        << all;
}

TEST(ExternalCallRun, FailuresAnswerMinusOneOrZeroAndTheGameGoesOn)
{
    CGameRun run;
    const std::string resolved = (std::filesystem::canonical(run.Dir()) / "testlib.so").string();
    CBuiltinCalls c;
    // A library that is nowhere, and a name the library does not export.
    c.Num(kReal).Text("f").Text("nowhere.dll").Call("external_define0", 3).Print();
    c.Num(kReal).Text("tl_missing").Text("testlib.dll").Call("external_define0", 3).Print();
    // Failed definitions take no id: these are 0 and 1.
    c.Nums({kReal, kReal}).Text("tl_touch").Text("testlib.dll").Call("external_define1", 4).Print();
    c.Num(kReal).Text("tl_touches").Text("testlib.dll").Call("external_define0", 3).Print();
    // Wrong counts, an unknown id and negative ids never reach the library.
    c.Num(0).Call("external_call", 1).Print();
    c.Nums({0, 1, 2}).Call("external_call", 3).Print();
    c.Nums({0, 1, 2}).Call("external_call2", 3).Print();
    c.Nums({99, 3}).Call("external_call", 2).Print();
    c.Num(-1).Call("external_call", 1).Print();
    c.Num(-1).Call("external_call0", 1).Print();
    c.Nums({0, 41}).Call("external_call", 2).Print();
    c.Num(1).Call("external_call0", 1).Print();  // touched once
    // Refused signatures.
    Define(c, "tl_weighted5", kReal, {kReal, kReal, kReal, kReal, kString});
    Define(c, "tl_weighted16", kReal, std::vector<double>(17, kReal));
    c.Nums({0, 0}).Text("tl_touch").Text("testlib.dll").Call("external_define", 4).Print();
    c.Nums({1, 0, 0, 0}).Text("tl_touch").Text("testlib.dll").Call("external_define", 6).Print();
    // Freeing by another spelling than the resolved path does nothing;
    // by the resolved path it releases the library for ids 0 and 1.
    c.Text("testlib.dll").Call("external_free", 1).Drop();
    c.Nums({0, 5}).Call("external_call", 2).Print();
    c.Text(resolved).Call("external_free", 1).Drop();
    c.Nums({0, 6}).Call("external_call", 2).Print();
    c.Num(1).Call("external_call0", 1).Print();
    // Defined again, the library is loaded again for the new id only.
    c.Nums({kReal, kReal}).Text("tl_touch").Text("testlib.dll").Call("external_define1", 4).Print();
    c.Nums({2, 7}).Call("external_call1", 2).Print();
    c.Nums({0, 8}).Call("external_call1", 2).Print();
    c.Text("still running").Print();

    const CGameRun::Result r = RunWithLibrary(run, c);
    const std::string all = r.output + r.stderrText;
    EXPECT_EQ(r.exitCode, 0) << all;
    const std::vector<double> printed = PrintedNumbers(r.output);
    const std::vector<double> expected{-1, -1, 0, 1, 0, 0, 0, 0, -1, 0, 41, 1, -1, -1, -1, -1, 5, 0, 0, 2, 7, 0};
    EXPECT_EQ(printed, expected) << all;
    EXPECT_EQ(Count(r.output, "LoadLibraryA failed with error code 126\n"), 1u) << all;
    EXPECT_EQ(Count(r.output, "Error defining an external function."), 2u) << all;
    EXPECT_NE(r.output.find("ERROR :: DLL_Define :: function tl_weighted5 has more than 4 parameters and they "
                            "are not all numbers\n"),
              std::string::npos)
        << all;
    EXPECT_NE(r.output.find("DLL functions with more than 4 arguments cannot have string arguments"),
              std::string::npos)
        << all;
    EXPECT_NE(r.output.find("ERROR :: DLL_Define :: function tl_weighted16 has too many parameters (limit 16) - "
                            "has 17\n"),
              std::string::npos)
        << all;
    EXPECT_NE(r.output.find("DLL functions can have at most 16 arguments"), std::string::npos) << all;
    EXPECT_EQ(Count(r.output, "Wrong number of arguments to external_define()"), 2u) << all;
    EXPECT_NE(r.output.find("still running\n"), std::string::npos) << all;
}

TEST(ExternalCallRun, TheSaveAreaIsSearchedAndCallsCanBeSwitchedOff)
{
    CGameRun run;
    CBuiltinCalls c;
    c.Nums({kReal, kReal}).Text("tl_touch").Text("testlib.dll").Call("external_define1", 4).Print();
    c.Nums({0, 3}).Call("external_call1", 2).Print();
    c.Text("done").Print();
    // Found in the save area; with "-ext" defined but never called.
    const std::filesystem::path area = run.Dir() / "xdg" / archive::HeaderDesc{}.projectName;
    CGameRun::Result r = RunWithLibrary(run, c, "", area);
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{0, 3})) << r.output << r.stderrText;
    CGameRun off("brantle_ext_off_");
    r = RunWithLibrary(off, c, "-ext");
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{0, 0})) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("done\n"), std::string::npos) << r.output;
}

// The library's initialiser sees the folder the library lies in as the
// current folder, and the game's current folder is back once it is loaded:
// a library in a folder of the game's, and one in the save area.
TEST(ExternalCallRun, TheLibraryLoadsInItsOwnFolder)
{
    struct Row {
        const char* what;
        std::string name;            // as the game names it
        std::filesystem::path lies;  // under the run's folder
    };
    const std::filesystem::path area = std::filesystem::path("xdg") / archive::HeaderDesc{}.projectName;
    const Row rows[] = {{"a folder of the game's", "lib/testlib.dll", "lib"}, {"the save area", "testlib.dll", area}};
    for (const Row& row : rows) {
        CGameRun run;
        CBuiltinCalls c;
        c.Text("@mark").Print();
        for (const char* f : {"tl_load_folder", "tl_folder_now"})
            c.Num(kString).Text(f).Text(row.name).Call("external_define0", 3).Drop();
        c.Num(0).Call("external_call0", 1).Print().Num(1).Call("external_call0", 1).Print();
        c.Text("@mark").Print();
        const CGameRun::Result r = RunWithLibrary(run, c, "", run.Dir() / row.lies);
        const std::string here = std::filesystem::canonical(run.Dir()).string();
        EXPECT_EQ(BetweenMarks(r.output, "@mark"), here + "/" + row.lies.string() + "\n" + here + "\n")
            << row.what << "\n" << r.output << r.stderrText;
    }
}

}  // namespace External_e2e_test
