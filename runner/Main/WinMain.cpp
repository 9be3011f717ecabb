/*
 * Does the process-wide setup once, then plays games in a loop. Each pass resets the change
 * request and the exit code, settles the game file and the switches, starts the game, runs frames
 * while the running state is 1, and tears the game down again. The loop repeats while a game
 * change is pending, so the exit code returned is that of the last pass.
 */
#include "Main/WinMain.h"

#include "Debug/Console.h"
#include "Graphics/Window.h"
#include "Host/Host_Dialog.h"
#include "Host/Host_Files.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "IO/Input.h"
#include "IO/Runner_Directories.h"
#include "Main/CommandLine.h"
#include "Main/Runner.h"
#include "Main/Shell.h"
#include "Option/Runner_State.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"

namespace {

// An executable "/opt/game/runner" gives "/opt/game/data.win"; a path without a slash gives the
// relative "data.win". When no such file exists, the game path stays as it was.
void FindGameBesideExecutable()
{
    const std::string& exe = Runner_GetExecutablePath();
    size_t cut = exe.rfind('/');
    const std::string path = (cut == std::string::npos ? std::string() : exe.substr(0, cut + 1)) + "data.win";
    if (Host_FileExists(path)) Runner_SetGameFilePath(path);
}

void ApplySwitches()
{
    Console_SetLogFiles(Switches_Get().outputFile.c_str(), Switches_Get().debugOutputFile.c_str());
    Console_SetHeadless(Switches_Get().headless);
    Host_SetDialogsHeadless(Switches_Get().headless);
    MemoryManager_SetHeadless(Switches_Get().headless);
    if (Switches_Get().headless) Host_InstallCrashHandlers(&Runner_HeadlessExceptionFilter);
}

} // namespace

int WinMain(int argc, char** argv)
{
    Host_IgnoreFileSizeSignal();
    Host_IgnoreBrokenPipeSignal();
    Runner_SetMainThread();
    Runner_InstallHooks();
    Runner_SetArguments(std::vector<std::string>(argv, argv + argc));
    Runner_MoveAtFiles();

    do {
        Runner_ClearGameChange();
        Runner_SetExitCode(0);
        // Runs before the command line is parsed, so a game file set by the parse replaces this
        // default.
        FindGameBesideExecutable();
        CommandLine_Parse(Runner_Arguments());
        // Has to follow the parse, since it reads the switches.
        ApplySwitches();
        if (!Runner_GameFilePath().empty()) Runner_SetGameFilePath(Host_GetFullPath(Runner_GameFilePath()));

        if (!Runner_EarlyInit()) break;
        Runner_Init();
        if (IHostVideo* window = Window_GetHandle()) window->Focus();

        while (RunState_Get().running == 1) {
            IO_SaveRawState();
            Run_Frame();
            Runner_ProcessMessages();
        }
        // Leaving the frame loop with any value other than 0 skips this step.
        if (RunState_Get().running == 0) Run_FinishGame();

        Runner_StopServices();
        Runner_PostQuit();
        Runner_Shutdown();
        Runner_PrepareGameChange();
        Run_FreeState();
        Runner_EndFirstRun();
    } while (Runner_GameChangePending());
    Host_SayWhyOnFailure(Runner_ExitCode());
    return Runner_ExitCode();
}
