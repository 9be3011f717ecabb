// Early initialisation, before the game is known.
#include "Code/Code_Variable.h"
#include "Code/Constants.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Window.h"
#include "IO/HighScore.h"
#include "IO/Input.h"
#include "Main/Runner.h"
#include "Main/Shell.h"
#include "Object/Instance_Queues.h"
#include "Particle/Particle.h"
#include "Path/Path.h"
#include "Platform/Timer.h"
#include "Run/Run_State.h"
#include "Sound/Audio.h"
#include "Support/Crc32.h"
#include "Variable/Variable_Registration.h"

// Runs the module initialisers one after another in a fixed order. None of their results is
// tested, so it returns true whatever happens in them.
bool Runner_EarlyInit()
{
    BuiltinImage_RegisterTable();
    Timer_Init();
    Crc32_Init();
    Runner_InitWindowsServices();
    Input_Init();
    Draw_InitCirclePrecision();
    Constant_RegisterBuiltins();
    Window_ResetState();
    Particle_Init();
    Run_InitState();
    LegacySound_Init();
    Variable_InitBuiltins();
    Path_ModuleReset();
    HighScore_Clear();
    Run_ClearQueues();
    // Comes last, so that messages are handled only after the calls above, input and window state
    // among them, have run.
    Runner_ProcessMessages();
    return true;
}
