/*
 * Hands lower layers the functions they call back into: the builtin registrar, the grid check
 * switch, the message pump, the room's view data and the layer hooks. Installing only stores them;
 * the small adapters read the current room or frame timer when called, so they follow room
 * changes.
 */
#include "Main/Runner_Hooks_Builtins.h"

#include "Code/Builtin_Table.h"
#include "DataStructures/DsGrid.h"
#include "Function/Function_Data_Structures.h"
#include "IO/Input_Pump.h"
#include "Main/Builtin_RegisterAll.h"
#include "Main/Shell.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Graphics/Window_ViewPorts.h"
#include "Room/GameRoom.h"
#include "Room/Layer_State.h"
#include "Run/Run_Command.h"
#include "Run/Run_Frame.h"
#include "Room/RoomParts.h"

namespace {

// The running room as the pointer mapping needs it.
void RoomViews(RoomViewInfo* info)
{
    *info = RoomViewInfo{};
    const CGameRoom* room = Room_Current();
    // Without a room the caller gets the defaults set above.
    if (!room) return;
    info->hasRoom = true;
    info->roomWidth = room->width;
    info->roomHeight = room->height;
    // With views off, the size is still reported but no view is marked visible.
    if (!room->viewsEnabled || !room->views) return;
    for (int k = 0; k < 8; ++k) info->viewVisible[k] = room->views[k].visible;
}

void DestroyLayerInstance(CInstance* instance)
{
    Instance_Destroy(instance, true);
}

double GameSpeed()
{
    return Frame_GameTimer().targetRate;
}

} // namespace

void Runner_InstallBuiltinHooks()
{
    Builtin_SetRegistrar(Builtin_RegisterAll);
    DsGrid_SetCheckSwitch(DsBuiltins_SetGridChecks);
    IO_SetMessagePump(&Runner_ProcessMessages);
    Window_SetRoomViewSource(&RoomViews);
    Layer_SetHooks({&DestroyLayerInstance, &GameSpeed});
}
