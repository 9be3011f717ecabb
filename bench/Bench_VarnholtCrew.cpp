// Varnholt's game room run in-process on the off-screen GL device, its code
// linked, frames on a fake clock: the time of one frame of rm_game with
// eight crew members at work (two timbermen, a botanic, a scout, an
// engineer, one resting, one eating, one learning), the facilities they use
// stood in by their fields.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CompiledGameLink.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Host/Host_Video.h"
#include "IO/File_Slots.h"
#include "IO/Ini_Current.h"
#include "IO/Runner_Directories.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/Runner_State.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Room/Room_Table.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"
#include "Run/Run_State.h"
#include "Timeline/TimeLine.h"
#include "Variable/Variable_Registration.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

#include "BenchGame.h"
#include "BenchVarnholtRun.h"

namespace {

namespace fs = std::filesystem;

using CCrewRun = varnholt_bench::CVarnholtRun;

RValue Real(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

void Put(int32_t target, int slot, double v, int32_t index = ARRAY_INDEX_NONE)
{
    kit::ObjSet(target, slot, Real(v), index);
}

void PutB(int32_t target, int bvar, double v) { kit::ObjSetB(target, bvar, Real(v)); }

// Into the game room with a crew of three, five more made beside them, and
// every member given a job.
bool ToWork(std::string& why)
{
    using namespace varnholt;
    kit::Val team;
    for (int k = 0; k < 3; ++k) kit::SetElement(team.v, k, kit::Val(double(k + 1)).v);
    RValue_Copy(&kit::Global(var::team), &team.v);
    RValue_SetReal(&kit::Global(var::survival), 0);
    Run_GotoRoom(rm_game);
    Run_Frame();
    if (Run_CurrentRoomIndex() != rm_game) return why = "the game room never came", false;
    RValue result{};
    kit::Ctx c(nullptr, nullptr, 0, &result);
    for (int k = 0; k < 5; ++k) c.Call(fn::instance_create, {7000, 2770, obj_parent_character});
    std::vector<int32_t> crew;
    for (kit::With w(c, obj_parent_character); w.Valid(); w.Next()) crew.push_back(int32_t(kit::Num(c.B(bvar::id).v)));
    if (crew.size() != 8) return why = "not eight members", false;

    Put(obj_fridge, var::amount, 1e6);
    Put(obj_labolatory, var::foodLevel, 0);
    Put(obj_wood, var::amount, 0);
    Put(obj_wastes, var::amount, 0);
    Put(obj_labolatory, var::active, 1);
    Put(obj_labolatory, var::damage, 0);
    Put(obj_powerplant, var::active, 1);
    Put(obj_powerplant, var::damage, 0);
    Put(obj_powerplant, var::level, 1);
    Put(obj_battery, var::amount, 0);
    int capsule = 1;
    for (kit::With w(c, obj_capsule_back); w.Valid(); w.Next()) {
        c.Set(var::capsuleId, kit::Val(capsule++).v);
        c.Set(var::capsuleX, kit::Val(8120).v);
        c.Set(var::offsetY, kit::Val(-50).v);
        c.Set(var::active, kit::Val(1).v);
        c.Set(var::damage, kit::Val(0).v);
    }
    for (int k = 0; k <= 8; ++k) Put(obj_story, var::characterList, 1, k);
    Put(obj_game_control, var::secondsRatio, 0.01);

    const struct {
        double job, x, learn;
    } jobs[] = {{0, 4000, 0}, {0, 3000, 0}, {1, 10000, 0}, {2, 13000, 0},
                {3, 11000, 0}, {4, 8400, 0}, {5, 9500, 0}, {10, 8950, 2}};
    for (size_t k = 0; k < 8; ++k) {
        const int32_t m = crew[k];
        PutB(m, bvar::x, jobs[k].x);
        Put(m, var::life, 0.5);
        Put(m, var::hunger, 0.5);
        Put(m, var::lastWorkId, 9);
        Put(m, var::workId, jobs[k].job);
        Put(m, var::learningId, jobs[k].learn);
        for (int row = 0; row < 4; ++row) Put(m, var::work, 0.5, kit::Index2(row, 1));
    }
    kit::ObjSet(obj_parent_character, var::description, kit::Val("Member").v);
    for (int i = 0; i < 120; ++i) Run_Frame();  // everyone on the way
    return true;
}

} // namespace

// One frame of the game room with eight members at work: step, draw,
// present.
void BM_VarnholtCrewAtWork(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CCrewRun run;
    std::string why;
    if (!run.Open(why) || !run.ToMenu() || !ToWork(why)) {
        state.SkipWithError(why.empty() ? "the menu never came" : why.c_str());
        return;
    }
    for (auto _ : state) Run_Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarnholtCrewAtWork)->Unit(benchmark::kMicrosecond);

namespace {

// The eight rigs each in an animation of its own, standing side by side in
// the camera's view over the base: walking, felling, harvesting, unloading,
// eating, sitting, idle and lying dead.
const char* const kRigAnimations[] = {"walk", "timberman", "botanic", "unload",
                                      "food", "sitting_loop", "idle_1", "death_1_perm"};

// Into the game room (crew 1, 3 and 4), then as many members as asked: the
// three removed for none, five more made beside them for eight.
bool ToRigsInView(CCrewRun& run, int members, std::string& why)
{
    using namespace varnholt;
    if (!run.ToGameRoom()) return why = "the game room never came", false;
    RValue result{};
    kit::Ctx c(nullptr, nullptr, 0, &result);
    if (members == 0) {
        c.Call(fn::instance_destroy, {obj_parent_character});
        Run_Frame();
    } else {
        for (int k = 0; k < members - 3; ++k) c.Call(fn::instance_create, {9000, 2770, obj_parent_character});
    }
    std::vector<int32_t> crew;
    for (kit::With w(c, obj_parent_character); w.Valid(); w.Next()) crew.push_back(int32_t(kit::Num(c.B(bvar::id).v)));
    if (int(crew.size()) != members) return why = "not " + std::to_string(members) + " members", false;
    Put(obj_game_control, var::secondsRatio, 0.01);  // an animation frame per frame
    kit::ObjSet(obj_camera, var::targetX, kit::Val(9300).v);
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(9300).v);
    kit::ObjSet(obj_camera, var::zoomChoice, kit::Val(1).v);
    for (size_t k = 0; k < crew.size(); ++k) {
        const int32_t m = crew[k];
        PutB(m, bvar::x, 8600 + 220 * double(k));
        PutB(m, bvar::speed, 0);
        Put(m, var::life, 0.5);
        Put(m, var::hunger, 0.5);
        Put(m, var::idle, 0);
        Put(m, var::workId, 7);  // no job's code, so no job changes the animation
        kit::ObjSet(m, var::animation, kit::Val(kRigAnimations[k]).v);
    }
    kit::ObjSet(obj_parent_character, var::description, kit::Val("Member").v);
    for (int i = 0; i < 120; ++i) Run_Frame();  // the camera settles, every page is up
    return true;
}

// The animation each member's rig plays, in order.
std::string RigAnimations()
{
    using namespace varnholt;
    RValue result{};
    kit::Ctx c(nullptr, nullptr, 0, &result);
    std::string names;
    for (kit::With w(c, obj_parent_character); w.Valid(); w.Next()) {
        if (!names.empty()) names += ' ';
        names += kit::Text(c.Call(fn::skeleton_animation_get));
    }
    return names;
}

} // namespace

// One frame of the game room (step, draw, present at 1920 x 1080) with the
// argument's number of members in view, each rig animating: 0 gives the
// room alone, so the difference is the rigs' cost. Wall time is the frame;
// CPU time is the whole process's, the rasteriser's threads with it.
void BM_VarnholtRigsInView(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CCrewRun run;
    std::string why;
    const int members = int(state.range(0));
    if (!run.Open(why) || !ToRigsInView(run, members, why)) {
        state.SkipWithError(why.empty() ? "the game room never came" : why.c_str());
        return;
    }
    for (auto _ : state) Run_Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(RigAnimations());
}
BENCHMARK(BM_VarnholtRigsInView)
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()  // the rasteriser's threads count too
    ->MinTime(3);
