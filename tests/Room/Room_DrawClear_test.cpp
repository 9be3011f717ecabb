// The clear of the display buffer on the GL device: with a Pre-Draw handler
// the window colour goes down just before that handler runs, without one
// just before Post-Draw; handlers read the pixel under them.
#include "Run/RoomGame.h"

#include <memory>

#include "Graphics/Graphics_Device.h"
#include "Graphics/ReadBack.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/Window_Frame.h"
#include "Host/Host_Video.h"

namespace Room_DrawClear_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// Engine colours (0xAABBGGRR) as Screen_GetPixel answers them.
constexpr uint32_t Red = 0xFF0000FFu, Blue = 0xFFFF0000u, Green = 0xFF00FF00u;

class RoomDrawClear : public CRoomGame {
protected:
    void TearDown() override
    {
        if (m_video) Graphics_Shutdown();
        m_video.reset();
        CRoomGame::TearDown();
    }
    // A 32 × 32 green room with one instance; Pre-Draw reads the pixel and
    // clears blue, Post-Draw reads the pixel. What each saw in frame 3.
    void Run(bool clearDisplay, bool preDraw, uint32_t& pre, uint32_t& post)
    {
        m_video = Host_CreateVideo(true);
        ASSERT_TRUE(m_video) << "no GL context";
        HostVideoConfig config;
        config.width = config.height = 32;
        config.headless = true;
        ASSERT_TRUE(m_video->Open(config));
        ASSERT_TRUE(GR_D3D_Init(m_video.get(), 32, 32, 0));
        GameDesc g;
        g.codes = {"pre", "post"};
        ObjectDesc o{.name = "o", .events = {{8, 77, 1}}};
        if (preDraw) o.events.push_back({8, 76, 0});
        g.objects = {o};
        RoomDesc room{.name = "r", .width = 32, .height = 32, .colour = 0x00FF00};
        room.flags = clearDisplay ? 0 : 4;  // bit 2 keeps the display
        room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100001}};
        g.rooms = {room};
        g.roomOrder = {0};
        Load(g);
        Run_StartGame();
        Window_SetColour(0x0000FF);
        Hooks()[0] = [&](CInstance*, CInstance*) {
            pre = Screen_GetPixel(4, 4);
            Draw_Clear(Blue);
        };
        Hooks()[1] = [&](CInstance*, CInstance*) {
            VertexBatch_Flush();
            post = Screen_GetPixel(4, 4);
        };
        Frames(3);
    }
    std::unique_ptr<IHostVideo> m_video;
};

} // namespace

TEST_F(RoomDrawClear, WithoutAPreDrawHandlerTheClearComesJustBeforePostDraw)
{
    uint32_t pre = 0, post = 0;
    Run(true, false, pre, post);
    EXPECT_EQ(post, Red);
}

TEST_F(RoomDrawClear, WithAPreDrawHandlerTheClearComesJustBeforeItAndOnlyThen)
{
    uint32_t pre = 0, post = 0;
    Run(true, true, pre, post);
    EXPECT_EQ(pre, Red);
    EXPECT_EQ(post, Blue) << "the display is not cleared a second time";
}

TEST_F(RoomDrawClear, AKeptDisplayIsNotCleared)
{
    uint32_t pre = 0, post = 0;
    Run(false, false, pre, post);
    EXPECT_EQ(post, Green) << "the last frame's picture stays";
}

}  // namespace Room_DrawClear_test
