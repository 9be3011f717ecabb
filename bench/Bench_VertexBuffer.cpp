// Script vertex buffers: 100,000 vertices (position_3d, colour, texcoord)
// written through the builtin handlers by the validating and by the fast
// writers; and a 65,536-vertex triangle list drawn each frame by
// vertex_submit, copied through the draw batch, against its frozen copy,
// on the GL device on Mesa (EGL, off-screen).
#include <benchmark/benchmark.h>

#include "BenchGl.h"

#include <memory>

#include "Code/Builtin_Table.h"
#include "Function/Function_Groups.h"
#include "Graphics/GpuState.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"

namespace {

// Calls the vertex builtins through their handlers, as a script would, and times the building and
// the drawing of vertex buffers. One builder object fills the builtin table, makes a vertex
// format, looks up the handlers, writes the vertices with them and frees it all when it goes. The
// device is global state: it is set before the builder is made and stays set until the builder is
// gone.
BuiltinHandler Handler(const char* name)
{
    int32_t id = -1;
    Builtin_FindByName(name, &id);
    return Builtin_GetEntry(id)->handler;
}

void Invoke(BuiltinHandler h, std::initializer_list<double> values)
{
    // There is room for five arguments, so a call may pass no more than that; the longest one here
    // passes four.
    RValue args[5];
    int n = 0;
    for (double v : values) RValue_SetReal(&args[n++], v);
    RValue result;
    RValue_SetReal(&result, 0);
    h(&result, nullptr, nullptr, n, args);
}

struct Builders {
    BuiltinHandler begin, end, position, colour, texcoord, submit, freeze;
    double format = 0;

    Builders()
    {
        // Emptying the table first lets the registrations start from nothing. The elements are
        // added in the order in which Fill writes them: 12 + 4 + 8 = 24 bytes a vertex.
        Code_Function_Free();
        VertexBuffer_RegisterBuiltins();
        VertexFormat_RegisterBuiltins();
        VertexFormat_BeginBuild();
        VertexFormat_AddToBuild(VertexType_Float3, VertexUsage_Position);
        VertexFormat_AddToBuild(VertexType_Colour, VertexUsage_Colour);
        VertexFormat_AddToBuild(VertexType_Float2, VertexUsage_TexCoord);
        format = double(VertexFormat_EndBuild());
    }
    // Keeps plain handler pointers, so it runs after the choice of writers and before Fill or any
    // other use of them.
    void Refresh()
    {
        begin = Handler("vertex_begin"), end = Handler("vertex_end");
        position = Handler("vertex_position_3d"), colour = Handler("vertex_colour");
        texcoord = Handler("vertex_texcoord"), submit = Handler("vertex_submit"), freeze = Handler("vertex_freeze");
    }
    void Fill(double buffer, int vertices, int width)
    {
        Invoke(begin, {buffer, format});
        for (int i = 0; i < vertices; ++i) {
            // With a width of 640, vertices 3, 4 and 5 land at (3, 1), (4, 1) and (5, 2): moving
            // the third one down gives the triangle an area.
            const double x = i % width, y = (i / 3) % width;
            Invoke(position, {buffer, x, y + (i % 3 == 2 ? 1 : 0), 0});
            Invoke(colour, {buffer, 0xFFFFFF, 1});
            Invoke(texcoord, {buffer, 0, 0});
        }
        Invoke(end, {buffer});
    }
    ~Builders()
    {
        // The choice of writers outlives this object, so it is set back for the next benchmark.
        VertexBuffer_SetValidatingWriters(true);
        VertexBuffer_FreeAll();
        VertexFormat_FreeAll();
        Code_Function_Free();
    }
};

void BM_VertexWriters(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    GpuDevice_Set(&device);
    {
        Builders b;
        VertexBuffer_SetValidatingWriters(state.range(0) == 0);
        b.Refresh();
        const double buffer = VertexBuffer_Create(32768);
        for (auto _ : state) b.Fill(buffer, 100000, 640);
        state.counters["vertices/s"] =
            benchmark::Counter(double(state.iterations()) * 100000.0, benchmark::Counter::kIsRate);
    }
    GpuDevice_Set(nullptr);
}

void BM_VertexSubmit_Gl(benchmark::State& state)
{
    CBenchGl gl;
    if (!gl.Open(state, 640, 480)) return;
    GpuDevice_Set(gl.device.get());
    VertexBatch_FreeAll();
    CGpuState::Reset();
    {
        Builders b;
        b.Refresh();
        const double buffer = VertexBuffer_Create(65536 * 24);
        b.Fill(buffer, 65536, 640);
        // Freezing comes after Fill has ended the buffer and before the loop, so its cost stays
        // out of the frame times.
        if (state.range(0) == 1) Invoke(b.freeze, {buffer});
        for (auto _ : state) {
            gl.device->BeginFrame();
            Invoke(b.submit, {buffer, 4, -1});
            // Flushing before the frame ends puts the batched vertices into the frame that is
            // being timed.
            VertexBatch_Flush();
            VertexBatch_EndFrame();
            gl.device->Present();
        }
        state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
}

} // namespace

// 0 validating writers, 1 fast writers.
BENCHMARK(BM_VertexWriters)->Arg(0)->Arg(1)->ArgName("fast")->Unit(benchmark::kMillisecond);
// 0 submitted through the batch, 1 frozen.
BENCHMARK(BM_VertexSubmit_Gl)->Arg(0)->Arg(1)->ArgName("frozen")->Unit(benchmark::kMillisecond)->Iterations(20);
