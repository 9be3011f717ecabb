// What a debugger receives while a few frames are profiled: the room's draw
// pass under the step, each view's drawing under it, the sprite draws under
// the views and the batch flushes, with their call counts.
#include "Debugger/DebugRoomGame.h"

#include <map>

namespace DebugDrawMarkers_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::RoomViewDesc;

namespace {

struct ProfileNode {
    uint32_t marker = 0, calls = 0;
    int32_t parent = -1;
};
struct Profile {
    int32_t frames = -1;
    std::vector<ProfileNode> nodes;
    // The nodes of a marker (category x 100000 + id).
    std::vector<int32_t> Find(uint32_t marker) const
    {
        std::vector<int32_t> found;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].marker == marker) found.push_back(int32_t(i));
        return found;
    }
    uint32_t Calls(uint32_t marker) const
    {
        uint32_t n = 0;
        for (int32_t i : Find(marker)) n += nodes[size_t(i)].calls;
        return n;
    }
    bool Under(int32_t node, uint32_t ancestor) const
    {
        for (int32_t p = nodes[size_t(node)].parent; p >= 0; p = nodes[size_t(p)].parent)
            if (nodes[size_t(p)].marker == ancestor) return true;
        return false;
    }
};

constexpr uint32_t kStep = 600021, kDrawRoom = 600012, kDrawTheRoom = 600013, kFlush = 600014,
                   kSpriteDraw = 600015, kSpriteDrawSimple = 600016;

// A status request (older archive format) and the profiler block of its
// reply, with each node's parent found from the child and sibling links.
Profile AskProfile(CDebugTestClient& client, int32_t flags)
{
    CReplyReader r = client.Ask(CDebugRequest(1).U32(0).S32(flags));
    r.U32(), r.U32();  // paused, echo
    r.S32();           // frame rate
    r.U32(), r.U64();  // memory
    r.String();        // console text
    Profile p;
    p.frames = r.S32();
    if (p.frames == 0) return p;
    r.Skip(12);
    const int32_t n = r.S32();
    std::vector<int32_t> child(size_t(n > 0 ? n : 0)), sibling(child.size());
    p.nodes.resize(child.size());
    for (int32_t i = 0; n > 1 && i < n && !r.failed; ++i) {
        p.nodes[size_t(i)].marker = r.U32();
        p.nodes[size_t(i)].calls = r.U32();
        r.U32();
        child[size_t(i)] = r.S32();
        sibling[size_t(i)] = r.S32();
    }
    EXPECT_EQ(r.U32(), 1u);  // the per-frame records follow, to the reply's end
    EXPECT_FALSE(r.failed);
    for (size_t i = 0; i < child.size(); ++i)
        for (int32_t c = child[i]; c >= 0 && size_t(c) < child.size(); c = sibling[size_t(c)])
            p.nodes[size_t(c)].parent = int32_t(i);
    return p;
}

class DebugDrawMarkers : public CDebugRoomGame {};

} // namespace

TEST_F(DebugDrawMarkers, ProfiledFramesShowTheDrawPassItsViewsAndTheirSprites)
{
    GameDesc g;
    g.codes = {"draw"};
    g.objects = {ObjectDesc{.name = "o", .events = {{8, 0, 0}}}};
    RoomDesc room{.name = "r", .flags = 1};
    room.views[0] = RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
    room.views[1] =
        RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portX = 320, .portW = 320, .portH = 240};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    const int32_t sprite = MakeSprite();
    // The draw event: one plain and one transformed sprite draw.
    Hooks()[0] = [&](CInstance*, CInstance*) {
        Sprite_Get(sprite)->Draw(0, 4, 4);
        Sprite_Get(sprite)->DrawExt(0, 40, 40, 2, 2, 30, 0xFFFFFF, 1);
    };
    Frames(1);  // the room starts
    g_Profiler.Start(nullptr, 0);

    CDebugTestClient client(&Pump);
    ASSERT_TRUE(client.Connect(port));
    // Profiling is switched on by the request; nothing was profiled yet.
    EXPECT_EQ(AskProfile(client, 1).frames, 0);
    Frames(3);
    const Profile p = AskProfile(client, 0);
    ASSERT_EQ(p.frames, 3);

    struct Row {
        uint32_t marker, parent, calls;
    };
    // Three frames of two views: a draw pass a frame, each view drawn in it,
    // each view's event drawing its two sprites.
    for (const Row& row : {Row{kDrawRoom, kStep, 3}, Row{kDrawTheRoom, kDrawRoom, 6},
                           Row{kSpriteDrawSimple, kDrawTheRoom, 6}, Row{kSpriteDraw, kDrawTheRoom, 6}}) {
        const std::vector<int32_t> nodes = p.Find(row.marker);
        ASSERT_FALSE(nodes.empty()) << row.marker;
        for (int32_t n : nodes) EXPECT_TRUE(p.Under(n, row.parent)) << row.marker;
        EXPECT_EQ(p.Calls(row.marker), row.calls) << row.marker;
    }
    // The draw pass is the step's own child, once.
    const std::vector<int32_t> pass = p.Find(kDrawRoom);
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(p.nodes[size_t(p.nodes[size_t(pass[0])].parent)].marker, kStep);
    // The batch goes to the device at least once a frame.
    EXPECT_GE(p.Calls(kFlush), 3u);

    // The reply reset the profile: frames that follow count afresh.
    Frames(2);
    const Profile next = AskProfile(client, 0);
    EXPECT_EQ(next.frames, 2);
    EXPECT_EQ(next.Calls(kDrawTheRoom), 4u);
}

} // namespace DebugDrawMarkers_test
