// A vector sprite of 50 shapes (each a 32-sided polygon: 30 fill triangles
// and 32 fringe edges) drawn 1,000 times into the recording device, with the
// anti-aliasing fringe on (Arg 1) and off (Arg 0): the per-draw cost of
// transforming the meshes and emitting their triangles. The vertices/s
// counters of the two give the fringe's cost as a ratio.
#include <benchmark/benchmark.h>

#include <cmath>

#include "Graphics/Display_Switches.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Sprite/CSprite.h"
#include "archive/VectorBlock.h"

namespace {

constexpr int kDraws = 1000;
constexpr int kShapes = 50;
constexpr int kSides = 32;

// Builds a one-frame block in memory and serialises it, so the benchmark needs no asset file.
// Shape s goes in at position s of the items, which is the number its frame object refers to,
// while its id and depth start at 1.
std::vector<uint8_t> FiftyShapes()
{
    archive::VecBlock b;
    std::vector<archive::VecObject> frame;
    for (int s = 0; s < kShapes; ++s) {
        archive::VecMesh m;
        for (int k = 0; k < kSides; ++k) {
            const double a = 2 * 3.14159265358979 * k / kSides;
            m.fillVertices.push_back({float(400 * std::cos(a)), float(400 * std::sin(a))});
            // The offset is the unit vector pointing outward from the centre through the vertex.
            m.fillFringeOffsets.push_back({float(std::cos(a)), float(std::sin(a))});
            m.fillFringeEdges.push_back(uint32_t(k));
            // The modulo closes the outline: the last edge runs from vertex 31 back to 0.
            m.fillFringeEdges.push_back(uint32_t((k + 1) % kSides));
        }
        // A fan around vertex 0, from (0, 1, 2) to (0, 30, 31), which gives the 30 triangles
        // perDraw counts on.
        for (int k = 1; k + 1 < kSides; ++k) m.fillTriangles.insert(m.fillTriangles.end(), {0, uint32_t(k), uint32_t(k + 1)});
        archive::VecItem shape;
        shape.id = uint32_t(s + 1);
        archive::VecFill fill;
        fill.rgba = 0xFF000000u | uint32_t(s * 5);
        shape.subshapes.push_back({{fill}, {}, {m}});
        b.items.push_back(shape);
        archive::VecObject o;
        o.item = uint32_t(s);
        o.depth = s + 1;
        // Lays the shapes out ten to a row: shape 23 lands at x 2400, y 1600. The step of 800
        // equals the polygon's diameter, so neighbours touch without overlapping.
        o.matrix[2] = float(s % 10) * 800;
        o.matrix[5] = float(s / 10) * 800;
        frame.push_back(o);
    }
    b.frames.push_back(frame);
    return archive::VecBlock_Write(b);
}

void BM_VectorSpriteDraw(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    Screen_SetViewport(0, 0, 1280, 720);
    Draw_EnableVectorAntialias(state.range(0) != 0);

    const std::vector<uint8_t> block = FiftyShapes();
    CSprite sprite;
    if (!sprite.ReadVectorShapes(block.data(), block.size(), 0, 0)) {
        state.SkipWithError("block refused");
        return;
    }
    // Computed from the mesh, not counted by the device: 50 * 90 = 4,500 vertices without the
    // fringe and 50 * (90 + 192) = 14,100 with it, at six per edge. Changing the shapes means
    // changing this too.
    const uint64_t perDraw = uint64_t(kShapes) * (30 * 3 + (state.range(0) ? kSides * 6 : 0));
    for (auto _ : state) {
        device.BeginFrame();
        for (int i = 0; i < kDraws; ++i)
            sprite.DrawVector(0, 0, 0, float(i % 1280), float(i % 720), 1.0f, 1.0f, float(i % 360), 0xFFFFFF, 1.0f);
        VertexBatch_EndFrame();
        device.Present();
    }
    const double draws = double(state.iterations()) * kDraws;
    // Inverting the rate yields time per draw, with the frame's begin, batch end and present
    // spread over its 1,000 draws.
    state.counters["ns/draw"] = benchmark::Counter(draws, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["vertices/s"] = benchmark::Counter(draws * double(perDraw), benchmark::Counter::kIsRate);
    sprite.Clear();
    Draw_EnableVectorAntialias(false);
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    // Comes last because device is a local: the frees above run while it is still installed, and
    // the global must not outlive it.
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_VectorSpriteDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
