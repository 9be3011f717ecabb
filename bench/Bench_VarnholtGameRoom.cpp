// Varnholt's game room run in-process on the off-screen GL device (EGL on
// Mesa's software rasteriser), 1920 x 1080, with every scenery layer, the
// night overlay and its lights, and whatever crew and facilities the game
// has: the time of one frame at zoom 1 over the whole base and at zoom 2
// inside it, by day and by night, and the texture memory the room's pages
// take once drawn.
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
#include "Graphics/PlatformTexture.h"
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

using CGameRun = varnholt_bench::CVarnholtRun;


// Bytes of every device texture made so far (render targets included: the
// application surface and the overlay's surface).
double TextureMiB(bool targets)
{
    double bytes = 0;
    for (PlatformTexture* t = D3DTexture_First(); t; t = t->next)
        if (t->texture != 0 && t->renderTarget == targets) bytes += double(t->width) * double(t->height) * 4;
    return bytes / (1024.0 * 1024.0);
}

void Set(int object, int slot, double v) { kit::ObjSet(object, slot, kit::Val(v).v); }

// Arguments: zoom (1 or 2), night (0 day at 12:00, 1 night at 23:00 with
// the full overlay), weather (0 clear; 3 a blizzard: the fog, snow and
// blizzard layers, three full-room shader passes).
void BM_VarnholtSceneryFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CGameRun run;
    std::string why;
    if (!run.Open(why) || !run.ToGameRoom()) {
        state.SkipWithError(why.empty() ? "the game room never came" : why.c_str());
        return;
    }
    const bool night = state.range(1) == 1;
    kit::Global(varnholt::var::time) = kit::Val(night ? 23 : 12).v;
    Set(varnholt::obj_game_control, varnholt::var::tempTime, night ? 23 : 12);
    Set(varnholt::obj_game_control, varnholt::var::secondsRatio, 0.01);
    Set(varnholt::obj_lightning, varnholt::var::dayAlpha, night ? 0.8 : 0);
    Set(varnholt::obj_camera, varnholt::var::targetX, 9300);
    kit::ObjSetB(varnholt::obj_camera, varnholt::bvar::x, kit::Val(9300).v);
    Set(varnholt::obj_camera, varnholt::var::zoomChoice, double(state.range(0)));
    Set(varnholt::obj_game_control, varnholt::var::weather, double(state.range(2)));
    for (int i = 0; i < 240; ++i) Run_Frame();  // the zoom settles, every page is up
    for (auto _ : state) Run_Frame();
    state.counters["texture_MiB"] = TextureMiB(false);
    state.counters["target_MiB"] = TextureMiB(true);
}
BENCHMARK(BM_VarnholtSceneryFrame)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the rasteriser works on its own threads
    ->MinTime(3);

} // namespace
