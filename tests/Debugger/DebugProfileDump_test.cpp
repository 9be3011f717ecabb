// "-profiledump FILE N" on a bytecode game run by the runner executable: the
// game counts its steps, calls a builtin in each and ends itself; the dump
// lands in the save area in the profile's text form, written every N
// profiled frames and once more at the end.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "Debugger/DebugTestClient.h"
#include "e2e/BrantleExe.h"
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

// Scripts that bytecode calls get markers of their own, under the code that
// called them: a step event calls scripts that call scripts, one of them
// recursive, one leaving by exit and one by a throw that a try in the step
// catches two calls further out. Run by the runner executable, the dump
// counts every call of each script, and a debugger's status reply shows the
// tree with each script where its caller made it.
namespace DebugProfileScripts_test {

using namespace archive;

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Code entries in the order they are written: their code index.
enum Code : uint32_t { kCreate, kStep, kOuter, kInner, kFib, kQuit, kThrower, kDeep, kAfter, kCodeCount };
const char* const kScripts[] = {"scr_outer", "scr_inner", "scr_fib", "scr_quit", "scr_thrower", "scr_deep", "scr_after"};
constexpr int kFibOf = 10;
constexpr int kFibCalls = 177;  // calls of scr_fib for fib(10)
constexpr int kFibDepth = 10;   // fib(10) .. fib(1)

std::string EntryName(uint32_t code)
{
    if (code == kCreate) return "brl_Object_obj_ctl_Create_0";
    if (code == kStep) return "brl_Object_obj_ctl_Step_0";
    return std::string("brl_Script_") + kScripts[code - kOuter];
}

// The controller's step:
//   g_n += 1
//   scr_outer()            -> scr_inner() -> abs; runs off its end
//   scr_fib(10)            recursive
//   scr_quit()             -> scr_inner(), then exit
//   try { scr_thrower() }  -> scr_deep() -> throw; caught here
//   scr_after()
//   then the game ends at step 9, or (untilStopFile) once a file "stop" is
//   in the game's folder.
CArchiveWriter ScriptGame(bool untilStopFile)
{
    std::vector<CEntry> e;
    for (uint32_t c = 0; c < kCodeCount; ++c) e.emplace_back(EntryName(c), 0, c == kFib ? 1 : 0);
    CEntry& create = e[kCreate];
    create.Num(0).Write(-5, "g_n");

    CEntry& step = e[kStep];
    step.Read(-5, "g_n").Int(1);
    step.a.Op(OP_ADD, vmasm::I, vmasm::V);
    step.Write(-5, "g_n");
    step.Call("scr_outer", 0).Pop();
    step.Num(kFibOf).Call("scr_fib", 1).Pop();
    step.Call("scr_quit", 0).Pop();
    {
        // try { scr_thrower() } catch (e) {}: the hook takes the catch and
        // finally offsets, catch on top.
        step.a.PushInt(-1);
        step.a.Conv(vmasm::I, vmasm::V);
        step.a.PushInt(0);
        const size_t catchAt = step.Word() - 1;
        step.a.Conv(vmasm::I, vmasm::V);
        step.Call("@@try_hook@@", 2).Pop();
        step.Call("scr_thrower", 0).Pop();
        step.Call("@@try_unhook@@", 0).Pop();
        step.a.Br("caught_end");
        step.a.words[catchAt] = uint32_t(step.Word() * 4);
        step.Call("@@try_unhook@@", 0).Pop();
        step.Pop();  // the exception
        step.Call("@@finish_catch@@", 0).Pop();
        step.a.Label("caught_end");
    }
    step.Call("scr_after", 0).Pop();
    if (untilStopFile) {
        step.Str("stop").a.Conv(vmasm::S, vmasm::V);
        step.Call("file_exists", 1).a.Conv(vmasm::V, vmasm::B);
    } else {
        step.Read(-5, "g_n").Int(9).a.Set(3, vmasm::I, vmasm::V);
    }
    step.a.BrFalse("go_on");
    step.Call("game_end", 0).Pop();
    step.a.Label("go_on");

    e[kOuter].Call("scr_inner", 0).Pop();
    e[kInner].Read(-5, "g_n").Call("abs", 1).Pop().Num(1).a.Ret(vmasm::V);
    // scr_fib(n): n < 2 ? n : scr_fib(n - 1) + scr_fib(n - 2)
    CEntry& fib = e[kFib];
    fib.Arg(0).Int(2).a.Set(1, vmasm::I, vmasm::V).BrFalse("recurse");
    fib.Arg(0).a.Ret(vmasm::V);
    fib.a.Label("recurse");
    fib.Arg(0).Int(1).a.Op(OP_SUB, vmasm::I, vmasm::V);
    fib.Call("scr_fib", 1);
    fib.Arg(0).Int(2).a.Op(OP_SUB, vmasm::I, vmasm::V);
    fib.Call("scr_fib", 1).Add().a.Ret(vmasm::V);
    e[kQuit].Call("scr_inner", 0).Pop().a.Exit();
    e[kQuit].Read(-5, "g_n").Call("abs", 1).Pop();  // never reached
    e[kThrower].Call("scr_deep", 0).Pop();
    e[kThrower].Read(-5, "g_n").Call("abs", 1).Pop();  // never reached
    e[kDeep].Str("boom").a.Conv(vmasm::S, vmasm::V);
    e[kDeep].Call("@@throw@@", 1).Pop();
    e[kAfter].Read(-5, "g_n").Call("abs", 1).Pop();

    HeaderDesc h;
    h.majorVersion = 2;
    h.debuggerDisabled = 0;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    std::vector<std::optional<ScriptDesc>> scripts;
    for (uint32_t c = kOuter; c < kCodeCount; ++c) scripts.push_back(ScriptDesc{kScripts[c - kOuter], c});
    w.Chunk("SCPT").Data().clear();
    WriteScripts(w, scripts);
    std::vector<CodeDesc> code;
    for (const CEntry& c : e) code.push_back(CodeDesc{c.name, c.Words(), c.locals, c.arguments});
    const std::vector<Label> starts = WriteCode(w, code, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (size_t k = 0; k < e.size(); ++k) {
        for (auto& [word, var] : e[k].variables) varRefs[var].push_back(starts[k] + 4 * word);
        for (auto& [word, f] : e[k].functions) funcRefs[f].push_back(starts[k] + 4 * word);
    }
    WriteVariables(w, {VariableDesc{"g_n", -5, 0, varRefs["g_n"]}}, true, {1, 0, 0});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true);
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_ctl", .events = {{0, 0, kCreate}, {3, 0, kStep}}}});
    RoomDesc room{.name = "r0", .format = 2};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    for (const CEntry& c : e)
        for (auto& [word, text] : c.strings) w.AddString(text);
    w.Build();
    for (size_t k = 0; k < e.size(); ++k)
        for (auto& [word, text] : e[k].strings) {
            const Label at = starts[k] + 4 * word;
            const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
        }
    return w;
}

struct Node {
    uint32_t marker = 0, calls = 0;
    int32_t child = -1, sibling = -1;
};

// The status reply's tree (a game of the newer format); empty while no
// frame has been profiled since the last reply.
std::vector<Node> AskTree(CDebugTestClient& client, int32_t* frames)
{
    CReplyReader r = client.Ask(CDebugRequest(1).U32(0).S32(1));  // keeps profiling on
    r.U32(), r.U32();                                               // paused, echo
    r.Skip(size_t(r.U32()) * 4);                                    // frame-rate samples
    r.S32();
    r.U32(), r.U64();  // memory
    for (uint16_t i = 0, tags = r.U16(); i < tags && !r.failed; ++i) {
        r.U16();
        r.String();
    }
    r.String();  // console text
    std::vector<Node> tree;
    *frames = r.S32();
    if (*frames <= 0 || r.failed) return tree;
    r.F32(), r.F32(), r.F32();
    const int32_t n = r.S32();
    for (int32_t i = 0; n > 1 && i < n && !r.failed; ++i) {
        Node node;
        node.marker = r.U32();
        node.calls = r.U32();
        r.U32();
        node.child = r.S32();
        node.sibling = r.S32();
        tree.push_back(node);
    }
    EXPECT_FALSE(r.failed);
    return tree;
}

constexpr uint32_t Marker(uint32_t code)
{
    return 100000 + code;
}

// The script nodes (category 1) among a node's children.
std::map<uint32_t, int32_t> ScriptChildren(const std::vector<Node>& tree, int32_t parent)
{
    std::map<uint32_t, int32_t> out;
    for (int32_t c = tree[size_t(parent)].child; c >= 0 && size_t(c) < tree.size(); c = tree[size_t(c)].sibling)
        if (tree[size_t(c)].marker / 100000 == 1) {
            EXPECT_EQ(out.count(tree[size_t(c)].marker), 0u) << "one node per marker under a parent";
            out[tree[size_t(c)].marker] = c;
        }
    return out;
}

} // namespace

TEST(DebugProfileScripts, TheDumpCountsEveryCallOfEachScript)
{
    CGameRun run;
    const CGameRun::Result r = run.Run(ScriptGame(false), 30, "-profiledump profile.txt 0");
    const std::string all = r.output + r.debugOutput + r.stderrText;
    ASSERT_EQ(r.exitCode, 0) << all;
    std::filesystem::path dump;
    for (const auto& f : std::filesystem::recursive_directory_iterator(r.saveArea))
        if (f.path().filename() == "profile.txt") dump = f.path();
    ASSERT_FALSE(dump.empty()) << all;
    const std::string text = ReadFile(dump);

    std::map<std::string, double> callsPerFrame;
    const std::regex row("(\\S+) +(\\d+\\.\\d{3}) +(\\d+\\.\\d{3}) +(\\d+\\.\\d{3})");
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) callsPerFrame[m[1]] = std::stod(m[4]);
    }
    const double steps = callsPerFrame[EntryName(kStep)];
    ASSERT_GT(steps, 0) << text;
    // Per step: each script once, scr_inner from scr_outer and scr_quit,
    // scr_fib for every call of the recursion; abs from scr_inner twice and
    // scr_after once, never from the code after an exit or a throw.
    const std::map<uint32_t, double> perStep{{kOuter, 1}, {kInner, 2}, {kFib, kFibCalls}, {kQuit, 1},
                                             {kThrower, 1}, {kDeep, 1}, {kAfter, 1}};
    for (const auto& [code, n] : perStep)
        EXPECT_NEAR(callsPerFrame[EntryName(code)] / steps, n, 0.01 * n) << EntryName(code) << "\n" << text;
    EXPECT_NEAR(callsPerFrame["abs"] / steps, 3, 0.03) << text;
}

TEST(DebugProfileScripts, TheTreeNestsEachScriptUnderItsCaller)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / (std::string("brantle_debug_") + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "xdg");
    ASSERT_TRUE(ScriptGame(true).WriteFile((dir / "game.win").string()));
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                            "' BRANTLE_DEBUGGER_PORT=0 BRANTLE_DEBUGGER_WAIT=1 timeout -k 5 " +
                            std::to_string(BrantleSeconds(60)) + " '" + BrantleExe() +
                            "' -game game.win -headless -output out.txt -debugoutput dbg.txt >stdout.txt 2>stderr.txt";
    int status = -1;
    std::thread runner([&] { status = std::system(cmd.c_str()); });
    // Whatever fails below, the game is told to end and waited for.
    struct Stop {
        const std::filesystem::path& dir;
        std::thread& runner;
        ~Stop()
        {
            std::ofstream(dir / "stop") << "stop";
            if (runner.joinable()) runner.join();
        }
    } stop{dir, runner};

    int port = 0;
    for (int tries = 0; tries < 800 && port == 0; ++tries) {
        const std::string out = ReadFile(dir / "out.txt");
        const std::string said = "Debugger listening on 127.0.0.1:";
        const size_t at = out.find(said);
        if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
            port = std::atoi(out.c_str() + at + said.size());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    ASSERT_GT(port, 0) << ReadFile(dir / "out.txt");

    std::vector<Node> tree;
    int32_t frames = 0;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(port));
        AskTree(client, &frames);  // profiling on while the start is held
        client.Send(CDebugRequest(4));
        for (int tries = 0; tries < 400 && frames < 3; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            int32_t got = 0;
            std::vector<Node> t = AskTree(client, &got);
            if (got >= 3) {
                tree = std::move(t);
                frames = got;
            }
        }
    }
    ASSERT_GE(frames, 3);
    ASSERT_GT(tree.size(), 1u);

    // The step's code appears once in the whole tree, once a frame.
    int32_t stepNode = -1;
    for (size_t i = 0; i < tree.size(); ++i)
        if (tree[i].marker == Marker(kStep)) {
            EXPECT_EQ(stepNode, -1) << "the step's code at two places";
            stepNode = int32_t(i);
        }
    ASSERT_GE(stepNode, 0);
    const uint32_t steps = tree[size_t(stepNode)].calls;
    EXPECT_EQ(steps, uint32_t(frames));

    // Its scripts sit directly under it: scr_after beside the scripts that
    // left by exit and by a throw, not inside them.
    const std::map<uint32_t, int32_t> top = ScriptChildren(tree, stepNode);
    ASSERT_EQ(top.size(), 5u);
    for (uint32_t code : {kOuter, kFib, kQuit, kThrower, kAfter}) {
        ASSERT_EQ(top.count(Marker(code)), 1u) << code;
        EXPECT_EQ(tree[size_t(top.at(Marker(code)))].calls, steps) << code;
    }
    // One level further, and no further.
    const struct {
        uint32_t parent, child;
    } nested[] = {{kOuter, kInner}, {kQuit, kInner}, {kThrower, kDeep}};
    for (const auto& n : nested) {
        const std::map<uint32_t, int32_t> below = ScriptChildren(tree, top.at(Marker(n.parent)));
        ASSERT_EQ(below.size(), 1u) << n.parent;
        ASSERT_EQ(below.count(Marker(n.child)), 1u) << n.parent;
        EXPECT_EQ(tree[size_t(below.at(Marker(n.child)))].calls, steps) << n.parent;
        EXPECT_TRUE(ScriptChildren(tree, below.at(Marker(n.child))).empty()) << n.parent;
    }
    EXPECT_TRUE(ScriptChildren(tree, top.at(Marker(kAfter))).empty());

    // The recursion: a chain of one node per level, its calls adding up to
    // every call made.
    int levels = 0;
    uint64_t calls = 0;
    for (int32_t n = top.at(Marker(kFib)); n >= 0;) {
        ++levels;
        calls += tree[size_t(n)].calls;
        const std::map<uint32_t, int32_t> below = ScriptChildren(tree, n);
        ASSERT_LE(below.size(), 1u);
        n = below.empty() ? -1 : below.begin()->second;
        if (n >= 0) {
            EXPECT_EQ(tree[size_t(n)].marker, Marker(kFib));
        }
    }
    EXPECT_EQ(levels, kFibDepth);
    EXPECT_EQ(calls, uint64_t(kFibCalls) * steps);

    // Told to stop, the game ends by itself, without an error.
    std::ofstream(dir / "stop") << "stop";
    runner.join();
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_EQ(status == -1 ? -1 : (status >> 8) & 0xFF, 0) << out << ReadFile(dir / "stderr.txt");
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

} // namespace DebugProfileScripts_test
