// Varnholt's main menu drawn in-process on the off-screen GL device for 60
// frames: the sky behind the hills and the room seen through the clear
// parts of a button's label stay as they were in the first frame. The
// menu is made the first room, so that its first frame is the game's
// first. With VARNHOLT_SHOTS=1 both frames are saved as PNG beside the test
// files to look at.
#include "Run/RoomGame.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <fstream>
#include <memory>

#include "TestPaths.h"
#include "Content/PackedArchive.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Host/Host_Video.h"
#include "Platform/MemoryManager.h"

namespace VarnholtMenuFrames_test {

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Pictures for people are asked for with VARNHOLT_SHOTS=1, as in the game's
// own tests.
bool ShotsWanted()
{
    const char* wanted = std::getenv("VARNHOLT_SHOTS");
    return wanted && *wanted && std::string(wanted) != "0";
}

// The archive with rooms 0 and 1 swapped in the room order of its header.
std::vector<uint8_t> MenuFirst(std::vector<uint8_t> bytes)
{
    const CPackedArchive a(bytes);
    const auto header = a.Chunk("GEN8");
    if (!header) {
        ADD_FAILURE() << "no GEN8 chunk";
        return bytes;
    }
    const size_t order = header->first + 0x80;  // header version 14 and later
    EXPECT_GE(a.Bytes()[header->first + 1], 14) << "header version";
    EXPECT_GE(a.U32(order), 2u);
    EXPECT_EQ(a.U32(order + 4), 0u);
    EXPECT_EQ(a.U32(order + 8), 1u);
    const uint32_t menu = 1, setup = 0;
    if (order + 12 > bytes.size()) return bytes;
    std::memcpy(&bytes[order + 4], &menu, 4);
    std::memcpy(&bytes[order + 8], &setup, 4);
    return bytes;
}

class VarnholtMenuFrames : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        m_video = Host_CreateVideo(true);
        ASSERT_TRUE(m_video) << "no off-screen GL context";
        HostVideoConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.headless = true;
        ASSERT_TRUE(m_video->Open(config));
        ASSERT_TRUE(GR_D3D_Init(m_video.get(), kWidth, kHeight, 0));
        // As the game runs: a texture page is decoded when first drawn from,
        // not every page of the archive before the first frame.
        D3DTexture_SetOnDemand(true);
        loaded = std::make_unique<CLoadedArchive>(MenuFirst(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE)));
        ASSERT_TRUE(loaded->result) << loaded->debug.text;
        Run_StartGame();
        // The test reads the application surface as the game would: a game
        // that reads it keeps its room in it (the game's own code, not run
        // here, names it).
        AppSurface_NoteNamed();
    }
    void TearDown() override
    {
        if (m_video) Graphics_Shutdown();
        D3DTexture_SetOnDemand(false);
        m_video.reset();
        CRoomGame::TearDown();
    }

    // The application surface as 0xAARRGGBB pixels, top row first; also
    // written to a PNG of that name in the test folder when pictures are
    // asked for (VARNHOLT_SHOTS=1).
    std::vector<uint32_t> ReadApplicationSurface(const std::string& png)
    {
        std::vector<uint32_t> pixels;
        PlatformTexture* texture = TextureList_GetHandle(SurfaceTable_GetTexture(Surface_ApplicationId()));
        if (!texture) {
            ADD_FAILURE() << "no application surface";
            return pixels;
        }
        uint32_t* block = D3DTexture_ReadPixels(texture, 0, 0, kWidth, kHeight);
        if (!block) {
            ADD_FAILURE() << "nothing read back";
            return pixels;
        }
        pixels.assign(block, block + size_t(kWidth) * kHeight);
        MemoryManager_Free(block);
        if (!ShotsWanted()) return pixels;
        std::vector<uint32_t> rgba = pixels;
        Image_SwapRedBlue(rgba.data(), rgba.size());
        Image_SetOpaque(rgba.data(), rgba.size());
        std::vector<uint8_t> encoded;
        if (PNG_Encode(rgba.data(), kWidth, kHeight, encoded)) {
            const std::string path = ::testing::TempDir() + png;
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()),
                                                        std::streamsize(encoded.size()));
            std::printf("saved %s\n", path.c_str());
        }
        return pixels;
    }

    std::unique_ptr<IHostVideo> m_video;
};

uint32_t Rgb(uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

} // namespace

TEST_F(VarnholtMenuFrames, SkyAndLabelBoxesKeepTheirColoursAfterSixtyFrames)
{
    ASSERT_EQ(Run_CurrentRoomIndex(), 1) << "the main menu runs first";
    struct Spot {
        const char* what;
        int x, y;
    };
    // The sky high above the hills, right of the buttons; inside the box of
    // the "New game" label (317 × 45 at (108, 400)) right of its text; and
    // the room just right of that box in the same row.
    const Spot sky{"sky", 1500, 120}, box{"label box", 400, 440}, beside{"beside the box", 440, 440};
    auto at = [](const std::vector<uint32_t>& p, const Spot& s) { return Rgb(p[size_t(s.y) * kWidth + size_t(s.x)]); };

    Frames(1);
    const std::vector<uint32_t> first = ReadApplicationSurface("varnholt_menu_frame1.png");
    ASSERT_EQ(first.size(), size_t(kWidth) * kHeight);
    Frames(59);
    const std::vector<uint32_t> later = ReadApplicationSurface("varnholt_menu_frame60.png");
    ASSERT_EQ(later.size(), size_t(kWidth) * kHeight);

    for (const Spot& s : {sky, box, beside}) {
        SCOPED_TRACE(s.what);
        EXPECT_NE(at(first, s), 0u) << "not black in the first frame";
        EXPECT_EQ(at(later, s), at(first, s)) << std::hex << "frame 60 against frame 1";
    }
    // The label's clear parts show what lies behind them.
    EXPECT_EQ(at(later, box), at(later, beside)) << std::hex;
}

}  // namespace VarnholtMenuFrames_test
