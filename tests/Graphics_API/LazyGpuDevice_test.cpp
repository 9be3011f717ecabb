// The device made on first need: state set before it exists reaches it in
// order, only operations that need a device make it, and a device that
// cannot be made fails every read instead of pretending.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Graphics_API/LazyGpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace LazyGpuDevice_test {

namespace {

// Counts what the lazy device does through its three callbacks: making the real device, announcing
// its start and reporting failure. The callbacks hold this, so a fixture must stay where it was
// built. The device is declared last, so the fields its callbacks use are built before it and
// outlive it.
struct LazyFixture {
    int made = 0;
    int started = 0;
    int failed = 0;
    // Does not own the device; it stays null until one has been made and is valid only while the
    // lazy device keeps it.
    CRecordingGpuDevice* real = nullptr;
    bool refuse = false;
    bool keepPixels = true;
    CLazyGpuDevice device{[this]() -> std::unique_ptr<IGpuDevice> {
                              // Counted before the refusal check, so made is the number of
                              // attempts, not of successes.
                              ++made;
                              if (refuse) return nullptr;
                              auto d = std::make_unique<CRecordingGpuDevice>();
                              // Read at the moment of making, so a test can still change
                              // keepPixels or refuse after building the fixture.
                              d->SetKeepPixels(keepPixels);
                              real = d.get();
                              return d;
                          },
                          [this](IGpuDevice&) { ++started; }, [this] { ++failed; }};
};

std::vector<std::string> Ops(const CRecordingGpuDevice& d)
{
    std::vector<std::string> ops;
    for (const GpuCall& c : d.Calls()) ops.push_back(c.op);
    return ops;
}

TEST(LazyGpuDevice, StateBeforeTheStartReachesTheDeviceInOrder)
{
    LazyFixture f;
    f.device.BeginFrame();
    f.device.SetRenderState(7, 1);
    // Both writes to state 7 are kept and replayed; the queue does not merge them.
    f.device.SetRenderState(7, 0);
    float m[16] = {};
    m[0] = 2.0f;
    f.device.SetTransform(GpuTransform_View, m);
    m[0] = 9.0f;  // the device keeps its own copy of the matrix
    f.device.SetViewport({1, 2, 30, 40, 0.0f, 1.0f});
    // Target 0 can wait in the queue, whereas a texture as target makes the device, as the next
    // test shows.
    f.device.SetRenderTarget(0, 0);
    f.device.BindTexture(0, 0);
    f.device.BindShader(0);
    f.device.SetFvf(GpuFvf_XyzRhw | GpuFvf_Diffuse);
    EXPECT_EQ(f.made, 0) << "nothing so far needs the device";
    // One frame start, two render states and six other settings make nine.
    EXPECT_EQ(f.device.PendingCount(), 9u);

    f.device.Clear(GpuClear_Target, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(f.made, 1);
    ASSERT_NE(f.real, nullptr);
    EXPECT_EQ(f.started, 1);
    // The queued calls arrive first and in their original order, and the Clear that caused the
    // start comes last.
    EXPECT_EQ(Ops(*f.real),
              (std::vector<std::string>{"BeginFrame", "SetRenderState", "SetRenderState", "SetTransform",
                                        "SetViewport", "SetRenderTarget", "BindTexture", "BindShader", "SetFvf",
                                        "Clear"}));
    const std::vector<GpuCall> states = f.real->CallsNamed("SetRenderState");
    EXPECT_EQ(states[1].args, (std::vector<double>{7, 0})) << "the later value wins";
    EXPECT_EQ(f.real->CallsNamed("SetTransform")[0].args[1], 2.0) << "the matrix as it was when set";
    EXPECT_EQ(f.real->CallsNamed("SetViewport")[0].args, (std::vector<double>{1, 2, 30, 40, 0, 1}));

    // Made once: later calls go straight through.
    f.device.SetRenderState(8, 3);
    f.device.Clear(GpuClear_Target, 0, 1.0f, 0);
    EXPECT_EQ(f.made, 1);
    EXPECT_EQ(f.device.PendingCount(), 0u);
    // Two replayed from the queue and one passed straight through.
    EXPECT_EQ(f.real->CallsNamed("SetRenderState").size(), 3u);
}

TEST(LazyGpuDevice, EveryOperationThatNeedsTheDeviceMakesIt)
{
    // Each entry makes one call on a device that does not exist yet. Where the call returns a
    // handle, it must be one from the real device, so not 0.
    const std::vector<std::pair<std::string, std::function<void(CLazyGpuDevice&)>>> cases = {
        {"Caps", [](CLazyGpuDevice& d) { d.Caps(); }},
        {"DropsPixels", [](CLazyGpuDevice& d) { d.DropsPixels(); }},
        {"Clear", [](CLazyGpuDevice& d) { d.Clear(GpuClear_Target, 0, 1.0f, 0); }},
        {"Present", [](CLazyGpuDevice& d) { d.Present(); }},
        {"CreateTexture", [](CLazyGpuDevice& d) { EXPECT_NE(d.CreateTexture(4, 4, false), 0u); }},
        {"CreateTextureOfFormat", [](CLazyGpuDevice& d) { EXPECT_NE(d.CreateTextureOfFormat(4, 4, true, 9), 0u); }},
        {"ReadTexture (frame)",
         [](CLazyGpuDevice& d) {
             std::vector<uint32_t> out;
             d.ReadTexture(0, 0, 0, 1, 1, out);
         }},
        {"CreateVertexBuffer", [](CLazyGpuDevice& d) { EXPECT_NE(d.CreateVertexBuffer(64, true), 0u); }},
        {"DrawPrimitiveUp",
         [](CLazyGpuDevice& d) {
             // Three vertices of five floats each, which is the stride of 20 bytes passed below.
             const float v[3 * 5] = {};
             d.DrawPrimitiveUp(4, 1, v, 20);
         }},
        {"BuildShader", [](CLazyGpuDevice& d) { d.BuildShader({"void main(){}", "void main(){}", {}}); }},
        {"CreateVertexDeclaration", [](CLazyGpuDevice& d) { d.CreateVertexDeclaration({GpuVertexElement{}}, 12); }},
        {"SetShaderFloats",
         [](CLazyGpuDevice& d) {
             const float x[4] = {};
             d.SetShaderFloats(0, x, 4);
         }},
        {"SetRenderTarget (a texture)", [](CLazyGpuDevice& d) { d.SetRenderTarget(0, 5); }},
    };
    for (const auto& [name, call] : cases) {
        // Each case needs a fresh fixture, because a device is made only once.
        LazyFixture f;
        // Leaves one call in the queue, so the check on the first recorded call can tell whether
        // the queue was replayed before the operation.
        f.device.SetRenderState(1, 1);
        call(f.device);
        EXPECT_EQ(f.made, 1) << name;
        ASSERT_NE(f.real, nullptr) << name;
        EXPECT_EQ(f.real->Calls().front().op, "SetRenderState") << name << ": state first, then the call";
    }
}

// Whether images need decoding for the device is the real device's answer:
// a device that keeps no pixels spares every texture page its decoding.
TEST(LazyGpuDevice, DropsPixelsWhenTheRealDeviceDoes)
{
    // In the last row no device can be made, and the answer is false although keepPixels is false
    // too: pixels count as dropped only when a real device says so.
    const struct {
        bool keepPixels, refuse, drops;
    } cases[] = {{true, false, false}, {false, false, true}, {false, true, false}};
    for (const auto& k : cases) {
        LazyFixture f;
        f.keepPixels = k.keepPixels;
        f.refuse = k.refuse;
        EXPECT_EQ(f.device.DropsPixels(), k.drops) << k.keepPixels << k.refuse;
    }
}

TEST(LazyGpuDevice, ReleasesAndFrameEndsBeforeTheStartNeedNoDevice)
{
    LazyFixture f;
    // No device exists, so nothing can have been created under these handles, and a release gives
    // no reason to make one.
    f.device.ReleaseTexture(3);
    f.device.ReleaseVertexBuffer(3);
    f.device.ReleaseShader(3);
    f.device.UnmapVertexBuffer(3);
    f.device.BeginFrame();
    f.device.EndFrame();
    EXPECT_EQ(f.made, 0);
}

TEST(LazyGpuDevice, ADeviceThatCannotBeMadeFailsEveryReadAndIsToldOnce)
{
    LazyFixture f;
    f.refuse = true;
    // Queued before the failure, so the final check of PendingCount covers dropping old entries as
    // well as refusing new ones.
    f.device.SetRenderState(1, 1);
    std::vector<uint32_t> out;
    // The first call that needs the device, and so the one that makes the single attempt. The
    // calls after it must fail from the remembered result.
    EXPECT_FALSE(f.device.ReadTexture(0, 0, 0, 1, 1, out));
    EXPECT_EQ(f.device.CreateTexture(4, 4, false), 0u);
    EXPECT_EQ(f.device.CreateVertexBuffer(16, false), 0u);
    EXPECT_EQ(f.device.MapVertexBuffer(1, 0, 16, 0), nullptr);
    EXPECT_FALSE(f.device.Present());
    // Before the attempt this call would be queued; after the failure it reports false.
    EXPECT_FALSE(f.device.BeginFrame());
    EXPECT_FALSE(f.device.SetRenderTarget(0, 0));
    const GpuShaderBuild build = f.device.BuildShader({"a", "b", {}});
    EXPECT_EQ(build.shader, 0u);
    // A failed build must name a stage, so -1 is not accepted alongside shader 0.
    EXPECT_NE(build.failedStage, -1);
    EXPECT_FALSE(f.device.Start());
    EXPECT_EQ(f.made, 1) << "no second attempt";
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(f.started, 0);
    EXPECT_EQ(f.device.PendingCount(), 0u) << "nothing kept for a device that will never come";
}

TEST(LazyGpuDevice, StateThatPilesUpWithoutADrawMakesTheDevice)
{
    LazyFixture f;
    // Fills the queue exactly to its limit, which must not yet make the device.
    for (size_t i = 0; i < CLazyGpuDevice::kMaxPending; ++i) f.device.SetRenderState(1, uint32_t(i));
    EXPECT_EQ(f.made, 0);
    f.device.SetRenderState(1, 7);
    ASSERT_EQ(f.made, 1);
    EXPECT_EQ(f.device.PendingCount(), 0u);
    // The full queue plus the call that overflowed it: nothing is lost, and the check below shows
    // the overflowing call, with value 7, arriving last.
    EXPECT_EQ(f.real->CallsNamed("SetRenderState").size(), CLazyGpuDevice::kMaxPending + 1);
    EXPECT_EQ(f.real->CallsNamed("SetRenderState").back().args[1], 7.0);
}

} // namespace

}  // namespace LazyGpuDevice_test
