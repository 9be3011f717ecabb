// One frame of Varnholt's game room, run in-process on the off-screen GL
// device with its code linked: the room alone (0); with three notifications,
// a crew member's main panel with its work row unfolded and a facility's
// status panel with its upgrade button (1); with the pause menu and its help
// picture over it (2).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "BenchVarnholtRun.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"
#include "scripts/notifications.h"

namespace {

using namespace varnholt;
using kit::Val;

void SetG(int slot, double v) { kit::Global(slot) = Val(v).v; }
void Set(int32_t id, int slot, double v) { kit::ObjSet(id, slot, Val(v).v); }
double GetB(int32_t id, int b) { return kit::Num(kit::ObjGetB(id, b).v); }

// Runs a builtin as the game does, with no instance as self.
int32_t Create(double x, double y, int object)
{
    static RValue result;
    kit::Ctx c(nullptr, nullptr, scr::show_notification, &result);
    return int32_t(kit::Num(c.Call(fn::instance_create, {x, y, object})));
}

// The crew member's main panel and a fridge's status panel, open, with the
// pointer on the work icon so its row stays unfolded.
void OpenPanels()
{
    const int32_t member = int32_t(kit::Num(kit::ObjGetB(obj_parent_character, bvar::id).v));
    Set(member, var::mouseOver, 1);
    Set(member, var::life, 1);
    kit::ObjSet(member, var::work, Val(0.5).v, kit::Index2(0, 1));
    const int32_t main = Create(GetB(member, bvar::x), 2400, obj_ui_main);
    Set(main, var::host, member);
    const int32_t fridge = int32_t(kit::Num(kit::ObjGetB(obj_fridge, bvar::id).v));
    Set(fridge, var::mouseOver, 1);
    Set(fridge, var::level, 4);
    Set(fridge, var::stat1, 40);
    Set(fridge, var::upgradePoints, 3);
    Set(fridge, var::active, 1);
    Set(fridge, var::damage, 0);
    kit::ObjSet(obj_wastes, var::amount, Val(50).v);
    const int32_t panel = Create(GetB(fridge, bvar::x), GetB(fridge, bvar::y) - 70, obj_active_ui);
    Set(panel, var::host, fridge);
    const int32_t upgrade = Create(GetB(panel, bvar::x) + 78, GetB(panel, bvar::y) - 74, obj_ui_upgrade);
    Set(upgrade, var::host, fridge);
    Run_Frame();
    SetG(var::mouseX, GetB(main, bvar::x) + 79);
    SetG(var::mouseY, GetB(main, bvar::y) - 75);
}

void BM_VarnholtGameRoomFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    varnholt_bench::CVarnholtRun run;
    std::string why;
    if (!run.Open(why) || !run.ToMenu()) {
        state.SkipWithError(why.empty() ? "the menu never came" : why.c_str());
        return;
    }
    SetG(var::survival, 0);
    for (int k = 0; k < 3; ++k) kit::SetElement(kit::Global(var::team), k, Val(k + 1).v);
    Run_GotoRoom(rm_game);
    for (int i = 0; i < 3; ++i) Run_Frame();
    if (Run_CurrentRoomIndex() != rm_game) {
        state.SkipWithError("the game room never came");
        return;
    }
    SetG(var::controler, 1);
    kit::ObjSet(obj_camera, var::zoomChoice, Val(2).v);
    const int mode = int(state.range(0));
    if (mode >= 1) {
        static RValue result;
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &result);
        for (int i = 0; i < 3; ++i) notifications::Raise(c, i, Val("notification"), -1);
        for (int i = 0; i < 60; ++i) Run_Frame();
        OpenPanels();
    }
    if (mode == 2) {
        SetG(var::pauseMenu, 1);
        kit::ObjSet(obj_control_panel, var::showHelp, Val(1).v);
    }
    for (int i = 0; i < 60; ++i) Run_Frame();
    for (auto _ : state) Run_Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarnholtGameRoomFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
