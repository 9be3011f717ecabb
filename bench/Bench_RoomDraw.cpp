// One frame of an older-format room drawn through two views into the
// recording device: 2,000 sprite instances at four depths and 10,000 legacy
// tiles at eight, merged by depth, with the application surface presented.
// Reports frames per second, and the batches and vertices of one frame.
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

constexpr int kInstances = 2000, kTiles = 10000;

// Builds the whole game in memory: four objects, one room with two views, its instances and its
// tiles. The objects use sprite 0 and the tiles background 0, neither of which is written here;
// the caller creates both after loading.
std::vector<uint8_t> RoomImage()
{
    HeaderDesc header;
    header.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(header);
    w.Chunk("OBJT").Data().clear();
    std::vector<std::optional<ObjectDesc>> objects;
    // The depths are 150, 50, -50 and -150. Tile depths are multiples of 100, so each object falls
    // between two tile depths and the drawing has to switch between tiles and instances instead of
    // doing one kind after the other.
    for (int k = 0; k < 4; ++k) objects.push_back(ObjectDesc{.name = "obj" + std::to_string(k), .sprite = 0,
                                                               .depth = 150 - 100 * k});
    WriteObjects(w, objects);
    RoomDesc room{.name = "bench", .caption = "", .width = 1280, .height = 960, .flags = 1};
    // The views show the top left and bottom right quarters of the 1280 x 960 room, side by side
    // in a 1280 x 480 area. What stands in the other two quarters falls outside both.
    room.views[0] = RoomViewDesc{.visible = true, .viewX = 0, .viewY = 0, .viewW = 640, .viewH = 480,
                                 .portX = 0, .portY = 0, .portW = 640, .portH = 480};
    room.views[1] = RoomViewDesc{.visible = true, .viewX = 640, .viewY = 480, .viewW = 640, .viewH = 480,
                                 .portX = 640, .portY = 0, .portW = 640, .portH = 480};
    std::vector<RoomInstanceDesc> instances;
    // The multipliers scatter the instances without random numbers, so every run draws the same
    // room. Instance 100 gets x = 3700 % 1280 = 1140 and y = 5300 % 960 = 500, inside the second
    // view, and object 0.
    for (int i = 0; i < kInstances; ++i)
        instances.push_back({.x = (i * 37) % 1280, .y = (i * 53) % 960, .object = i % 4, .id = 100001 + i});
    room.instances = instances;
    std::vector<RoomTileDesc> tiles;
    // Tiles fill rows of 100, so 10,000 of them cover 1600 x 1600 pixels, more than the room.
    // Neighbours in a row differ in depth, from 400 down to -300, then start again.
    for (int i = 0; i < kTiles; ++i)
        tiles.push_back({.x = (i % 100) * 16, .y = (i / 100) * 16, .background = 0, .width = 16, .height = 16,
                         .depth = 400 - 100 * (i % 8), .id = 10000001 + i});
    room.tiles = tiles;
    WriteRooms(w, {room});
    return w.Build();
}

void BM_RoomDraw_LegacyTwoViews(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    Runner_SetGameChangeWithExit(true);
    Switches_Get().headless = false;
    CRecordingGpuDevice device;
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    float identity[16];
    Mat4_Identity(identity);
    Transform_SetMatrix(Transform_World, identity);

    std::vector<uint8_t> image = RoomImage();
    BenchGame_Load(image);
    // Run-time images: a 16 × 16 sprite and a 32 × 32 tile background.
    const int32_t spriteIndex = Sprite_AppendSlot();
    // Both images must land in slot 0 of their tables, the index the room's data names, so the
    // tables have to be empty at this point. The clean-up at the end empties them again for the
    // next run.
    std::vector<uint32_t> pixels(16 * 16, 0xFFFF0000u);
    Sprite_Get(spriteIndex)->LoadFromPixels(pixels.data(), 16, 16, 1, false, false, false, 0, 0, true);
    Background_Get(Background_Create())->CreateColour(32, 32, 0xFF0000, true);
    Room_SetPending(-1);
    Run_StartGame();

    // One recorded frame gives the batch and vertex figures.
    device.ClearCalls();
    Room_Draw();
    VertexBatch_EndFrame();
    size_t vertices = 0;
    const std::vector<GpuCall> draws = device.Draws();
    // A vertex takes 24 bytes here, so a draw of 144 bytes counts as 6 vertices. This divisor must
    // follow any change of the vertex layout.
    for (const GpuCall& d : draws) vertices += d.bytes.size() / 24;
    // Recording stops before the timed loop, so storing the calls of each frame neither adds to
    // its time nor grows memory.
    device.SetRecording(false);

    // Only drawing is repeated, with no game step between frames. Nothing moves, so the batch and
    // vertex figures of the one recorded frame stand for the timed ones too.
    for (auto _ : state) {
        device.BeginFrame();
        Room_Draw();
        VertexBatch_EndFrame();
        device.Present();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batches/frame"] = double(draws.size());
    state.counters["vertices/frame"] = double(vertices);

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
    // The archive bytes belong to the local vector, so the global pointer is dropped before that
    // vector goes away.
    GameArchive_Get().image = nullptr;
    GameData_Free();
    // This comes last because the surfaces, textures and batches freed above may still need the
    // device, which is itself a local.
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_RoomDraw_LegacyTwoViews)->Unit(benchmark::kMillisecond);

} // namespace
