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

namespace {

namespace fs = std::filesystem;

int64_t s_crewNow = 0;
int64_t Clock() { return ++s_crewNow; }
void Sleep(int64_t us) { s_crewNow += us; }

// One run of the game from its archive to the menu and on; everything the
// game leaves behind is freed by the destructor.
class CCrewRun {
public:
    bool Open(std::string& why)
    {
        const fs::path archive(VARNHOLT_ARCHIVE);
        m_save = fs::temp_directory_path() / "varnholt_bench_crew_save";
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        m_oldCwd = fs::current_path();
        fs::current_path(archive.parent_path());
        s_crewNow = 10000000;
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
        g_Switches.headless = false;
        g_Switches.noAudio = true;
        g_Frame = FrameState{};
        g_RunState.running = 1;
        Run_PendingRoom = -1;
        g_GameFilePath = archive.string();
        Runner_FreeGameDirectory();
        g_RunState.workingDirectory = archive.parent_path().string() + "/";
        Runner_SetSaveDirectory(m_save.string() + "/");
        Display_SetVirtualScreen(1920, 1080);
        m_video = Host_CreateVideo(true);
        HostVideoConfig config;
        config.width = 1920, config.height = 1080, config.headless = true;
        if (!m_video || !m_video->Open(config) || !GR_D3D_Init(m_video.get(), 1920, 1080, 0))
            return why = "no off-screen GL context", false;
        if (g_BuiltinVarCount == 0) Variable_InitBuiltins();
        Code_Function_Free();
        std::vector<uint8_t> bytes = CPackedBytes(archive);
        if (bytes.empty()) return why = "no archive at " + archive.string(), false;
        CompiledGameLink_SetSource(&kit::Link_Record(nullptr, 0));
        Builtin_EnsureRegistered();
        m_loaded = std::make_unique<CLoadedArchive>(std::move(bytes));
        if (!m_loaded->result) return why = "the archive did not load", false;
        m_started = true;
        Run_StartGame();
        return true;
    }

    // Frames until the main menu has drawn its first frame.
    bool ToMenu()
    {
        for (int i = 0; i < 2000 && g_RunState.running; ++i) {
            Run_Frame();
            if (Run_RoomIndex == varnholt::rm_mainmenu) {
                Run_Frame();
                return true;
            }
        }
        return false;
    }

    ~CCrewRun()
    {
        if (m_started) {
            Run_FinishGame();
            Run_FreeCarriedInstances();
            Run_ClearQueues();
            Instance_FreeAll();
            Room_Free();
            TimeLine_FreeAll();
            ObjectLists_Free();
            ObjectLists_FreeSpare();
            Object_FreeAll();
            kit::Result_ReleaseAll();
            m_loaded.reset();
            if (GlobalScriptObject) ZuObjectBase_Dispose(GlobalScriptObject);
            GlobalScriptObject = nullptr;
            MemoryManager_Free(Ini_Close());
            for (int id = 1; id < FILE_SLOT_COUNT; ++id) File_CloseTextSlot(id);
            CompiledGameLink_SetSource(nullptr);
            Code_Function_Free();
        }
        Graphics_Shutdown();
        m_video.reset();
        Runner_SetSaveDirectory("");
        g_GameFilePath.clear();
        Runner_FreeGameDirectory();
        if (!m_oldCwd.empty()) fs::current_path(m_oldCwd);
        Run_PendingRoom = -1;
        Run_RoomIndex = -1;
        g_RunState.running = 0;
        g_Switches = CommandLineSwitches{};
        Timer_SetSource(nullptr, nullptr);
        Timer_Init();
        std::error_code ec;
        fs::remove_all(m_save, ec);
    }

private:
    static std::vector<uint8_t> CPackedBytes(const fs::path& path)
    {
        std::vector<uint8_t> bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            uint8_t buffer[65536];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
            std::fclose(f);
        }
        return bytes;
    }

    std::unique_ptr<IHostVideo> m_video;
    std::unique_ptr<CLoadedArchive> m_loaded;
    fs::path m_save, m_oldCwd;
    bool m_started = false;
};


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
    if (Run_RoomIndex != rm_game) return why = "the game room never came", false;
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
