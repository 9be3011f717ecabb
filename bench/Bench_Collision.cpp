// The collision phase among 5,000 moving instances of two objects joined by
// a collision handler: the instance tree against the pairwise object scan.
// Every instance moves each iteration, as in a busy room.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <vector>

#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/CompiledGameLink.h"
#include "Object/Collision_Events.h"
#include "Object/Collision_Tree.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/GameOptions.h"
#include "Room/GameRoom.h"
#include "Run/GameArchive_Load.h"
#include "Sprite/Sprite_Table.h"
#include "archive/ArchiveChunks.h"
#include "archive/SpriteChunk.h"
#include "archive/TestLink.h"

using namespace archive;

namespace {

// The benchmark writes and loads a small archive whose objects a and b share one 16 by 16 sprite,
// then fills a room with instances of both. Each iteration moves them all and runs the collision
// events, which reach Hit through the test link; Hit only counts, so little of the time is the
// handler's own. The benchmark argument goes into option flag 26, and everything else is set up
// alike for both runs. The link has to be installed before the archive loads.
constexpr int kInstances = 5000;
int64_t s_events = 0;

void Hit(CInstance*, CInstance*)
{
    ++s_events;
}

void BM_CollisionEvents(benchmark::State& state)
{
    const bool tree = state.range(0) != 0;
    CTestLink link;
    link.AddCode("hit", &Hit);
    link.Install();
    HeaderDesc header;
    header.lastInstanceId = 100000;
    CArchiveWriter w = MinimalArchive(header);
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "a", .sprite = 0, .events = {{4, 1, 0}}}, ObjectDesc{.name = "b", .sprite = 0}});
    SpriteDesc square;
    square.name = "square";
    square.width = square.height = 16;
    // The box names its last column and row, so a 16 pixel side ends at 15.
    square.bboxRight = square.bboxBottom = 15;
    square.frames.resize(1);
    WriteSprites(w, {square}, false);
    std::vector<uint8_t> image = w.Build();
    GameHeader_Get() = GameHeader{};
    GameArchive_Get().image = image.data();
    GameArchive_Get().length = image.size();
    GameArchive_Get().link = new CompiledGameLink();
    CompiledGameLink_Fill(GameArchive_Get().link);
    Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);
    if (!LoadGameData()) {
        state.SkipWithError("archive did not load");
        return;
    }
    Options_SetDefaults();
    // Set after the defaults, which would otherwise overwrite it.
    Options_Get().flag[26] = tree;
    ObjectLists_Rebuild();
    auto* room = new CGameRoom();
    Room_SetCurrent(room);

    // The fixed seed gives the tree and the scan the same starting places within one build, so
    // their times can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0, 4000), step(-2, 2);
    std::vector<CInstance*> all;
    for (int i = 0; i < kInstances; ++i) all.push_back(room->CreateInstance(pos(rng), pos(rng), i % 2));
    for (auto _ : state) {
        for (CInstance* inst : all) {
            // The old place is saved before the move, which shifts each axis by 2 at most.
            inst->m_xprevious = inst->m_x;
            inst->m_yprevious = inst->m_y;
            inst->SetPosition(inst->m_x + step(rng), inst->m_y + step(rng));
        }
        Collision_RunEvents();
    }
    state.counters["events/iter"] = benchmark::Counter(double(s_events) / double(state.iterations()));
    // The count is global and the framework may call this function several times, so it must start
    // each run at zero.
    s_events = 0;

    // From here the pointers in all are dead. The instances go before the room they were created
    // in, and the image pointer is cleared before GameData_Free because the local vector owns
    // those bytes.
    Run_ClearQueues();
    Instance_FreeAll();
    RTree_Free();
    delete room;
    Room_SetCurrent(nullptr);
    ObjectLists_Free();
    ObjectLists_FreeSpare();
    Object_FreeAll();
    Sprite_Reset();
    GameArchive_Get().image = nullptr;
    GameData_Free();
    CTestLink::Uninstall();
    Options_SetDefaults();
}

} // namespace

BENCHMARK(BM_CollisionEvents)->Arg(1)->Arg(0)->ArgName("tree")->Unit(benchmark::kMillisecond);
