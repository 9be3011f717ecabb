// A debugger attaches to a bytecode game run by the runner executable: it
// reads the game's structure and an instance's variables, stops the game at
// a breakpoint, reads the call stack and a local there, single-steps and
// lets the game run on to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "Debugger/DebugTestClient.h"
#include "e2e/BrantleExe.h"
#include "e2e/BytecodeEntry.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace DebugAttach_test {

using namespace archive;

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One room with one instance (100001) of obj_a; the room's creation code is
// `main`. Variables: hp (instance), i (local).
CArchiveWriter WriteGame(const CEntry& main)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.debuggerDisabled = 0;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    const std::vector<Label> starts = WriteCode(w, {CodeDesc{main.name, main.Words(), main.locals, main.arguments}}, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (auto& [word, var] : main.variables) varRefs[var].push_back(starts[0] + 4 * word);
    for (auto& [word, f] : main.functions) funcRefs[f].push_back(starts[0] + 4 * word);
    WriteVariables(w, {VariableDesc{"hp", -1, 0, varRefs["hp"]}, VariableDesc{"i", -7, 0, varRefs["i"]}}, true,
                   {0, 1, 1});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true, {{main.name, main.localNames}});
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj_a"}});
    RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    for (auto& [word, text] : main.strings) w.AddString(text);
    w.Build();
    for (auto& [word, text] : main.strings) {
        const Label at = starts[0] + 4 * word;
        const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
    }
    return w;
}

// The address of the room's creation code, from the game structure.
uint64_t RoomCodeAddress(CReplyReader& r)
{
    EXPECT_EQ(r.U32(), 0x5645525Fu);
    EXPECT_EQ(r.U32(), 8u);
    EXPECT_EQ(r.U32(), 6u);  // Linux
    EXPECT_EQ(r.U32(), 0x434F4445u);
    const uint32_t codes = r.U32();
    for (uint32_t i = 0; i < codes; ++i) {
        r.U32();
        r.String();
        const uint32_t length = r.U32();
        r.Skip((length + 3) / 4 * 4);
    }
    EXPECT_EQ(r.U32(), 0x4F424A5Fu);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 0x53435254u);
    EXPECT_EQ(r.U32(), 0u);  // no scripts
    EXPECT_EQ(r.U32(), 0x46554E43u);
    const uint32_t builtins = r.U32();
    EXPECT_GT(builtins, 100u);
    for (uint32_t i = 0; i < builtins; ++i) r.String();
    r.S32(), r.S32(), r.U32();
    EXPECT_EQ(r.U32(), 0x43434F44u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "first");
    EXPECT_EQ(r.U32(), 0u);  // code index
    return r.U64();
}

// Instance record: id, object, then fixed fields up to the variables.
std::map<int32_t, double> InstanceVariables(CReplyReader& r, int32_t* id)
{
    *id = int32_t(r.U32());
    r.U32();                 // object_index
    r.Skip(4 * 11);          // x .. yprevious
    r.Skip(4 * 9);           // sprite_index .. image_yscale
    r.Skip(4 * 12);          // alarms
    r.Skip(4 * 9);           // path_index .. ystart
    r.Skip(4 * 5);           // persistent, depth, visible, mask_index, solid
    r.Skip(4 * 4 + 4 * 4);   // bounding box, sprite sizes
    r.Skip(4 * 18);          // physics
    r.Skip(4 * 5 + 4);       // timeline, layer
    std::map<int32_t, double> vars;
    const uint32_t n = r.U32();
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        const int32_t key = r.S32();
        const uint32_t kind = r.U32();
        if ((kind & 0xFFFFFF) == 0) vars[key] = r.F64();
    }
    return vars;
}

struct Stop {
    uint64_t code = 0;
    uint32_t offset = 0;
    std::map<int32_t, double> locals;
};

// Waits until the game reports itself paused, then reads where it stands.
bool WaitForStop(CDebugTestClient& client, Stop* stop)
{
    for (int tries = 0; tries < 400; ++tries) {
        CReplyReader r = client.Ask(CDebugRequest(11).S32(16));
        if (r.failed) return false;
        if (r.U32() == 1) {
            r.U32();
            r.U64();
            stop->code = r.U64();
            stop->offset = r.U32();
            r.U32(), r.U32();  // self, other
            const uint32_t n = r.U32();
            for (uint32_t i = 0; i < n; ++i) {
                const int32_t key = r.S32();
                const uint32_t kind = r.U32();
                if ((kind & 0xFFFFFF) == 0) stop->locals[key] = r.F64();
            }
            return !r.failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

} // namespace

TEST(DebugAttach, BreakpointStepAndResumeInARunningGame)
{
    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Num(7).Write(100001, "hp");
    main.Num(5).Write(-7, "i");
    main.Str("before").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    const uint32_t breakAt = uint32_t(4 * main.Word());
    main.Num(6).Write(-7, "i");
    main.Str("after").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    main.ReadLocal("i").Print();

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      (std::string("brantle_debug_") + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "xdg");
    ASSERT_TRUE(WriteGame(main).WriteFile((dir / "game.win").string()));

    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                            "' BRANTLE_DEBUGGER_PORT=0 BRANTLE_DEBUGGER_WAIT=1 timeout -k 5 " +
                            std::to_string(BrantleSeconds(60)) + " '" + BrantleExe() +
                            "' -game game.win -headless -output out.txt -debugoutput dbg.txt >stdout.txt 2>stderr.txt";
    int status = -1;
    std::thread runner([&] { status = std::system(cmd.c_str()); });
    // A failed check leaves the game waiting: its time-out ends it.
    struct Join {
        std::thread& t;
        ~Join()
        {
            if (t.joinable()) t.join();
        }
    } join{runner};

    // The runner says where it listens.
    int port = 0;
    for (int tries = 0; tries < 800 && port == 0; ++tries) {
        const std::string out = ReadFile(dir / "out.txt");
        const size_t at = out.find("Debugger listening on 127.0.0.1:");
        if (at != std::string::npos && out.find('\n', at) != std::string::npos)
            port = std::atoi(out.c_str() + at + std::strlen("Debugger listening on 127.0.0.1:"));
        else std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_GT(port, 0) << ReadFile(dir / "out.txt");

    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(port));
        CReplyReader structure = client.Ask(CDebugRequest(2));
        const uint64_t code = RoomCodeAddress(structure);
        ASSERT_FALSE(structure.failed);
        ASSERT_NE(code, 0u);

        // The start is held: the room's instance exists once it starts, so
        // first the breakpoint, then run.
        client.Send(CDebugRequest(9).U32(1).U64(code + breakAt).U32(1).U32(0));
        client.Send(CDebugRequest(4));

        Stop stop;
        ASSERT_TRUE(WaitForStop(client, &stop));
        EXPECT_EQ(stop.code + stop.offset, code + breakAt);
        EXPECT_EQ(stop.locals[0], 5);  // i before the line at the breakpoint

        // The instance, with its variable, while the game stands.
        CReplyReader r = client.Ask(CDebugRequest(7).U32(2).U32(100001).U32(4242));
        ASSERT_EQ(r.U32(), 2u);
        EXPECT_EQ(r.U32(), 100001u);
        ASSERT_EQ(r.U32(), 1u);
        int32_t id = 0;
        std::map<int32_t, double> vars = InstanceVariables(r, &id);
        EXPECT_EQ(id, 100001);
        EXPECT_EQ(vars[100000], 7);
        EXPECT_EQ(r.U32(), 4242u);
        EXPECT_EQ(r.U32(), 0u);  // no such instance
        EXPECT_FALSE(r.failed);

        // One step: the next instruction of the same code.
        client.Send(CDebugRequest(6).S32(0));
        Stop stepped;
        ASSERT_TRUE(WaitForStop(client, &stepped));
        EXPECT_EQ(stepped.code, stop.code);
        EXPECT_GT(stepped.offset, stop.offset);

        // Run on: the game finishes its creation code and ends.
        client.Send(CDebugRequest(9).U32(1).U64(code + breakAt).U32(0).U32(0));
        client.Send(CDebugRequest(4));
        runner.join();
    }
    status = status == -1 ? -1 : (status >> 8) & 0xFF;
    const std::string out = ReadFile(dir / "out.txt");
    EXPECT_EQ(status, 0) << out << ReadFile(dir / "stderr.txt");
    const size_t before = out.find("before\n"), after = out.find("after\n");
    EXPECT_NE(before, std::string::npos) << out;
    EXPECT_NE(after, std::string::npos) << out;
    EXPECT_LT(before, after);
    EXPECT_NE(out.find("after\n6\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

} // namespace DebugAttach_test
