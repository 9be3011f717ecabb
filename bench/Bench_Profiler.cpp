// What the profiler costs: frames of a headless room of 1,000 instances
// that run a Step handler every step and an Alarm handler every other step,
// with the profiler's frame and step markers around each, the profiler
// started but off (argument 0) and on (argument 1).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "Archive/GameArchive.h"
#include "Code/CCode.h"
#include "Debug/Profiler.h"
#include "Main/Runner.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_Step.h"
#include "Timeline/TimeLine.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "archive/TestLink.h"

#include "BenchGame.h"

using namespace archive;

namespace {

constexpr int kInstances = 1000;

int64_t s_handlers = 0;

void Step(CInstance* self, CInstance*)
{
    ++s_handlers;
    // Only an idle alarm, one below zero, is set. Setting it to 2 on every step would restart the
    // countdown before it could run out, and the Alarm handler would not get its turn.
    if (self->m_alarm[0] < 0) self->m_alarm[0] = 2;
}

void Alarm(CInstance*, CInstance*)
{
    ++s_handlers;
}

void BM_ProfiledFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    Runner_SetGameChangeWithExit(true);
    Switches_Get().headless = false;

    CTestLink link;
    link.AddCode("brl_Object_obj_Step_0", Step);
    link.AddCode("brl_Object_obj_Alarm_0", Alarm);
    link.Install();
    HeaderDesc header;
    header.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(header);
    // The chunk is emptied first so that WriteObjects fills it from its start. The object's name,
    // obj, must match the one inside both handler names given to the link.
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {ObjectDesc{.name = "obj", .events = {{3, 0, 0}, {2, 0, 1}}}});
    RoomDesc room{.name = "bench", .caption = ""};
    std::vector<RoomInstanceDesc> instances;
    for (int i = 0; i < kInstances; ++i)
        instances.push_back({.x = i % 640, .y = i / 640, .object = 0, .id = 100001 + i});
    room.instances = instances;
    WriteRooms(w, {room});
    std::vector<uint8_t> image = w.Build();
    BenchGame_Load(image);
    Room_SetPending(-1);
    Run_StartGame();

    g_Profiler.Start(nullptr, 0);
    // The profiler is started for both arguments and the markers below are called either way, so
    // the two runs differ only in this switch and their difference is the cost of profiling.
    g_Profiler.Enable(state.range(0) != 0);
    for (auto _ : state) {
        // The markers nest: the step opens inside the frame and closes before it, with the game's
        // whole step between them.
        g_Profiler.FrameStart();
        g_Profiler.BeginStep();
        Run_Step();
        g_Profiler.EndStep();
        g_Profiler.FrameEnd();
    }
    // The node count is read before Free, while the profiler still holds what it gathered.
    state.counters["nodes"] = double(g_Profiler.Nodes().size());
    g_Profiler.Free();
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["handlers"] = benchmark::Counter(double(s_handlers), benchmark::Counter::kIsRate);

    // The game's tables are global and outlive this function, so they are emptied here for the
    // next run. The game is finished first, while the room, instances and objects it refers to
    // still exist.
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
    GameArchive_Get().image = nullptr;
    GameData_Free();
    CTestLink::Uninstall();
}
BENCHMARK(BM_ProfiledFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
