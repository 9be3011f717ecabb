// A debugger attaches to a bytecode game run by the runner executable: it
// reads the game's structure and an instance's variables, stops the game at
// a breakpoint, reads the call stack and a local there, single-steps and
// lets the game run on to its end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "Debugger/DebugTestClient.h"
#include "Javascript/ObjectGameWriter.h"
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
// `main`, obj_a's step event `step` when given, and each entry of `creation`
// the creation code of one more instance of obj_a (100002 on). Variables: hp,
// list and me (instance), i (local).
CArchiveWriter WriteGame(const CEntry& main, const CEntry* step = nullptr,
                         const std::vector<const CEntry*>& creation = {})
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.debuggerDisabled = 0;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    std::vector<const CEntry*> entries{&main};
    if (step) entries.push_back(step);
    const int32_t firstCreation = int32_t(entries.size());
    entries.insert(entries.end(), creation.begin(), creation.end());
    std::vector<CodeDesc> code;
    for (const CEntry* e : entries) code.push_back(CodeDesc{e->name, e->Words(), e->locals, e->arguments});
    const std::vector<Label> starts = WriteCode(w, code, true);
    std::map<std::string, std::vector<Label>> varRefs, funcRefs;
    for (size_t k = 0; k < entries.size(); ++k) {
        for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
        for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
    }
    WriteVariables(w,
                   {VariableDesc{"hp", -1, 0, varRefs["hp"]}, VariableDesc{"list", -1, 1, varRefs["list"]},
                    VariableDesc{"me", -1, 2, varRefs["me"]}, VariableDesc{"i", -7, 0, varRefs["i"]}},
                   true, {0, 3, 1});
    std::vector<FunctionDesc> funcs;
    for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
    WriteFunctions(w, funcs, true, {{main.name, main.localNames}});
    w.Chunk("OBJT").Data().clear();
    ObjectDesc object{.name = "obj_a"};
    if (step) object.events = {ObjectEventDesc{3, 0, 1}};
    WriteObjects(w, {object});
    RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
    room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
    for (size_t k = 0; k < creation.size(); ++k)
        room.instances->push_back({.object = 0, .id = 100002 + int32_t(k), .creationCode = firstCreation + int32_t(k)});
    w.Chunk("ROOM").Data().clear();
    WriteRooms(w, {room});
    for (const CEntry* e : entries)
        for (auto& [word, text] : e->strings) w.AddString(text);
    w.Build();
    for (size_t k = 0; k < entries.size(); ++k)
        for (auto& [word, text] : entries[k]->strings) {
            const Label at = starts[k] + 4 * word;
            const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
        }
    return w;
}

// The address of the room's creation code, from the game structure, whose
// objects, variable names and rooms are checked on the way.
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
    EXPECT_EQ(r.U32(), 1u);  // obj_a
    EXPECT_EQ(r.U32(), 0u);  // index
    r.U32();                 // flags
    EXPECT_EQ(r.S32(), -1);  // sprite
    r.U32(), r.U32();        // mask, depth
    EXPECT_LT(r.S32(), 0);   // no parent
    EXPECT_EQ(r.String(), "obj_a");
    for (int type = 0; type < 15; ++type) EXPECT_EQ(r.U32(), 0u) << type;  // no handlers
    EXPECT_EQ(r.U32(), 0x53435254u);
    EXPECT_EQ(r.U32(), 0u);  // no scripts
    EXPECT_EQ(r.U32(), 0x46554E43u);
    const uint32_t builtins = r.U32();
    EXPECT_GT(builtins, 100u);
    for (uint32_t i = 0; i < builtins; ++i) r.String();
    EXPECT_EQ(r.S32(), 0);  // globals
    std::map<int32_t, std::string> names;
    const int32_t instanceNames = r.S32();
    for (int32_t i = 0; i < instanceNames && !r.failed; ++i) {
        const int32_t id = r.S32();
        names[id] = r.String();
    }
    EXPECT_EQ(names, (std::map<int32_t, std::string>{{100000, "hp"}, {100001, "list"}, {100002, "me"}}));
    EXPECT_EQ(r.U32(), 1u);  // one code entry with locals
    EXPECT_EQ(r.String(), "brl_RoomCC_first_Create");
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.S32(), 200000);
    EXPECT_EQ(r.String(), "i");
    EXPECT_EQ(r.U32(), 0x43434F44u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "first");
    EXPECT_EQ(r.U32(), 0u);  // code index
    const uint64_t address = r.U64();
    EXPECT_EQ(r.U32(), 0u);  // no instance has creation code
    EXPECT_EQ(r.U32(), 0x544D4C4Eu);
    EXPECT_EQ(r.U32(), 0u);  // no timelines
    EXPECT_EQ(r.Left(), 0u);
    return address;
}

// The game structure read past its code, object, script and function
// sections, up to its two tables of variable names.
void SkipToVariableNames(CReplyReader& r)
{
    r.Skip(12);  // version words, operating system
    EXPECT_EQ(r.U32(), 0x434F4445u);
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) {
        r.U32();
        r.String();
        r.Skip((r.U32() + 3) / 4 * 4);
    }
    EXPECT_EQ(r.U32(), 0x4F424A5Fu);
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) {
        r.Skip(4 * 6);
        r.String();
        for (int type = 0; type < 15; ++type)
            for (uint32_t h = 0, handlers = r.U32(); h < handlers && !r.failed; ++h) {
                r.Skip(4 + 4 + 8);
                r.String();
            }
    }
    EXPECT_EQ(r.U32(), 0x53435254u);
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) {
        if (r.S32() >= 0) r.Skip(16);
        r.String();
    }
    EXPECT_EQ(r.U32(), 0x46554E43u);
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) r.String();
}

// The game structure read up to its rooms section, whose first room's
// instances with creation code it returns by id: {code index, name}.
std::map<int32_t, std::pair<uint32_t, std::string>> StructureInstanceNames(CReplyReader& r)
{
    SkipToVariableNames(r);
    for (int table = 0; table < 2; ++table)
        for (int32_t i = 0, n = r.S32(); i < n && !r.failed; ++i) {
            r.S32();
            r.String();
        }
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) {
        r.String();
        for (uint32_t k = 0, locals = r.U32(); k < locals && !r.failed; ++k) {
            r.S32();
            r.String();
        }
    }
    EXPECT_EQ(r.U32(), 0x43434F44u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "first");
    r.U32();
    r.U64();
    std::map<int32_t, std::pair<uint32_t, std::string>> instances;
    for (uint32_t i = 0, n = r.U32(); i < n && !r.failed; ++i) {
        const uint32_t code = r.U32();
        r.U64();
        const std::string name = r.String();
        instances[r.S32()] = {code, name};
    }
    EXPECT_FALSE(r.failed);
    return instances;
}

// Instance record: id, object, then fixed fields up to the variables (reals,
// and the addresses of arrays and objects when asked for).
std::map<int32_t, double> InstanceVariables(CReplyReader& r, int32_t* id,
                                            std::map<int32_t, uint64_t>* addresses = nullptr)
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
        else if ((kind & 0xFFFFFF) == 2 || (kind & 0xFFFFFF) == 6) {
            const uint64_t address = r.U64();
            if (addresses) (*addresses)[key] = address;
        }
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

// A code blob as the debugger sends it: the entry's words, its variable
// references with their scope kinds (0 global, 1 instance, 2 local), its
// builtin references and its texts, each pushed from the blob's own table.
std::vector<uint8_t> Blob(const CEntry& e, const std::map<std::string, uint32_t>& scopes)
{
    CDebugRequest b(0);
    b.bytes.clear();
    b.String("watch");
    const std::vector<uint32_t> words = e.Words();
    b.U32(uint32_t(words.size() * 4));
    for (uint32_t w : words) b.U32(w);
    std::map<std::string, std::vector<uint32_t>> vars, funcs;
    for (auto& [word, var] : e.variables) vars[var].push_back(uint32_t(word * 4));
    for (auto& [word, f] : e.functions) funcs[f].push_back(uint32_t(word * 4));
    b.U32(uint32_t(vars.size()));
    for (auto& [name, offsets] : vars) {
        b.String(name).U32(uint32_t(offsets.size()));
        for (uint32_t o : offsets) b.U32(scopes.at(name)).U32(o);
    }
    b.U32(uint32_t(funcs.size()));
    for (auto& [name, offsets] : funcs) {
        b.String(name).U32(uint32_t(offsets.size()));
        for (uint32_t o : offsets) b.U32(o);
    }
    // Each text pushed once, its operand the index in the table (0, 1, ...).
    b.U32(uint32_t(e.strings.size()));
    for (auto& [word, text] : e.strings) b.String(text);
    b.U32(uint32_t(e.strings.size()));
    for (auto& [word, text] : e.strings) b.U32(uint32_t(word * 4));
    return b.bytes;
}

// The watches' values by id: reals as numbers, strings as text.
std::map<uint32_t, std::string> AskWatches(CDebugTestClient& client, const std::vector<std::vector<uint8_t>>& blobs)
{
    CDebugRequest q(10);
    q.U32(uint32_t(blobs.size()));
    for (size_t i = 0; i < blobs.size(); ++i) {
        q.U32(uint32_t(i));
        q.bytes.insert(q.bytes.end(), blobs[i].begin(), blobs[i].end());
    }
    CReplyReader r = client.Ask(q);
    std::map<uint32_t, std::string> values;
    const uint32_t n = r.U32();
    for (uint32_t i = 0; i < n && !r.failed; ++i) {
        const uint32_t id = r.U32();
        const uint32_t kind = r.U32() & 0xFFFFFF;
        if (kind == 0) {
            std::ostringstream s;
            s << r.F64();
            values[id] = s.str();
        } else if (kind == 1) {
            values[id] = r.String();
        } else {
            values[id] = "kind " + std::to_string(kind);
        }
    }
    EXPECT_EQ(n, blobs.size());
    EXPECT_FALSE(r.failed);
    return values;
}

// The game run by the runner executable on a thread of the test, its start
// held for the debugger; the runner's time-out ends a game a failed check
// left waiting.
struct HeldGame {
    std::filesystem::path dir;
    std::thread runner;
    int status = -1;
    int port = 0;

    // debugInfo: the debug-information file written beside the game, if any.
    bool Start(const CArchiveWriter& game, const std::string& env = "", const std::vector<uint8_t>& debugInfo = {})
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) / (std::string("brantle_debug_") + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "xdg");
        if (!game.WriteFile((dir / "game.win").string())) return false;
        if (!debugInfo.empty()) {
            std::ofstream out(dir / "game.zudebug", std::ios::binary);
            out.write(reinterpret_cast<const char*>(debugInfo.data()), std::streamsize(debugInfo.size()));
            if (!out) return false;
        }
        const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                                "' BRANTLE_DEBUGGER_PORT=0 BRANTLE_DEBUGGER_WAIT=1 " + env + " timeout -k 5 " +
                                std::to_string(BrantleSeconds(60)) + " '" + BrantleExe() +
                                "' -game game.win -headless -output out.txt -debugoutput dbg.txt >stdout.txt "
                                "2>stderr.txt";
        runner = std::thread([this, cmd] { status = std::system(cmd.c_str()); });
        // The runner says where it listens.
        for (int tries = 0; tries < 800 && port == 0; ++tries) {
            const std::string out = ReadFile(dir / "out.txt");
            const size_t at = out.find("Debugger listening on 127.0.0.1:");
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                port = std::atoi(out.c_str() + at + std::strlen("Debugger listening on 127.0.0.1:"));
            else std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return port > 0;
    }
    // Waits for the game's end: its exit code.
    int Finish()
    {
        if (runner.joinable()) runner.join();
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
    std::string Output() const { return ReadFile(dir / "out.txt"); }
    ~HeldGame()
    {
        if (runner.joinable()) runner.join();
    }
};

} // namespace

TEST(DebugAttach, BreakpointStepAndResumeInARunningGame)
{
    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Num(7).Write(100001, "hp");
    // list: row 0 {1, 2}, row 1 {3}
    main.Num(1).Int(0).WriteAt(100001, "list").Num(2).Int(1).WriteAt(100001, "list");
    main.Num(3).Int(32000).WriteAt(100001, "list");
    // with (100001) me = self, as an object value
    main.With(100001, [](CEntry& e) { e.Call("@@This@@", 0).Write(-1, "me"); });
    main.Num(5).Write(-7, "i");
    main.Str("before").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    const uint32_t breakAt = uint32_t(4 * main.Word());
    main.Num(6).Write(-7, "i");
    main.Str("after").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    main.ReadLocal("i").Print();

    HeldGame game;
    int status = -1;
    ASSERT_TRUE(game.Start(WriteGame(main))) << game.Output();
    const int port = game.port;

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
        std::map<int32_t, uint64_t> arrays;
        std::map<int32_t, double> vars = InstanceVariables(r, &id, &arrays);
        EXPECT_EQ(id, 100001);
        EXPECT_EQ(vars[100000], 7);
        EXPECT_EQ(r.U32(), 4242u);
        EXPECT_EQ(r.U32(), 0u);  // no such instance
        EXPECT_FALSE(r.failed);

        // The array's rows, by the address the record gave; an address the
        // game does not hold answers no rows and reads nothing there.
        ASSERT_EQ(arrays.count(100001), 1u);
        const uint64_t list = arrays[100001];
        CReplyReader rows = client.Ask(CDebugRequest(12).U32(3).U64(list).S32(-1).U64(list).S32(1).U64(list + 8).S32(0));
        ASSERT_EQ(rows.U32(), 3u);
        EXPECT_EQ(rows.U64(), list);
        EXPECT_EQ(rows.U32(), 2u);  // rows
        EXPECT_EQ(rows.U32(), 0u);  // first
        ASSERT_EQ(rows.U32(), 2u);  // sent
        std::vector<std::vector<double>> got(2);
        for (auto& row : got) {
            const uint32_t length = rows.U32();
            for (uint32_t k = 0; k < length && !rows.failed; ++k) {
                EXPECT_EQ(rows.U32() & 0xFFFFFF, 0u);
                row.push_back(rows.F64());
            }
        }
        EXPECT_EQ(got, (std::vector<std::vector<double>>{{1, 2}, {3}}));
        EXPECT_EQ(rows.U64(), list);
        EXPECT_EQ(rows.U32(), 2u);
        EXPECT_EQ(rows.U32(), 1u);
        ASSERT_EQ(rows.U32(), 1u);  // from row 1: one row
        EXPECT_EQ(rows.U32(), 1u);
        EXPECT_EQ(rows.U32() & 0xFFFFFF, 0u);
        EXPECT_EQ(rows.F64(), 3);
        EXPECT_EQ(rows.U64(), list + 8);
        EXPECT_EQ(rows.U32(), 0u);
        EXPECT_EQ(rows.U32(), 0u);
        EXPECT_EQ(rows.U32(), 0u);
        EXPECT_EQ(rows.Left(), 0u);
        EXPECT_FALSE(rows.failed);

        // Object members: the instance, by the address its own variable
        // holds, lists its variables by name; nothing lives at the null
        // address, and an array is no object.
        ASSERT_EQ(arrays.count(100002), 1u);
        const uint64_t me = arrays[100002];
        CReplyReader members = client.Ask(CDebugRequest(8).U32(3).U64(me).U64(0).U64(list));
        EXPECT_EQ(members.U32(), 3u);
        EXPECT_EQ(members.U64(), me);
        ASSERT_EQ(members.U32(), 1u);
        const uint32_t count = members.U32();
        std::map<std::string, std::pair<uint32_t, double>> named;
        for (uint32_t k = 0; k < count && !members.failed; ++k) {
            const std::string name = members.String();
            const uint32_t kind = members.U32() & 0xFFFFFF;
            named[name] = {kind, kind == 0 ? members.F64() : double(members.U64())};
        }
        using Member = std::pair<uint32_t, double>;
        EXPECT_EQ(named, (std::map<std::string, Member>{
                             {"hp", {0, 7}}, {"list", {2, double(list)}}, {"me", {6, double(me)}}}));
        EXPECT_EQ(members.U64(), 0u);
        EXPECT_EQ(members.U32(), 0u);
        EXPECT_EQ(members.U64(), list);
        EXPECT_EQ(members.U32(), 0u);
        EXPECT_EQ(members.Left(), 0u);
        EXPECT_FALSE(members.failed);

        // One step: the next instruction of the same code.
        client.Send(CDebugRequest(6).S32(0));
        Stop stepped;
        ASSERT_TRUE(WaitForStop(client, &stepped));
        EXPECT_EQ(stepped.code, stop.code);
        EXPECT_GT(stepped.offset, stop.offset);

        // Run on: the game finishes its creation code and ends.
        client.Send(CDebugRequest(9).U32(1).U64(code + breakAt).U32(0).U32(0));
        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    const std::string out = game.Output();
    EXPECT_EQ(status, 0) << out << ReadFile(game.dir / "stderr.txt");
    const size_t before = out.find("before\n"), after = out.find("after\n");
    EXPECT_NE(before, std::string::npos) << out;
    EXPECT_NE(after, std::string::npos) << out;
    EXPECT_LT(before, after);
    EXPECT_NE(out.find("after\n6\n"), std::string::npos) << out;
    std::filesystem::remove_all(game.dir);
}

// A debug-information file: the names in a chunk of their own, then the
// instance entries {id, offset of the name's first character}, whose count
// claims more entries than the file holds.
std::vector<uint8_t> DebugInstanceNames(const std::vector<std::pair<int32_t, std::string>>& entries)
{
    std::vector<uint8_t> b;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto patch = [&](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    b.insert(b.end(), {'F', 'O', 'R', 'M'});
    word(0);
    b.insert(b.end(), {'N', 'A', 'M', 'E'});
    word(0);
    const size_t names = b.size();
    std::vector<uint32_t> offsets;
    for (const auto& [id, name] : entries) {
        if (name.empty()) {
            offsets.push_back(0x7FFFFFF0u);  // outside the file
            continue;
        }
        word(uint32_t(name.size()));
        offsets.push_back(uint32_t(b.size()));
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
    }
    while (b.size() % 4) b.push_back(0);
    patch(names - 4, uint32_t(b.size() - names));
    b.insert(b.end(), {'I', 'N', 'S', 'T'});
    word(uint32_t(4 + 8 * entries.size()));
    word(uint32_t(entries.size() + 1000));
    for (size_t k = 0; k < entries.size(); ++k) {
        word(uint32_t(entries[k].first));
        word(offsets[k]);
    }
    patch(4, uint32_t(b.size() - 8));
    return b;
}

TEST(DebugAttach, TheStructureNamesInstancesByTheDebugInformation)
{
    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Str("started").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    std::vector<CEntry> creation;
    for (int k = 0; k < 3; ++k) {
        creation.emplace_back("brl_Inst_" + std::to_string(k), 0, 0);
        creation.back().Num(int16_t(k)).Write(-1, "hp");
    }
    // 100002 is named, 100003's name lies outside the file, 100004 has no
    // entry, and an entry names an instance the room does not hold.
    const std::vector<uint8_t> debug =
        DebugInstanceNames({{100099, "inst_ghost"}, {100002, "inst_door_left"}, {100003, ""}});

    HeldGame game;
    ASSERT_TRUE(game.Start(WriteGame(main, nullptr, {&creation[0], &creation[1], &creation[2]}), "", debug))
        << game.Output();
    int status = -1;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(game.port));
        CReplyReader structure = client.Ask(CDebugRequest(2));
        using Named = std::pair<uint32_t, std::string>;
        EXPECT_EQ(StructureInstanceNames(structure),
                  (std::map<int32_t, Named>{
                      {100002, {1, "inst_door_left"}}, {100003, {2, "<null>"}}, {100004, {3, "<null>"}}}));
        EXPECT_EQ(structure.Left(), 0u + 4 + 4);  // the timelines section, empty
        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(game.Output().find("started"), std::string::npos);
    std::filesystem::remove_all(game.dir);
}

// The variable names the game structure lists, global ones and then
// instance ones, each in id order (the structure read up to them, past the
// code, objects, scripts and builtins).
std::vector<std::string> StructureGlobalNames(CReplyReader& r)
{
    SkipToVariableNames(r);
    std::vector<std::string> names;
    for (int table = 0; table < 2; ++table)
        for (int32_t i = 0, n = r.S32(); i < n && !r.failed; ++i) {
            r.S32();
            names.push_back(r.String());
        }
    EXPECT_FALSE(r.failed);
    return names;
}

// A game of the object model: its global object gets the standard objects
// in the order the environment is built, which is the order of their
// variable ids (the global object of the object model names its properties
// like any object), so a debugger lists them so.
TEST(DebugAttach, TheObjectModelsGlobalNamesComeInTheOrderTheEnvironmentMakesThem)
{
    objgame::Game g;
    g.debuggable = true;
    g.Main().Str("started").Print();
    HeldGame game;
    ASSERT_TRUE(game.Start(g.Write())) << game.Output();
    int status = -1;
    std::vector<std::string> names;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(game.port));
        CReplyReader structure = client.Ask(CDebugRequest(2));
        names = StructureGlobalNames(structure);
        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(game.Output().find("started"), std::string::npos);
    const std::vector<std::string> expected = {
        "Function", "undefined", "NaN", "Infinity", "isNaN", "isFinite", "parseInt", "parseFloat",
        "decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent", "br", "global", "Object",
        "Array", "String", "Math", "Boolean", "Error", "EvalError", "RangeError", "ReferenceError",
        "SyntaxError", "TypeError", "URIError", "Number", "Date", "RegExp", "JSON"};
    std::vector<std::string> standard;
    for (const std::string& n : names)
        if (std::find(expected.begin(), expected.end(), n) != expected.end()) standard.push_back(n);
    EXPECT_EQ(standard, expected);
    std::filesystem::remove_all(game.dir);
}

TEST(DebugAttach, WatchesAndBreakpointConditionsRunTheDebuggersCode)
{
    // hp = 7; i = 0; do { i = i + 1; <breakpoint> } while (i < 5); print(i)
    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Num(7).Write(100001, "hp");
    main.Num(0).Write(-7, "i");
    main.a.Label("loop");
    main.Read(-7, "i").Num(1).Add().Write(-7, "i");
    const uint32_t breakAt = uint32_t(4 * main.Word());
    main.Read(-7, "i").Int(5).a.Set(1, vmasm::I, vmasm::V).BrTrue("loop");
    main.ReadLocal("i").Print();

    // Watches: hp + i; "hp " + string(hp); a name the game does not have; a
    // string plus a number; a loop without end; 2 + 3.
    CEntry sum{"w", 0, 0};
    sum.Read(100001, "hp").Read(-7, "i").Add().a.Ret(vmasm::V);
    CEntry text{"w", 0, 0};
    text.Str("hp ").a.Conv(vmasm::S, vmasm::V);
    text.Read(100001, "hp").Call("string", 1).Add().a.Ret(vmasm::V);
    CEntry unknown{"w", 0, 0};
    unknown.Read(-1, "nothere").a.Ret(vmasm::V);
    CEntry wrongType{"w", 0, 0};
    wrongType.Str("x").a.Conv(vmasm::S, vmasm::V);
    wrongType.Num(1).Add().a.Ret(vmasm::V);
    CEntry endless{"w", 0, 0};
    endless.a.Label("top").Br("top");
    endless.Num(1).a.Ret(vmasm::V);
    CEntry constant{"w", 0, 0};
    constant.Num(2).Num(3).Add().a.Ret(vmasm::V);
    const std::map<std::string, uint32_t> scopes{{"hp", 1}, {"i", 2}, {"nothere", 1}};
    const std::vector<std::vector<uint8_t>> watches{Blob(sum, scopes),       Blob(text, scopes),
                                                    Blob(unknown, scopes),   Blob(wrongType, scopes),
                                                    Blob(endless, scopes),   Blob(constant, scopes)};
    // The condition: i == 3.
    CEntry condition{"c", 0, 0};
    condition.Read(-7, "i").Int(3).a.Set(3, vmasm::I, vmasm::V).Conv(vmasm::B, vmasm::V).Ret(vmasm::V);
    const std::vector<uint8_t> when = Blob(condition, scopes);

    HeldGame game;
    ASSERT_TRUE(game.Start(WriteGame(main))) << game.Output();
    int status = -1;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(game.port));
        CReplyReader structure = client.Ask(CDebugRequest(2));
        const uint64_t code = RoomCodeAddress(structure);
        ASSERT_FALSE(structure.failed);

        // Held before the first room: no code stands and the instance that
        // holds hp is not there yet.
        std::map<uint32_t, std::string> held = AskWatches(client, watches);
        EXPECT_EQ(held[0], "Unable to evaluate");
        EXPECT_EQ(held[5], "5");

        CDebugRequest bp(9);
        bp.U32(1).U64(code + breakAt).U32(1).U32(uint32_t(when.size()));
        bp.bytes.insert(bp.bytes.end(), when.begin(), when.end());
        client.Send(bp);
        client.Send(CDebugRequest(4));

        // The game stops only where the condition holds.
        Stop stop;
        ASSERT_TRUE(WaitForStop(client, &stop));
        EXPECT_EQ(stop.code + stop.offset, code + breakAt);
        EXPECT_EQ(stop.locals[0], 3);

        // Against the stopped frame: its self and its locals.
        std::map<uint32_t, std::string> v = AskWatches(client, watches);
        EXPECT_EQ(v[0], "10");
        EXPECT_EQ(v[1], "hp 7");
        EXPECT_EQ(v[2], "Unable to evaluate");
        EXPECT_EQ(v[3], "Unable to evaluate");
        EXPECT_EQ(v[4], "Unable to evaluate");
        EXPECT_EQ(v[5], "5");
        // The failed ones left the game standing where it was, unharmed.
        Stop again;
        ASSERT_TRUE(WaitForStop(client, &again));
        EXPECT_EQ(again.offset, stop.offset);
        EXPECT_EQ(again.locals[0], 3);

        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    const std::string out = game.Output();
    EXPECT_EQ(status, 0) << out;
    // It ran on to the loop's end, stopping once, and no error reached the
    // game's output.
    EXPECT_NE(out.find("\n5\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    std::filesystem::remove_all(game.dir);
}

TEST(DebugAttach, TheServerIsAnnouncedUntilADebuggerConnects)
{
    // The debugger's side: a datagram socket on loopback.
    const int listener = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length), 0);
    timeval wait{BrantleSeconds(20), 0};
    setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Str("started").a.Conv(vmasm::S, vmasm::V);
    main.Print();
    HeldGame game;
    ASSERT_TRUE(game.Start(WriteGame(main), "BRANTLE_DEBUGGER_ANNOUNCE=127.0.0.1:" + std::to_string(ntohs(at.sin_port))));

    uint8_t datagram[256];
    const ssize_t got = recv(listener, datagram, sizeof datagram, 0);
    close(listener);
    // The engine's 12-byte frame around the 8 characters.
    ASSERT_EQ(got, 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(datagram + 12), 8), "BRDEBUG1");

    int status = -1;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(game.port));
        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    EXPECT_EQ(status, 0);
    const std::string log = ReadFile(game.dir / "dbg.txt");
    EXPECT_NE(log.find("PingIP 127.0.0.1 Port:"), std::string::npos) << log;
    // Connecting ended the announcing.
    const size_t destroyed = log.find("DebuggerDestroyIPSocket");
    ASSERT_NE(destroyed, std::string::npos) << log;
    EXPECT_EQ(log.find("PingIP", destroyed), std::string::npos) << log;
    EXPECT_NE(game.Output().find("started"), std::string::npos);
    std::filesystem::remove_all(game.dir);
}

TEST(DebugAttach, SurfacesPixelsAndTheDrawStateAreReadForTheDebugger)
{
    // hp = surface_create(4, 3); surface_set_target(hp); draw_clear(c_red);
    // surface_reset_target(); draw_set_colour($123456); draw_set_alpha(0.5);
    // draw_set_blend_mode(bm_add); <breakpoint>
    CEntry main{"brl_RoomCC_first_Create", 1, 0, {"i"}};
    main.Num(3).Num(4).Call("surface_create", 2).Write(100001, "hp");
    main.Read(100001, "hp").Call("surface_set_target", 1).Pop();
    main.Num(255).Call("draw_clear", 1).Pop();
    main.Call("surface_reset_target", 0).Pop();
    main.Int(0x123456).a.Conv(vmasm::I, vmasm::V);
    main.Call("draw_set_colour", 1).Pop();
    main.a.PushD(0.5).Conv(vmasm::D, vmasm::V);
    main.Call("draw_set_alpha", 1).Pop();
    main.Num(1).Call("draw_set_blend_mode", 1).Pop();
    const uint32_t breakAt = uint32_t(4 * main.Word());
    main.Str("done").a.Conv(vmasm::S, vmasm::V);
    main.Print();

    HeldGame game;
    ASSERT_TRUE(game.Start(WriteGame(main))) << game.Output();
    int status = -1;
    {
        CDebugTestClient client;
        ASSERT_TRUE(client.Connect(game.port));
        CReplyReader structure = client.Ask(CDebugRequest(2));
        const uint64_t code = RoomCodeAddress(structure);
        client.Send(CDebugRequest(9).U32(1).U64(code + breakAt).U32(1).U32(0));
        client.Send(CDebugRequest(4));
        Stop stop;
        ASSERT_TRUE(WaitForStop(client, &stop));

        CReplyReader r = client.Ask(CDebugRequest(7).U32(1).U32(100001));
        r.U32(), r.U32();
        ASSERT_EQ(r.U32(), 1u);
        int32_t id = 0;
        const int32_t surface = int32_t(InstanceVariables(r, &id)[100000]);

        // The surface, a surface and a texture that do not exist.
        CReplyReader p = client.Ask(CDebugRequest(18).U32(3).U32(uint32_t(surface)).U32(0).U32(4242).U32(0).U32(99999).U32(1));
        ASSERT_EQ(p.U32(), 3u);
        EXPECT_GE(p.S32(), 0);  // its texture
        EXPECT_EQ(p.S32(), surface);
        ASSERT_EQ(p.U32(), 4u);
        ASSERT_EQ(p.U32(), 3u);
        ASSERT_EQ(p.U32(), 48u);
        for (int k = 0; k < 12; ++k) EXPECT_EQ(p.U32(), 0xFFFF0000u) << k;  // red, opaque
        EXPECT_EQ(p.S32(), -1);
        EXPECT_EQ(p.S32(), -1);
        EXPECT_EQ(p.Left(), 0u);
        EXPECT_FALSE(p.failed);

        // The frame dump with only the draw state (bit 1) and the surfaces
        // (bit 2) asked for.
        CReplyReader d = client.Ask(CDebugRequest(11).S32(2 | 4));
        ASSERT_EQ(d.U32(), 1u);  // paused
        d.U32(), d.U64();        // memory, 0
        EXPECT_EQ(d.U64(), code);
        EXPECT_EQ(d.U32(), breakAt);
        d.U32(), d.U32();                 // self, other
        EXPECT_EQ(d.U32(), 0u);           // no locals
        EXPECT_EQ(d.U32(), 0u);           // no instance record
        EXPECT_EQ(d.U32(), 0xFFFFFFFFu);  // no frames
        EXPECT_EQ(d.U32(), 0u);           // no globals
        d.String();                       // console text
        for (int k = 0; k < 6; ++k) d.U32();
        EXPECT_EQ(d.U32(), 0u);  // no instance list
        ASSERT_EQ(d.U32(), 38u);
        uint32_t states[36] = {};
        for (int k = 1; k <= 35; ++k) states[k] = d.U32();
        EXPECT_EQ(states[6], 5u);  // additive: source alpha onto one
        EXPECT_EQ(states[7], 2u);
        EXPECT_EQ(d.U32(), 0x7F563412u);  // the colour as vertices take it, alpha 0.5 on top
        EXPECT_EQ(d.U32(), 127u);
        EXPECT_EQ(d.U32(), 0u);  // not in 3D
        ASSERT_GT(d.S32(), 0);   // textures
        const int32_t application = d.S32();
        const uint32_t surfaces = d.U32();
        std::vector<int32_t> ids;
        for (uint32_t k = 0; k < surfaces && !d.failed; ++k) ids.push_back(d.S32());
        EXPECT_NE(std::find(ids.begin(), ids.end(), surface), ids.end());
        EXPECT_NE(application, surface);
        EXPECT_EQ(d.String(), "");  // no error
        EXPECT_EQ(d.Left(), 0u);
        EXPECT_FALSE(d.failed);

        client.Send(CDebugRequest(9).U32(1).U64(code + breakAt).U32(0).U32(0));
        client.Send(CDebugRequest(4));
        status = game.Finish();
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(game.Output().find("done"), std::string::npos);
    std::filesystem::remove_all(game.dir);
}

} // namespace DebugAttach_test
