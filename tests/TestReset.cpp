// Every test starts from the same runner state, whatever ran before it in
// the process: a fatal error's quit request, a room or game-end request, the
// switches, the run state and the game's tables never carry over. The suite
// also runs as one process (scripts/test), so a leak shows as a failure.
#include "TestReset.h"
#include "Run/Platform_Step.h"

#include <gtest/gtest.h>

#include "Animation/EventData.h"
#include "Animation/SkeletonAtlasPages.h"
#include "Animation/Kit/SkSkeleton.h"
#include "Archive/GameHeader.h"
#include "Buffer/Buffer.h"
#include "Code/Code_State.h"
#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VM_Debug.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Try.h"
#include "DataStructures/DataStructures.h"
#include "Debug/Breakpoint.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Font/Font.h"
#include "Graphics/Graphics_Reset.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "Host/Host_Events.h"
#include "IAP/Purchase_Events.h"
#include "Steam/Steam.h"
#include "IO/AsyncEvent_Delivery.h"
#include "Host/Host_Dialogs.h"
#include "Host/Host_Pads.h"
#include "IO/IO_Reset.h"
#include "Language/Language.h"
#include "Networking/Http.h"
#include "Object/Event_Current.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Option/GameChange.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Particle/Particle.h"
#include "Particle/Particle_Shape.h"
#include "Path/Path.h"
#include "Room/GameRoom.h"
#include "Room/Layer_State.h"
#include "Room/RoomInstanceAccess.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Pending.h"
#include "Room/Room_State.h"
#include "Room/Room_Table.h"
#include "Run/Event_Dispatch.h"
#include "Run/GameSave.h"
#include "Run/RunLoop_State.h"
#include "Run/Run_Frame.h"
#include "Room/Camera.h"
#include "Run/Run_Room.h"
#include "Script/Script_Table.h"
#include "Sound/Audio.h"
#include "Background/Background.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_VectorDraw.h"
#include "Support/Random.h"
#include "Timeline/TimeLine.h"

void TestReset_RunnerState()
{
    // A quit posted by an earlier test (a fatal error's) is taken here.
    while (Host_PumpEvents(nullptr)) {
    }
    Http_Shutdown();
    VM_LocalsPoolReset();
    VM_ResetRunState();
    VM_ResetDebugState();
    VM_ResetExceptionState();
    GC_ResetState();
    Code_ResetState();
    Language_Reset();
    Random_Reset();
    SkBone_SetYDown(0);
    // The system's pads and dialogs again (the IO reset below empties the
    // pad table and the dialogs waiting).
    Host_SetPads(nullptr);
    Host_SetDialogs(nullptr);
    // Asynchronous events reach the instances, whatever an earlier test
    // routed them to.
    AsyncEvent_SetDispatcher(&Event_DispatchAsync);
    // No store, no products or purchases, the store not activated.
    Purchase_Reset();
    Steam_Reset();
    Run_FreeCarriedInstances();
    Run_ClearQueues();
    Instance_FreeAll();
    RoomArray_SetLength(0);
    // The room module: no current room, the templates freed, the drawing,
    // views and layers at their start values.
    Room_Reset();
    CCameraManager::Clear();
    CCameraManager::DeleteScratchInstance();
    Camera_SetDefaultId(-1);
    TimeLine_FreeAll();
    Path_ResetAll();
    // Particle types, systems and the effect systems; the shape images of
    // an earlier game and the textures of its device.
    Particle_Init();
    Particle_ResetShapes();
    ObjectLists_Free();
    ObjectLists_FreeSpare();
    Object_FreeAll();
    Code_Variable_Reset();
    Script_FreeTable();
    // A global object left by an earlier test's game would be taken over by
    // the next load, with that game's slot count and values.
    GlobalScriptObject_Free();
    // The builtins registered next follow the archive generation; a loaded
    // archive's pre-scan sets the Steam flag (every test run counts as a game
    // change with an exit game), and it decides which builtins register.
    Archive_ResetFlags();
    Event_ResetState();
    Error_ResetState();
    Error_ClearLastRuntimeMessage();
    Error_ClearDialogRecord();
    // The runner's own consoles, no log files; no debugger link state or
    // breakpoints left by an earlier test.
    Console_Reset();
    DebugLink_Reset();
    Breakpoint_Reset();
    RunState_Init();
    // The run module: frame, timers, pause step, queued load and the rest.
    Run_Reset();
    CommandLineSwitches switches;
    switches.headless = true;
    Switches_Set(switches);
    Runner_SetGameChangeWithExit(true);
    Sprite_SetDrawingInstance(nullptr);
    SkeletonAtlas_Reset();
    EventData_Reset();
    Sprite_Reset();
    Sprite_ResetShapeMasks();
    Background_FreeAll();
    // Fonts and the text state: the default font's texture id is gone with
    // the textures of an earlier test.
    Text_Shutdown();
    Font_Reset();
    // A device left open by a game run would mix the next test's context.
    Sound_Reset();
    // Buffers and queued group files of an earlier test; ids count from 0.
    Buffer_Reset();
    TextureGlobalScale_Reset();
    PNG_FreeImage();
    // Drawing: sprites, fonts, backgrounds, sounds and buffers above have
    // let go of their textures and vertex data.
    Graphics_Reset();
    // Pads, gestures, dialogs, the achievement cache, keys, buttons, the
    // typed string, the remap table, the record file, the virtual buttons,
    // the high scores, paths chosen in file dialogs and the file_find_first
    // list.
    IO_Reset();
    // Last, once everything above has let go of its maps and queues: no
    // data structure carries over, ids count from 0 and the precision is
    // the start's.
    DataStructures_Reset();
}

namespace {

class CResetListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TestReset_RunnerState(); }
};

const bool s_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CResetListener);
    return true;
}();

} // namespace
