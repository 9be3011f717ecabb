// Copies between render targets and the frame on the GL device (EGL on
// Mesa). A copy of the same size takes the nearest texel in place of a
// filtered four: it must give every byte the filtered copy gives, between
// targets and into and out of the frame (whose rows GL keeps bottom first),
// while a copy that scales is still filtered.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Graphics/GlDeviceFixture.h"
#include "Host/Host_GlDevice.h"

namespace GlDevice_Copies_test {

namespace {

constexpr int kSize = 16;

class GlCopies : public CGlDeviceFixture<> {
public:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kSize, kSize));
        for (GpuTexture& t : m_targets) {
            t = m_device->CreateTexture(kSize, kSize, true);
            ASSERT_NE(t, 0u);
        }
        m_device->BeginFrame();
    }
    void TearDown() override
    {
        Host_GlNearestSameSizeCopies(true);
        for (GpuTexture t : m_targets)
            if (t) m_device->ReleaseTexture(t);
        CloseDevice();
    }
    std::vector<uint32_t> Read(GpuTexture t)
    {
        std::vector<uint32_t> out;
        EXPECT_TRUE(m_device->ReadTexture(t, 0, 0, kSize, kSize, out));
        return out;
    }
    GpuTexture m_targets[2] = {};
};

// Every pixel its own colour and alpha, so that a row or column out of place,
// or a blend of neighbours, shows.
std::vector<uint32_t> Pattern()
{
    std::vector<uint32_t> p(size_t(kSize) * kSize);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint32_t(i * 2654435761u) ^ uint32_t(i << 24);
    return p;
}

TEST_F(GlCopies, SameSizeCopiesGiveTheFilteredCopysBytes)
{
    const GpuRect whole{0, 0, kSize, kSize};
    const std::vector<uint32_t> pattern = Pattern();
    // Source and target: 1 and 2 the render targets, 0 the frame.
    struct Route {
        const char* name;
        int from, to;
    };
    const Route routes[] = {{"target to target", 1, 2}, {"target to frame", 1, 0}, {"frame to target", 0, 2}};
    for (const Route& r : routes) {
        std::vector<uint32_t> results[2];
        for (int nearest = 0; nearest < 2; ++nearest) {
            Host_GlNearestSameSizeCopies(nearest != 0);
            const GpuTexture source = r.from ? m_targets[r.from - 1] : 0, target = r.to ? m_targets[r.to - 1] : 0;
            ASSERT_TRUE(m_device->UploadTexture(m_targets[0], 0, 0, kSize, kSize, pattern.data()));
            // The frame as a source holds the pattern by a copy the other way.
            if (source == 0) {
                ASSERT_TRUE(m_device->StretchCopy(m_targets[0], whole, 0, whole)) << r.name;
            }
            const uint64_t before = Host_GlNearestCopies();
            ASSERT_TRUE(m_device->StretchCopy(source, whole, target, whole)) << r.name;
            EXPECT_EQ(Host_GlNearestCopies() - before, uint64_t(nearest)) << r.name;
            results[nearest] = Read(target);
        }
        EXPECT_EQ(results[0], pattern) << r.name << ": the filtered copy";
        EXPECT_EQ(results[1], pattern) << r.name << ": the nearest texel";
    }
}

// Columns of black and white halved: each pixel takes two texels' mean.
TEST_F(GlCopies, ACopyThatScalesIsStillFiltered)
{
    std::vector<uint32_t> stripes(size_t(kSize) * kSize);
    for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = i % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    ASSERT_TRUE(m_device->UploadTexture(m_targets[0], 0, 0, kSize, kSize, stripes.data()));
    const uint64_t before = Host_GlNearestCopies();
    ASSERT_TRUE(m_device->StretchCopy(m_targets[0], GpuRect{0, 0, kSize, kSize}, m_targets[1],
                                      GpuRect{0, 0, kSize / 2, kSize}));
    EXPECT_EQ(Host_GlNearestCopies(), before);
    const std::vector<uint32_t> out = Read(m_targets[1]);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            const uint32_t green = (out[size_t(y) * kSize + x] >> 8) & 0xFF;
            EXPECT_TRUE(green > 0x70 && green < 0x90) << x << ", " << y << ": " << std::hex << out[size_t(y) * kSize + x];
        }
}

} // namespace

} // namespace GlDevice_Copies_test
