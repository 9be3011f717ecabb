// One step's gamepad poll with every slot connected: four controllers and
// eight joysticks (half of them mapped), against a fake pad host. The
// connection events of the set-up are drained before timing.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Archive/GameHeader.h"
#include "Host/FakePads.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"

static void BM_GamepadPoll12Slots(benchmark::State& state)
{
    CFakePads pads;
    GameHeader_Get().featureMask = ~0ull;
    Host_SetPads(&pads);
    GamepadMapping_Parse("0300000000000000000000000000bbbb,Mapped,platform:linux,a:b0,b:b1,x:b2,y:b3,"
                         "dpup:h0.1,dpdown:h0.4,leftx:a0,lefty:a1,rightx:a2,righty:a3,");
    for (int i = 0; i < 4; ++i) pads.PlugController(i);
    for (int i = 0; i < 8; ++i) {
        pads.PlugJoystick(100 + i, i % 2 ? "0300000000000000000000000000bbbb" : "0300000000000000000000000000aaaa",
                          32, 1, 6);
        pads.joysticks[100 + i].state.buttons[i] = 1;
    }
    Gamepad_BuildTable(8);
    Gamepad_Poll();
    AsyncEvent_SetDispatcher(nullptr);
    AsyncRequests_Pump();
    int64_t connected = 0;
    for (int i = 0; i < Gamepad_GetCount(); ++i) connected += Gamepad_GetSlot(i)->Connected();
    for (auto _ : state) {
        Gamepad_Poll();
        benchmark::DoNotOptimize(Gamepad_GetSlot(11)->ButtonValue(0));
    }
    state.counters["connected_slots"] = double(connected);
    Gamepad_Shutdown();
    GamepadMapping_Clear();
    Host_SetPads(nullptr);
}
BENCHMARK(BM_GamepadPoll12Slots);
