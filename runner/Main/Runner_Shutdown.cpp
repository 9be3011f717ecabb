// The shutdown list. The order matters: later steps free what earlier ones
// still use (instances before objects, sprites before textures, the device
// before the window, buffers last).
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsJoint.h"
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/ScriptObjectMode.h"
#include "Background/Background.h"
#include "Buffer/Buffer.h"
#include "Code/Builtin_Table.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "Code/Constants.h"
#include "Code/GC.h"
#include "Code/VM.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "DataStructures/DataStructures.h"
#include "Debugger/Debugger.h"
#include "Debug/Profiler.h"
#include "Extension/DLL_Table.h"
#include "Extension/Extension_Table.h"
#include "Font/Font.h"
#include "Graphics/DebugOverlay.h"
#include "Graphics/Display.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/TextureList.h"
#include "Graphics/Shader.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"
#include "Graphics/Window.h"
#include "IO/File_Legacy.h"
#include "IO/Gesture.h"
#include "IO/HighScore.h"
#include "IO/Input.h"
#include "Javascript/Object_Pool.h"
#include "Main/CommandLine.h"
#include "Main/Runner.h"
#include "Main/Shell.h"
#include "Motion/MotionGrid.h"
#include "Networking/Http.h"
#include "Networking/Network.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Particle/Particle.h"
#include "Path/Path.h"
#include "Room/Room_Table.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Room.h"
#include "Script/Script_Table.h"
#include "Sound/Audio.h"
#include "Sprite/Sprite.h"
#include "Steam/Steam.h"
#include "IO/AchievementCache.h"
#include "Javascript/JS_Environment.h"
#include "Timeline/TimeLine.h"

namespace {
// Reads the loaded game header, so it is asked only near the top of the list, well before
// GameData_Free.
bool ObjectModeGame()
{
    return (GameHeader_Get().infoFlags & InfoFlag_ScriptObjectMode) != 0;
}
} // namespace

// Runs once the main loop has ended and Runner_StopServices has silenced the sound output. Steps
// that save something, such as the achievements and the high scores, stand among the frees and
// must stay ahead of the release of what they write.
void Runner_Shutdown()
{
    Gesture_ResetAll();
    // In object-mode games the script objects go before the data structures and the pool is reset
    // after them. The mode itself is switched off only when the script environment is gone.
    if (ObjectModeGame()) Object_DisposeAll();
    DataStructures_FreeAll();
    if (ObjectModeGame()) ObjectPool_ResetAll();
    JS_FreeEnvironment();
    Code_SetScriptObjectMode(false);
    Platform_SaveAchievementCache();
    Network_CloseAllSockets();
    Http_Shutdown();
    // The records of library functions and extensions go here, in the same order as in the exit
    // hook.
    DllFunctionTable_SetLength(0);
    ExtensionTable_Clear();
    Steam_Shutdown();
    HighScore_SaveIfChanged();
    Constant_FreeAll();
    Code_Function_Free();
    Code_Main_End();
    Code_Variable_Free();
    Grid_FreeAll();
    Room_Free();
    // Instances outside the current table are not reached by this call; the carried ones have
    // their own step next. Both come before the object types that instances refer to.
    Instance_FreeAll();
    Run_FreeCarriedInstances();
    PhysicsJoint_FreeAll();
    FixtureTemplate_FreeAll();
    // The object lists are taken down in three stages: this one before the objects, the spare
    // lists after the fonts, and the end after the game data.
    ObjectLists_Free();
    Object_FreeAll();
    ObjectClass_End();
    Particle_Shutdown();
    SpriteClass_End();
    Sprite_FreeAll();
    Input_End();
    Shader_FreeAll();
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
    Display_PrintFpsSummary();
    Background_Shutdown();
    // Sprites and backgrounds are already gone at this point, so no owner is left that could still
    // draw with these textures.
    TextureList_FreeAll();
    Script_FreeAll();
    Variable_FreeBuiltins();
    Font_Shutdown();
    Text_Shutdown();
    ObjectLists_FreeSpare();
    File_CloseAllLegacy();
    TimeLine_FreeAll();
    Path_ModuleReset();
    GameData_Free();
    // The mixer reads the sounds while output runs, so the output has to be stopped before this
    // step.
    Audio_FreeSounds();
    ObjectLists_End();
    Debugger_Close();
    g_Profiler.Free();
    Graphics_Shutdown();
    // The handle is null when start-up ended before a window was made. After the destruction the
    // window layer is told, so that it does not go on using the old handle.
    if (IHostVideo* window = Window_GetHandle()) {
        Window_Destroy(window);
        Window_SetDestroyed();
    }
    // Does nothing on this host.
    Runner_ShutdownGdiplus();
    VM_End();
    Buffer_FreeAll();
    // Comes last: from here the exit hook returns at once instead of freeing the same tables
    // again. An exit before this line would still run those frees.
    Runner_SetGameUp(false);
}
