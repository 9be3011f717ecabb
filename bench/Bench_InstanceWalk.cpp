// The cost of one frame's walk over a room's instances as the room grows:
// the draw pass of an older-format room (every draw-event walk and the
// default drawing of each instance) and a lookup of every instance by id,
// over 1,000 to 100,000 instances. Both grow linearly: the per-instance
// figures stay level.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "Background/Background.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/CCode.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Main/Runner.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Room/GameRoom.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Pending.h"
#include "Room/Room_Table.h"
#include "Run/Run_Room.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Timeline/TimeLine.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

#include "BenchGame.h"

using namespace archive;

namespace {

// A 1280 × 960 room of n instances of one sprite object at four depths.
std::vector<uint8_t> RoomImage(int n)
{
    HeaderDesc header;
    header.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(header);
    w.Chunk("OBJT").Data().clear();
    std::vector<std::optional<ObjectDesc>> objects;
    for (int k = 0; k < 4; ++k) objects.push_back(ObjectDesc{.name = "obj" + std::to_string(k), .sprite = 0,
                                                               .depth = 150 - 100 * k});
    WriteObjects(w, objects);
    // No views: the room is drawn whole, every instance through the default
    // draw (with views switched on and none visible nothing would be drawn).
    RoomDesc room{.name = "bench", .caption = "", .width = 1280, .height = 960, .flags = 0};
    std::vector<RoomInstanceDesc> instances;
    for (int i = 0; i < n; ++i)
        instances.push_back({.x = (i * 37) % 1280, .y = (i * 53) % 960, .object = i % 4, .id = 100001 + i});
    room.instances = instances;
    WriteRooms(w, {room});
    return w.Build();
}

// The game of RoomImage(n) loaded and started on the recording device.
struct WalkGame {
    CBenchQuietConsoles quiet;
    CRecordingGpuDevice device;

    explicit WalkGame(int n)
    {
        Runner_SetGameChangeWithExit(true);
        Switches_Get().headless = false;
        GpuDevice_Set(&device);
        VertexBatch_FreeAll();
        CGpuState::Reset();
        float identity[16];
        Mat4_Identity(identity);
        Transform_SetMatrix(Transform_World, identity);
        image = RoomImage(n);
        BenchGame_Load(image);
        const int32_t spriteIndex = Sprite_AppendSlot();
        std::vector<uint32_t> pixels(16 * 16, 0xFFFF0000u);
        Sprite_Get(spriteIndex)->LoadFromPixels(pixels.data(), 16, 16, 1, false, false, false, 0, 0, true);
        Room_SetPending(-1);
        Run_StartGame();
        device.SetRecording(false);
    }
    ~WalkGame()
    {
        Run_FinishGame();
        Run_FreeCarriedInstances();
        Run_ClearQueues();
        Instance_FreeAll();
        Room_Free();
        TimeLine_FreeAll();
        ObjectLists_Free();
        ObjectLists_FreeSpare();
        Object_FreeAll();
        Code_FreeCreationCodes();
        SurfaceStack_Reset();
        SurfaceTable_FreeAll();
        Background_FreeAll();
        Sprite_Reset();
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GameArchive_Get().image = nullptr;
        GameData_Free();
        GpuDevice_Set(nullptr);
    }
    std::vector<uint8_t> image;
};

// One frame's draw: the eight draw-event walks over every instance and the
// default drawing of each, through the recording device (which keeps no
// calls), so the time is the runner's own. Linear in the instance count:
// instances drawn per second stay level from 1,000 to 100,000.
void BM_InstanceWalk_RoomDraw(benchmark::State& state)
{
    const int n = int(state.range(0));
    WalkGame game(n);
    for (auto _ : state) {
        game.device.BeginFrame();
        Room_Draw();
        VertexBatch_EndFrame();
        game.device.Present();
    }
    state.SetComplexityN(n);
    state.counters["instances/s"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstanceWalk_RoomDraw)
    ->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Every instance looked up by id once (what a script naming instances by
// id costs): level per lookup however many the room holds.
void BM_InstanceWalk_FindEveryId(benchmark::State& state)
{
    const int n = int(state.range(0));
    WalkGame game(n);
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < n; ++i) found += Instance_Find(100001 + i) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstanceWalk_FindEveryId)
    ->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

} // namespace
