// The render-state cache in the forms the gpu builtins use: a stage outside
// 0-7 is neither written nor read, and the blend modes read back as set.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GpuState.h"
#include "Graphics/GpuState_Script.h"
#include "GraphicsFixture.h"

namespace GpuState_Script_test {

namespace {

class GpuStateScriptTest : public CGraphicsTest {
protected:
    // Takes five of the states for the eight stages straight from CGpuState, not through the
    // script functions, so a write made by those functions is seen by a different path.
    static std::vector<uint32_t> Samplers()
    {
        std::vector<uint32_t> all;
        for (uint32_t s = 0; s < kGpuSamplers; ++s)
            for (uint32_t state : {GpuSS_MagFilter, GpuSS_AddressU, GpuSS_MipBias, GpuSS_MaxAniso, GpuSS_MipEnable})
                all.push_back(CGpuState::GetSamplerState(s, state));
        return all;
    }
};

TEST_F(GpuStateScriptTest, AStageOutsideTheSamplersIsNeitherWrittenNorRead)
{
    const std::vector<uint32_t> before = Samplers();
    // The stages are just below and just above the range, far above it, and the lowest 32-bit
    // value, which cannot be negated without overflow.
    for (int32_t stage : {-1, 8, 1000, INT32_MIN}) {
        GpuState_SetSamplerValue(stage, GpuSS_MipEnable, 1);
        GpuState_SetSamplerReal(stage, GpuSS_MipBias, 2.5f);
        GpuState_SetTexFilter(stage, true);
        GpuState_SetTexRepeat(stage, false);
        GpuState_SetTexMaxAniso(stage, 4);
        EXPECT_EQ(Samplers(), before) << stage;
        EXPECT_EQ(GpuState_GetSamplerValue(stage, GpuSS_MaxAniso), -1) << stage;
        EXPECT_EQ(GpuState_GetSamplerReal(stage, GpuSS_MipBias), -1) << stage;
        EXPECT_FALSE(GpuState_GetTexFilter(stage)) << stage;
        EXPECT_FALSE(GpuState_GetTexRepeat(stage)) << stage;
    }
    // Stage 7 is the last one accepted. 2.5 has an exact binary form, so it survives the trip from
    // float to double and can be compared with plain equality.
    GpuState_SetSamplerReal(7, GpuSS_MipBias, 2.5f);
    EXPECT_EQ(GpuState_GetSamplerReal(7, GpuSS_MipBias), 2.5);
    GpuState_SetTexMaxAniso(7, 17);  // out of range: refused
    GpuState_SetTexMaxAniso(7, 16);
    EXPECT_EQ(GpuState_GetSamplerValue(7, GpuSS_MaxAniso), 16);
}

TEST_F(GpuStateScriptTest, BlendModesReadBackAsSetAndSeparateFactorsReadAsNone)
{
    for (int32_t mode : {0, 1, 2, 3}) {
        GpuState_SetBlendMode(mode);
        EXPECT_EQ(GpuState_GetBlendMode(), mode);
    }
    // 5 and 2 are the factors blend mode 1 leaves in the cache, yet with separate alpha factors
    // switched on they no longer read as that mode. The second set has no separate factors but
    // fits none of the modes, so it reads as -1 too.
    GpuState_SetBlendFactors(5, 2, 5, 4, true);
    EXPECT_EQ(GpuState_GetBlendMode(), -1);
    GpuState_SetBlendFactors(2, 2, 2, 2, false);
    EXPECT_EQ(GpuState_GetBlendMode(), -1);
}

} // namespace

} // namespace GpuState_Script_test
