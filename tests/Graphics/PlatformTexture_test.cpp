/*
 * Exercises textures from creation to release on the recording device, checking both the
 * PlatformTexture record and what the device holds. A record can exist without a device texture:
 * with on-demand creation switched on, the texture is made at its first use and can be unloaded
 * and made again from its source. Tests therefore look at the record first, trigger a use by
 * binding or prefetching, and then read pixels back. Render targets, their stack and the bindings
 * that wait for a draw are covered as well. The on-demand switch and the size limit are shared
 * settings, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Debug/ErrorState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageFixtures.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "GraphicsFixture.h"

namespace PlatformTexture_test {

namespace {

// Builds a raw image block: a 16-byte header with the tag, then width, height and kind as
// little-endian 32-bit numbers at bytes 4, 8 and 12, then the pixels. The size is not compared
// with the pixels given, so a test can build a header that promises more than the block holds.
std::vector<uint8_t> Raw(uint32_t w, uint32_t h, uint32_t kind, std::vector<uint8_t> pixels)
{
    std::vector<uint8_t> b(16 + pixels.size(), 0);
    std::memcpy(b.data(), "RAW ", 4);
    std::copy(pixels.begin(), pixels.end(), b.begin() + 16);
    for (int i = 0; i < 4; ++i) {
        b[4 + size_t(i)] = uint8_t(w >> (8 * i));
        b[8 + size_t(i)] = uint8_t(h >> (8 * i));
        b[12 + size_t(i)] = uint8_t(kind >> (8 * i));
    }
    return b;
}

class PlatformTextureTest : public CGraphicsTest {
protected:
    // The target stack is emptied first, because D3DTexture_Free refuses a texture that is saved
    // in a level. The kept textures are then freed while the device is still installed.
    void TearDown() override
    {
        RenderTarget_PopAll();
        for (PlatformTexture* t : m_made) D3DTexture_Free(t);
        PlatformTexture_ResetState();
        D3DTexture_SetOnDemand(false);
        CGraphicsTest::TearDown();
    }
    // Hands its argument back so that it can wrap a creation call, and lets null through without
    // storing it. TearDown frees what is kept, so a texture that a test frees itself must not go
    // through here.
    PlatformTexture* Keep(PlatformTexture* t)
    {
        if (t) m_made.push_back(t);
        return t;
    }
    void SetMaxSize(int size)
    {
        GpuCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = size;
        m_device.SetCaps(caps);
    }
    // Reads one texel back from the device texture, not from the record's own pixel copy. If the
    // read yields nothing, the odd return value makes the caller's comparison fail visibly as
    // well.
    uint32_t Pixel(const PlatformTexture* t, int x, int y)
    {
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device.ReadTexture(t->texture, x, y, 1, 1, out));
        return out.empty() ? 0xDEADBEEF : out[0];
    }
    std::vector<PlatformTexture*> m_made;
};

TEST_F(PlatformTextureTest, CreatePadsToPowersOfTwoWithinTheDeviceMaximum)
{
    // 300 × 200 is padded to 512 × 256. A device maximum of 256 holds the width to 256, and
    // on-demand creation keeps the exact size.
    struct Case { int max; bool onDemand; int w, h; } cases[] = {
        {256, false, 256, 256}, {4096, false, 512, 256}, {4096, true, 300, 200},
    };
    for (const Case& c : cases) {
        SetMaxSize(c.max);
        D3DTexture_SetOnDemand(c.onDemand);
        PlatformTexture* t = Keep(D3DTexture_Create(300, 200, 1, 0, 6));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, c.w) << c.max;
        EXPECT_EQ(t->height, c.h) << c.max;
        EXPECT_EQ(t->pixelBytes, size_t(c.w) * size_t(c.h) * 4);
        // On demand the device texture waits for the first use.
        EXPECT_EQ(t->texture == 0, c.onDemand);
        // Binding counts as a use, so after it the on-demand texture exists as well.
        D3DTexture_SetStage(0, t);
        EXPECT_NE(t->texture, 0u);
    }
    SetMaxSize(0);
    EXPECT_EQ(D3DTexture_MaxSize(), 8192);  // a device reporting no maximum
    // A render target keeps its size exactly.
    SetMaxSize(4096);
    D3DTexture_SetOnDemand(false);
    // 300 is no power of two, yet the width stays: padding does not apply to render targets.
    PlatformTexture* target = Keep(D3DTexture_Create(300, 200, 1, PlatformTexture_RenderTargetFlag, 6));
    EXPECT_EQ(target->width, 300);
    EXPECT_EQ(target->flags & PlatformTexture_DefaultPool, PlatformTexture_DefaultPool);
}

TEST_F(PlatformTextureTest, RawBlocksAreConvertedIntoACopy)
{
    const std::vector<uint8_t> block = Raw(1, 1, 0, {0x11, 0x22, 0x33, 0x44});
    const std::vector<uint8_t> before = block;
    for (bool onDemand : {false, true}) {
        D3DTexture_SetOnDemand(onDemand);
        // The same block is loaded twice in both modes. If the conversion changed the caller's
        // bytes, the second texture or the comparison with the saved copy would show it.
        for (int copy = 0; copy < 2; ++copy) {
            PlatformImageInfo info;
            PlatformTexture* t = Keep(D3DTexture_CreateFromData(block.data(), block.size(), &info, 0));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(info.width, 1);
            EXPECT_EQ(info.bits, 32);
            D3DTexture_SetStage(0, t);
            // Blue 0x11, green 0x22, red 0x33, alpha 0x44 as the device's ARGB word.
            EXPECT_EQ(Pixel(t, 0, 0), 0x44332211u) << "on demand " << onDemand << ", texture " << copy;
        }
    }
    EXPECT_EQ(block, before);

    // Kind 1: four 4-bit fields per pixel, reversed into A4R4G4B4.
    D3DTexture_SetOnDemand(false);
    const std::vector<uint8_t> sixteen = Raw(1, 1, 1, {0x21, 0x43});  // fields 1, 2, 3, 4 from the low bits
    PlatformTexture* t16 = Keep(D3DTexture_CreateFromData(sixteen.data(), sixteen.size(), nullptr, 0));
    ASSERT_NE(t16, nullptr);
    EXPECT_EQ(t16->format, 11);
    EXPECT_EQ(m_device.TextureFormat(t16->texture), 11);
    // The two bytes form the word 0x4321. Reversing its four fields gives 0x1234, and reading back
    // widens a 4-bit field to eight bits by doubling its digit, so the result is 0x11223344.
    EXPECT_EQ(Pixel(t16, 0, 0), 0x11223344u);

    // The 2 × 2 block needs 16 bytes of pixels and has four. 0x10000 × 0x10000 × 4 is 2^34, which
    // is 0 in 32 bits, so a product of that width would look small enough. The last block ends
    // inside the 16-byte header.
    const std::vector<std::vector<uint8_t>> refused = {
        Raw(1, 1, 2, {1, 2, 3, 4}),                       // unknown kind
        Raw(2, 2, 0, {1, 2, 3, 4}),                       // pixels past the block
        Raw(0x10000, 0x10000, 0, {1, 2, 3, 4}),           // a size whose product overflows
        std::vector<uint8_t>(block.begin(), block.begin() + 12),
    };
    for (const auto& r : refused) EXPECT_EQ(D3DTexture_CreateFromData(r.data(), r.size(), nullptr, 0), nullptr);
}

TEST_F(PlatformTextureTest, EncodedImagesComeFromTheDecoders)
{
    const auto png = fixture::PngArgb(4, 2, {1, 2, 3, 4, 5, 6, 7, 0x80FFFFFF});
    PlatformImageInfo info;
    PlatformTexture* t = Keep(D3DTexture_CreateFromData(png.data(), png.size(), &info, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    // Texel (3, 1) of an image four wide is number 1 * 4 + 3 = 7, the last value given. Its half
    // alpha shows that the alpha channel arrives too.
    EXPECT_EQ(Pixel(t, 3, 1), 0x80FFFFFFu);

    // On demand, the size is divided by the global scale and the image is
    // decoded when the texture is first used.
    TextureGlobalScale_Set(2);
    D3DTexture_SetOnDemand(true);
    PlatformTexture* lazy = Keep(D3DTexture_CreateFromData(png.data(), png.size(), &info, 0));
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->width, 2);
    EXPECT_EQ(lazy->height, 1);
    EXPECT_EQ(lazy->texture, 0u);
    D3DTexture_Prefetch(lazy);
    ASSERT_NE(lazy->texture, 0u);
    // Unloading drops the device texture but leaves the record usable, so EnsureCreated can make
    // the texture again.
    D3DTexture_Unload(lazy);
    EXPECT_EQ(lazy->texture, 0u);
    D3DTexture_EnsureCreated(lazy);
    EXPECT_NE(lazy->texture, 0u);

    // An unreadable PNG on demand: a 1 × 1 texture that is never made.
    std::vector<uint8_t> broken(png.begin(), png.begin() + 20);
    // Byte 12 of a PNG is the first letter of its first chunk's type, so the header chunk is no
    // longer recognised and no size can be read.
    broken[12] = 'X';
    PlatformTexture* unreadable = Keep(D3DTexture_CreateFromData(broken.data(), broken.size(), &info, 0));
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->width, 1);
    EXPECT_EQ(unreadable->height, 1);
    D3DTexture_SetStage(0, unreadable);
    EXPECT_EQ(unreadable->texture, 0u);

    const uint8_t junk[] = {'n', 'o', 'n', 'e', 0, 0, 0, 0};
    D3DTexture_SetOnDemand(false);
    EXPECT_EQ(D3DTexture_CreateFromData(junk, sizeof junk, &info, 0), nullptr);
}

TEST_F(PlatformTextureTest, OnDemandPngsReachTheTextureBandByBand)
{
    // Taller than several bands of decoded rows, with a different colour in every row.
    const int w = 3, h = 150;
    std::vector<uint32_t> argb;
    // The row number goes into green and the column into blue, so a texel tells where it came
    // from. The height must stay below 256 for the row to fit its byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) argb.push_back(0xFF000000u | uint32_t(y) << 8 | uint32_t(x));
    const auto png = fixture::PngArgb(w, h, argb);
    D3DTexture_SetOnDemand(true);
    PlatformTexture* t = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    ASSERT_NE(t, nullptr);
    D3DTexture_Prefetch(t);
    ASSERT_NE(t->texture, 0u);
    // The rows lie on both sides of 64 and 128, with the first and the last row added, where a
    // lost or repeated row between bands would show.
    for (int y : {0, 63, 64, 65, 127, 128, 149})
        for (int x : {0, 2}) EXPECT_EQ(Pixel(t, x, y), argb[size_t(y * w + x)]) << x << "," << y;

    // Described at half size, made at full scale: the record's corner of the image.
    TextureGlobalScale_Set(2);
    PlatformTexture* half = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    TextureGlobalScale_Set(1);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->width, 1);
    ASSERT_EQ(half->height, 75);
    D3DTexture_Prefetch(half);
    ASSERT_NE(half->texture, 0u);
    // The image is cut to the record's size, not shrunk. Row 74 of the texture is row 74 of the
    // source, value 74 * 3 = 222.
    EXPECT_EQ(Pixel(half, 0, 74), argb[size_t(74 * w)]);

    // Broken past its first rows: no texture is made or left behind.
    const size_t live = m_device.LiveTextureCount();
    std::vector<uint8_t> cut(png.begin(), png.end() - 40);
    PlatformTexture* broken = Keep(D3DTexture_CreateFromData(cut.data(), cut.size(), nullptr, 0));
    ASSERT_NE(broken, nullptr);
    // The header is still whole, so the record gets its true height; the damage shows when the
    // rows are decoded.
    EXPECT_EQ(broken->height, h);
    D3DTexture_Prefetch(broken);
    EXPECT_EQ(broken->texture, 0u);
    EXPECT_EQ(m_device.LiveTextureCount(), live);
}

TEST_F(PlatformTextureTest, UploadAndUpdateRectGoThroughThePixelCopy)
{
    PlatformTexture* t = Keep(D3DTexture_Create(3, 2, 1, 0, 6));  // 4 × 2 on the device
    const uint32_t pixels[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(D3DTexture_Upload(t, 0, 3, 2, pixels));
    // The source rows are three wide and the texture rows four. The fourth value must therefore
    // land at the start of the second row, and the padding texel at the end of the first row stays
    // 0.
    EXPECT_EQ(Pixel(t, 0, 1), 4u);
    EXPECT_EQ(Pixel(t, 3, 0), 0u);
    reinterpret_cast<uint32_t*>(t->pixels)[1] = 99;
    reinterpret_cast<uint32_t*>(t->pixels)[2] = 98;
    m_device.ClearCalls();
    // The right edge is -5 + 7 = 2 and the bottom edge -5 + 6 = 1. Texel 1 lies inside and takes
    // its new value 99; texel 2 was changed in the copy as well but lies outside, so the device
    // keeps 3.
    EXPECT_TRUE(D3DTexture_UpdateRect(t, -5, -5, 7, 6));  // clipped to (0, 0)-(2, 1)
    EXPECT_EQ(Pixel(t, 1, 0), 99u);
    EXPECT_EQ(Pixel(t, 2, 0), 3u);
    EXPECT_FALSE(D3DTexture_UpdateRect(nullptr, 0, 0, 1, 1));
}

TEST_F(PlatformTextureTest, BindingAStaleTargetResolvesItOnce)
{
    PlatformTexture* target = Keep(D3DTexture_Create(16, 16, 1, PlatformTexture_RenderTargetFlag, 6));
    // Having been the render target marks the texture stale. The first bind afterwards resolves it
    // and clears the mark, so the second bind has nothing to resolve.
    ASSERT_TRUE(RenderTarget_Set(0, target));
    RenderTarget_Set(0, nullptr);
    m_device.ClearCalls();
    D3DTexture_SetStage(0, target);
    D3DTexture_SetStage(0, target);
    EXPECT_EQ(m_device.CallsNamed("ResolveTarget").size(), 1u);
    EXPECT_EQ(m_device.BoundTexture(0), target->texture);

    m_device.ClearCalls();
    // Stage 9 does not exist, so the call is dropped before it reaches the device.
    D3DTexture_SetStage(9, target);
    EXPECT_TRUE(m_device.CallsNamed("BindTexture").empty());
}

TEST_F(PlatformTextureTest, RenderTargetStack)
{
    PlatformTexture* a = Keep(D3DTexture_Create(8, 8, 1, PlatformTexture_RenderTargetFlag, 6));
    PlatformTexture* b = Keep(D3DTexture_Create(8, 8, 1, PlatformTexture_RenderTargetFlag, 6));
    // Popping an empty stack is refused and reported by the return value.
    EXPECT_FALSE(RenderTarget_Pop());
    // This level saves the state without a target and the next one saves a. That is why one Pop
    // goes from b back to a.
    ASSERT_TRUE(RenderTarget_Push());
    RenderTarget_Set(0, a);
    ASSERT_TRUE(RenderTarget_Push());
    RenderTarget_Set(0, b);
    EXPECT_EQ(RenderTarget_Current(0), b);
    ASSERT_TRUE(RenderTarget_Pop());
    EXPECT_EQ(RenderTarget_Current(0), a);
    EXPECT_TRUE(a->flags & PlatformTexture_Stale);

    // a is saved in a level: freeing it is refused and it stays whole.
    ASSERT_TRUE(RenderTarget_Push());
    D3DTexture_Free(a);
    EXPECT_NE(std::string(Error_GetLastText()).find(
                  "Cannot free this surface - call surface_reset_target before calling surface_free"),
              std::string::npos);
    EXPECT_NE(a->texture, 0u);
    // Emptying the stack goes back to the first saved state, no target at all. It also releases a,
    // which TearDown can then free.
    RenderTarget_PopAll();
    EXPECT_EQ(RenderTarget_Depth(), 0);
    EXPECT_EQ(RenderTarget_Current(0), nullptr);

    // The stack holds eight levels. A ninth Push is refused and leaves the depth as it was.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(RenderTarget_Push()) << i;
    EXPECT_FALSE(RenderTarget_Push());
    EXPECT_EQ(RenderTarget_Depth(), 8);
}

TEST_F(PlatformTextureTest, TexturesUnusedSinceASpanBeganAreDroppedAndRemadeFromTheirSource)
{
    const auto png = fixture::PngArgb(2, 2, {0xFF102030u, 2, 3, 0xFF405060u});
    D3DTexture_SetOnDemand(true);
    PlatformTexture* kept = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    PlatformTexture* old = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    PlatformTexture* target = Keep(D3DTexture_Create(4, 4, 1, PlatformTexture_RenderTargetFlag, 6));
    const uint32_t pixels[4] = {7, 8, 9, 10};
    PlatformTexture* made = Keep(D3DTexture_CreateFromPixels(pixels, 2, 2, nullptr));
    ASSERT_TRUE(kept && old && target && made);
    // All four are bound in turn so that their device textures exist before the span starts;
    // otherwise there would be nothing to unload.
    for (PlatformTexture* t : {kept, old, target, made}) D3DTexture_SetStage(0, t);
    ASSERT_NE(old->texture, 0u);

    // Only the texture made from a kept source and not used in the new span goes.
    D3DTexture_BeginUseSpan();
    D3DTexture_SetStage(0, kept);
    // The result is the number of bytes released: 2 × 2 texels of four bytes for the one texture
    // dropped. The second call, below, finds nothing more and returns 0.
    EXPECT_EQ(D3DTexture_UnloadUnused(), 2u * 2u * 4u);
    EXPECT_EQ(old->texture, 0u);
    EXPECT_NE(kept->texture, 0u);
    // The target and the texture made from plain pixels were not used in the new span either, but
    // they have no encoded source to be remade from, so they stay.
    EXPECT_NE(target->texture, 0u);
    EXPECT_NE(made->texture, 0u);
    EXPECT_EQ(D3DTexture_UnloadUnused(), 0u);

    // Drawn from again, it comes back with the same pixels.
    D3DTexture_SetStage(0, old);
    ASSERT_NE(old->texture, 0u);
    EXPECT_EQ(Pixel(old, 1, 1), 0xFF405060u);

    // Textures made at once stay made.
    D3DTexture_SetOnDemand(false);
    // A new span begins and nothing is bound in it, so the textures count as unused; the result is
    // still 0 because on-demand creation is off.
    D3DTexture_BeginUseSpan();
    EXPECT_EQ(D3DTexture_UnloadUnused(), 0u);
    EXPECT_NE(old->texture, 0u);
}

// A script's binding of a texture not made yet waits for a draw: a stage
// rebound or a texture freed before then is never made; the draw makes and
// binds what still waits, and a made texture is bound at once.
TEST_F(PlatformTextureTest, ScriptBindingsOfTexturesNotMadeYetAreMadeByTheNextDraw)
{
    const auto png = fixture::PngArgb(2, 2, {0xFF102030u, 2, 3, 0xFF405060u});
    D3DTexture_SetOnDemand(true);
    PlatformTexture* snow = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    PlatformTexture* fog = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    PlatformTexture* rebound = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    // This one is not passed to Keep, because the test frees it itself.
    PlatformTexture* freed = D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0);
    PlatformTexture* base = Keep(D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0));
    ASSERT_TRUE(snow && fog && rebound && freed && base);
    // Binding fog here makes its texture, so it is the one that can be bound straight away further
    // down.
    D3DTexture_SetStage(4, fog);
    ASSERT_NE(fog->texture, 0u);

    D3DTexture_SetStageForDraw(1, snow);
    D3DTexture_SetStageForDraw(2, rebound);
    D3DTexture_SetStageForDraw(3, freed);
    D3DTexture_SetStageForDraw(5, fog);
    EXPECT_EQ(snow->texture, 0u);
    EXPECT_EQ(m_device.BoundTexture(1), 0u);
    EXPECT_EQ(m_device.BoundTexture(5), fog->texture) << "a made texture is bound at once";
    // Binding null to stage 2 takes the place of the waiting texture, so the draw finds nothing to
    // make there. Freeing a texture must likewise clear its waiting entry, or the draw would
    // follow a pointer to a freed record.
    D3DTexture_SetStage(2, nullptr);
    D3DTexture_Free(freed);
    VertexBatch_Flush();
    EXPECT_EQ(snow->texture, 0u) << "no draw yet";

    // The earlier flush had an empty batch and so made nothing. The reserved quad gives this one
    // something to draw, and that is what makes and binds the waiting texture.
    ASSERT_NE(VertexBatch_ReserveQuads(base, 1), nullptr);
    VertexBatch_Flush();
    ASSERT_NE(snow->texture, 0u);
    EXPECT_EQ(m_device.BoundTexture(1), snow->texture);
    EXPECT_EQ(Pixel(snow, 1, 1), 0xFF405060u);
    EXPECT_EQ(rebound->texture, 0u);
    EXPECT_EQ(m_device.BoundTexture(2), 0u);
    EXPECT_EQ(m_device.BoundTexture(3), 0u);
}

TEST_F(PlatformTextureTest, FreeingReleasesTheDeviceTextureAndUnlinks)
{
    const size_t live = m_device.LiveTextureCount();
    PlatformTexture* t = D3DTexture_Create(4, 4, 1, 0, 6);
    PlatformTexture* u = D3DTexture_Create(4, 4, 1, 0, 11);
    // New records go to the front of the list, so the first one is the latest made.
    EXPECT_EQ(D3DTexture_First(), u);
    // Format 11 takes two bytes a pixel: 4 × 4 × 2 = 32.
    EXPECT_EQ(u->pixelBytes, 32u);
    EXPECT_EQ(m_device.LiveTextureCount(), live + 2);
    D3DTexture_Free(u);
    D3DTexture_Free(t);
    D3DTexture_Free(nullptr);
    EXPECT_EQ(m_device.LiveTextureCount(), live);
    // A device that refuses leaves no record behind.
    SetMaxSize(2);
    D3DTexture_SetOnDemand(true);
    // With on-demand creation the record is made without asking the device, so the limit of 2 does
    // not stop it.
    PlatformTexture* big = D3DTexture_Create(4, 4, 1, 0, 6);
    D3DTexture_SetOnDemand(false);
    // A render target keeps its exact size instead of being reduced to the limit, so the device
    // refuses 4 × 4. The list must still start with the earlier record, which shows that the
    // failed one was not left linked.
    EXPECT_EQ(D3DTexture_Create(4, 4, 1, PlatformTexture_RenderTargetFlag, 6), nullptr);
    EXPECT_EQ(D3DTexture_First(), big);
    D3DTexture_Free(big);
}

} // namespace

}  // namespace PlatformTexture_test
