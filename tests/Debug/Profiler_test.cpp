// The profiler on a clock the test moves: the call tree, the status block
// the debugger reads and the dump file, which must carry the same figures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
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
        m_saved = g_OutputConsole;
        g_OutputConsole = &console;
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
        g_OutputConsole = m_saved;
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
};

template <typename T> T Get(const std::vector<uint8_t>& b, size_t* at)
{
    T v{};
    std::memcpy(&v, b.data() + *at, sizeof(T));
    *at += sizeof(T);
    return v;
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

} // namespace Profiler_test
