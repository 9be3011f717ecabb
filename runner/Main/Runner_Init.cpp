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
    g_QuietConsole->Output("Create Error Form\n");
    MemoryManager_Init();
    Runner_SetGameUp(true);
    g_QuietConsole->Output("\n***************************************\n"
                           "*     Zunder Games Runner v%d.%d(%d)[r%d]    *\n"
                           "***************************************\t \n",
                           1, 0, 999, 32908);
    Thread_SetMainThreadMarker(true);

    RunnerLoadGame();

    g_QuietConsole->Output("Get Resolution\n");
    Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);

    g_QuietConsole->Output("Create Window\n");
    Window_Create(GameHeader_Get().windowWidth, GameHeader_Get().windowHeight, GameHeader_Get().infoFlags);
    Window_SetCaption(GameHeader_Get().displayName);

    g_QuietConsole->Output("Init Graphics\n");
    if (!Runner_InitGraphics()) return;

    g_QuietConsole->Output("IO Init\n");
    IO_Init();
    g_QuietConsole->Output("Process Messages\n");
    Runner_ProcessMessages();
    g_QuietConsole->Output("Splash!\n");
    Runner_ShowSplash();
    g_QuietConsole->Output("Start Frame\n");
    Screen_BeginFrame();
    g_QuietConsole->Output("Part Create Textures\n");
    Particle_CreateTextures();
    g_QuietConsole->Output("Debug Init Remote Interface\n");
    g_QuietConsole->Output("VM Init\n");
    Breakpoint_Reset();
    Debug_ResetInstructionCounter();
    if (GameHeader_Get().debuggerDisabled == 0) Debugger_InitFromEnvironment();
    g_QuietConsole->Output("Create Score Form\n");
    g_QuietConsole->Output("Create Load Form\n");
    g_QuietConsole->Output("Do The Work\n");
    PrepareGame();
}
