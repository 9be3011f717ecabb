// PNG and JPEG pages of a TXTR chunk written by the archive writer, loaded
// through the load passes onto the GL device (EGL on Mesa) and drawn with
// point filtering: every pixel drawn is the decoder's pixel of the page.
#include <gtest/gtest.h>

#include <vector>

#include "Archive/ArchiveReader.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/PageQuad.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Host/Host_Video.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/ArchiveImages.h"

namespace GlDevice_ArchivePages_test {

using namespace archive;

namespace {

constexpr int kWidth = 48, kHeight = 40, kPage = 16;

// Red grows with x and green with y in steps of 16, and blue is x * y, at most 225, so a shifted,
// flipped or transposed page gives other pixels. Opaque, x = 3 and y = 2 give 0xFF302006.
std::vector<uint32_t> PagePixels(bool opaque)
{
    std::vector<uint32_t> p;
    for (int y = 0; y < kPage; ++y)
        for (int x = 0; x < kPage; ++x)
            p.push_back((opaque ? 0xFF000000u : uint32_t(0x40 + 8 * x) << 24) | uint32_t(x * 16) << 16 |
                        uint32_t(y * 16) << 8 | uint32_t((x * y) & 0xFF));
    return p;
}

TEST(GlArchivePages, PngAndJpegPagesDrawAsDecoded)
{
    auto video = Host_CreateVideo(true);
    ASSERT_TRUE(video) << "no off-screen GL context (EGL on Mesa)";
    HostVideoConfig config;
    config.width = kWidth, config.height = kHeight, config.headless = true;
    ASSERT_TRUE(video->Open(config));
    auto device = GpuDevice_CreateGl(video.get());
    ASSERT_TRUE(device);
    // Installed as a bare pointer while the local still owns the device, so it is uninstalled
    // before the test ends.
    GpuDevice_Set(device.get());
    VertexBatch_FreeAll();
    CGpuState::Reset();
    CGpuState::SetFilterAllSamplers(false);
    Draw_SetAlpha(1.0f);
    Draw_SetDepth(0.0f);

    // JPEG loses detail, so the expected pixels are decoded from these same bytes below and not
    // taken from PagePixels.
    const std::vector<std::vector<uint8_t>> pages = {
        ArchiveImage_Png(kPage, kPage, PagePixels(true)),
        ArchiveImage_Jpeg(kPage, kPage, PagePixels(true), 80),
    };
    CArchiveWriter w = MinimalArchive();
    w.Chunk("TPAG").Data().clear();
    const int16_t s = kPage;
    // Both items take the whole page at its own size, so one texel falls on one pixel; they differ
    // only in the page they name.
    WriteTexturePages(w, {PageItemDesc{.x = 0, .y = 0, .w = s, .h = s, .cw = s, .ch = s, .uw = s, .uh = s, .page = 0},
                          PageItemDesc{.x = 0, .y = 0, .w = s, .h = s, .cw = s, .ch = s, .uw = s, .uh = s, .page = 1}});
    WriteTextures(w, {TextureDesc{0, 0, pages[0]}, TextureDesc{0, 0, pages[1]}}, false);
    {
        CLoadedArchive a(w.Build());
        ASSERT_TRUE(a.result) << a.debug.text;
        CArchiveReader r(a.Bytes().data(), a.Bytes().size());
        for (int page = 0; page < 2; ++page) {
            DecodedImage expected;
            ASSERT_TRUE(Image_Decode(pages[size_t(page)].data(), pages[size_t(page)].size(), expected));
            uint32_t offset = 0;
            // Entries start 4 bytes into the list and take 4 bytes each, so page 1 is read at list
            // + 8. The value is an offset from the start of the archive's bytes.
            ASSERT_TRUE(r.U32(GameArchive_Get().texturePageList + 4 + 4 * uint32_t(page), &offset));
            // Points into the loaded bytes, so it holds only while a lives.
            auto* item = reinterpret_cast<TexturePageItem*>(a.Bytes().data() + offset);
            ASSERT_NE(TextureList_GetHandle(item->Get(TexturePageItem::TextureId)), nullptr) << page;

            device->BeginFrame();
            const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            // One unit is one pixel with y downwards, moved half a pixel left and up: x = 5 lands
            // 4.5 pixels from the left edge. Depth 0 maps to 0.5.
            float p[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1 / 32000.0f, 0,
                           -1 - 1.0f / kWidth, 1 + 1.0f / kHeight, 0.5f, 1};
            device->SetTransform(GpuTransform_World, identity);
            device->SetTransform(GpuTransform_View, identity);
            device->SetTransform(GpuTransform_Projection, p);
            device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
            ASSERT_TRUE(PageQuad_Draw(item, 5, 7));
            VertexBatch_Flush();
            VertexBatch_EndFrame();
            std::vector<uint32_t> frame;
            // Texture 0 is the frame. Reading from the quad's own corner makes index i the same
            // pixel in frame and in expected.pixels.
            ASSERT_TRUE(device->ReadTexture(0, 5, 7, kPage, kPage, frame));
            int wrong = 0;
            // Every mismatch is counted, but only the first four are printed.
            for (size_t i = 0; i < frame.size(); ++i)
                if (frame[i] != expected.pixels[i] && ++wrong <= 4)
                    ADD_FAILURE() << "page " << page << " pixel " << i << ": 0x" << std::hex << frame[i] << " not 0x"
                                  << expected.pixels[i];
            EXPECT_EQ(wrong, 0) << "page " << page;
        }
        // Frees the page textures while the device is still installed and the archive still
        // loaded.
        TextureList_FreeAll();
    }
    VertexBatch_FreeAll();
    CGpuState::Reset();
    GpuDevice_Set(nullptr);
}

} // namespace

}  // namespace GlDevice_ArchivePages_test
