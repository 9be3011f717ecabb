// "-profiledump FILE N" on a bytecode game run by the runner executable: the
// game counts its steps, calls a builtin in each and ends itself; the dump
// lands in the save area in the profile's text form, written every N
// profiled frames and once more at the end.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "e2e/BytecodeEntry.h"
#include "e2e/GameRun.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace DebugProfileDump_test {

using namespace archive;

namespace {

// One controller: each step g_n += 1, abs(g_n), and game_end at step 9.
CArchiveWriter CountingGame()
{
    CEntry create{"brl_Object_obj_ctl_Create_0", 0, 0};
    CEntry step{"brl_Object_obj_ctl_Step_0", 0, 0};
    create.Num(0).Write(-5, "g_n");
    step.Read(-5, "g_n").Int(1);
    step.a.Op(OP_ADD, vmasm::I, vmasm::V);
    step.Write(-5, "g_n");
    step.Read(-5, "g_n").Call("abs", 1).Pop();
    step.Read(-5, "g_n").Int(9).a.Set(3, vmasm::I, vmasm::V).BrFalse("go_on");
    step.Call("game_end", 0).Pop();
    step.a.Label("go_on");

    HeaderDesc h;
    h.majorVersion = 2;
    h.debuggerDisabled = 0;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    const std::vector<const CEntry*> entries{&create, &step};
    std::vector<CodeDesc> code;
    for (const CEntry* e : entries) code.push_back(CodeDesc{e->name, e->Words(), e->locals, e->arguments});
    const std::vector<Label> starts = WriteCode(w, code, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (size_t k = 0; k < entries.size(); ++k) {
        for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
        for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
    }
    WriteVariables(w, {VariableDesc{"g_n", -5, 0, varRefs["g_n"]}}, true, {1, 0, 0});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true);
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_ctl", .events = {{0, 0, 0}, {3, 0, 1}}}});
    RoomDesc room{.name = "r0", .format = 2};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    return w;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(DebugProfileDump, TheDumpIsWrittenInTheSaveAreaEveryNFramesAndAtTheEnd)
{
    struct Case {
        int every;
    } cases[] = {{0}, {2}};
    for (const Case& c : cases) {
        CGameRun run;
        const CGameRun::Result r = run.Run(CountingGame(), 30, "-profiledump profile.txt " + std::to_string(c.every));
        const std::string all = r.output + r.debugOutput + r.stderrText;
        ASSERT_EQ(r.exitCode, 0) << all;

        // A bare name goes to the game's save area.
        std::filesystem::path dump;
        for (const auto& e : std::filesystem::recursive_directory_iterator(r.saveArea))
            if (e.path().filename() == "profile.txt") dump = e.path();
        ASSERT_FALSE(dump.empty()) << all;
        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        const std::vector<std::string> lines = Lines(text.str());
        ASSERT_GE(lines.size(), 9u) << text.str();

        const std::string head = "game.win (Linux)";
        EXPECT_EQ(lines[0].substr(lines[0].size() - std::min(lines[0].size(), head.size())), head) << lines[0];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[1], m, std::regex("Frame Count: {19}(\\d+)"))) << lines[1];
        const int frames = std::stoi(m[1]);
        EXPECT_GE(frames, 8) << text.str();
        EXPECT_LE(frames, 9) << text.str();
        EXPECT_TRUE(std::regex_match(lines[2], std::regex("Frame total ms: {16}\\d+"))) << lines[2];
        EXPECT_TRUE(std::regex_match(lines[3], std::regex("Average frame time\\(ms\\): {8}\\d+\\.\\d\\d"))) << lines[3];
        EXPECT_TRUE(std::regex_match(lines[4], std::regex("Average step time\\(ms\\): {9}\\d+\\.\\d\\d"))) << lines[4];
        EXPECT_EQ(lines[5], "");
        EXPECT_EQ(lines[6], "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME");

        // One line per marker, largest time a frame first; the step, the
        // step event's code and the builtin it calls are among them, once a
        // step each.
        const std::regex row("(.{50}) (\\d+\\.\\d{3}) +(\\d+\\.\\d{3}) +(\\d+\\.\\d{3})");
        double previous = 1e30;
        std::map<std::string, double> callsPerFrame;
        for (size_t i = 7; i < lines.size(); ++i) {
            ASSERT_TRUE(std::regex_match(lines[i], m, row)) << lines[i];
            const double msPerFrame = std::stod(m[2]);
            EXPECT_LE(msPerFrame, previous) << lines[i];
            previous = msPerFrame;
            std::string name = m[1];
            name.erase(name.find_last_not_of(' ') + 1);
            EXPECT_EQ(callsPerFrame.count(name), 0u) << "merged once: " << name;
            callsPerFrame[name] = std::stod(m[4]);
        }
        ASSERT_EQ(callsPerFrame.count("[DoAStep]"), 1u) << text.str();
        ASSERT_EQ(callsPerFrame.count("abs"), 1u) << text.str();
        ASSERT_EQ(callsPerFrame.count("brl_Object_obj_ctl_Step_0"), 1u) << text.str();
        // The step that ends the game is not a finished frame.
        EXPECT_NEAR(callsPerFrame["abs"], callsPerFrame["[DoAStep]"], 1e-9);
        EXPECT_NEAR(callsPerFrame["brl_Object_obj_ctl_Step_0"], callsPerFrame["[DoAStep]"], 1e-9);
        EXPECT_NEAR(callsPerFrame["[DoAStep]"] * frames, 9.0, 1.01);

        // Every N frames, and at the end.
        const size_t dumps = Occurrences(r.output + r.debugOutput, "Dumping profile data to " + dump.string());
        EXPECT_EQ(dumps, size_t(c.every > 0 ? frames / c.every + 1 : 1)) << all;
    }
}

} // namespace DebugProfileDump_test
