// Debug drawing of a physics scene on the GL device, read back from a
// surface frame after frame while a box falls past a static floor.
#include <string>

#include "Graphics/Graphics_Device.h"
#include "Host/Host_Video.h"
#include "Physics/PhysicsRoomGame.h"

namespace PhysicsDebugDraw_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

class PhysicsDebugDraw : public CPhysicsRoomGame {
protected:
    void SetUp() override
    {
        CPhysicsRoomGame::SetUp();
        m_video = Host_CreateVideo(true);
        ASSERT_TRUE(m_video) << "no off-screen GL context";
        HostVideoConfig config;
        config.width = 128, config.height = 128, config.headless = true;
        ASSERT_TRUE(m_video->Open(config));
        ASSERT_TRUE(GR_D3D_Init(m_video.get(), 128, 128, 0));
        ASSERT_TRUE(Screen_BeginFrame());
        Function_Graphics_Register();
    }
    void TearDown() override
    {
        if (m_video) {
            Screen_EndFrame(false);
            Graphics_Shutdown();
        }
        m_video.reset();
        CPhysicsRoomGame::TearDown();
    }
    // The scene drawn into a fresh 128 x 128 surface cleared to black.
    std::vector<uint32_t> DrawScene(double flags, CInstance* caller = nullptr)
    {
        const double s = Call("surface_create", nullptr, {128, 128});
        Call("surface_set_target", nullptr, {s});
        Call("draw_clear_alpha", nullptr, {0, 1});
        if (caller) {
            Call("draw_set_colour", nullptr, {0x00FF00});
            Call("physics_draw_debug", caller);
        } else {
            Call("physics_world_draw_debug", nullptr, {flags});
        }
        Call("surface_reset_target", nullptr);
        std::vector<uint32_t> pixels(128 * 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                pixels[size_t(y * 128 + x)] = uint32_t(Call("surface_getpixel", nullptr, {s, double(x), double(y)}));
        Call("surface_free", nullptr, {s});
        return pixels;
    }
    std::unique_ptr<IHostVideo> m_video;
};

uint32_t At(const std::vector<uint32_t>& p, int x, int y)
{
    return p[size_t(y * 128 + x)];
}

bool AnyNear(const std::vector<uint32_t>& p, int x, int y, uint32_t colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (At(p, x + dx, y + dy) == colour) return true;
    return false;
}

} // namespace

TEST_F(PhysicsDebugDraw, ShapesAndCentresOfMassFollowTheBodiesFrameAfterFrame)
{
    GameDesc g;
    ObjectDesc floor = Box("floor", 0);
    floor.points = {{0, 0}, {128, 0}, {128, 8}, {0, 8}};
    ObjectDesc box = Box("box", 1);
    g.objects = {floor, box};
    RoomDesc room{.name = "r", .width = 128, .height = 128, .speed = 30};
    room.physics = true;
    room.gravityY = 10;
    room.pixelsToMetres = 0.1f;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 110, .object = 0, .id = 100001},
                                                   {.x = 40, .y = 10, .object = 1, .id = 100002}};
    g.rooms = {room};
    g.roomOrder = {0};
    Start(g);
    CInstance* b = Instance_Find(100002);
    ASSERT_NE(b->m_physicsBody, nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const auto pixels = DrawScene(1 | 4);
        // Inside the box (16 x 16 from its origin) something is drawn;
        // above it nothing.
        const int cx = int(b->m_x) + 8, cy = int(b->m_y) + 8;
        EXPECT_NE(At(pixels, cx - 5, cy + 5), 0u) << b->m_y;
        EXPECT_EQ(At(pixels, cx, int(b->m_y) - 4), 0u) << b->m_y;
        // The floor is drawn, the sky between the two is not.
        EXPECT_NE(At(pixels, 64, 114), 0u);
        // The centre of mass axes: red along x, blue along y, 4 pixels long.
        EXPECT_TRUE(AnyNear(pixels, cx + 3, cy, 0x0000FF)) << std::hex << At(pixels, cx + 3, cy);
        EXPECT_TRUE(AnyNear(pixels, cx, cy + 3, 0xFF0000)) << std::hex << At(pixels, cx, cy + 3);
        Frames(5);
    }
    // The box has fallen between the first and the last picture.
    EXPECT_GT(b->m_y, 20);
    // Flags without a library bit draw nothing.
    for (double flags : {16.0, 32.0}) {
        const auto pixels = DrawScene(flags);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 128 * 128) << flags;
    }
}

TEST_F(PhysicsDebugDraw, AnInstanceDrawsItsOwnFixturesInTheDrawColour)
{
    GameDesc g;
    g.objects = {Box("box", 1)};
    RoomDesc room{.name = "r", .width = 128, .height = 128, .speed = 30};
    room.physics = true;
    room.gravityY = 0;
    room.pixelsToMetres = 0.1f;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 40, .y = 40, .object = 0, .id = 100001}};
    g.rooms = {room};
    g.roomOrder = {0};
    Start(g);
    CInstance* b = Instance_Find(100001);
    const auto pixels = DrawScene(0, b);
    // The outline's corners at (40, 40) and (56, 56); the inside stays empty.
    EXPECT_TRUE(AnyNear(pixels, 40, 48, 0x00FF00));
    EXPECT_TRUE(AnyNear(pixels, 56, 48, 0x00FF00));
    EXPECT_EQ(At(pixels, 48, 48), 0u);
}

}  // namespace PhysicsDebugDraw_test
