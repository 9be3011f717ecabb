// The surface builtins on the recording device: ids, the application
// surface, the target stack over the device's render-target stack, resizing,
// copying with a full stack and freeing at a display change.
#include <vector>

#include "BuiltinFixture.h"
#include "Debug/Console.h"
#include "Graphics/Display.h"
#include "Graphics/Display_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/View_Projection.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

namespace Function_Surface_test {

namespace {

// Runs the surface builtins against a recording device, so a test can read back pixels, bindings
// and the calls the device received. Surfaces are named by id; the helpers go from an id through
// the texture list to the platform texture to write or read its pixels. The surface table, target
// stack and texture list are global, so each test begins and ends with the fixture's set-up and
// clean-up.
class SurfaceBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        Function_Graphics_Register();
        Buffer_RegisterBuiltins();
    }
    // Surfaces, textures and vertex batches are freed while the device is still set. The device
    // pointer is cleared last because m_device goes away with the fixture.
    void TearDown() override
    {
        SurfaceTable_FreeAll();
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GpuDevice_Set(nullptr);
        CBuiltinTest::TearDown();
    }
    int Create(int w, int h) { return int(Num("surface_create", {R(w), R(h)})); }
    // Looked up anew on each call, so after a resize the caller sees the texture the surface has
    // now.
    PlatformTexture* Texture(int id) { return TextureList_GetHandle(SurfaceTable_GetTexture(id)); }
    // Fills the surface with its pixel index (0xFF000000 | y << 8 | x).
    void Fill(int id)
    {
        const int w = SurfaceTable_GetWidth(id), h = SurfaceTable_GetHeight(id);
        // Both sides must be at most 256, or x would run into the bits that hold y and two pixels
        // could share a value.
        std::vector<uint32_t> block(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) block[size_t(y * w + x)] = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
        Texture_WritePixels(block.data(), Texture(id), 0, 0, w, h);
    }
    // A buffer_peek value, whatever number kind it comes as.
    double Peek(double buffer, int offset, int type)
    {
        const RValue& r = Call("buffer_peek", {R(buffer), R(offset), R(type)});
        // Every kind but a real is read through its 64-bit integer field, so use this just for
        // peeks that give numbers.
        return r.kind == VALUE_REAL ? r.val : double(r.v64);
    }
    // Reads one pixel back. A failed read gives 0xDEAD, which differs both from an untouched
    // pixel, 0, and from what Fill writes, as that has full alpha. The block belongs to the caller
    // and is freed here.
    uint32_t Pixel(int id, int x, int y)
    {
        uint32_t* block = D3DTexture_ReadPixels(Texture(id), x, y, 1, 1);
        const uint32_t p = block ? block[0] : 0xDEADu;
        MemoryManager_Free(block);
        return p;
    }

    CRecordingGpuDevice m_device;
};

TEST_F(SurfaceBuiltins, IdsMoveOnAndAFreedIdIsNotTakenAgain)
{
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Create(8, 8), i);
    Call("surface_free", {R(2)});
    EXPECT_EQ(Num("surface_exists", {R(2)}), 0);
    // The next id is 5, not the freed 2, so an old id kept by a script can't come to mean another
    // surface. The count is still five: five made, one freed, one made.
    EXPECT_EQ(Create(8, 8), 5);
    EXPECT_EQ(SurfaceTable_Count(), 5);
    EXPECT_EQ(Num("surface_get_width", {R(9)}), -1);
    // A zero side is reported and nothing is made.
    EXPECT_EQ(Create(0, 8), -1);
    EXPECT_TRUE(LastReportHas("Can't create a surface with either a width or height of 0"));
}

TEST_F(SurfaceBuiltins, TheApplicationSurfaceKeepsItsSizeAndIsNotFreedByScripts)
{
    const int app = Create(64, 32);
    // From here on the size scripts see for this id is a stored one, which the resize below must
    // update too.
    Surface_SetApplicationId(app);
    // Its stored size follows a (re)creation under its id.
    ASSERT_TRUE(SurfaceTable_Resize(app, 80, 40));
    EXPECT_EQ(Num("surface_get_width", {R(app)}), 80);
    Call("surface_free", {R(app)});
    EXPECT_EQ(Num("surface_exists", {R(app)}), 1);
    // While its texture is being made again the record holds 0 × 0; the
    // stored size is what scripts see.
    SurfaceTable_ReleaseTexture(app);
    SurfaceTable_Get(app)->width = SurfaceTable_Get(app)->height = 0;
    EXPECT_EQ(Num("surface_get_width", {R(app)}), 80);
    EXPECT_EQ(Num("surface_get_height", {R(app)}), 40);
    // A resize of the application surface waits for the room draw pass.
    EXPECT_EQ(Num("surface_resize", {R(app), R(100), R(50)}), 1);
    int w = 0, h = 0;
    // Taking the waiting resize only hands over its size. The surface is still 80 wide afterwards,
    // as making the new texture is left to the caller.
    EXPECT_TRUE(Surface_TakeApplicationResize(w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(Num("surface_get_width", {R(app)}), 80);
}

TEST_F(SurfaceBuiltins, ResizeChecksItsSizesAndLeavesTheSurfaceOnFailure)
{
    const int s = Create(16, 8);
    // The width is refused before anything is touched: the old size and the old texture are both
    // still there below.
    const RValue& r = Call("surface_resize", {R(s), R(8193), R(10)});
    EXPECT_TRUE(LastReportHas("Invalid surface dimensions"));
    EXPECT_FALSE(r.kind == VALUE_REAL && r.val == 1) << "no result is stored";
    EXPECT_EQ(Num("surface_get_width", {R(s)}), 16);
    EXPECT_NE(Texture(s), nullptr);
    Call("surface_resize", {R(42), R(8), R(8)});
    EXPECT_TRUE(LastReportHas("Surface does not exist"));
    EXPECT_EQ(Num("surface_resize", {R(s), R(32), R(24)}), 1);
    // An ordinary surface is resized at once, unlike the application surface, which waits.
    EXPECT_EQ(Texture(s)->width, 32);
    EXPECT_EQ(Num("surface_get_height", {R(s)}), 24);
}

TEST_F(SurfaceBuiltins, TheTargetStackHoldsEightLevelsAndRestoresTheView)
{
    // The origins are not zero and the size is not that of the surfaces, so a reset to some
    // default view would not pass for a restored one.
    Screen_SetViewport(10, 20, 300, 200);
    View_SetProjection(5, 6, 300, 200, 0);
    float view[16], projection[16];
    Transform_GetMatrix(Transform_View, view);
    Transform_GetMatrix(Transform_Projection, projection);

    std::vector<int> ids;
    for (int i = 0; i < 9; ++i) ids.push_back(Create(64, 32));
    // Eight pushes fill the stack. Each one also sets the viewport to its target, hence 64 × 32
    // below.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Num("surface_set_target", {R(ids[size_t(i)])}), 1) << i;
    const DisplayRect port = Display_GetState().viewport;
    EXPECT_EQ(port.width, 64);
    EXPECT_EQ(port.height, 32);
    // The ninth push must fail without binding anything, or its reset would have no level to go
    // back to.
    EXPECT_EQ(Num("surface_set_target", {R(ids[8])}), 0);
    EXPECT_TRUE(LastReportHas(
        "surface stack is full - ensure surface_reset_target() is called for each surface_set_target()."));
    EXPECT_EQ(SurfaceStack_BoundId(0), ids[7]) << "the refused push leaves the target";

    for (int i = 0; i < 8; ++i) EXPECT_EQ(Num("surface_reset_target", {}), 1) << i;
    // One reset more than there were pushes gives 0 and leaves slot 0 without a surface.
    EXPECT_EQ(Num("surface_reset_target", {}), 0);
    EXPECT_EQ(SurfaceStack_BoundId(0), -1);
    const DisplayRect back = Display_GetState().viewport;
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.y, 20);
    EXPECT_EQ(back.width, 300);
    EXPECT_EQ(back.height, 200);
    float view2[16], projection2[16];
    Transform_GetMatrix(Transform_View, view2);
    Transform_GetMatrix(Transform_Projection, projection2);
    // The matrices must be those saved before the first push, not those of any level in between.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(view2[i], view[i]) << i;
        EXPECT_FLOAT_EQ(projection2[i], projection[i]) << i;
    }
    // The restored viewport has to reach the device too, not just the display state: x is argument
    // 0 and the width argument 2.
    const auto ports = m_device.CallsNamed("SetViewport");
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports.back().args[0], 10);
    EXPECT_EQ(ports.back().args[2], 300);
}

TEST_F(SurfaceBuiltins, OtherSlotsBindWithoutALevelToReset)
{
    const int s = Create(8, 8);
    // Only slot 0 uses the stack. Slot 1 is bound directly, so the reset that follows finds no
    // level and gives 0.
    EXPECT_EQ(Num("surface_set_target_ext", {R(1), R(s)}), 1);
    EXPECT_EQ(SurfaceStack_BoundId(1), s);
    EXPECT_EQ(Num("surface_reset_target", {}), 0);
    // A slot of 4 and an id that names no surface are both refused.
    EXPECT_EQ(Num("surface_set_target_ext", {R(4), R(s)}), 0);
    EXPECT_EQ(Num("surface_set_target", {R(77)}), 0);
}

TEST_F(SurfaceBuiltins, FreeingATargetGivesItsLevelBack)
{
    const int a = Create(8, 8), b = Create(8, 8);
    Num("surface_set_target", {R(a)});
    Num("surface_set_target", {R(b)});
    // Freeing the bound surface pops its level, so the surface below is the target again and a
    // single reset is left to do.
    Call("surface_free", {R(b)});
    EXPECT_EQ(SurfaceStack_Depth(), 1);
    EXPECT_EQ(SurfaceStack_BoundId(0), a);
    EXPECT_EQ(Num("surface_exists", {R(b)}), 0);
    EXPECT_EQ(Num("surface_reset_target", {}), 1);
}

TEST_F(SurfaceBuiltins, ACopyWithAFullStackCopiesNothingAndKeepsTheScriptsTarget)
{
    const int source = Create(8, 8), destination = Create(8, 8);
    Fill(source);
    std::vector<int> targets;
    for (int i = 0; i < 8; ++i) {
        // The targets are small surfaces of their own, so a copy that went to the wrong place
        // would not land in the destination.
        targets.push_back(Create(4, 4));
        ASSERT_EQ(Num("surface_set_target", {R(targets.back())}), 1);
    }
    Call("surface_copy", {R(destination), R(0), R(0), R(source)});
    // The pixel is still 0 although the source holds 0xFF000203 there: a copy needs a level for
    // its destination, and without one it must not draw into the script's target.
    EXPECT_EQ(Pixel(destination, 3, 2), 0u) << "nothing copied";
    EXPECT_EQ(SurfaceStack_Depth(), 8);
    EXPECT_EQ(SurfaceStack_BoundId(0), targets.back());
    for (int i = 0; i < 8; ++i) Num("surface_reset_target", {});
    // With room on the stack the copy lands and the stack is as it was.
    Call("surface_copy", {R(destination), R(0), R(0), R(source)});
    // Column 3 of row 2 now holds the source's value, and the level the copy used has been given
    // back.
    EXPECT_EQ(Pixel(destination, 3, 2), 0xFF000203u);
    EXPECT_EQ(SurfaceStack_Depth(), 0);
    // Missing surfaces are reported.
    Error_ClearLastRuntimeMessage();
    Call("surface_copy", {R(destination), R(0), R(0), R(99)});
    EXPECT_TRUE(LastReportHas("Trying to use non-existing surface."));
}

TEST_F(SurfaceBuiltins, GrabbingClipsToTheSurfaceAndRefusesHugeBlocks)
{
    const int s = Create(8, 8);
    Fill(s);
    // The bitmap's first pixel is column 2, row 3 of the surface, so it reads 0xFF000302. The
    // caller owns the bitmap and deletes it.
    TBitmap* inside = SurfaceTable_GrabBitmap(s, 2, 3, 4, 4);
    ASSERT_NE(inside, nullptr);
    uint8_t* row = nullptr;
    inside->Lock(0, &row, nullptr);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(row)[0], 0xFF000302u);
    delete inside;

    // Half outside: the inside part sits at its offset, the rest is zero.
    TErrStreamConsole console;
    // The debug console is global and the new one is local to this test. It is put back before any
    // check, since a failed ASSERT leaves the function and would leave the global pointing at a
    // dead object.
    tagIConsole* saved = Console_Debug();
    Console_SetDebug(&console);
    TBitmap* part = SurfaceTable_GrabBitmap(s, -2, 6, 4, 4);
    Console_SetDebug(saved);
    EXPECT_STREQ(console.Text(), "Trying to grab data from outside surface bounds: x = -2, y = 6, w = 4, h = 4\n");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 4);
    part->Lock(0, &row, nullptr);
    // With x = -2, columns 0 and 1 lie left of the surface and columns 2 and 3 are its columns 0
    // and 1. Row 0 is surface row 6; row 2 would be row 8, one past the last.
    const auto* r0 = reinterpret_cast<uint32_t*>(row);
    EXPECT_EQ(r0[0], 0u);
    EXPECT_EQ(r0[1], 0u);
    EXPECT_EQ(r0[2], 0xFF000600u);
    EXPECT_EQ(r0[3], 0xFF000601u);
    part->Lock(2, &row, nullptr);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(row)[2], 0u) << "below the surface";
    delete part;

    // A rectangle whose pixel count would wrap a 32-bit size is refused.
    EXPECT_EQ(SurfaceTable_GrabBitmap(s, 0, 0, 65536, 65536), nullptr);
    // The first size is 2^32 pixels, which wraps to 0 in 32 bits; this one is 4294967294, which
    // reads as -2 when signed. A negative side and a missing surface give null as well.
    EXPECT_EQ(SurfaceTable_GrabBitmap(s, 0, 0, 0x7FFFFFFF, 2), nullptr);
    EXPECT_EQ(SurfaceTable_GrabBitmap(s, 0, 0, -4, 4), nullptr);
    EXPECT_EQ(SurfaceTable_GrabBitmap(99, 0, 0, 4, 4), nullptr);
}

TEST_F(SurfaceBuiltins, ScreenGrabsClipToTheViewAndReadTheBoundTarget)
{
    // The device's frame, the back buffer in the display state and the view are given the same
    // size, so that grabs are cut at 64 × 48.
    m_device.SetFrameSize(64, 48);
    Display_MutableState().backBufferWidth = 64;
    Display_MutableState().backBufferHeight = 48;
    View_SetProjection(0, 0, 64, 48, 0);
    std::vector<uint32_t> frame(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) frame[size_t(y * 64 + x)] = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
    // Texture 0 stands for the frame itself, which the grabs below read.
    m_device.UploadTexture(0, 0, 0, 64, 48, frame.data());

    // Negative corners become 0 and the size stops at the view's edge.
    TBitmap* grab = Screen_GrabBitmap(-2, 40, 10, 20);
    ASSERT_NE(grab, nullptr);
    // Moving x from -2 to 0 does not shorten the width, which stays 10. The height is cut, as 48 -
    // 40 leaves 8 rows.
    EXPECT_EQ(grab->GetWidth(), 10);
    EXPECT_EQ(grab->GetHeight(), 8);
    uint8_t* row = nullptr;
    grab->Lock(7, &row, nullptr);
    // Row 7 of the grab is frame row 47, 0x2F, and its last column is 9.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(row)[9], 0xFF002F09u);
    delete grab;
    // A corner beyond the right edge leaves nothing to read, so there is no bitmap.
    EXPECT_EQ(Screen_GrabBitmap(70, 0, 4, 4), nullptr);

    // With a surface set as the target, the screen is that surface.
    const int s = Create(8, 8);
    Fill(s);
    Num("surface_set_target", {R(s)});
    // These go in as the wanted size and come back as the size read. From corner 2, 3 of an 8 × 8
    // surface, 6 × 5 pixels are left, though the 64 × 48 passed in would have allowed all 16.
    int w = 16, h = 16;
    uint32_t* block = Screen_ReadPixels(64, 48, 2, 3, &w, &h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(block[0], 0xFF000302u);
    MemoryManager_Free(block);
    Num("surface_reset_target", {});
}

TEST_F(SurfaceBuiltins, ADisplayChangeFreesEverySurface)
{
    const int a = Create(8, 8), b = Create(16, 16);
    Surface_SetApplicationId(a);
    // The change comes while a surface is still set as target, so the stack must be emptied along
    // with the table.
    Num("surface_set_target", {R(b)});
    Display_ApplyChange();
    EXPECT_EQ(Num("surface_exists", {R(a)}), 0);
    EXPECT_EQ(Num("surface_exists", {R(b)}), 0);
    // The application id is dropped too, or it would go on naming a freed surface.
    EXPECT_EQ(Surface_ApplicationId(), Surface_None);
    EXPECT_EQ(SurfaceStack_Depth(), 0);
    EXPECT_EQ(m_device.LiveTextureCount(), 1u) << "only the frame is left";
}

TEST_F(SurfaceBuiltins, MissingSurfacesAreReportedByTheDrawAndReadBuiltins)
{
    // Each builtin is paired with the number of arguments it is called with.
    const std::vector<std::pair<const char*, int>> calls = {
        {"draw_surface", 3},         {"draw_surface_ext", 8},   {"draw_surface_part", 7},
        {"draw_surface_stretched", 5}, {"draw_surface_tiled", 3}, {"surface_getpixel", 3},
        {"surface_getpixel_ext", 3},
    };
    for (const auto& [name, argc] : calls) {
        Error_ClearLastRuntimeMessage();
        // All arguments are 0 but the first, the id; no surface 31 was made, so each call has to
        // report it. The message is cleared before each call, or an earlier report would satisfy
        // the check.
        std::vector<RValue> args(size_t(argc), R(0));
        args[0] = R(31);
        Call(name, args);
        EXPECT_TRUE(LastReportHas("Trying to use non-existing surface.")) << name;
    }
    EXPECT_EQ(m_device.Draws().size(), 0u);
}

TEST_F(SurfaceBuiltins, BufferRowsGoIntoAndOutOfASurface)
{
    const int s = Create(4, 2);
    // 32 bytes hold the surface exactly: 4 × 2 pixels of four bytes. Pixel i is written at byte i
    // * 4, so column 3 of row 1 is number 7.
    const double buffer = Num("buffer_create", {R(32), R(0), R(1)});
    for (int i = 0; i < 8; ++i) Call("buffer_poke", {R(buffer), R(i * 4), R(5), R(0xFF000000u + i)});
    Call("buffer_set_surface", {R(buffer), R(s), R(0), R(0), R(0)});
    EXPECT_EQ(Pixel(s, 3, 1), 0xFF000007u);
    // Rows come out with the row gap between them.
    const double out = Num("buffer_create", {R(40), R(0), R(1)});
    // Starting at byte 4, row 0 takes bytes 4 to 19; after a gap of 4, row 1 takes 24 to 39 and
    // just fits the 40 bytes.
    Call("buffer_get_surface", {R(out), R(s), R(0), R(4), R(4)});
    EXPECT_EQ(Peek(out, 4, 5), double(0xFF000000u));
    EXPECT_EQ(Peek(out, 24, 5), double(0xFF000004u));
    // A block that would pass the buffer's end is not read or written.
    const double small = Num("buffer_create", {R(16), R(0), R(1)});
    // The two rows need 32 bytes and this buffer has 16. The whole copy is refused, not just the
    // second row: byte 0 stays 0, and the surface keeps its pixels in the other direction.
    Call("buffer_get_surface", {R(small), R(s), R(0), R(0), R(0)});
    EXPECT_EQ(Peek(small, 0, 5), 0);
    Call("buffer_set_surface", {R(small), R(s), R(0), R(0), R(0)});
    EXPECT_EQ(Pixel(s, 0, 0), 0xFF000000u);
    Call("buffer_get_surface", {R(out), R(s), R(0), R(-4), R(0)});
    Call("buffer_get_surface", {R(out), R(s), R(0), R(0), R(-8)});
    // A negative offset or a negative gap is refused too. Bytes 0 to 3 were skipped by the first
    // copy, so a 0 here shows that neither call wrote its first row.
    EXPECT_EQ(Peek(out, 0, 5), 0);
}

} // namespace

}  // namespace Function_Surface_test
