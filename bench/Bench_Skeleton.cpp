// Skeleton animation per frame: 500 records of a 30-bone chain (a region on
// each bone, every bone turning) posed one frame on and drawn into the
// recording device; and point tests against a skeleton of 4 bounding
// polygons. Reports records per second and nanoseconds per point test.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonSprite.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace {

// Two benchmarks build their own skeletons as JSON text, so no asset files are needed. Load joins
// that text to a small atlas and hands both to a CSkeletonSprite, and CSkeletonInstance objects
// initialised from the sprite do the work. The first benchmark needs the GPU device, batch and
// state set up before anything is loaded, and takes them down again at the end. The second sets up
// no device, as it only poses once and then tests points.
constexpr int kBones = 30;
constexpr int kRecords = 500;

std::string ChainJson()
{
    // Bone b0 is written here without a parent, so the loop below can start each later bone with a
    // comma. The other three lists begin empty and leave the comma out at i = 0.
    std::string bones = R"({"name":"b0"})", slots, skin, timelines;
    for (int i = 1; i < kBones; ++i)
        bones += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string(i - 1) +
                 "\",\"length\":10,\"x\":10}";
    for (int i = 0; i < kBones; ++i) {
        const std::string b = "b" + std::to_string(i);
        slots += std::string(i ? "," : "") + "{\"name\":\"" + b + "\",\"bone\":\"" + b + "\",\"attachment\":\"r\"}";
        skin += std::string(i ? "," : "") + "\"" + b + "\":{\"r\":{\"x\":5,\"width\":10,\"height\":4}}";
        // The angle goes 0, 20, 0 at times 0, 1 and 2, so every bone has a rotation to work out
        // between keys and ends where it began.
        timelines += std::string(i ? "," : "") + "\"" + b +
                     "\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":1,\"angle\":20},{\"time\":2,\"angle\":0}]}";
    }
    return "{\"bones\":[" + bones + "],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin +
           "}},\"animations\":{\"wave\":{\"bones\":{" + timelines + "}}}}";
}

std::string BoxesJson()
{
    std::string slots, skin;
    for (int i = 0; i < 4; ++i) {
        const std::string n = "box" + std::to_string(i);
        // For i = 1 the points run 30,0 50,0 55,10 50,20 30,20 25,10. The left tip at x = 25 is
        // also the right tip of box 0, so neighbouring polygons touch at one point.
        const int o = i * 30;
        // A hexagon 30 wide and 20 high, the next one 30 further on.
        const int pts[12] = {o, 0, o + 20, 0, o + 25, 10, o + 20, 20, o, 20, o - 5, 10};
        std::string v;
        for (int k = 0; k < 12; ++k) v += (k ? "," : "") + std::to_string(pts[k]);
        slots += std::string(i ? "," : "") + "{\"name\":\"" + n + "\",\"bone\":\"root\",\"attachment\":\"" + n + "\"}";
        skin += std::string(i ? "," : "") + "\"" + n + "\":{\"" + n +
                "\":{\"type\":\"boundingbox\",\"vertexCount\":6,\"vertices\":[" + v + "]}}";
    }
    return "{\"bones\":[{\"name\":\"root\"}],\"slots\":[" + slots + "],\"skins\":{\"default\":{" + skin + "}}}";
}

// The region name r must match the attachment name in ChainJson. The boxes skeleton goes through
// the same Load but names no region.
const char* kAtlas = "\npage.png\nsize: 16,16\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                     "r\n  rotate: false\n  xy: 0, 0\n  size: 8, 4\n  orig: 8, 4\n  offset: 0, 0\n  index: -1\n";

std::unique_ptr<CSkeletonSprite> Load(const std::string& json)
{
    // The atlas text follows the JSON directly with no separator, so the two lengths given to
    // LoadFromArchive are what mark the boundary. The 16, 16 repeats the page size written in
    // kAtlas.
    std::vector<uint8_t> block(json.begin(), json.end());
    block.insert(block.end(), kAtlas, kAtlas + std::strlen(kAtlas));
    auto s = std::make_unique<CSkeletonSprite>();
    s->LoadFromArchive(block.data(), json.size(), std::strlen(kAtlas), 0, 16, 16);
    return s;
}

void BM_SkeletonPoseAndDraw500(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    Graphics_ClearTransformsDirty();
    const std::unique_ptr<CSkeletonSprite> sprite = Load(ChainJson());
    if (!sprite->IsValid()) return state.SkipWithError("the chain skeleton does not load");
    // Each instance has its own heap allocation, so its address stays put while the vector grows.
    std::vector<std::unique_ptr<CSkeletonInstance>> records;
    for (int i = 0; i < kRecords; ++i) {
        records.push_back(std::make_unique<CSkeletonInstance>());
        records.back()->InitFromSprite(sprite.get());
    }
    int32_t frame = 0;
    for (auto _ : state) {
        device.BeginFrame();
        // All 500 records share the frame number, which moves on before posing, so every iteration
        // asks for a pose at a new frame.
        ++frame;
        for (int i = 0; i < kRecords; ++i) {
            CSkeletonInstance& r = *records[size_t(i)];
            // Records stand on a grid 40 wide with a spacing of 30: record 41 goes to (30, 30) and
            // the last, 499, to (570, 360).
            r.Pose(frame, float(i % 40) * 30, float(i / 40) * 30, 1, 1, 0, nullptr);
            CSkeletonSprite::DrawSkeleton(r, 0xFFFFFF, 1);
        }
        VertexBatch_EndFrame();
        device.Present();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The instances go first, while the sprite they were initialised from and the device are both
    // still there.
    records.clear();
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_SkeletonPoseAndDraw500)->Unit(benchmark::kMillisecond);

void BM_SkeletonCollidePoint4Polygons(benchmark::State& state)
{
    const std::unique_ptr<CSkeletonSprite> sprite = Load(BoxesJson());
    if (!sprite->IsValid()) return state.SkipWithError("the boxes skeleton does not load");
    CSkeletonInstance r;
    r.InitFromSprite(sprite.get());
    r.Pose(0, 100, 100, 1, 1, 0, nullptr);
    // With fewer polygons the loop would still run but time less work, so the count is checked
    // before any timing.
    if (r.GetNumBounds() != 4) return state.SkipWithError("expected 4 polygons");
    int64_t tests = 0, hits = 0;
    for (auto _ : state) {
        // x sweeps 90 to 219 and y 95 to 125. As 130 and 31 share no factor, the pairs repeat only
        // after 4,030 steps, so all 1,000 points of a batch differ.
        for (int i = 0; i < 1000; ++i)
            hits += r.CollidePoint(0, 100, 100, 1, 1, 0, 90.0f + float(i % 130), 95.0f + float(i % 31)) ? 1 : 0;
        tests += 1000;
    }
    benchmark::DoNotOptimize(hits);
    // A rate inverted is seconds per test: 1,000,000 tests in 0.05 s give 5e-8, which the console
    // shows as 50n.
    state.counters["ns/test"] =
        benchmark::Counter(double(tests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonCollidePoint4Polygons);

} // namespace
