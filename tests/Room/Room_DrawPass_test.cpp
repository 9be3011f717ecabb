// The room draw pass over whole frames of a loaded older-format game, on the
// recording device: the order of the draw events, the depths the legacy
// content draws at, the surface stack check and the application surface's
// life.
#include "Run/RoomGame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Background/Background_Table.h"
#include "Background/Background.h"
#include "Background/CBackdrop.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/Display_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Debug/DebugLink.h"
#include "Debug/ErrorState.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/GUI_Projection.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/Transform.h"
#include "Graphics/View_Projection.h"
#include "Graphics/Window_ViewPorts.h"
#include "Room/Room_Draw.h"
#include "Room/View.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "IO/Input_State.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Run_State.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace Room_DrawPass_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::RoomTileDesc;

namespace {

class RoomDrawPass : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        GpuDevice_Set(&device);
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CGpuState::Reset();
        float identity[16];
        Mat4_Identity(identity);
        Transform_SetMatrix(Transform_World, identity);
    }
    void TearDown() override
    {
        SurfaceStack_Reset();
        SurfaceTable_FreeAll();
        Background_FreeAll();
        VertexBatch_FreeAll();
        Graphics_Reset3DMode();
        CGpuState::Reset();
        GpuDevice_Set(nullptr);
        CRoomGame::TearDown();
    }
    // Every draw so far goes to the device.
    static size_t Flushed(CRecordingGpuDevice& d)
    {
        VertexBatch_Flush();
        return d.Draws().size();
    }
    // The z of a recorded draw's first vertex (textured vertices: x, y, z first).
    static float FirstZ(const GpuCall& draw)
    {
        float z = 0;
        if (draw.bytes.size() >= 12) std::memcpy(&z, draw.bytes.data() + 8, 4);
        return z;
    }

    CRecordingGpuDevice device;
};

} // namespace

// In 3D mode the depth shows: backgrounds at 12000, instances and tiles by
// depth (deeper than 11000 held there; at equal depth the instance first),
// foregrounds at -12000 and the Draw End event at -13000.
TEST_F(RoomDrawPass, LegacyContentDrawsBackgroundsThenDepthMergeThenForegrounds)
{
    GameDesc g;
    g.codes = {"deep_draw", "near_draw", "near_end"};
    g.objects = {ObjectDesc{.name = "deep", .depth = 20000, .events = {{8, 0, 0}}},
                 ObjectDesc{.name = "near", .depth = 5, .events = {{8, 0, 1}, {8, 73, 2}}}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 1, .id = 100001},
                                                   {.x = 0, .y = 0, .object = 0, .id = 100002}};
    room.tiles = std::vector<RoomTileDesc>{{.x = 0, .y = 0, .background = 0, .width = 8, .height = 8, .depth = 5},
                                           {.x = 0, .y = 0, .background = 0, .width = 8, .height = 8, .depth = 7}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    const int32_t bg = Background_Create();
    Background_Get(bg)->CreateColour(8, 8, 0xFF, true);

    struct Seen {
        std::string code;
        float depth;
        size_t drawsBefore;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i)
        Hooks()[size_t(i)] = [&, i](CInstance*, CInstance*) {
            seen.push_back({Names()[size_t(i)], Draw_GetDepth(), Flushed(device)});
        };
    Frames(1);  // the room starts
    Room_Current()->backgrounds[0] = RoomBackground{.visible = true, .index = bg};
    Room_Current()->backgrounds[1] = RoomBackground{.visible = true, .foreground = true, .index = bg};
    Graphics_Set3DMode(true);
    seen.clear();
    device.ClearCalls();
    Frames(1);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].code, "deep_draw");
    EXPECT_FLOAT_EQ(seen[0].depth, 11000);
    EXPECT_EQ(seen[1].code, "near_draw");
    EXPECT_FLOAT_EQ(seen[1].depth, 5);
    EXPECT_EQ(seen[2].code, "near_end");
    EXPECT_FLOAT_EQ(seen[2].depth, -13000);
    const std::vector<GpuCall> draws = device.Draws();
    ASSERT_GE(draws.size(), seen[2].drawsBefore);
    // Before the deep instance: the background only.
    ASSERT_EQ(seen[0].drawsBefore, 1u);
    EXPECT_FLOAT_EQ(FirstZ(draws[0]), 12000);
    // Then the tile at 7, the instance at 5, the tile at 5 and the foreground.
    ASSERT_EQ(seen[1].drawsBefore, 2u);
    EXPECT_FLOAT_EQ(FirstZ(draws[1]), 7);
    ASSERT_EQ(seen[2].drawsBefore, 4u);
    EXPECT_FLOAT_EQ(FirstZ(draws[2]), 5);
    EXPECT_FLOAT_EQ(FirstZ(draws[3]), -12000);
    EXPECT_TRUE(Graphics_Get3DMode()) << "the game's 3D switch outlives the pass";
}

// A Draw event that leaves a surface set cuts the frame short after
// Post-Draw: the report, and no GUI events.
TEST_F(RoomDrawPass, ASurfaceLeftSetReportsAndSkipsTheGuiEvents)
{
    GameDesc g;
    g.codes = {"draw", "post", "gui"};
    g.objects = {ObjectDesc{.name = "o", .events = {{8, 0, 0}, {8, 77, 1}, {8, 64, 2}}}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    bool leave = false;
    int surface = -1;
    Hooks()[0] = [&](CInstance*, CInstance*) {
        if (!leave) return;
        if (surface < 0) surface = SurfaceTable_Create(8, 8, -1);
        SurfaceStack_Push(0, surface);
    };
    Frames(2);
    EXPECT_EQ(Count("gui"), 2);
    leave = true;
    Error_SetLastText("");
    Frames(1);
    EXPECT_EQ(Count("post"), 3);
    EXPECT_EQ(Count("gui"), 2);
    const std::string report = Error_GetLastText() ? Error_GetLastText() : "";
    EXPECT_NE(report.find("Unbalanced surface stack. You MUST use surface_reset_target() for each set."),
              std::string::npos)
        << report;
}

// Switched off, the surface is freed at the next pass; switched on again it
// comes back at the size it had.
TEST_F(RoomDrawPass, TheApplicationSurfaceIsFreedWhenOffAndComesBackAtItsSize)
{
    GameDesc g;
    g.objects = {ObjectDesc{.name = "o"}};
    g.rooms = {RoomDesc{.name = "r"}};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(1);
    const int first = Surface_ApplicationId();
    ASSERT_TRUE(SurfaceTable_Exists(first));
    EXPECT_EQ(SurfaceTable_GetWidth(first), Display_GetState().backBufferWidth);
    Surface_RequestApplicationResize(320, 200);
    Frames(1);
    EXPECT_EQ(SurfaceTable_GetWidth(first), 320);
    EXPECT_EQ(SurfaceTable_GetHeight(first), 200);

    Surface_EnableApplication(false);
    Frames(1);
    EXPECT_EQ(Surface_ApplicationId(), int32_t(0xFEEEDEAD));
    EXPECT_FALSE(SurfaceTable_Exists(first));

    Surface_EnableApplication(true);
    Frames(1);
    ASSERT_TRUE(SurfaceTable_Exists(Surface_ApplicationId()));
    EXPECT_EQ(SurfaceTable_GetWidth(Surface_ApplicationId()), 320);
    EXPECT_EQ(SurfaceTable_GetHeight(Surface_ApplicationId()), 200);
}

// Older-format views follow their object inside the borders, clamped to the
// room and limited by their speed; the ports' extent gives the port scale.
TEST_F(RoomDrawPass, ViewsFollowTheirInstanceAndPortsScaleOntoTheSurface)
{
    GameDesc g;
    g.objects = {ObjectDesc{.name = "o"}};
    RoomDesc room{.name = "r", .flags = 1};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 400, .y = 100, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(1);
    struct Case {
        int roomWidth, speed, border;
        float want;
    } cases[] = {
        {640, -1, 32, 112},  // 400 + 32 - 320
        {400, -1, 32, 80},   // no further than the room's edge
        {640, 50, 32, 50},   // at most 50 a frame
        {640, -1, 160, 240}, // borders of half the view or more centre it
    };
    for (const Case& c : cases) {
        Room_Current()->width = c.roomWidth;
        RoomView& v = Room_Current()->views[0];
        v = RoomView{};
        v.visible = true;
        v.viewW = 320, v.viewH = 240, v.portW = 320, v.portH = 240;
        v.hborder = c.border, v.hspeed = c.speed, v.object = 0;
        View_UpdateAll();
        EXPECT_FLOAT_EQ(v.viewX, c.want) << c.roomWidth << " " << c.speed << " " << c.border;
        EXPECT_FLOAT_EQ(v.viewY, 0);
    }
    // A destroyed instance is followed no more.
    InstancesOf(0)[0]->m_destroyed = 1;
    Room_Current()->views[0].viewX = 7;
    View_UpdateAll();
    EXPECT_FLOAT_EQ(Room_Current()->views[0].viewX, 7);

    RoomView& second = Room_Current()->views[1];
    second.visible = true;
    second.portX = 320, second.portY = 0, second.portW = 320, second.portH = 240;
    Room_Current()->views[0].object = -1;
    Surface_SetApplicationSize(1280, 480);
    View_UpdateAll();
    float sx = 0, sy = 0;
    View_GetPortScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(sy, 2);
    ASSERT_NE(ViewPort_Get(1), nullptr);
    EXPECT_TRUE(ViewPort_Get(1)->active);
    EXPECT_FLOAT_EQ(ViewPort_Get(1)->portX, 320);

    // Ports without extent leave the scale at 1 instead of dividing by 0.
    for (int i = 0; i < 2; ++i) Room_Current()->views[i].portW = Room_Current()->views[i].portH = 0;
    Room_Current()->views[1].portX = 0;
    View_UpdateAll();
    View_GetPortScale(sx, sy);
    EXPECT_FLOAT_EQ(sx, 1);
    EXPECT_FLOAT_EQ(sy, 1);
}

// A Draw event that adds and deletes tiles (moving the tile array) and
// creates and destroys instances leaves the walk sound: the destroyed
// instance draws no more, the new one waits for the next frame.
TEST_F(RoomDrawPass, DrawEventsMayChangeTilesAndInstancesMidWalk)
{
    GameDesc g;
    g.codes = {"a_draw", "b_draw"};
    g.objects = {ObjectDesc{.name = "a", .depth = 10, .events = {{8, 0, 0}}},
                 ObjectDesc{.name = "b", .depth = 0, .events = {{8, 0, 1}}}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 200001},
                                                   {.x = 0, .y = 0, .object = 1, .id = 200002}};
    room.tiles = std::vector<RoomTileDesc>{{.x = 0, .y = 0, .background = 0, .width = 8, .height = 8, .depth = 20},
                                           {.x = 0, .y = 0, .background = 0, .width = 8, .height = 8, .depth = 5},
                                           {.x = 0, .y = 0, .background = 0, .width = 8, .height = 8, .depth = -5}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Background_Get(Background_Create())->CreateColour(8, 8, 0xFF, true);
    bool meddle = false;
    Hooks()[0] = [&](CInstance*, CInstance*) {
        if (!meddle) return;
        meddle = false;
        RoomTile t;
        t.background = 0, t.width = t.height = 8, t.depth = 1;
        for (int i = 0; i < 25; ++i) Room_Current()->AddTile(t);
        Room_Current()->DeleteTile(0);
        Instance_Find(200002)->m_destroyed = 1;
        Room_Current()->CreateInstance(0, 0, 1);
    };
    Frames(1);
    EXPECT_EQ(Count("b_draw"), 1);
    meddle = true;
    Frames(1);
    EXPECT_EQ(Count("a_draw"), 2);
    EXPECT_EQ(Count("b_draw"), 1) << "destroyed mid-walk";
    Frames(1);
    EXPECT_EQ(Count("b_draw"), 2) << "the instance made mid-walk draws from the next frame";
}

// The draw-event walks and the default draw walk hold the instances they
// started with: what an earlier handler of the same frame marked
// destroyed, deactivated or invisible is skipped by every later walk, and
// an instance deleted outright behind a walk (as a game load does) is
// never touched again.
TEST_F(RoomDrawPass, LaterWalksSkipWhatAnEarlierHandlerChanged)
{
    GameDesc g;
    g.codes = {"begin", "draw", "end"};
    g.objects = {ObjectDesc{.name = "a", .events = {{8, 72, 0}, {8, 0, 1}, {8, 73, 2}}}};
    RoomDesc room{.name = "r"};
    std::vector<RoomInstanceDesc> instances;
    for (int i = 0; i < 5; ++i) instances.push_back({.x = 0, .y = 0, .object = 0, .id = 200001 + i});
    room.instances = instances;
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Frames(1);
    EXPECT_EQ(Count("begin"), 5);
    EXPECT_EQ(Count("draw"), 5);

    bool meddle = true;
    int32_t survivor = -1;
    Hooks()[0] = [&](CInstance* self, CInstance*) {
        if (!meddle) return;
        meddle = false;
        survivor = self->m_id;
        std::vector<CInstance*> others;
        for (int32_t id = 200001; id <= 200005; ++id)
            if (id != self->m_id) others.push_back(Instance_Find(id));
        ASSERT_EQ(others.size(), 4u);
        others[0]->m_destroyed = 1;
        others[1]->SetDeactivated(true);
        others[2]->m_visible = 0;
        Room_Current()->DeleteInstance(others[3]);
    };
    Log().clear();
    Frames(1);
    std::vector<std::string> expected{"begin", "draw", "end"};
    EXPECT_EQ(Codes(), expected);
    for (const Run& r : Log()) EXPECT_EQ(r.self, survivor) << r.code;

    // The next frame sees the room as the changes left it.
    Log().clear();
    Frames(1);
    EXPECT_EQ(Count("begin"), 1);
    EXPECT_EQ(Count("draw"), 1);
}

// Whether an instance's object has a handler is asked afresh once a handler
// has run: a handler that puts an object under a parent with handlers makes
// the rest of the walk run them for that object's instances, even when an
// earlier instance of the walk was found to have none; one that takes an
// object out ends them. Made in the order c1, b1, a1, b2, c2 at one depth, in
// a room without layers (walked from the last made) and with one layer.
class RoomDrawParents : public RoomDrawPass, public ::testing::WithParamInterface<bool> {};

TEST_P(RoomDrawParents, AHandlerThatChangesParentsChangesWhatTheRestOfTheWalkRuns)
{
    const bool layered = GetParam();
    GameDesc g;
    if (layered) g.majorVersion = 2;
    g.codes = {"begin", "draw"};
    g.objects = {ObjectDesc{.name = "a", .events = {{8, 72, 0}, {8, 0, 1}}}, ObjectDesc{.name = "b", .parent = 0},
                 ObjectDesc{.name = "c"}};
    RoomDesc room{.name = "r"};
    const int32_t c1 = 200001, b1 = 200002, a1 = 200003, b2 = 200004, c2 = 200005;
    const int32_t made[5][2] = {{2, c1}, {1, b1}, {0, a1}, {1, b2}, {2, c2}};
    std::vector<RoomInstanceDesc> instances;
    for (const auto& m : made) instances.push_back({.x = 0, .y = 0, .object = m[0], .id = m[1]});
    room.instances = instances;
    if (layered) {
        room.format = 2;
        archive::RoomLayerDesc layer{.name = "Instances", .id = 1, .type = 2, .depth = 0};
        for (const auto& m : made) layer.instances.push_back(m[1]);
        room.layers = {layer};
    }
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    auto reparent = [](int32_t index, int32_t parent) {
        CObjectType* o = ObjectType_Find(index);
        o->m_parentIndex = parent;
        o->m_parent = parent < 0 ? nullptr : ObjectType_Find(parent);
        ObjectLists_Rebuild();
    };
    using Ran = std::vector<std::pair<std::string, int32_t>>;
    auto ran = [] {
        Ran r;
        for (const Run& run : Log()) r.push_back({run.code, run.self});
        Log().clear();
        return r;
    };
    // The walk order, and what a walk runs: before a1 the handlers of a and
    // of the objects under it at the start, after a1 those of the objects
    // under it then.
    const std::vector<int32_t> order =
        layered ? std::vector<int32_t>{c1, b1, a1, b2, c2} : std::vector<int32_t>{c2, b2, a1, b1, c1};
    auto walk = [&](const std::string& code, bool bBefore, bool cBefore, bool bAfter, bool cAfter) {
        Ran r;
        bool after = false;
        for (int32_t id : order) {
            const bool isB = id == b1 || id == b2, isC = id == c1 || id == c2;
            if (id == a1 || (isB && (after ? bAfter : bBefore)) || (isC && (after ? cAfter : cBefore)))
                r.push_back({code, id});
            after = after || id == a1;
        }
        return r;
    };
    auto frame = [](Ran begin, const Ran& draw) {
        begin.insert(begin.end(), draw.begin(), draw.end());
        return begin;
    };
    Frames(1);
    EXPECT_EQ(ran(), frame(walk("begin", true, false, true, false), walk("draw", true, false, true, false)));

    // a's Draw handler takes b from under a and puts c there.
    bool once = true;
    Hooks()[1] = [&](CInstance* self, CInstance*) {
        if (!once || self->m_id != a1) return;
        once = false;
        reparent(1, -1);
        reparent(2, 0);
    };
    Frames(1);
    EXPECT_EQ(ran(), frame(walk("begin", true, false, true, false), walk("draw", true, false, false, true)));

    // a's Draw Begin handler puts them back.
    once = true;
    Hooks()[0] = [&](CInstance* self, CInstance*) {
        if (!once || self->m_id != a1) return;
        once = false;
        reparent(1, 0);
        reparent(2, -1);
    };
    Frames(1);
    EXPECT_EQ(ran(), frame(walk("begin", false, true, true, false), walk("draw", true, false, true, false)));
}

INSTANTIATE_TEST_SUITE_P(Formats, RoomDrawParents, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Layered" : "WithoutLayers";
                         });

// A Draw Begin handler that walks the room's instances again (here six walks
// deep, deeper than any other test goes, so the walks' buffers grow while
// the outer walks hold theirs): every walk still meets every instance once,
// and the outer walks go on where they were.
TEST_F(RoomDrawPass, WalksInsideHandlersLeaveTheOuterWalksBuffersInPlace)
{
    GameDesc g;
    g.majorVersion = 2;
    g.codes = {"begin"};
    g.objects = {ObjectDesc{.name = "a", .events = {{8, 72, 0}}}};
    RoomDesc room{.name = "r", .format = 2};
    archive::RoomLayerDesc layer{.name = "Instances", .id = 1, .type = 2, .depth = 0};
    std::vector<RoomInstanceDesc> instances;
    for (int32_t i = 0; i < 3; ++i) {
        instances.push_back({.x = 0, .y = 0, .object = 0, .id = 200001 + i});
        layer.instances.push_back(200001 + i);
    }
    room.instances = instances;
    room.layers = {layer};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    int depth = 0;
    std::vector<std::pair<int, int32_t>> ran;
    Hooks()[0] = [&](CInstance* self, CInstance*) {
        ran.push_back({depth, self->m_id});
        if (self->m_id != 200001 || depth == 6) return;
        ++depth;
        Room_DrawEventPass(Room_GetDrawRect(), 8, 72);
        --depth;
    };
    Frames(1);
    // Depth first: each walk's first instance starts the next walk.
    std::vector<std::pair<int, int32_t>> expected;
    for (int d = 0; d <= 6; ++d) expected.push_back({d, 200001});
    for (int d = 6; d >= 0; --d) {
        expected.push_back({d, 200002});
        expected.push_back({d, 200003});
    }
    EXPECT_EQ(ran, expected);
}

// A view with a target surface draws into the whole surface; a view
// without one draws into its port scaled onto the application surface.
TEST_F(RoomDrawPass, ViewsDrawIntoTheirSurfaceOrTheirScaledPort)
{
    GameDesc g;
    g.codes = {"draw"};
    g.objects = {ObjectDesc{.name = "o", .events = {{8, 0, 0}}}};
    RoomDesc room{.name = "r", .flags = 1};
    room.views[0] = archive::RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portW = 320, .portH = 240};
    room.views[1] = archive::RoomViewDesc{.visible = true, .viewW = 320, .viewH = 240, .portX = 320, .portW = 320,
                                          .portH = 240};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    struct Seen {
        int view, target;
        DisplayRect port;
    };
    std::vector<Seen> seen;
    Hooks()[0] = [&](CInstance*, CInstance*) {
        seen.push_back({View_GetCurrent(), Room_GetViewTarget(), Display_GetState().viewport});
    };
    Frames(1);
    const int surface = SurfaceTable_Create(50, 40, -1);
    ASSERT_GE(surface, 0);
    Room_Current()->views[0].surfaceId = surface;
    // The application surface twice the ports' extent.
    Surface_RequestApplicationResize(1280, 480);
    seen.clear();
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].view, 0);
    EXPECT_EQ(seen[0].target, SurfaceTable_GetTexture(surface));
    EXPECT_EQ(seen[0].port.x, 0);
    EXPECT_EQ(seen[0].port.width, 50);
    EXPECT_EQ(seen[0].port.height, 40);
    EXPECT_EQ(seen[1].view, 1);
    EXPECT_EQ(seen[1].target, -1);
    EXPECT_EQ(seen[1].port.x, 640);
    EXPECT_EQ(seen[1].port.y, 0);
    EXPECT_EQ(seen[1].port.width, 640);
    EXPECT_EQ(seen[1].port.height, 480);
    EXPECT_EQ(View_GetCurrent(), 0);
    EXPECT_EQ(SurfaceStack_Depth(), 0);
}

// The cursor sprite is the frame's last draw, at the pointer's window
// position, one frame per step.
TEST_F(RoomDrawPass, TheCursorSpriteDrawsLastAtThePointer)
{
    GameDesc g;
    g.objects = {ObjectDesc{.name = "o"}};
    g.rooms = {RoomDesc{.name = "r"}};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    const int32_t sprite = Sprite_AppendSlot();
    std::vector<uint32_t> strip(8 * 4, 0xFFFFFFFFu);
    ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(strip.data(), 8, 4, 2, false, false, false, 0, 0, true));
    RunState_SetCursorSprite(sprite);
    IO_OnMouseMove(100, 50);
    Frames(1);
    device.ClearCalls();
    Frames(1);
    VertexBatch_Flush();
    const std::vector<GpuCall> draws = device.Draws();
    ASSERT_FALSE(draws.empty());
    const GpuCall& last = draws.back();
    ASSERT_GE(last.bytes.size(), 24u * 4);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t at = 0; at + 24 <= last.bytes.size(); at += 24) {
        float xy[2];
        std::memcpy(xy, last.bytes.data() + at, 8);
        minX = std::min(minX, xy[0]), maxX = std::max(maxX, xy[0]);
        minY = std::min(minY, xy[1]), maxY = std::max(maxY, xy[1]);
    }
    EXPECT_FLOAT_EQ(minX, 100);
    EXPECT_FLOAT_EQ(maxX, 104);
    EXPECT_FLOAT_EQ(minY, 50);
    EXPECT_FLOAT_EQ(maxY, 54);
    RunState_SetCursorSprite(-1);
}

// The GUI events run in GUI space: its rectangle is the region drawn, and a
// GUI size set inside them applies at once; set elsewhere it waits.
TEST_F(RoomDrawPass, GuiEventsRunInGuiSpace)
{
    GameDesc g;
    g.codes = {"gui", "draw"};
    g.objects = {ObjectDesc{.name = "o", .events = {{8, 64, 0}, {8, 0, 1}}}};
    RoomDesc room{.name = "r"};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Load(g);
    Run_StartGame();
    Screen_SetRenderSize(640, 480);
    RoomDrawRect seenRect;
    float before[16], after[16];
    bool inPass = false;
    Hooks()[0] = [&](CInstance*, CInstance*) {
        seenRect = Room_GetDrawRect();
        inPass = GUI_InPass();
        Transform_GetMatrix(Transform_View, before);
        GUI_SetSize(160, 120);
        Transform_GetMatrix(Transform_View, after);
    };
    Hooks()[1] = [&](CInstance*, CInstance*) { GUI_SetSize(320, 240); };
    Frames(1);
    EXPECT_TRUE(inPass);
    EXPECT_FALSE(GUI_InPass());
    EXPECT_EQ(seenRect.left, 0);
    EXPECT_EQ(seenRect.top, 0);
    EXPECT_EQ(seenRect.right, 320);
    EXPECT_EQ(seenRect.bottom, 240);
    EXPECT_FLOAT_EQ(before[0], 2);
    EXPECT_FLOAT_EQ(after[0], 4);
}

// Where the room's draw events draw, read from the device: straight into the
// frame (no surface copies at all) only while nothing can see the
// application surface, GUI handlers drawing over it included; a game that
// names it, a connected debugger, a room that is not cleared whole or a
// post-draw handler keeps (or puts) the room in the surface.
class RoomDrawDirect : public RoomDrawPass {
protected:
    enum class Case { Plain, Gui, Named, Debugger, NotCleared, PostDraw };

    void TearDown() override
    {
        Debug_SetConnectedFlag(false);
        RoomDrawPass::TearDown();
    }

    void ExpectOver3Frames(Case what)
    {
        GameDesc g;
        g.codes = {"draw", "post"};
        std::vector<archive::ObjectEventDesc> events = {{8, 0, 0}};
        if (what == Case::PostDraw) events.push_back({8, 77, 1});
        if (what == Case::Gui) events.push_back({8, 64, 1});
        g.objects = {ObjectDesc{.name = "o", .events = events}};
        RoomDesc room{.name = "r"};
        room.showColour = what != Case::NotCleared;
        room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
        g.rooms = {room};
        g.roomOrder = {0};
        Load(g);
        Run_StartGame();
        Frames(1);
        if (what == Case::Named) AppSurface_NoteId(Surface_ApplicationId());
        if (what == Case::Debugger) Debug_SetConnectedFlag(true);
        ASSERT_TRUE(SurfaceTable_Exists(Surface_ApplicationId()));
        const PlatformTexture* t = TextureList_GetHandle(SurfaceTable_GetTexture(Surface_ApplicationId()));
        ASSERT_NE(t, nullptr);
        const double surface = double(t->texture);

        // The target the draw event found: the last one set in slot 0.
        std::vector<double> targets;
        Hooks()[0] = [&](CInstance*, CInstance*) {
            double target = -1;
            for (const GpuCall& c : device.CallsNamed("SetRenderTarget"))
                if (c.args.size() >= 2 && c.args[0] == 0) target = c.args[1];
            targets.push_back(target);
        };
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            device.ClearCalls();
            Frames(1);
            int fromSurface = 0, intoSurface = 0, surfaceBound = 0;
            for (const GpuCall& c : device.CallsNamed("StretchCopy")) {
                if (c.args.size() >= 6 && c.args[0] == surface) ++fromSurface;
                if (c.args.size() >= 6 && c.args[5] == surface) ++intoSurface;
            }
            for (const GpuCall& c : device.CallsNamed("BindTexture"))
                if (c.args.size() >= 2 && c.args[1] == surface) ++surfaceBound;
            ASSERT_EQ(targets.size(), size_t(frame + 1));
            switch (what) {
            case Case::Plain:
            case Case::Gui:
                EXPECT_NE(targets.back(), surface);
                EXPECT_EQ(fromSurface + intoSurface + surfaceBound, 0);
                break;
            case Case::PostDraw:
                // Drawn into the frame, the room goes into the surface before
                // the handler draws, and the surface covers the frame after.
                EXPECT_EQ(intoSurface, 1);
                EXPECT_GE(fromSurface + surfaceBound, 1);
                break;
            default:
                EXPECT_EQ(targets.back(), surface);
                EXPECT_EQ(intoSurface, 0);
                EXPECT_GE(fromSurface + surfaceBound, 1);
                break;
            }
        }
    }
};

TEST_F(RoomDrawDirect, NothingSeesTheSurfaceSoTheRoomDrawsIntoTheFrame)
{
    ExpectOver3Frames(Case::Plain);
}

TEST_F(RoomDrawDirect, AGuiHandlerDrawsOverTheFrameWithoutACopy)
{
    ExpectOver3Frames(Case::Gui);
}

TEST_F(RoomDrawDirect, AGameHoldingTheSurfacesIdDrawsIntoTheSurface)
{
    ExpectOver3Frames(Case::Named);
}

TEST_F(RoomDrawDirect, AConnectedDebuggerCanAskForTheSurfaceSoTheRoomDrawsIntoIt)
{
    ExpectOver3Frames(Case::Debugger);
}

TEST_F(RoomDrawDirect, ARoomWithoutItsColourDrawsIntoTheSurface)
{
    ExpectOver3Frames(Case::NotCleared);
}

TEST_F(RoomDrawDirect, APostDrawHandlerGetsTheRoomCopiedIntoTheSurface)
{
    ExpectOver3Frames(Case::PostDraw);
}

}  // namespace Room_DrawPass_test
