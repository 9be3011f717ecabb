// Varnholt run in-process for the benchmarks: its archive loaded, its code
// linked, the off-screen GL device, frames on a fake clock so no frame waits,
// and everything the game leaves behind freed by the destructor.
#pragma once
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
#include "Graphics/Window.h"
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

namespace varnholt_bench {

namespace fs = std::filesystem;

// The fake clock moves a microsecond a call and jumps when the runner
// sleeps. The frame wait sleeps to within its margin of the frame's end and
// then reads the clock until the end comes: a sleep here jumps two
// milliseconds past what it was asked, so that spin ends at once instead of
// pumping the window's events a thousand times a frame (real time the game
// would not spend; a frame's time on this clock is 1 ms longer at most).
inline int64_t s_now = 0;
inline int64_t Clock() { return ++s_now; }
inline void Sleep(int64_t us) { s_now += us + 2000; }

// One run of the game from its archive to the menu and on; everything the
// game leaves behind is freed by the destructor.
class CVarnholtRun {
public:
    // Called once the builtins are registered, before the game's names are
    // linked to them: the place to replace a builtin.
    void (*beforeLoad)() = nullptr;

    // In a window when asked (a display must be reachable), else off-screen;
    // the video device is also handed out before the graphics start.
    bool Open(std::string& why, bool window = false, IHostVideo** video = nullptr)
    {
        const fs::path archive(VARNHOLT_ARCHIVE);
        m_save = fs::temp_directory_path() / "varnholt_bench_save";
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        m_oldCwd = fs::current_path();
        fs::current_path(archive.parent_path());
        s_now = 10000000;
        Timer_SetSource(&Clock, &Sleep);
        Timer_Init();
        Switches_Get().headless = false;
        Switches_Get().noAudio = true;
        Frame_ResetState();
        RunState_Get().running = 1;
        Room_SetPending(-1);
        Runner_SetGameFilePath(archive.string());
        Runner_FreeGameDirectory();
        RunState_Get().workingDirectory = archive.parent_path().string() + "/";
        Runner_SetSaveDirectory(m_save.string() + "/");
        Display_SetVirtualScreen(1920, 1080);
        if (window) {
            // The runner's own main window, which window_get_width and the
            // like read, borderless so that the desktop's panels take
            // nothing of it.
            m_window = Window_Create(1920, 1080, 0x4000);
            if (video) *video = m_window;
            if (!m_window || !GR_D3D_Init(m_window, 1920, 1080, 0)) return why = "no window", false;
        } else {
            m_video = Host_CreateVideo(true);
            if (video) *video = m_video.get();
            HostVideoConfig config;
            config.width = 1920, config.height = 1080, config.headless = true;
            if (!m_video || !m_video->Open(config) || !GR_D3D_Init(m_video.get(), 1920, 1080, 0))
                return why = "no off-screen GL context", false;
        }
        if (BuiltinVar_Count() == 0) Variable_InitBuiltins();
        Code_Function_Free();
        std::vector<uint8_t> bytes = CPackedBytes(archive);
        if (bytes.empty()) return why = "no archive at " + archive.string(), false;
        CompiledGameLink_SetSource(&kit::Link_Record(nullptr, 0));
        Builtin_EnsureRegistered();
        if (beforeLoad) beforeLoad();
        m_loaded = std::make_unique<CLoadedArchive>(std::move(bytes));
        if (!m_loaded->result) return why = "the archive did not load", false;
        m_started = true;
        Run_StartGame();
        return true;
    }

    // Through the menu into a new normal game, crew 1, 3 and 4.
    bool ToGameRoom()
    {
        int i = 0;
        for (; i < 2000 && RunState_Get().running && Run_CurrentRoomIndex() != varnholt::rm_mainmenu; ++i) Run_Frame();
        if (Run_CurrentRoomIndex() != varnholt::rm_mainmenu) return false;
        kit::Global(varnholt::var::survival) = kit::Val(0).v;
        RValue team;
        RValue_SetUndefined(&team);
        for (int k = 0; k < 3; ++k) kit::SetElement(team, k, kit::Val(k == 0 ? 1 : k + 2).v);
        RValue_Release(&kit::Global(varnholt::var::team));
        kit::Global(varnholt::var::team) = team;
        Room_SetPending(varnholt::rm_game);
        for (i = 0; i < 10 && Run_CurrentRoomIndex() != varnholt::rm_game; ++i) Run_Frame();
        return Run_CurrentRoomIndex() == varnholt::rm_game;
    }

    // Frames until the main menu has drawn its first frame.
    bool ToMenu()
    {
        for (int i = 0; i < 2000 && RunState_Get().running; ++i) {
            Run_Frame();
            if (Run_CurrentRoomIndex() == varnholt::rm_mainmenu) {
                Run_Frame();
                return true;
            }
        }
        return false;
    }

    ~CVarnholtRun()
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
            if (GlobalScriptObject()) ZuObjectBase_Dispose(GlobalScriptObject());
            GlobalScriptObject_Set(nullptr);
            MemoryManager_Free(Ini_Close());
            for (int id = 1; id < FILE_SLOT_COUNT; ++id) File_CloseTextSlot(id);
            CompiledGameLink_SetSource(nullptr);
            Code_Function_Free();
        }
        Graphics_Shutdown();
        m_video.reset();
        if (m_window) Window_Destroy(m_window);
        Runner_SetSaveDirectory("");
        Runner_SetGameFilePath("");
        Runner_FreeGameDirectory();
        if (!m_oldCwd.empty()) fs::current_path(m_oldCwd);
        Room_SetPending(-1);
        Run_ClearRoomIndex();
        RunState_Get().running = 0;
        Switches_Get() = CommandLineSwitches{};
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
    IHostVideo* m_window = nullptr;
    std::unique_ptr<CLoadedArchive> m_loaded;
    fs::path m_save, m_oldCwd;
    bool m_started = false;
};

} // namespace varnholt_bench
