// Surfaces and the screen read back on the GL device: clipping of reads and
// writes, copies, the colour order scripts see, and the orientation of rows
// from a surface to the screen to a saved PNG, off-screen and in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueTestUtil.h"
#include "Function/Function_Groups.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "IO/FileAreaFixture.h"
#include "Platform/MemoryManager.h"
#include "e2e/VirtualDisplay.h"

namespace Surface_ReadBack_test {

namespace {

// Pixels are held as 0xAARRGGBB, so red sits in bits 16 to 23 here. Scripts see the reverse order
// with red in the low byte, which is why kRed is expected as 255 and kBlue as 0xFF0000 in the
// script-side checks below.
constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// Gives each pixel a colour that names its own place: the row goes in the green byte, the column
// in the blue. Pattern(8, 5) is 0xFF000508, so a shifted or flipped copy shows up as a wrong
// value. Coordinates must stay below 256, or x would spill into the row's byte.
uint32_t Pattern(int x, int y)
{
    return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
}

// The runner's graphics on a GL device (off-screen, or in a window), with
// the surface, screen and buffer builtins and a save area.
class SurfaceGl : public fa::FileAreaTest {
protected:
    // An ASSERT in here only leaves Open itself. Both fixtures call it last in SetUp, where a
    // fatal failure also keeps gtest from running the test body.
    void Open(bool window)
    {
        m_video = window ? Host_CreateSdlVideo() : Host_CreateVideo(true);
        ASSERT_TRUE(m_video) << "no GL context";
        HostVideoConfig config;
        config.width = 64, config.height = 48, config.headless = !window;
        ASSERT_TRUE(m_video->Open(config));
        ASSERT_TRUE(GR_D3D_Init(m_video.get(), 64, 48, 0));
        ASSERT_TRUE(Screen_BeginFrame());
        Function_Graphics_Register();
        Buffer_RegisterBuiltins();
    }
    // Runs after a failed or skipped SetUp too, hence the test of m_video. Graphics was given the
    // bare pointer m_video.get(), so it is shut down before the video object is destroyed.
    void TearDown() override
    {
        for (RValue& v : m_owned) RValue_Release(&v);
        RValue_Release(&m_result);
        if (m_video) {
            Screen_EndFrame(false);
            Graphics_Shutdown();
        }
        m_video.reset();
        fa::FileAreaTest::TearDown();
    }
    // Looks the builtin up by name and calls it with pointers into args, which is no longer
    // resized by then. The returned reference is to m_result, so it holds only until the next Call
    // overwrites it.
    const RValue& Call(const char* name, std::vector<RValue> args)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        RValue_Release(&m_result);
        RValue_SetUndefined(&m_result);
        Builtin_CallById(nullptr, nullptr, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }
    // A result that is not a VALUE_REAL is read through its 64-bit integer field, so callers can
    // compare either kind as a double.
    double Num(const char* name, std::vector<RValue> args)
    {
        const RValue& r = Call(name, std::move(args));
        return r.kind == VALUE_REAL ? r.val : double(r.v64);
    }
    static RValue R(double d) { return vt::Real(d); }
    // Call does not release its arguments, so the string is kept in m_owned until TearDown
    // releases it.
    RValue S(const char* text)
    {
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }
    PlatformTexture* Texture(int id) { return TextureList_GetHandle(SurfaceTable_GetTexture(id)); }
    int Surface(int w, int h) { return int(Num("surface_create", {R(w), R(h)})); }
    // The block must hold w * h pixels even when part of the rectangle lies outside the texture.
    void Write(int id, const std::vector<uint32_t>& block, int x, int y, int w, int h)
    {
        Texture_WritePixels(block.data(), Texture(id), x, y, w, h);
    }
    // Copies the returned block into a vector and frees it through MemoryManager. A refused read
    // gives an empty vector, on which the callers' at(0) throws and fails the test instead of
    // reading stray memory.
    std::vector<uint32_t> Read(int id, int x, int y, int w, int h)
    {
        uint32_t* block = D3DTexture_ReadPixels(Texture(id), x, y, w, h);
        if (!block) return {};
        std::vector<uint32_t> out(block, block + size_t(w) * size_t(h));
        MemoryManager_Free(block);
        return out;
    }
    int PatternSurface(int w, int h)
    {
        const int s = Surface(w, h);
        std::vector<uint32_t> block(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) block[size_t(y * w + x)] = Pattern(x, y);
        Write(s, block, 0, 0, w, h);
        return s;
    }
    // Decodes a file from the save area into 0xAARRGGBB pixels, row 0 first. A failed decode is
    // only recorded, so callers assert the size before they index far into the pixels.
    DecodedImage SavedPng(const char* name)
    {
        const std::string bytes = fa::ReadAll(save / name);
        DecodedImage image;
        EXPECT_TRUE(PNG_Decode(bytes.data(), bytes.size(), image, false)) << name;
        return image;
    }

    // Top half red, bottom half blue, written through buffer_set_surface;
    // then row 0 must read red through the surface, the buffer, and the
    // screen once the surface is drawn onto it and saved.
    void CheckOrientation()
    {
        const int s = Surface(16, 8);
        const double buffer = Num("buffer_create", {R(16 * 8 * 4), R(0), R(1)});
        // The first 16 * 4 = 64 pixels are rows 0 to 3, so the colour changes exactly between rows
        // 3 and 4.
        for (int i = 0; i < 16 * 8; ++i)
            Call("buffer_poke", {R(buffer), R(i * 4), R(5), R(i < 16 * 4 ? kRed : kBlue)});
        Call("buffer_set_surface", {R(buffer), R(s), R(0), R(0), R(0)});
        EXPECT_EQ(Num("surface_getpixel", {R(s), R(0), R(0)}), 255) << "row 0 is red";
        EXPECT_EQ(Num("surface_getpixel", {R(s), R(0), R(7)}), 0xFF0000) << "row 7 is blue";

        // A second buffer takes the read-back, so the values poked into the first one cannot make
        // the check pass.
        const double out = Num("buffer_create", {R(16 * 8 * 4), R(0), R(1)});
        Call("buffer_get_surface", {R(out), R(s), R(0), R(0), R(0)});
        EXPECT_EQ(Num("buffer_peek", {R(out), R(0), R(5)}), double(kRed));
        // Byte 16 * 7 * 4 = 448 is the first pixel of row 7, the last row.
        EXPECT_EQ(Num("buffer_peek", {R(out), R(16 * 7 * 4), R(5)}), double(kBlue));

        // Black around the surface lets the last check below prove that the drawing stops after
        // row 7.
        Screen_Clear(0xFF000000u, 1.0f, 0, 7);
        Call("draw_surface", {R(s), R(0), R(0)});
        Call("screen_save", {S("orientation.png")});
        const DecodedImage shot = SavedPng("orientation.png");
        ASSERT_EQ(shot.width, 64);
        ASSERT_EQ(shot.height, 48);
        EXPECT_EQ(shot.pixels[0], kRed);
        // Pixels (15, 3) and (0, 4) lie on either side of the colour change; a picture saved
        // upside down would fail here.
        EXPECT_EQ(shot.pixels[3 * 64 + 15], kRed);
        EXPECT_EQ(shot.pixels[4 * 64], kBlue);
        EXPECT_EQ(shot.pixels[7 * 64 + 15], kBlue);
        EXPECT_EQ(shot.pixels[8 * 64], 0xFF000000u);
    }

    std::unique_ptr<IHostVideo> m_video;
    RValue m_result{};
    std::vector<RValue> m_owned;
};

class SurfaceOffScreen : public SurfaceGl {
protected:
    void SetUp() override
    {
        SurfaceGl::SetUp();
        Open(false);
    }
};

// Does all the reads, writes and copies first and compares afterwards, so the table of checks at
// the end can be read as one list.
TEST_F(SurfaceOffScreen, ReadsWritesAndCopiesClipAsScriptsExpect)
{
    const int red = Surface(4, 4);
    Write(red, std::vector<uint32_t>(16, kRed), 0, 0, 4, 4);
    const int texture = PatternSurface(64, 64);

    // White on the frame, read through the room-to-screen mapping.
    Screen_Clear(0xFFFFFFFFu, 1.0f, 0, 7);

    // A negative origin is moved to 0 and the size kept: the block is still 10 by 10 and runs from
    // Pattern(0, 0) to Pattern(9, 9). An overhang on the far side, as in the next read, keeps its
    // origin and is padded with zeros instead.
    const std::vector<uint32_t> atMinus5 = Read(texture, -5, -5, 10, 10);
    const std::vector<uint32_t> at60 = Read(texture, 60, 60, 10, 10);
    // The size is passed by pointer, so the checks also cover that a refused read leaves both
    // numbers at 5.
    int w = 5, h = 5;
    uint32_t* beyond = Screen_ReadPixels(64, 48, 70, 0, &w, &h);

    const int small = Surface(8, 8);
    Write(small, std::vector<uint32_t>(64, 0xFF000000u), 0, 0, 8, 8);
    // Only the 4 by 4 corner from (4, 4) to (7, 7) fits the surface; the other pixels of the 12 by
    // 12 block are dropped.
    Write(small, std::vector<uint32_t>(144, 0xFF123456u), 4, 4, 12, 12);

    const int destination = Surface(64, 64);
    // Zeroed first, so that a column the copy does not reach can be told from a copied one:
    // Pattern is never 0.
    Write(destination, std::vector<uint32_t>(64 * 64, 0), 0, 0, 64, 64);
    // Destination column x receives source column x + 8. Column 0 gets 8, column 55 gets 63, and
    // column 56 has no source left.
    Call("surface_copy", {R(destination), R(-8), R(0), R(texture)});

    // Within one surface, overlapping: the source is read before it is overwritten.
    const int strip = PatternSurface(32, 1);
    // Columns 0 to 15 go to 2 to 17. Copying in place from left to right would drag the first two
    // pixels along and leave Pattern(1, 0) in column 17, where Pattern(15, 0) is expected.
    Call("surface_copy_part", {R(strip), R(2), R(0), R(strip), R(0), R(0), R(16), R(1)});

    // Each row: what is checked, what came back, what scripts expect.
    auto check = [](const char* what, double got, double want) { EXPECT_EQ(got, want) << what; };
    // 4278190335 is 0xFF0000FF: alpha on top and red in the low byte. It exceeds a signed 32-bit
    // integer, so the value has to come back unsigned.
    check("surface_getpixel_ext of opaque red", Num("surface_getpixel_ext", {R(red), R(1), R(1)}), 4278190335.0);
    check("surface_getpixel of opaque red", Num("surface_getpixel", {R(red), R(1), R(1)}), 255);
    check("surface_getpixel outside", Num("surface_getpixel", {R(red), R(4), R(0)}), 0);
    check("draw_getpixel of white", Num("draw_getpixel", {R(3), R(3)}), 16777215);
    check("draw_getpixel_ext of white", Num("draw_getpixel_ext", {R(3), R(3)}), 4294967295.0);
    check("(-5,-5) block size", double(atMinus5.size()), 100);
    check("(-5,-5) block origin is the texture's", atMinus5.empty() ? -1 : double(atMinus5[0]), double(Pattern(0, 0)));
    check("(-5,-5) block far corner", atMinus5.empty() ? -1 : double(atMinus5[99]), double(Pattern(9, 9)));
    check("(60,60) top-left", at60.empty() ? -1 : double(at60[0]), double(Pattern(60, 60)));
    // Index 3 * 10 + 3 is row 3, column 3 of the block, which is texture pixel (63, 63), the last
    // one inside.
    check("(60,60) last inside", at60.empty() ? -1 : double(at60[3 * 10 + 3]), double(Pattern(63, 63)));
    check("(60,60) right of the texture", at60.empty() ? -1 : double(at60[4]), 0);
    check("(60,60) below the texture", at60.empty() ? -1 : double(at60[4 * 10]), 0);
    check("screen read beyond the width", beyond ? 1 : 0, 0);
    check("  keeps the width", double(w), 5);
    check("  keeps the height", double(h), 5);
    check("oversized write lands where it fits", Read(small, 7, 7, 1, 1).at(0), double(0xFF123456u));
    check("oversized write leaves the rest", Read(small, 3, 3, 1, 1).at(0), double(0xFF000000u));
    check("copy to (-8,0) starts at source x 8", Read(destination, 0, 5, 1, 1).at(0), double(Pattern(8, 5)));
    check("copy to (-8,0) ends at source x 63", Read(destination, 55, 5, 1, 1).at(0), double(Pattern(63, 5)));
    check("copy to (-8,0) stops there", Read(destination, 56, 5, 1, 1).at(0), 0);
    check("overlapping copy within a surface", Read(strip, 17, 0, 1, 1).at(0), double(Pattern(15, 0)));
    check("  its first pixel", Read(strip, 2, 0, 1, 1).at(0), double(Pattern(0, 0)));
    MemoryManager_Free(beyond);
}

TEST_F(SurfaceOffScreen, ScreenAndSurfaceSavesWriteTheirPixels)
{
    const int s = PatternSurface(8, 4);
    Call("surface_save", {R(s), S("whole.png")});
    // The part starts at (2, 1) and is 3 by 2, so its last pixel, index 5, is (2 + 2, 1 + 1) = (4,
    // 2) of the surface.
    Call("surface_save_part", {R(s), S("part.png"), R(2), R(1), R(3), R(2)});
    const DecodedImage whole = SavedPng("whole.png"), part = SavedPng("part.png");
    ASSERT_EQ(whole.width, 8);
    EXPECT_EQ(whole.pixels[3 * 8 + 7], Pattern(7, 3));
    ASSERT_EQ(part.width, 3);
    ASSERT_EQ(part.height, 2);
    EXPECT_EQ(part.pixels[0], Pattern(2, 1));
    EXPECT_EQ(part.pixels[5], Pattern(4, 2));

    // The screen is saved opaque, clipped to the client area.
    Screen_Clear(0x00204060u, 1.0f, 0, 7);
    // Columns -10 to 19 leave 20 on the screen, and rows 40 to 69 leave 8 above the bottom edge at
    // 48.
    Call("screen_save_part", {S("screen.png"), R(-10), R(40), R(30), R(30)});
    const DecodedImage screen = SavedPng("screen.png");
    EXPECT_EQ(screen.width, 20);
    EXPECT_EQ(screen.height, 8);
    // The clear colour has red in its low byte, 0x60, and the PNG pixel has it in the third, so
    // the outer two colour bytes change places.
    EXPECT_EQ(screen.pixels[0], 0xFF604020u);
    // Columns -40 to -11 are all off the screen, and an empty rectangle must not leave a file
    // behind.
    Call("screen_save_part", {S("none.png"), R(-40), R(0), R(30), R(30)});
    EXPECT_FALSE(std::filesystem::exists(save / "none.png"));
}

TEST_F(SurfaceOffScreen, StretchedAndGeneralDrawsCoverTheirRectangles)
{
    // Left half red, right half blue.
    const int s = Surface(4, 2);
    Write(s, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}, 0, 0, 4, 2);
    Screen_Clear(0xFF000000u, 1.0f, 0, 7);
    // Four times the size both ways: red covers columns 0 to 7, blue 8 to 15.
    Call("draw_surface_stretched", {R(s), R(0), R(0), R(16), R(8)});
    Call("draw_surface_stretched_ext", {R(s), R(20), R(10), R(8), R(4), R(0xFFFFFF), R(1)});
    // The blue half at twice its size.
    Call("draw_surface_general", {R(s), R(2), R(0), R(2), R(2), R(40), R(0), R(2), R(2), R(0), R(0xFFFFFF),
                                  R(0xFFFFFF), R(0xFFFFFF), R(0xFFFFFF), R(1)});
    // Nothing for a size of nothing.
    Call("draw_surface_stretched", {R(s), R(50), R(20), R(0), R(8)});
    int w = 64, h = 48;
    uint32_t* screen = Screen_ReadPixels(64, 48, 0, 0, &w, &h);
    ASSERT_NE(screen, nullptr);
    // Alpha is forced on, so only the colours are compared. The index relies on the read returning
    // full rows of 64 pixels.
    auto at = [&](int x, int y) { return screen[size_t(y * 64 + x)] | 0xFF000000u; };
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(7, 7), kRed);
    EXPECT_EQ(at(8, 0), kBlue);
    EXPECT_EQ(at(15, 7), kBlue);
    // The black pixels checked next to each drawing prove that it ends at its edge and does not
    // bleed over by one.
    EXPECT_EQ(at(16, 0), 0xFF000000u);
    EXPECT_EQ(at(0, 8), 0xFF000000u);
    EXPECT_EQ(at(20, 10), kRed);
    EXPECT_EQ(at(27, 13), kBlue);
    EXPECT_EQ(at(28, 10), 0xFF000000u);
    EXPECT_EQ(at(40, 0), kBlue);
    EXPECT_EQ(at(43, 3), kBlue);
    EXPECT_EQ(at(44, 0), 0xFF000000u);
    EXPECT_EQ(at(40, 4), 0xFF000000u);
    EXPECT_EQ(at(50, 20), 0xFF000000u);
    MemoryManager_Free(screen);
}

TEST_F(SurfaceOffScreen, RowZeroIsTheTopRowEverywhere)
{
    CheckOrientation();
}

class SurfaceWindowed : public SurfaceGl {
protected:
    void SetUp() override
    {
        // The base SetUp comes before the skip because TearDown, which ends with the base
        // TearDown, runs for a skipped test as well.
        SurfaceGl::SetUp();
        if (!Host_HasDisplay()) SKIP_TWIN_RUNS_IT("no display here; SurfaceWindowedUnderVirtualDisplay runs it on Xvfb");
        Open(true);
    }
};

TEST_F(SurfaceWindowed, RowZeroIsTheTopRowEverywhere)
{
    CheckOrientation();
}

// Covers machines without a display by running this same executable again as a child on a virtual
// one, with only the window test selected.
TEST(SurfaceWindowedUnderVirtualDisplay, RunsTheWindowTest)
{
    if (Host_HasDisplay()) SKIP_TWIN_RUNS_IT("a display exists; the window test ran directly");
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    const std::string exe = Host_ExecutablePath();
    ASSERT_FALSE(exe.empty());
    const std::string log = ::testing::TempDir() + "surface_windowed.txt";
    const std::string suppressions = ::testing::TempDir() + "surface_windowed_lsan.txt";
    // Both paths are put between single quotes in the shell command, and a quote inside one would
    // end the quoting early.
    ASSERT_EQ(exe.find('\''), std::string::npos);
    ASSERT_EQ(log.find('\''), std::string::npos);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child reads it.
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    // The filter needs a dot right after SurfaceWindowed, so it does not match this test and the
    // child cannot start itself again.
    const std::string command = "LSAN_OPTIONS='suppressions=" + suppressions + "' " +
                                OnVirtualDisplay("640x480x24", "'" + exe + "' --gtest_filter='SurfaceWindowed.*'") + " >'" + log +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    // An exit status of 0 is not enough, since a skipped test or a filter that matches nothing
    // also gives 0. The OK line proves that the test ran.
    EXPECT_NE(text.str().find("[       OK ] SurfaceWindowed.RowZeroIsTheTopRowEverywhere"), std::string::npos)
        << text.str();
}

} // namespace

}  // namespace Surface_ReadBack_test
