// Dispatching the Step event to 10,000 instances of 10 objects: one pass over
// the per-event object list, each object's instances, the eligibility test
// and the handler lookup through the parent chain (half of the objects
// inherit their Step handler from a parent).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "Archive/GameArchive.h"
#include "Main/Runner.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Frame.h"
#include "archive/ArchiveChunks.h"
#include "archive/TestLink.h"

#include "BenchGame.h"

using namespace archive;

namespace {

constexpr int kObjects = 10;
constexpr int kInstances = 10000;

int64_t s_steps = 0;

// Only counts, so the measured time is nearly all dispatch.
void Step(CInstance*, CInstance*)
{
    ++s_steps;
}

void BM_DispatchStep(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    Runner_SetGameChangeWithExit(true);

    CTestLink link;
    link.AddCode("brl_Object_Step_0", Step);
    link.Install();
    // Objects 0-4 have a Step handler; 5-9 are their children without one.
    std::vector<std::optional<ObjectDesc>> objects;
    for (int i = 0; i < kObjects; ++i) {
        ObjectDesc d{.name = "obj" + std::to_string(i)};
        // Event 3, 0 is the pair the timed loop dispatches. Object 7, for example, gets parent 7 -
        // 5 = 2.
        if (i < kObjects / 2) d.events = {{3, 0, 0}};
        else d.parent = i - kObjects / 2;
        objects.push_back(d);
    }
    CArchiveWriter w = MinimalArchive();
    // Emptied first, so the chunk holds only the objects written next.
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, objects);
    std::vector<uint8_t> image = w.Build();
    BenchGame_Load(image);
    ObjectLists_Rebuild();

    CGameRoom room;
    Room_SetCurrent(&room);
    Room_SetPending(-1);
    // Each object gets 1,000 instances. Instance 1283 lands at x 3, y 2 with object 3.
    for (int i = 0; i < kInstances; ++i) room.CreateInstance(float(i % 640), float(i / 640), i % kObjects);

    for (auto _ : state) {
        // Taken once before the walk, so all instances of a pass are tested against the same
        // stamp.
        const uint64_t stamp = Run_BeginDispatchPass();
        const int32_t count = ObjectLists_Count(3, 0);
        const int32_t* items = ObjectLists_Items(3, 0);
        for (int32_t k = 0; k < count; ++k) {
            CObjectType* object = ObjectType_Find(items[k]);
            // The next link is read after the handler has run, which relies on Step leaving the
            // instance lists alone.
            for (auto* n = object->m_instances.first; n; n = n->next)
                if (n->value->IsEligible(stamp)) Event_PerformSelf(n->value, n->value, 3, 0);
        }
    }
    state.counters["handlers"] = benchmark::Counter(double(s_steps), benchmark::Counter::kIsRate);

    Run_ClearQueues();
    Instance_FreeAll();
    // The room still lists the instances just freed, so its list is emptied before the local room
    // is destroyed.
    room.activeInstances = RoomInstanceList{};
    Room_SetCurrent(nullptr);
    ObjectLists_Free();
    ObjectLists_FreeSpare();
    Object_FreeAll();
    // The image bytes belong to a local vector that dies on return, so the global archive must not
    // keep pointing at them.
    GameArchive_Get().image = nullptr;
    GameData_Free();
    CTestLink::Uninstall();
}
BENCHMARK(BM_DispatchStep)->Unit(benchmark::kMicrosecond);

} // namespace
