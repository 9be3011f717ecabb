// Sprites made from and extended by rectangles of surfaces and of the screen,
// on the recording device: the flags of each argument form, the empty sprite
// a failed grab leaves, frames resized to the sprite and refused blocks.
#include <vector>

#include "BuiltinFixture.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/Display_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/View_Projection.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace Function_SpriteGrab_test {

namespace {

class SpriteGrab : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        Sprite_Reset();
        Function_Graphics_Register();
        Function_Sprite_Register();
    }
    void TearDown() override
    {
        Sprite_Reset();
        SurfaceTable_FreeAll();
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GpuDevice_Set(nullptr);
        CBuiltinTest::TearDown();
    }
    // An 8 × 8 surface: the left half opaque red, the right half half-clear
    // green, the bottom-left pixel black.
    int RedGreenSurface()
    {
        const int id = int(Num("surface_create", {R(8), R(8)}));
        std::vector<uint32_t> block(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) block[size_t(y * 8 + x)] = x < 4 ? 0xFFFF0000u : 0x8000FF00u;
        block[7 * 8] = 0xFF000000u;
        Texture_WritePixels(block.data(), TextureList_GetHandle(SurfaceTable_GetTexture(id)), 0, 0, 8, 8);
        return id;
    }
    static uint32_t FramePixel(int sprite, int frame, int x, int y)
    {
        return Sprite_Get(sprite)->m_bitmaps[frame]->Pixel(x, y);
    }

    CRecordingGpuDevice m_device;
};

TEST_F(SpriteGrab, CreateFromSurfaceTakesTheRectangleWithEachFormsFlags)
{
    const int s = RedGreenSurface();
    // Short form: remove-background off keeps the alpha; precise on, preload off.
    const int a = int(Num("sprite_create_from_surface", {R(s), R(2), R(0), R(4), R(8), R(0), R(0), R(1), R(2)}));
    const CSprite* sa = Sprite_Get(a);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->m_frameCount, 1);
    EXPECT_EQ(sa->m_width, 4);
    EXPECT_EQ(sa->m_height, 8);
    EXPECT_EQ(sa->m_xOrigin, 1);
    EXPECT_EQ(sa->m_yOrigin, 2);
    EXPECT_TRUE(sa->m_precise);
    EXPECT_FALSE(sa->m_preload);
    EXPECT_EQ(FramePixel(a, 0, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(a, 0, 2, 0), 0x8000FF00u);
    EXPECT_GE(sa->GetFrameTexture(0), 0) << "the frame has a texture to draw from";

    // Short form with remove-background: opaque, and the bottom-left colour cleared.
    const int b = int(Num("sprite_create_from_surface", {R(s), R(0), R(0), R(8), R(8), R(1), R(0), R(0), R(0)}));
    EXPECT_EQ(FramePixel(b, 0, 6, 0) >> 24, 0xFFu);
    EXPECT_EQ(FramePixel(b, 0, 0, 7) >> 24, 0u);

    // Long form keeps alpha even while removing the background (here the
    // red of the bottom-left pixel); precise and preload as given.
    const int c = int(Num("sprite_create_from_surface",
                          {R(s), R(0), R(0), R(8), R(4), R(0), R(1), R(0), R(1), R(3), R(3)}));
    EXPECT_FALSE(Sprite_Get(c)->m_precise);
    EXPECT_TRUE(Sprite_Get(c)->m_preload);
    EXPECT_EQ(FramePixel(c, 0, 6, 0), 0x8000FF00u);
    EXPECT_EQ(FramePixel(c, 0, 0, 0) >> 24, 0u);
}

TEST_F(SpriteGrab, AGrabThatGivesNothingStillReturnsANewEmptySprite)
{
    const int s = RedGreenSurface();
    struct Case {
        const char* what;
        std::vector<double> args;
    };
    const std::vector<Case> cases = {
        {"missing surface", {99, 0, 0, 4, 4, 0, 0, 0, 0}},
        {"empty rectangle", {double(s), 0, 0, 0, 4, 0, 0, 0, 0}},
        {"block past the size limit", {double(s), 0, 0, 65536, 65536, 0, 0, 0, 0}},
        {"wrapping size", {double(s), 0, 0, 2147483647, 2, 0, 0, 0, 0}},
        // Read, but wider than a frame can be: refused, not wrapped to 16 bits.
        {"frame too wide", {double(s), 0, 0, 70000, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double d : c.args) args.push_back(R(d));
        const int before = Sprite_Count();
        const int id = int(Num("sprite_create_from_surface", args));
        EXPECT_EQ(id, before) << c.what;
        ASSERT_TRUE(Sprite_Exists(id)) << c.what;
        EXPECT_EQ(Sprite_Get(id)->m_frameCount, 0) << c.what;
    }
    const int screen = int(Num("sprite_create_from_screen", {R(0), R(0), R(0), R(0), R(0), R(0), R(0), R(0)}));
    EXPECT_EQ(screen, Sprite_Count() - 1);
    EXPECT_EQ(Sprite_Get(screen)->m_frameCount, 0);
}

TEST_F(SpriteGrab, AddFromSurfaceAppendsFramesResizedToTheSprite)
{
    const int s = RedGreenSurface();
    const int id = Sprite_CreateEmpty();
    // A sprite without frames takes the first grab's size.
    Call("sprite_add_from_surface", {R(id), R(s), R(0), R(0), R(2), R(2)});
    ASSERT_EQ(Sprite_Get(id)->m_frameCount, 1);
    EXPECT_EQ(Sprite_Get(id)->m_width, 2);
    // An 8 × 8 grab is scaled down to 2 × 2: left red, right green.
    Call("sprite_add_from_surface", {R(id), R(s), R(0), R(0), R(8), R(8), R(0), R(0)});
    const CSprite* sp = Sprite_Get(id);
    ASSERT_EQ(sp->m_frameCount, 2);
    EXPECT_EQ(sp->m_bitmaps[1]->GetWidth(), 2);
    EXPECT_EQ(sp->m_bitmaps[1]->GetHeight(), 2);
    EXPECT_EQ(FramePixel(id, 1, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(id, 1, 1, 0), 0x8000FF00u);
    EXPECT_GE(sp->GetFrameTexture(1), 0);

    // Nothing grabbed, nothing added; a missing sprite is left alone.
    Call("sprite_add_from_surface", {R(id), R(99), R(0), R(0), R(2), R(2)});
    Call("sprite_add_from_surface", {R(id), R(s), R(0), R(0), R(65536), R(65536)});
    Call("sprite_add_from_surface", {R(77), R(s), R(0), R(0), R(2), R(2)});
    EXPECT_EQ(Sprite_Get(id)->m_frameCount, 2);

    Sprite_Get(id)->m_kind = SpriteKind_Vector;
    Call("sprite_add_from_surface", {R(id), R(s), R(0), R(0), R(2), R(2)});
    EXPECT_TRUE(LastReportHas("sprite_add_from_surface: not supported with vector sprites"));
    Call("sprite_add_from_screen", {R(id), R(0), R(0), R(2), R(2)});
    EXPECT_TRUE(LastReportHas("sprite_add_from_screen: not supported with vector sprites"));
    Sprite_Get(id)->m_kind = SpriteKind_Bitmap;
    EXPECT_EQ(Sprite_Get(id)->m_frameCount, 2);
}

TEST_F(SpriteGrab, ScreenGrabsReadTheBoundSurface)
{
    m_device.SetFrameSize(16, 16);
    Display_MutableState().backBufferWidth = 16;
    Display_MutableState().backBufferHeight = 16;
    View_SetProjection(0, 0, 16, 16, 0);
    const int s = RedGreenSurface();
    Num("surface_set_target", {R(s)});
    // Long form: keep-alpha off, so the half-clear green comes out opaque.
    const int id = int(Num("sprite_create_from_screen",
                           {R(3), R(0), R(2), R(2), R(1), R(0), R(0), R(1), R(0), R(0)}));
    Num("surface_reset_target", {});
    const CSprite* sp = Sprite_Get(id);
    ASSERT_EQ(sp->m_frameCount, 1);
    EXPECT_EQ(sp->m_width, 2);
    EXPECT_EQ(FramePixel(id, 0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(FramePixel(id, 0, 1, 0), 0xFF00FF00u);
    EXPECT_TRUE(sp->m_precise);

    Num("surface_set_target", {R(s)});
    Call("sprite_add_from_screen", {R(id), R(4), R(0), R(2), R(2), R(0), R(0)});
    Num("surface_reset_target", {});
    ASSERT_EQ(Sprite_Get(id)->m_frameCount, 2);
    EXPECT_EQ(FramePixel(id, 1, 0, 0), 0x8000FF00u) << "remove-background off keeps the alpha";
}

} // namespace

}  // namespace Function_SpriteGrab_test
