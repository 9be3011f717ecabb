// Main initialisation: load the game, make the window and the device, show
// the splash and prepare the game. Each step is announced on the quiet console.
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debugger/Debugger.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Window.h"
#include "IO/Input.h"
#include "Main/Runner.h"
#include "Main/Shell.h"
#include "Particle/Particle.h"
#include "Platform/MemoryManager.h"
#include "Platform/ThreadMarker.h"
#include "Run/GameArchive_Load.h"
#include "Run/RunnerLoadGame.h"
#include "Run/Runner_InitGraphics.h"

void Runner_Init()
{
    Console_Quiet()->Output("Create Error Form\n");
    MemoryManager_Init();
    // Set before the archive is loaded, so that a process ending during start-up already goes
    // through the frees of the exit hook.
    Runner_SetGameUp(true);
    // The numbers fill the banner as v1.0(999)[r32908].
    Console_Quiet()->Output("\n***************************************\n"
                           "*     Zunder Games Runner v%d.%d(%d)[r%d]    *\n"
                           "***************************************\t \n",
                           1, 0, 999, 32908);
    Thread_SetMainThreadMarker(true);

    // Has to come first: the pre-scan below reads the loaded image, and the window takes its size,
    // flags and caption from the game header.
    RunnerLoadGame();

    Console_Quiet()->Output("Get Resolution\n");
    Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);

    Console_Quiet()->Output("Create Window\n");
    Window_Create(GameHeader_Get().windowWidth, GameHeader_Get().windowHeight, GameHeader_Get().infoFlags);
    Window_SetCaption(GameHeader_Get().displayName);

    Console_Quiet()->Output("Init Graphics\n");
    // Without graphics the start-up stops here: no input, splash or PrepareGame. The game stays
    // marked as up, so the exit hook still frees its records.
    if (!Runner_InitGraphics()) return;

    Console_Quiet()->Output("IO Init\n");
    IO_Init();
    Console_Quiet()->Output("Process Messages\n");
    // Follows IO_Init because the pump hands key, mouse and touch events straight to the input
    // layer.
    Runner_ProcessMessages();
    Console_Quiet()->Output("Splash!\n");
    Runner_ShowSplash();
    Console_Quiet()->Output("Start Frame\n");
    // The splash begins and ends its own frames, so a new one is opened here for the steps that
    // follow; this function does not end it.
    Screen_BeginFrame();
    Console_Quiet()->Output("Part Create Textures\n");
    Particle_CreateTextures();
    Console_Quiet()->Output("Debug Init Remote Interface\n");
    Console_Quiet()->Output("VM Init\n");
    // Breakpoints and the instruction counter are cleared before the debugger starts, so that
    // nothing it sets up is wiped by the reset.
    Breakpoint_Reset();
    Debug_ResetInstructionCounter();
    if (GameHeader_Get().debuggerDisabled == 0) Debugger_InitFromEnvironment();
    Console_Quiet()->Output("Create Score Form\n");
    Console_Quiet()->Output("Create Load Form\n");
    Console_Quiet()->Output("Do The Work\n");
    PrepareGame();
}
