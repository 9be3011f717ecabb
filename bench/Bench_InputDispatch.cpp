// One frame's keyboard and mouse dispatch over 1,000 instances whose object
// has key, key-press, key-release, any-key, global button, press and
// release, and enter/leave events: the input update, the walk over key codes
// 8-255 and the mouse phases, with every handler a counted native call.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "Archive/GameArchive.h"
#include "IO/Input_State.h"
#include "Main/Runner.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Run/Event_DispatchInput.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Frame.h"
#include "archive/ArchiveChunks.h"
#include "archive/TestLink.h"

#include "BenchGame.h"

using namespace archive;

namespace {

constexpr int kInstances = 1000;

int64_t s_handlers = 0;

void Handler(CInstance*, CInstance*)
{
    ++s_handlers;
}

void BM_DispatchInputFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    Runner_SetGameChangeWithExit(true);

    CTestLink link;
    link.AddCode("brl_Object_Input_0", Handler);
    link.Install();
    ObjectDesc d{.name = "listener"};
    // Keyboard A, any key and no key; key press and release of A and any;
    // global left button, press and release; enter and leave.
    d.events = {{5, 65, 0}, {5, 1, 0}, {5, 0, 0}, {9, 65, 0}, {9, 1, 0}, {10, 65, 0}, {10, 1, 0},
                {6, 50, 0}, {6, 53, 0}, {6, 56, 0}, {6, 10, 0}, {6, 11, 0}, {6, 12, 0}, {6, 13, 0}};
    CArchiveWriter w = MinimalArchive();
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {std::optional<ObjectDesc>(d)});
    std::vector<uint8_t> image = w.Build();
    BenchGame_Load(image);
    ObjectLists_Rebuild();

    CGameRoom room;
    Room_SetCurrent(&room);
    Room_SetPending(-1);
    for (int i = 0; i < kInstances; ++i) room.CreateInstance(float(i % 640), float(i / 640), 0);
    IO_ResetAllForTests();
    IO_Update();

    bool down = false;
    int64_t frames = 0;
    for (auto _ : state) {
        // Alternate frames press and release A and the left button, and move
        // the pointer, so every phase has work.
        down = !down;
        if (down) {
            IO_OnKeyDown(65, false);
            IO_OnMouseDown(1, 10, 10);
        } else {
            IO_OnKeyUp(65);
            IO_OnMouseUp(1, 10, 10);
        }
        IO_OnMouseMove(down ? 10 : 600, 10);
        IO_Update();
        Keyboard_DispatchEvents();
        Mouse_DispatchEvents();
        ++frames;
    }
    state.counters["handlers_per_frame"] = double(s_handlers) / double(frames ? frames : 1);
    state.counters["instances"] = kInstances;

    Run_ClearQueues();
    Instance_FreeAll();
    room.activeInstances = RoomInstanceList{};
    Room_SetCurrent(nullptr);
    ObjectLists_Free();
    ObjectLists_FreeSpare();
    Object_FreeAll();
    GameArchive_Get().image = nullptr;
    GameData_Free();
    CTestLink::Uninstall();
}
BENCHMARK(BM_DispatchInputFrame)->Unit(benchmark::kMicrosecond);

} // namespace
