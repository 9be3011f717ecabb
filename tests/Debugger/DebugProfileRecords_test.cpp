// What a debugger reads of the frames it profiles: with a game of the older
// archive format, one record a frame after the status reply's tree, each
// with that frame's times and the tree as it stood; the records' times add
// up to the tree's totals. Newer games, and runs that dump the profile to a
// file, send no records; newer games send their tags instead.
#include "Debugger/DebugRoomGame.h"

#include <array>
#include <filesystem>

#include "Archive/GameHeader.h"

namespace DebugProfileRecords_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

struct Node {
    uint32_t marker = 0, calls = 0, total = 0;
    int32_t child = -1, sibling = -1;
};
struct Record {
    int32_t frame = 0, step = 0, count = 0;
    std::vector<std::array<uint32_t, 3>> nodes;  // marker, time this frame, links
};
struct Status {
    int32_t frames = -1;
    float frameMs = 0, stepMs = 0;
    std::vector<Node> tree;
    uint32_t hasRecords = 0;
    std::vector<Record> records;
    std::vector<std::pair<uint16_t, std::string>> tags;  // newer format
};

// A status request and the profiler block of its reply, read to the reply's
// end: every record must be whole.
Status AskStatus(CDebugTestClient& client, int32_t flags, bool newer)
{
    CReplyReader r = client.Ask(CDebugRequest(1).U32(0).S32(flags));
    r.U32(), r.U32();  // paused, echo
    if (newer) {
        r.Skip(size_t(r.U32()) * 4);  // frame-rate samples
        r.S32();
    } else {
        r.S32();
    }
    r.U32(), r.U64();  // memory
    Status s;
    if (newer)
        for (uint16_t i = 0, tags = r.U16(); i < tags && !r.failed; ++i) {
            const uint16_t kind = r.U16();
            s.tags.emplace_back(kind, r.String());
        }
    r.String();  // console text
    s.frames = r.S32();
    if (s.frames == 0) {
        EXPECT_EQ(r.Left(), 0u);
        return s;
    }
    s.frameMs = r.F32();
    s.stepMs = r.F32();
    r.F32();
    const int32_t n = r.S32();
    for (int32_t i = 0; n > 1 && i < n && !r.failed; ++i) {
        Node node;
        node.marker = r.U32();
        node.calls = r.U32();
        node.total = r.U32();
        node.child = r.S32();
        node.sibling = r.S32();
        s.tree.push_back(node);
    }
    s.hasRecords = r.U32();
    while (s.hasRecords && r.Left() > 0 && !r.failed) {
        Record rec;
        rec.frame = r.S32();
        rec.step = r.S32();
        rec.count = r.S32();
        for (int32_t i = 0; rec.count > 1 && i < rec.count && !r.failed; ++i)
            rec.nodes.push_back({r.U32(), r.U32(), r.U32()});
        s.records.push_back(std::move(rec));
    }
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_FALSE(r.failed);
    return s;
}

constexpr uint32_t kHandleStep = 600004;

class DebugProfileRecords : public CDebugRoomGame {
protected:
    // One instance whose step event waits the next of `waits` microseconds.
    void LoadGame(uint32_t majorVersion)
    {
        GameDesc g;
        g.majorVersion = majorVersion;
        g.codes = {"step"};
        g.objects = {ObjectDesc{.name = "o", .events = {{3, 0, 0}}}};
        RoomDesc room{.name = "r"};
        if (majorVersion >= 2) room.format = 2;
        room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
        g.rooms = {room};
        g.roomOrder = {0};
        Load(g);
        Run_StartGame();
        Hooks()[0] = [this](CInstance*, CInstance*) {
            if (next < waits.size()) Timer_Sleep(waits[next++]);
        };
        Frames(1);  // the room starts
    }

    std::vector<int64_t> waits;
    size_t next = 0;
};

} // namespace

TEST_F(DebugProfileRecords, TheOlderFormatRecordsEachFrameAndTheRecordsAddUpToTheTree)
{
    LoadGame(1);
    g_Profiler.Start(nullptr, 0);
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    EXPECT_EQ(AskStatus(client, 1, false).frames, 0);  // switches profiling on

    waits = {3000, 0, 7000};
    Frames(3);
    const Status s = AskStatus(client, 0, false);
    ASSERT_EQ(s.frames, 3);
    ASSERT_EQ(s.hasRecords, 1u);
    ASSERT_EQ(s.records.size(), 3u);
    ASSERT_GT(s.tree.size(), 2u);

    // Each frame's own times: the step event's wait lands in that frame's
    // step section only.
    int64_t frameSum = 0, stepSum = 0;
    for (size_t k = 0; k < 3; ++k) {
        const Record& rec = s.records[k];
        frameSum += rec.frame;
        stepSum += rec.step;
        EXPECT_GE(rec.frame, rec.step) << k;
        ASSERT_EQ(size_t(rec.count), rec.nodes.size()) << k;
        ASSERT_LE(rec.nodes.size(), s.tree.size()) << k;
        bool found = false;
        for (const auto& node : rec.nodes)
            if (node[0] == kHandleStep) {
                found = true;
                EXPECT_GE(int64_t(node[1]), waits[k]) << k;
                EXPECT_LT(int64_t(node[1]), waits[k] + 1000) << k;
                EXPECT_GE(rec.step, int32_t(node[1])) << k;
            }
        EXPECT_TRUE(found) << k;
    }
    EXPECT_NEAR(frameSum / 1000.0, s.frameMs, 0.01);
    EXPECT_NEAR(stepSum / 1000.0, s.stepMs, 0.01);

    // The records name the tree's nodes in its order; the last one carries
    // its links as they stand (16 bits each, -1 as 0xFFFF), and each node's
    // times over the frames add up to its total.
    const Record& last = s.records.back();
    ASSERT_EQ(last.nodes.size(), s.tree.size());
    std::vector<uint64_t> sums(s.tree.size(), 0);
    for (const Record& rec : s.records)
        for (size_t i = 0; i < rec.nodes.size(); ++i) {
            EXPECT_EQ(rec.nodes[i][0], s.tree[i].marker) << i;
            sums[i] += rec.nodes[i][1];
        }
    for (size_t i = 0; i < s.tree.size(); ++i) {
        const uint32_t links = (uint32_t(s.tree[i].sibling) << 16) | (uint32_t(s.tree[i].child) & 0xFFFFu);
        EXPECT_EQ(last.nodes[i][2], links) << i;
        EXPECT_EQ(sums[i], s.tree[i].total) << s.tree[i].marker;
    }

    // The reply took the records: the next holds only the frames since.
    Frames(2);
    const Status after = AskStatus(client, 0, false);
    EXPECT_EQ(after.frames, 2);
    EXPECT_EQ(after.records.size(), 2u);

    // A run that dumps the profile to a file keeps no records.
    const std::string dump = (std::filesystem::path(::testing::TempDir()) / "records_dump.txt").string();
    g_Profiler.Start(dump.c_str(), 0);
    Frames(2);
    const Status dumped = AskStatus(client, 0, false);
    EXPECT_EQ(dumped.frames, 2);
    EXPECT_EQ(dumped.hasRecords, 0u);
    EXPECT_TRUE(dumped.records.empty());
    std::filesystem::remove(dump);
}

TEST_F(DebugProfileRecords, TheNewerFormatSendsNoRecordsButItsTags)
{
    LoadGame(2);
    // Tags are given when the game keeps its debugger on.
    struct Keep {
        uint8_t disabled = GameHeader_Get().debuggerDisabled;
        ~Keep() { GameHeader_Get().debuggerDisabled = disabled; }
    } keep;
    GameHeader_Get().debuggerDisabled = 0;
    g_Profiler.Start(nullptr, 0);
    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    EXPECT_EQ(AskStatus(client, 1, true).frames, 0);
    Frames(3);
    const Status s = AskStatus(client, 0, true);
    EXPECT_EQ(s.frames, 3);
    EXPECT_FALSE(s.tree.empty());
    EXPECT_EQ(s.hasRecords, 0u);
    EXPECT_TRUE(s.records.empty());

    // A restart asked for by the debugger is tagged in the next status
    // reply, and only there.
    client.Send(CDebugRequest(14));
    const Status tagged = AskStatus(client, 0, true);
    EXPECT_EQ(tagged.tags, (std::vector<std::pair<uint16_t, std::string>>{{2, "Game restarted"}}));
    Frames(1);
    EXPECT_TRUE(AskStatus(client, 0, true).tags.empty());
}

} // namespace DebugProfileRecords_test
