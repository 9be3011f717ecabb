/*
 * Calls the texture built-ins by name and checks what they return, report or leave in the GPU
 * state. The fixture sets a recording device, so the tests can read the device calls back as a
 * list. Textures come from two sources: a sprite frame in an archive built in memory, whose
 * texture is a pointer handle, and a texture made from pixels, which is known by its id in the
 * texture list. The remaining tests cover settings that belong to no single texture: global scale,
 * sampler states and the stage combine.
 */
#include <gtest/gtest.h>

#include "BuiltinFixture.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

namespace Function_Texture_test {

using namespace archive;

namespace {

class TextureBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Texture_Register();
        GpuDevice_Set(&m_device);
    }
    void TearDown() override
    {
        // The list is emptied while m_device is still the current device; the device is unset
        // after that, and the base fixture goes last.
        TextureList_FreeAll();
        GpuDevice_Set(nullptr);
        CBuiltinTest::TearDown();
    }
    // Collects elements from index 0 until the element pointer comes back null, so an empty array
    // gives an empty vector. It reads val without looking at the kind, so it suits arrays of
    // reals.
    std::vector<double> Reals(RValue& array)
    {
        std::vector<double> out;
        for (int32_t i = 0;; ++i) {
            const RValue* e = RValue_ArrayElementPtr(&array, i);
            if (!e) break;
            out.push_back(e->val);
        }
        return out;
    }
    CRecordingGpuDevice m_device;
};

TEST_F(TextureBuiltins, ArchiveSpriteFramesGiveTheirPageCoordinates)
{
    CArchiveWriter w = MinimalArchive();
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 64, .y = 32, .w = 16, .h = 16, .xo = 2, .yo = 3, .cw = 16, .ch = 16, .uw = 32, .uh = 64, .page = 0}});
    // The page size is the divisor for the coordinates expected below: 256 by 256.
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(256, 256, std::vector<uint32_t>(256 * 256, 0xFF808080u))}},
                  false);
    SpriteDesc sprite;
    sprite.name = "spr";
    sprite.width = sprite.height = 16;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, false);
    CLoadedArchive a(w.Build());
    ASSERT_TRUE(a.result) << a.debug.text;

    // Left 64/256 = 0.25, top 32/256 = 0.125, right (64+16)/256 = 0.3125, bottom (32+16)/256 =
    // 0.1875. Then come the offsets 2 and 3 in pixels, and the shares 16/32 and 16/64.
    EXPECT_EQ(Reals(Call("sprite_get_uvs", {vt::Real(0), vt::Real(0)})),
              (std::vector<double>{0.25, 0.125, 0.3125, 0.1875, 2, 3, 0.5, 0.25}));
    // Frames wrap modulo the frame count.
    EXPECT_EQ(Reals(Call("sprite_get_uvs", {vt::Real(0), vt::Real(7)}))[0], 0.25);

    RValue handle = Call("sprite_get_texture", {vt::Real(0), vt::Real(0)});
    ASSERT_EQ(handle.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(Reals(Call("texture_get_uvs", {handle}))[2], 0.3125);
    // The handle finds its page item for the coordinates, but it is no id of the texture list:
    // exists answers 0 and the width falls back to 1.
    EXPECT_EQ(Num("texture_exists", {handle}), 0);
    EXPECT_EQ(Num("texture_get_width", {handle}), 1);

    Error_ResetState();
    Call("sprite_get_uvs", {vt::Real(5), vt::Real(0)});
    EXPECT_TRUE(LastReportHas("Trying to get texture from non-existing sprite."));
}

TEST_F(TextureBuiltins, TextureIdsAnswerFromTheTextureList)
{
    const uint32_t pixels[100 * 4] = {};
    PlatformImageInfo info;
    PlatformTexture* t = D3DTexture_CreateFromPixels(pixels, 100, 4, &info);
    ASSERT_NE(t, nullptr);
    // The 100 pixel width is padded to 128, so the image covers part of the texture.
    EXPECT_EQ(info.width, 128);
    const int id = TextureList_Add(t, 100, 4);
    // The texel size comes from the padded size while the entry keeps 100 by 4. The width answered
    // below is therefore 100/128 = 0.78125, and the height is 1.
    TextureList_GetEntry(id)->texelWidth = 1.0f / float(info.width);
    TextureList_GetEntry(id)->texelHeight = 1.0f / float(info.height);

    EXPECT_EQ(Num("texture_exists", {vt::Real(id)}), 1);
    EXPECT_EQ(Num("texture_get_width", {vt::Real(id)}), 0.78125);
    EXPECT_EQ(Num("texture_get_height", {vt::Real(id)}), 1);
    EXPECT_EQ(Num("texture_exists", {vt::Real(id + 1)}), 0);
    EXPECT_EQ(Num("texture_get_width", {vt::Real(-1)}), 1);
    // A texture id is no page item: the whole texture.
    EXPECT_EQ(Reals(Call("texture_get_uvs", {vt::Real(id)})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
}

TEST_F(TextureBuiltins, GlobalScaleTakesPositivePowersOfTwoOnly)
{
    // One value that is no power of two, then zero and a negative one. After each refusal the
    // scale must still be 1.
    for (double bad : {3.0, 0.0, -2.0}) {
        Error_ClearLastRuntimeMessage();
        Call("texture_global_scale", {vt::Real(bad)});
        EXPECT_STREQ(Error_LastRuntimeMessage(),
                     "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)")
            << bad;
        EXPECT_EQ(TextureGlobalScale_Get(), 1);
        Error_ResetState();
    }
    Error_ClearLastRuntimeMessage();
    Call("texture_global_scale", {vt::Real(4)});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(TextureGlobalScale_Get(), 4);
}

// Filter and addressing per sampler and for all of them, as the cache holds
// them for the next flush; a sampler outside 0-7 changes nothing.
TEST_F(TextureBuiltins, InterpolationAndRepeatSettersReachTheSamplerStates)
{
    const auto filter = [](uint32_t s) { return CGpuState::GetSamplerState(s, GpuSS_MagFilter); };
    const auto addressU = [](uint32_t s) { return CGpuState::GetSamplerState(s, GpuSS_AddressU); };
    Call("texture_set_interpolation", {vt::Real(1)});
    Call("texture_set_repeat", {vt::Real(0)});
    for (uint32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(filter(s), 1u) << s;
        EXPECT_EQ(addressU(s), 1u) << s;  // clamp
    }
    Call("texture_set_interpolation_ext", {vt::Real(3), vt::Real(0)});
    Call("texture_set_repeat_ext", {vt::Real(7), vt::Real(1)});
    // -1 and 8 lie just outside the range. Sampler 0 still clamping at the end shows that -1 is
    // not taken as the first sampler.
    Call("texture_set_repeat_ext", {vt::Real(-1), vt::Real(1)});
    Call("texture_set_interpolation_ext", {vt::Real(8), vt::Real(0)});
    EXPECT_EQ(filter(3), 0u);
    EXPECT_EQ(filter(2), 1u);
    EXPECT_EQ(addressU(7), 0u);  // wrap
    EXPECT_EQ(addressU(6), 1u);
    EXPECT_EQ(addressU(0), 1u);
}

TEST_F(TextureBuiltins, BlendingSetsTheStageCombineAfterAFlush)
{
    m_device.ClearCalls();
    Call("texture_set_blending", {vt::Real(0)});
    const auto off = m_device.CallsNamed("SetTextureStageState");
    // The size is asserted before off[0] is read. Between off and on, the first call differs in
    // its last argument: 2, then 4.
    ASSERT_EQ(off.size(), 2u);
    EXPECT_EQ(off[0].args, (std::vector<double>{0, 1, 2}));  // colour: texture alone
    m_device.ClearCalls();
    Call("texture_set_blending", {vt::Real(1)});
    EXPECT_EQ(m_device.CallsNamed("SetTextureStageState")[0].args, (std::vector<double>{0, 1, 4}));
}

} // namespace

}  // namespace Function_Texture_test
