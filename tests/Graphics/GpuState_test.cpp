// The render-state cache on the recording device: what reaches the device,
// when, and in what device form; the state stack; fog.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Buffer/IBuffer.h"
#include "Debug/Console.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "GraphicsFixture.h"

namespace GpuState_test {

namespace {

PlatformTexture s_texture{6, 8, 8, 0, 7};

class GpuStateTest : public CGraphicsTest {
protected:
    // The order matters. The base installs the device and resets the cache, the flush then writes
    // what that reset left pending, and clearing the calls comes last, so that a test sees nothing
    // but its own writes.
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        m_savedConsole = Console_Debug();
        Console_SetDebug(&m_console);
        VertexBatch_Flush();  // everything Reset left pending
        m_device.ClearCalls();
    }
    // The console goes back before the fixture is destroyed, because m_console is a member and the
    // global pointer must not outlive it.
    void TearDown() override
    {
        Console_SetDebug(m_savedConsole);
        CGraphicsTest::TearDown();
    }

    // The device render states written, as (state, value) pairs.
    std::vector<std::pair<int, int>> RenderWrites() const
    {
        // The recorded arguments are doubles. A value goes through uint32_t first because
        // 0xFFFFFFFF does not fit an int, and converting it from double directly would be
        // undefined; it comes out as -1, which the test of the restored device relies on.
        std::vector<std::pair<int, int>> out;
        for (const GpuCall& c : m_device.CallsNamed("SetRenderState")) out.emplace_back(int(c.args[0]), int(uint32_t(c.args[1])));
        return out;
    }
    std::string Console() const { return m_console.Text(); }

    TErrStreamConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
};

TEST_F(GpuStateTest, UnchangedOrRevertedValuesCostNoFlushAndNoDeviceCall)
{
    // Both reservations use the same arguments, so the second can extend the first batch unless
    // something flushes in between. A flush caused by the blend call would show as a second draw
    // below.
    VertexBatch_Reserve(4, &s_texture, 24, 6);
    Blend_SetMode(0);  // the factors it already has
    EXPECT_FALSE(CGpuState::AnyPending());
    VertexBatch_Reserve(4, &s_texture, 24, 6);
    VertexBatch_Flush();
    ASSERT_EQ(m_device.Draws().size(), 1u) << "the batch went on";

    // Pending means that the cached value differs from the one last applied, not that a setter was
    // called. Going 0, 1, 0 before a flush therefore ends with nothing pending and nothing to
    // write.
    CGpuState::SetRenderState(GpuRS_DepthTest, 1);
    EXPECT_TRUE(CGpuState::RenderPending(GpuRS_DepthTest));
    CGpuState::SetRenderState(GpuRS_DepthTest, 0);
    EXPECT_FALSE(CGpuState::RenderPending(GpuRS_DepthTest));
    EXPECT_FALSE(CGpuState::AnyPending());
    m_device.ClearCalls();
    VertexBatch_Flush();
    EXPECT_TRUE(RenderWrites().empty());
}

TEST_F(GpuStateTest, StatesReachTheDeviceInItsFormAtTheFlush)
{
    struct Case {
        uint32_t index, value;
        int deviceState, deviceValue;
    };
    // A row gives the cache's state and value, then the device's state number and value. Cull 1
    // becomes value 2 of device state 22, while the out-of-range cull 9 becomes 1. In the same way
    // fill mode 7 falls back to 3 and source blend 18 to 1, and a colour mask of 0x1F loses its
    // fifth bit and becomes 15.
    const Case cases[] = {
        {GpuRS_Cull, 1, 22, 2},          {GpuRS_Cull, 2, 22, 3},         {GpuRS_Cull, 9, 22, 1},
        {GpuRS_FillMode, 2, 8, 2},       {GpuRS_FillMode, 7, 8, 3},      {GpuRS_ShadeMode, 1, 9, 1},
        {GpuRS_ShadeMode, 0, 9, 2},      {GpuRS_SrcBlend, 17, 19, 17},   {GpuRS_SrcBlend, 18, 19, 1},
        {GpuRS_DepthFunc, 0, 23, 8},     {GpuRS_AlphaFunc, 7, 25, 7},    {GpuRS_FogTableMode, 9, 35, 3},
        {GpuRS_ColourWrite, 0x1F, 168, 15}, {GpuRS_StencilFail, 9, 53, 1}, {GpuRS_StencilPass, 8, 55, 8},
        {GpuRS_StencilFunc, 2, 56, 2},   {GpuRS_Lighting, 1, 137, 1},    {GpuRS_DepthWrite, 0, 14, 0},
    };
    for (const Case& c : cases) {
        // The calls are cleared between the setter and the flush, so the write that is compared
        // must come from the flush. A row must also change the value applied before it, or the
        // flush would write nothing; keep that in mind when adding or reordering rows.
        CGpuState::SetRenderState(c.index, c.value);
        m_device.ClearCalls();
        VertexBatch_Flush();
        EXPECT_EQ(RenderWrites(), (std::vector<std::pair<int, int>>{{c.deviceState, c.deviceValue}}))
            << "engine state " << c.index << " = " << c.value;
    }

    // Separate alpha blending is kept and reported, never written.
    for (uint32_t i : {33u, 34u, 35u}) CGpuState::SetRenderState(i, 9);
    m_device.ClearCalls();
    VertexBatch_Flush();
    EXPECT_TRUE(RenderWrites().empty());
    EXPECT_EQ(CGpuState::GetRenderState(35), 9u);
    // The last state is 35. An index past it, the huge one made from -1 included, reads as 0
    // instead of reaching beyond the array.
    EXPECT_EQ(CGpuState::GetRenderState(36), 0u);
    EXPECT_EQ(CGpuState::GetRenderState(uint32_t(-1)), 0u);
}

TEST_F(GpuStateTest, EverySamplersFilterAndAddressReachTheDevice)
{
    // One filter call covers two device states, 5 and 6, and one repeat call covers two more, 1
    // and 2. That makes four writes for sampler 7, and the comparison below also fixes their
    // order.
    CGpuState::SetFilterSampler(7, false);
    CGpuState::SetRepeatSampler(7, false);
    CGpuState::SetSamplerState(7, GpuSS_MaxAniso, 4);  // cached only
    CGpuState::SetFilterSampler(8, false);             // no such sampler: ignored
    VertexBatch_Flush();
    std::vector<std::vector<double>> writes;
    for (const GpuCall& c : m_device.CallsNamed("SetSamplerState")) writes.push_back(c.args);
    // Point filtering is 1 on the device, clamping 3.
    EXPECT_EQ(writes, (std::vector<std::vector<double>>{{7, 5, 1}, {7, 6, 1}, {7, 1, 3}, {7, 2, 3}}));
    EXPECT_EQ(CGpuState::GetSamplerState(7, GpuSS_MaxAniso), 4u);
    EXPECT_EQ(CGpuState::GetSamplerState(8, 0), 0u);
}

TEST_F(GpuStateTest, InvalidationRewritesEveryRenderStateAndSamplerZero)
{
    // No flush follows, so the writes checked here come from the invalidation itself, and it
    // leaves nothing pending behind it.
    CGpuState::InvalidateAll();
    EXPECT_FALSE(CGpuState::AnyPending());
    EXPECT_EQ(RenderWrites().size(), 29u) << "every state with a device form";
    for (const GpuCall& c : m_device.CallsNamed("SetSamplerState")) EXPECT_EQ(c.args[0], 0) << "sampler 0 only";
    // The four are as many as the filter and address calls of the previous test cause for one
    // sampler.
    EXPECT_EQ(m_device.CallsNamed("SetSamplerState").size(), 4u);
}

TEST_F(GpuStateTest, TheStackHoldsThirtyTwoStatesAndItsBottomKeepsTheCurrentState)
{
    // The loop pushes once more than the stack holds. The values 0 to 31 are saved; the push with
    // 32 is refused with the message and leaves the count at 32.
    for (int i = 0; i < 33; ++i) {
        CGpuState::SetRenderState(GpuRS_AlphaRef, uint32_t(i));
        CGpuState::SetSamplerState(3, GpuSS_MipBias, uint32_t(100 + i));
        CGpuState::Push();
    }
    EXPECT_EQ(CGpuState::StackCount(), 32);
    EXPECT_EQ(Console(), "GPU state stack has run out of space\n");
    // Popping starts at 31, the last value that was saved, and walks down. The asserts stop at the
    // first wrong entry, since the later ones would fail with it.
    for (int i = 31; i >= 0; --i) {
        CGpuState::Pop();
        ASSERT_EQ(CGpuState::GetRenderState(GpuRS_AlphaRef), uint32_t(i));
        ASSERT_EQ(CGpuState::GetSamplerState(3, GpuSS_MipBias), uint32_t(100 + i));
    }

    // Past the bottom: the message, and drawing keeps its blend factors and
    // colour mask instead of taking the zeros of an unused entry.
    Blend_SetMode(1);
    CGpuState::Pop();
    // The console text builds up over the test, so the message from the refused push still stands
    // in front of the new one.
    EXPECT_EQ(Console(), "GPU state stack has run out of space\nAttempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(CGpuState::StackCount(), 0);
    // 5 and 2 are the factors that Blend_SetMode(1) set just before the extra Pop.
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_SrcBlend), 5u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DestBlend), 2u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_ColourWrite), 15u);
}

TEST_F(GpuStateTest, PopRestoresAgainstTheAppliedValues)
{
    // The flush applies culling to the device while the saved entry still holds 0. Pop brings 0
    // back to the cache only, so the state must be marked pending by comparing it with the applied
    // 1; the next flush then writes 1 to device state 22, the form for no culling.
    CGpuState::Push();
    CGpuState::SetRenderState(GpuRS_Cull, 1);
    VertexBatch_Flush();
    CGpuState::Pop();
    EXPECT_TRUE(CGpuState::RenderPending(GpuRS_Cull)) << "the device still culls";
    m_device.ClearCalls();
    VertexBatch_Flush();
    EXPECT_EQ(RenderWrites(), (std::vector<std::pair<int, int>>{{22, 1}}));
}

TEST_F(GpuStateTest, FogTakesTheLegacyProjectionsUnitsAndSixteenBitValues)
{
    // With a legacy projection from 1 to 32000, the fog distances become fractions of that range:
    // 1 maps to 0.0 and 32000 to 1.0.
    Projection_SetLegacy({true, 1.0f, 32000.0f});
    Fog_Set(true, 0x0000FF, 1, 32000);
    EXPECT_EQ(GpuState_BitsFloat(CGpuState::GetRenderState(GpuRS_FogStart)), 0.0f);
    EXPECT_EQ(GpuState_BitsFloat(CGpuState::GetRenderState(GpuRS_FogEnd)), 1.0f);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Fog), 1u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_FogTableMode), 3u);
    // The colour comes in with red in its low byte. The cache holds it with red above green and
    // blue and with full alpha, so 0x0000FF becomes 0xFFFF0000.
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_FogColour), 0xFFFF0000u);

    Projection_SetLegacy({false, 1.0f, 32000.0f});
    // Without the legacy projection the distance stays in its own units but keeps just its low
    // sixteen bits: 70000 - 65536 = 4464.
    Fog_Set(true, 0, 70000, 100);
    EXPECT_EQ(Fog_Get().start, 4464.0f);
    EXPECT_EQ(GpuState_BitsFloat(CGpuState::GetRenderState(GpuRS_FogStart)), 4464.0f);

    // A device without fog: the flag reads false and fog stays off.
    GpuCaps caps;
    caps.fog = false;
    m_device.SetCaps(caps);
    Fog_Set(true, 0, 10, 100);
    EXPECT_FALSE(Fog_Get().enabled);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Fog), 0u);
}

TEST_F(GpuStateTest, RestoringTheDeviceWritesEveryStateAgainWithTheStoredFog)
{
    Fog_Set(true, 0x00FF00, 10, 100);
    // Blending is switched off so that the check for 1 further down can show that the restore puts
    // its own value back instead of keeping the cached one. Fog and texture repeat, in contrast,
    // come through with the values set here.
    CGpuState::SetRenderState(GpuRS_Blend, 0);
    CGpuState::SetRepeatAllSamplers(true);
    VertexBatch_Flush();
    m_device.ClearCalls();
    CGpuState::RestoreDeviceState(false);
    const auto writes = RenderWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0], (std::pair<int, int>{143, 1})) << "normals normalised first";
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_Blend), 1u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_FogColour), 0xFF00FF00u);
    EXPECT_TRUE(Fog_Get().enabled);
    EXPECT_FALSE(TextureFilter_GetCached());
    EXPECT_TRUE(TextureRepeat_GetCached());
    // The invalidation at the end writes every state with a device form.
    ASSERT_GE(writes.size(), 30u);
    // Collecting the state numbers in a set makes repeats collapse, so 29 entries out of the last
    // 29 writes mean that no state was written twice in that final pass.
    std::set<int> last;
    for (size_t i = writes.size() - 29; i < writes.size(); ++i) last.insert(writes[i].first);
    EXPECT_EQ(last.size(), 29u);
    EXPECT_EQ(writes.back(), (std::pair<int, int>{59, -1})) << "the stencil write mask, last in index order";
    EXPECT_FALSE(CGpuState::AnyPending());
}

// The debugger's draw-state report: states 1-35, four little-endian bytes each.
TEST_F(GpuStateTest, RenderStatesAreReportedInIndexOrder)
{
    // The four bytes of the value differ, so a swapped byte order would show: 0x01020304 is stored
    // as 4, 3, 2, 1.
    CGpuState::SetRenderState(GpuRS_StencilMask, 0x01020304u);
    IBuffer buffer;
    EXPECT_EQ(CGpuState::WriteRenderStates(&buffer), 35);
    // 35 states of four bytes make 140. Numbering starts at 1, so state i lies at byte 4 * (i -
    // 1), and the position has to go back to the start before reading.
    ASSERT_EQ(buffer.Seek(1, 0), 140);
    uint8_t bytes[140];
    buffer.Seek(0, 0);
    ASSERT_EQ(buffer.ReadBytes(bytes, 1, 140), 140);
    EXPECT_EQ(bytes[4 * (GpuRS_FillMode - 1)], 3);
    const uint8_t* mask = bytes + 4 * (GpuRS_StencilMask - 1);
    EXPECT_EQ((std::vector<uint8_t>(mask, mask + 4)), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(bytes[4 * (GpuRS_DestBlendAlpha - 1)], 6);
}

TEST_F(GpuStateTest, SettersRecordTheirStates)
{
    // The four flags fill the mask from the lowest bit up, so the first and third give 1 + 4 = 5.
    Render_SetColourWriteMask(true, false, true, false);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_ColourWrite), 5u);
    Render_SetHidden(true);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DepthTest), 0u) << "depth test needs 3D mode too";
    Blend_SetMode(3);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_SrcBlend), 1u);
    EXPECT_EQ(CGpuState::GetRenderState(GpuRS_DestBlendAlpha), 4u);
    CGpuState::SetFilterAllSamplers(false);
    EXPECT_FALSE(TextureFilter_GetCached());
    // The cache holds 0 both for unfiltered sampling and for repeating, so the two zeros checked
    // in this test stand for opposite switches, filter off and repeat on.
    EXPECT_EQ(CGpuState::GetSamplerState(5, GpuSS_MinFilter), 0u);
    CGpuState::SetRepeatAllSamplers(true);
    EXPECT_TRUE(TextureRepeat_GetCached());
    EXPECT_EQ(CGpuState::GetSamplerState(5, GpuSS_AddressV), 0u);
}

} // namespace

}  // namespace GpuState_test
