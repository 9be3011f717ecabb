// The profiler on a clock the test moves: the call tree, the status block
// the debugger reads and the dump file, which must carry the same figures.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Archive/GameHeader.h"
#include "Code/VMTestUtil.h"
#include "Debug/Console.h"
#include "Debug/Profiler.h"
#include "Platform/Timer.h"

namespace Profiler_test {

namespace {

int64_t s_now = 0;
int64_t Clock()
{
    return s_now;
}
void Sleep(int64_t us)
{
    s_now += us;
}

const char* Builtin(int32_t id)
{
    return id == 5 ? "draw_sprite" : nullptr;
}
const char* Code(int32_t id)
{
    return id == 2 ? "brl_Script_scr_move" : nullptr;
}
std::string MapPath(const char* name)
{
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}
const char* GamePath()
{
    return "/games/game.win";
}

class Profiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timer_SetSource(&Clock, &Sleep);
        s_now = 0;
        Timer_Init();
        s_now = 1000;
        m_newer = Archive_NewerFormat();
        Archive_SetNewerFormat(false);
        m_saved = Console_Output();
        Console_SetOutput(&console);
        ProfilerNames names;
        names.builtin = &Builtin;
        names.code = &Code;
        names.mapPath = &MapPath;
        names.gamePath = &GamePath;
        profiler.SetNames(names);
    }
    void TearDown() override
    {
        profiler.Free();
        Console_SetOutput(m_saved);
        Archive_SetNewerFormat(m_newer);
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
    }
    // One frame of 1 ms: a 0.4 ms step holding a 0.3 ms section, a 0.1 ms
    // builtin and, every second frame, a script of 0.05 ms.
    void Frame(int n)
    {
        profiler.FrameStart();
        const int64_t start = s_now;
        profiler.BeginStep();
        profiler.Begin(6, 4);
        s_now += 300;
        profiler.End();
        profiler.Begin(0, 5);
        s_now += 100;
        profiler.End();
        profiler.EndStep();
        if (n % 2 == 1) {
            profiler.Begin(1, 2);
            s_now += 50;
            profiler.End();
        }
        s_now = start + 1000;
        profiler.FrameEnd();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CProfiler profiler;
    vmtest::CTextConsole console;

private:
    tagIConsole* m_saved = nullptr;
    bool m_newer = false;
};

template <typename T> T Get(const std::vector<uint8_t>& b, size_t* at)
{
    T v{};
    std::memcpy(&v, b.data() + *at, sizeof(T));
    *at += sizeof(T);
    return v;
}

// The per-frame records at the end of a status block: each {frame time,
// step time, node count, and per node (when more than the root) marker,
// time this frame, links}. Empty when the block has no records; failed when
// a record runs past the block.
struct Record {
    int32_t frame = 0, step = 0, count = 0;
    std::vector<std::array<uint32_t, 3>> nodes;
};
bool ReadRecords(const std::vector<uint8_t>& block, size_t at, std::vector<Record>* records)
{
    while (at < block.size()) {
        if (block.size() - at < 12) return false;
        Record r;
        r.frame = Get<int32_t>(block, &at);
        r.step = Get<int32_t>(block, &at);
        r.count = Get<int32_t>(block, &at);
        if (r.count > 1) {
            if ((block.size() - at) / 12 < size_t(r.count)) return false;
            for (int32_t i = 0; i < r.count; ++i) {
                std::array<uint32_t, 3> node;
                for (uint32_t& v : node) v = Get<uint32_t>(block, &at);
                r.nodes.push_back(node);
            }
        }
        records->push_back(std::move(r));
    }
    return true;
}

// Where the node entries of a status block end (after the frame figures
// and the tree).
size_t AfterTree(const std::vector<uint8_t>& block)
{
    size_t at = 16;
    const int32_t n = Get<int32_t>(block, &at);
    return at + (n > 1 ? size_t(n) * 20 : 0);
}

} // namespace

TEST_F(Profiler, TheDumpAndTheStatusBlockCarryTheSameFigures)
{
    const std::string file = "profile_same.txt";
    std::filesystem::remove(MapPath(file.c_str()));
    profiler.Start(file.c_str(), 0);
    for (int i = 0; i < 4; ++i) Frame(i);
    profiler.Dump();
    const std::string dump = Read(MapPath(file.c_str()));
    EXPECT_EQ(dump,
              "/games/game.win (Linux)\n"
              "Frame Count:                   4\n"
              "Frame total ms:                4\n"
              "Average frame time(ms):        1.00\n"
              "Average step time(ms):         0.40\n"
              "\n"
              "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n"
              "[DoAStep]                                          0.400        0.400        1.000\n"
              "[HandleStep]                                       0.300        0.300        1.000\n"
              "draw_sprite                                        0.100        0.100        1.000\n"
              "brl_Script_scr_move                                0.025        0.050        0.500\n");
    EXPECT_NE(console.Text().find("Dumping profile data to " + MapPath(file.c_str())), std::string::npos);

    // The status block: the same frame count and totals, then the tree.
    std::vector<uint8_t> block;
    profiler.WriteDebugData(block);
    size_t at = 0;
    EXPECT_EQ(Get<int32_t>(block, &at), 4);
    EXPECT_FLOAT_EQ(Get<float>(block, &at), 4.0f);   // frames, ms
    EXPECT_FLOAT_EQ(Get<float>(block, &at), 1.6f);   // steps, ms
    EXPECT_FLOAT_EQ(Get<float>(block, &at), 3.0f);   // between frame starts, ms
    ASSERT_EQ(Get<int32_t>(block, &at), 5);          // root, step, section, builtin, script
    struct NodeRow {
        uint32_t marker, calls, total;
        int32_t child, sibling;
    };
    const NodeRow expected[] = {{0, 0, 0, 1, -1},       {600021, 4, 1600, 2, 4}, {600004, 4, 1200, -1, 3},
                                {5, 4, 400, -1, -1},    {100002, 2, 100, -1, -1}};
    for (const NodeRow& e : expected) {
        EXPECT_EQ(Get<uint32_t>(block, &at), e.marker);
        EXPECT_EQ(Get<uint32_t>(block, &at), e.calls) << e.marker;
        EXPECT_EQ(Get<uint32_t>(block, &at), e.total) << e.marker;
        EXPECT_EQ(Get<int32_t>(block, &at), e.child) << e.marker;
        EXPECT_EQ(Get<int32_t>(block, &at), e.sibling) << e.marker;
    }
    EXPECT_EQ(Get<uint32_t>(block, &at), 0u);  // no per-frame records
    EXPECT_EQ(at, block.size());

    // Sent figures start over.
    block.clear();
    profiler.WriteDebugData(block);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], 0);
}

TEST_F(Profiler, DumpsEveryGivenNumberOfFramesAndOnlyWhenProfiling)
{
    const std::string file = "profile_every.txt";
    std::filesystem::remove(MapPath(file.c_str()));
    profiler.Start(file.c_str(), 3);
    Frame(0);
    Frame(0);
    EXPECT_FALSE(std::filesystem::exists(MapPath(file.c_str())));
    Frame(0);
    EXPECT_NE(Read(MapPath(file.c_str())).find("Frame Count:                   3\n"), std::string::npos);

    // Suspended (the debugger holds the game), frames are not counted;
    // an End without a Begin changes nothing.
    profiler.Suspend(true);
    Frame(0);
    profiler.End();
    profiler.Suspend(false);
    Frame(0);
    EXPECT_EQ(profiler.FrameCount(), 4);

    // Without a dump file and not enabled, nothing is profiled.
    CProfiler quiet;
    quiet.Start(nullptr, 0);
    quiet.FrameStart();
    EXPECT_FALSE(quiet.profilingFrame);
    quiet.FrameEnd();
    EXPECT_EQ(quiet.FrameCount(), 0);
    quiet.Free();
}

TEST_F(Profiler, ADumpFileThatCannotBeOpenedIsReported)
{
    profiler.Start("no_such_folder/p.txt", 0);
    Frame(0);
    profiler.Finish();
    EXPECT_NE(console.Text().find("...FAILED to open file"), std::string::npos) << console.Text();
}

TEST_F(Profiler, ABuiltinCallIsTimedUnderTheCodeThatMadeIt)
{
    Builtin_EnsureRegistered();
    int32_t id = -1;
    ASSERT_TRUE(Builtin_FindByName("abs", &id));
    g_Profiler.Start(nullptr, 0);
    g_Profiler.Enable(true);
    for (int frame = 0; frame < 2; ++frame) {
        g_Profiler.FrameStart();
        g_Profiler.BeginStep();
        RValue arg, result;
        RValue_SetReal(&arg, -2);
        RValue_SetUndefined(&result);
        RValue* args[] = {&arg};
        Builtin_Invoke(nullptr, nullptr, &result, 1, id, args);
        EXPECT_EQ(result.val, 2);
        g_Profiler.EndStep();
        g_Profiler.FrameEnd();
    }
    // A call outside a profiled frame adds nothing.
    RValue arg, result;
    RValue_SetReal(&arg, -3);
    RValue_SetUndefined(&result);
    RValue* args[] = {&arg};
    Builtin_Invoke(nullptr, nullptr, &result, 1, id, args);

    std::vector<uint8_t> block;
    g_Profiler.WriteDebugData(block);
    g_Profiler.Free();
    size_t at = 0;
    EXPECT_EQ(Get<int32_t>(block, &at), 2);
    at += 12;
    const int32_t n = Get<int32_t>(block, &at);
    struct NodeRow {
        uint32_t marker, calls;
        int32_t child, sibling;
    };
    std::vector<NodeRow> nodes;
    for (int32_t i = 0; i < n; ++i) {
        NodeRow row;
        row.marker = Get<uint32_t>(block, &at);
        row.calls = Get<uint32_t>(block, &at);
        Get<uint32_t>(block, &at);
        row.child = Get<int32_t>(block, &at);
        row.sibling = Get<int32_t>(block, &at);
        nodes.push_back(row);
    }
    // The step's children: the builtin (category 0, by its index), called
    // once a frame.
    const NodeRow* step = nullptr;
    for (const NodeRow& row : nodes)
        if (row.marker == 600021u) step = &row;
    ASSERT_NE(step, nullptr);
    bool found = false;
    for (int32_t c = step->child; c >= 0 && c < n; c = nodes[size_t(c)].sibling)
        if (nodes[size_t(c)].marker == uint32_t(id)) {
            EXPECT_EQ(nodes[size_t(c)].calls, 2u);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(Profiler, RecordsAreKeptForADebuggerOfTheOlderFormatOnly)
{
    struct Case {
        bool newer;
        const char* dumpFile;
        bool records;
    } cases[] = {{false, nullptr, true}, {false, "profile_records.txt", false}, {true, nullptr, false}};
    for (const Case& c : cases) {
        Archive_SetNewerFormat(c.newer);
        profiler.Start(c.dumpFile, 0);
        profiler.Enable(true);
        Frame(0);
        std::vector<uint8_t> block;
        profiler.WriteDebugData(block);
        profiler.Free();
        ASSERT_GT(block.size(), 4u);
        size_t at = AfterTree(block);
        EXPECT_EQ(Get<uint32_t>(block, &at), c.records ? 1u : 0u) << c.newer << c.dumpFile;
        EXPECT_EQ(at < block.size(), c.records) << c.newer << c.dumpFile;
    }
    std::filesystem::remove(MapPath("profile_records.txt"));
}

TEST_F(Profiler, EachFrameRecordsItsOwnTimesAndTheTreeAsItStood)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    for (int i = 0; i < 3; ++i) Frame(i);
    std::vector<uint8_t> block;
    profiler.WriteDebugData(block);
    size_t at = AfterTree(block);
    ASSERT_EQ(Get<uint32_t>(block, &at), 1u);
    std::vector<Record> records;
    ASSERT_TRUE(ReadRecords(block, at, &records));
    ASSERT_EQ(records.size(), 3u);
    for (const Record& r : records) {
        EXPECT_EQ(r.frame, 1000);
        EXPECT_EQ(r.step, 400);
    }
    // Links: next sibling in the high 16 bits, first child in the low ones,
    // -1 as 0xFFFF. The script (node 4) joins the tree in the second frame,
    // and spends nothing in the third.
    using Nodes = std::vector<std::array<uint32_t, 3>>;
    const Nodes first = {{0, 0, 0xFFFF0001u}, {600021, 400, 0xFFFF0002u}, {600004, 300, 0x0003FFFFu},
                         {5, 100, 0xFFFFFFFFu}};
    Nodes second = first;
    second[1][2] = 0x00040002u;
    second.push_back({100002, 50, 0xFFFFFFFFu});
    Nodes third = second;
    third[4][1] = 0;
    EXPECT_EQ(records[0].count, 4);
    EXPECT_EQ(records[0].nodes, first);
    EXPECT_EQ(records[1].count, 5);
    EXPECT_EQ(records[1].nodes, second);
    EXPECT_EQ(records[2].count, 5);
    EXPECT_EQ(records[2].nodes, third);

    // The reply took the records: frames without markers (or a step) record
    // only the root's count, and no step time.
    profiler.FrameStart();
    profiler.FrameEnd();
    profiler.FrameStart();
    s_now += 20;
    profiler.FrameEnd();
    block.clear();
    profiler.WriteDebugData(block);
    at = AfterTree(block);
    ASSERT_EQ(Get<uint32_t>(block, &at), 1u);
    records.clear();
    ASSERT_TRUE(ReadRecords(block, at, &records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].step, 0);
    EXPECT_EQ(records[1].frame, 20);
    EXPECT_EQ(records[1].count, 1);
    EXPECT_TRUE(records[1].nodes.empty());
}

TEST_F(Profiler, RecordsStopAtTheirBoundUntilTheNextReplyTakesThem)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    // 1,000 markers a frame, 40 each holding 24: 3,006 ints a record.
    constexpr size_t kRecordInts = 3 + 3 * 1001;
    const size_t fit = CProfiler::kRecordLimit / kRecordInts;
    for (size_t frame = 0; frame < fit + 50; ++frame) {
        profiler.FrameStart();
        for (int group = 0; group < 40; ++group) {
            profiler.Begin(0, group);
            for (int id = 0; id < 24; ++id) {
                profiler.Begin(0, 100 + id);
                profiler.End();
            }
            profiler.End();
        }
        profiler.FrameEnd();
    }
    std::vector<uint8_t> block;
    profiler.WriteDebugData(block);
    size_t at = AfterTree(block);
    ASSERT_EQ(Get<uint32_t>(block, &at), 1u);
    std::vector<Record> records;
    ASSERT_TRUE(ReadRecords(block, at, &records));
    EXPECT_EQ(records.size(), fit);
    EXPECT_LE(block.size() - at, CProfiler::kRecordLimit * 4);
    EXPECT_EQ(records.back().count, 1001);

    // Taken, the buffer holds the frames that follow.
    profiler.FrameStart();
    profiler.Begin(0, 7);
    profiler.End();
    profiler.FrameEnd();
    block.clear();
    profiler.WriteDebugData(block);
    at = AfterTree(block);
    ASSERT_EQ(Get<uint32_t>(block, &at), 1u);
    records.clear();
    ASSERT_TRUE(ReadRecords(block, at, &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].count, 2);
}

} // namespace Profiler_test

namespace Profiler_test {

namespace {

// The depth of a node in the tree (the root is 0), -1 when unreachable.
int DepthOf(const std::vector<CProfiler::Node>& nodes, size_t target)
{
    std::vector<std::pair<int32_t, int>> todo{{0, 0}};
    while (!todo.empty()) {
        const auto [n, depth] = todo.back();
        todo.pop_back();
        if (size_t(n) == target) return depth;
        for (int32_t c = nodes[size_t(n)].firstChild; c >= 0; c = nodes[size_t(c)].nextSibling)
            todo.push_back({c, depth + 1});
    }
    return -1;
}

} // namespace

TEST_F(Profiler, AScriptCallsReturnClosesOnlyItsOwnMarker)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    int frameA = 0, frameB = 0;
    profiler.FrameStart();
    profiler.Begin(1, 7);  // the event's code
    profiler.BeginCall(2, &frameA, 1);
    profiler.BeginCall(3, &frameA, 2);
    s_now += 40;
    // Returns of other calls, of another frame, or of a call begun before
    // the frame was profiled, end nothing.
    profiler.EndCall(&frameA, 1);
    profiler.EndCall(&frameB, 2);
    EXPECT_EQ(profiler.Depth(), 3u);
    profiler.EndCall(&frameA, 2);
    profiler.EndCall(&frameA, 1);
    profiler.EndCall(&frameA, 1);
    EXPECT_EQ(profiler.Depth(), 1u);
    // A builtin marker is no call's.
    profiler.Begin(0, 5);
    profiler.EndCall(&frameA, 0);
    EXPECT_EQ(profiler.Depth(), 2u);
    profiler.End();
    profiler.End();
    profiler.FrameEnd();

    const auto& nodes = profiler.Nodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[2].marker, (1u << 28) | 2u);
    EXPECT_EQ(nodes[3].marker, (1u << 28) | 3u);
    EXPECT_EQ(DepthOf(nodes, 3), 3);
    EXPECT_EQ(nodes[3].calls, 1u);
    EXPECT_EQ(nodes[3].total, 40u);
    EXPECT_EQ(nodes[2].total, 40u);
    EXPECT_EQ(DepthOf(nodes, 4), 2);  // the builtin, under the event's code
}

TEST_F(Profiler, ARunEndsWhatItsCallsLeftOpen)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    int frame = 0;
    profiler.FrameStart();
    profiler.Begin(6, 21);
    const size_t depth = profiler.Depth();
    profiler.Begin(1, 7);
    profiler.BeginCall(2, &frame, 1);
    profiler.BeginCall(3, &frame, 2);
    s_now += 10;
    profiler.EndTo(depth);
    EXPECT_EQ(profiler.Depth(), depth);
    // What begins next sits beside the run, not inside its calls.
    profiler.Begin(0, 5);
    profiler.End();
    profiler.End();
    profiler.FrameEnd();
    const auto& nodes = profiler.Nodes();
    ASSERT_EQ(nodes.size(), 6u);
    for (size_t i = 2; i <= 4; ++i) EXPECT_EQ(nodes[i].calls, 1u) << i;
    EXPECT_EQ(nodes[4].total, 10u);
    EXPECT_EQ(nodes[5].marker, 5u);
    EXPECT_EQ(DepthOf(nodes, 5), 2);
}

TEST_F(Profiler, DeepRecursionStopsAddingNodesAtTheDepthBound)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    int frame = 0;
    constexpr int kCalls = 500;
    for (int f = 0; f < 3; ++f) {
        profiler.FrameStart();
        profiler.Begin(1, 7);
        for (int i = 1; i <= kCalls; ++i) {
            profiler.BeginCall(9, &frame, i);
            s_now += 1;
        }
        for (int i = kCalls; i >= 1; --i) profiler.EndCall(&frame, i);
        EXPECT_EQ(profiler.Depth(), 1u);
        profiler.End();
        profiler.FrameEnd();
    }
    // A chain of one node per level up to the bound; the deeper calls count
    // to the deepest node, in its time but not in its calls.
    const auto& nodes = profiler.Nodes();
    ASSERT_EQ(nodes.size(), CProfiler::kMaxDepth + 1);
    const CProfiler::Node& deepest = nodes.back();
    EXPECT_EQ(DepthOf(nodes, nodes.size() - 1), int(CProfiler::kMaxDepth));
    EXPECT_EQ(deepest.calls, 3u);
    EXPECT_EQ(deepest.total, 3u * (kCalls - CProfiler::kMaxDepth + 2));
    EXPECT_EQ(nodes[2].calls, 3u);
    EXPECT_EQ(nodes[2].total, 3u * kCalls);
}

TEST_F(Profiler, TheTreeStopsGrowingAtItsNodeBound)
{
    profiler.Start(nullptr, 0);
    profiler.Enable(true);
    profiler.FrameStart();
    profiler.Begin(1, 7);
    // 300 x 300 distinct paths, more than the bound.
    for (int a = 0; a < 300; ++a) {
        profiler.Begin(0, a);
        for (int b = 0; b < 300; ++b) {
            profiler.Begin(0, b);
            s_now += 1;
            profiler.End();
        }
        profiler.End();
    }
    EXPECT_EQ(profiler.Depth(), 1u);
    profiler.End();
    profiler.FrameEnd();
    const auto& nodes = profiler.Nodes();
    ASSERT_EQ(nodes.size(), CProfiler::kMaxNodes);
    // Markers past the bound count to the code that made them.
    EXPECT_EQ(nodes[1].total, 300u * 300u);
    EXPECT_EQ(nodes.back().calls, 1u);
    // Every link of the records still fits in 16 bits.
    for (const CProfiler::Node& n : nodes) EXPECT_LT(n.nextSibling, 0xFFFF);
}

} // namespace Profiler_test
