// Room layers: a 1,000 × 1,000 tilemap scrolled under a 640 × 480 view
// (quads and batches of one frame, frames per second), element lookups by id
// among 10,000 elements of a room, and a layer holding a 1,000 × 1,000
// tilemap written to and read back from a saved game.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Background/Background.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/IBuffer.h"
#include "Graphics/GpuState.h"
#include "Platform/MemoryManager.h"
#include "Graphics/Mat4.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_Save.h"
#include "Room/Legacy_Draw.h"

#include "BenchGame.h"

namespace {

// Cells along each side; with 16-pixel tiles the map is 16,000 pixels wide and high.
constexpr int32_t kMapSize = 1000;

// Draws one frame with recording on to count its quads and batches, then times the same drawing
// with recording off. The device, tile table and cells are locals that global state or other
// objects point to, so they must be detached before the function returns.
void BM_Tilemap_ScrolledUnderAView(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CRecordingGpuDevice device;
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    float identity[16];
    Mat4_Identity(identity);
    Transform_SetMatrix(Transform_World, identity);

    // A 64 × 32 tile set of eight 16 × 16 tiles in four columns.
    const int32_t index = Background_Create();
    CBackdrop* set = Background_Get(index);
    set->CreateColour(64, 32, 0xFF00FF, true);
    // One entry per tile, because the set has one frame per tile; the set only borrows this
    // vector's storage.
    std::vector<uint32_t> table = {0, 1, 2, 3, 4, 5, 6, 7};
    set->m_tileWidth = set->m_tileHeight = 16;
    set->m_tileWords[2] = 4;
    set->m_framesPerTile = 1;
    set->m_tileCount = 8;
    set->m_tileData = reinterpret_cast<const uint8_t*>(table.data());

    std::vector<uint32_t> cells(size_t(kMapSize) * kMapSize);
    // Values run from 1 to 7, so no cell is 0, and every third cell also has bit 28 set: cell 0
    // holds 1 with the bit, cell 1 holds 2 without it, cell 7 holds 1 without it.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint32_t(1 + i % 7) | (i % 3 == 0 ? 1u << 28 : 0u);
    CLayerItem map;
    map.kind = LayerElement_Tilemap;
    map.tileSet = index;
    map.width = map.height = kMapSize;
    map.cells = cells.data();

    auto frame = [&](int step) {
        // The view moves 7 pixels across and 5 down per step, so it seldom lines up with the
        // tiles. The remainders keep it inside the map: x stays below 15,360 and y below 15,520.
        // Step 3 gives (21, 15), and at step 2,195 x wraps from 15,365 to 5.
        const int x = (step * 7) % (kMapSize * 16 - 640), y = (step * 5) % (kMapSize * 16 - 480);
        const RoomDrawRect rect{x, y, x + 640, y + 480};
        Tilemap_Draw(rect, nullptr, map, 0, 0, 0);
        VertexBatch_Flush();
    };
    device.ClearCalls();
    frame(3);
    size_t vertices = 0;
    const std::vector<GpuCall> draws = device.Draws();
    // A vertex takes 24 bytes and a quad six vertices, so a draw of 144 bytes counts as one quad.
    for (const GpuCall& d : draws) vertices += d.bytes.size() / 24;
    // Turned off before the loop, so the cost of keeping calls does not enter the frame time.
    device.SetRecording(false);

    int step = 0;
    for (auto _ : state) {
        device.BeginFrame();
        frame(step++);
        VertexBatch_EndFrame();
        device.Present();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // This and the batch count describe the single recorded frame at step 3, not an average over
    // the scroll.
    state.counters["quads/frame"] = double(vertices / 6);
    state.counters["batches/frame"] = double(draws.size());

    // Both borrowed pointers are cleared before anything is freed, as the vectors own that memory.
    map.cells = nullptr;
    set->m_tileData = nullptr;
    Background_FreeAll();
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_Tilemap_ScrolledUnderAView)->Unit(benchmark::kMicrosecond);

void BM_Layer_ElementLookupById(benchmark::State& state)
{
    CGameRoom room;
    CRoomLayer* layer = Layer_Create(&room, 0, "sprites");
    std::vector<int32_t> ids;
    for (int i = 0; i < 10000; ++i) ids.push_back(Layer_AddElement(&room, layer, LayerPool_NewElement(LayerElement_Sprite), false));
    size_t k = 0;
    for (auto _ : state) {
        // A different id each time, so the one-entry cache never answers.
        benchmark::DoNotOptimize(Layer_FindElementInRoom(&room, ids[k], nullptr));
        // 7,919 shares no factor with 10,000, so the walk visits all ids before repeating one: 0,
        // 7919, 5838, 3757 and so on.
        k = (k + 7919) % ids.size();
    }
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Layer_ElementLookupById);

} // namespace

namespace {

void BM_Layer_SaveAndRestoreAMillionCells(benchmark::State& state)
{
    CGameRoom room;
    CRoomLayer* layer = Layer_Create(&room, 0, "Map");
    std::vector<uint32_t> cells(size_t(kMapSize) * kMapSize);
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint32_t(1 + i % 7);
    CLayerItem* map = LayerPool_NewElement(LayerElement_Tilemap);
    map->width = map->height = kMapSize;
    // Unlike the borrowed cells of the scrolling benchmark, this is a separate copy from the
    // memory manager, because the element is handed to the room's layer and the pointer is not
    // cleared afterwards.
    map->cells = static_cast<uint32_t*>(MM_Alloc(cells.size() * 4, false));
    std::memcpy(map->cells, cells.data(), cells.size() * 4);
    Layer_AddElement(&room, layer, map, false);
    // Four bytes a cell make 4,000,000, with 256 more for the rest of the layer's record.
    const int id = Buffer_Create(int(cells.size()) * 4 + 256, BUFFER_GROW, 1);
    IBuffer* buffer = Buffer_Get(id);
    int64_t bytes = 0;
    for (auto _ : state) {
        // Rewinding makes each iteration overwrite the last save instead of appending to it.
        buffer->Seek(BUFFER_SEEK_START, 0);
        CSaveWriter out(buffer);
        Layer_WriteToBuffer(out, layer);
        // Writing began at 0, so the position is the size of the save; it must be taken before the
        // seek back for reading.
        bytes = buffer->Position();
        buffer->Seek(BUFFER_SEEK_START, 0);
        CSaveReader in(buffer);
        LayerSaveRecord record;
        if (!Layer_ReadFromBuffer(in, &record)) state.SkipWithError("the layer did not read back");
        // A new room for each pass keeps restored layers from accumulating. It is destroyed inside
        // the loop, so its teardown is part of the measured time.
        CGameRoom other;
        benchmark::DoNotOptimize(Layer_RestoreSaved(&other, record, false));
    }
    state.counters["bytes"] = double(bytes);
    state.counters["cells/s"] = benchmark::Counter(double(cells.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    Buffer_Delete(id);
}
BENCHMARK(BM_Layer_SaveAndRestoreAMillionCells)->Unit(benchmark::kMillisecond);

} // namespace
