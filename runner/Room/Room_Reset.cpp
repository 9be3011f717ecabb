/*
 * Returns the room module to its start state. Pending requests and cached instance pointers go
 * before Room_Free destroys the templates.
 */
#include "Room/Room_State.h"

#include "Room/GameRoom.h"
#include "Room/Layer_State.h"
#include "Room/RoomInstanceAccess.h"
#include "Room/Room_Draw.h"
#include "Room/Room_Pending.h"
#include "Room/Room_Table.h"

void Room_Reset()
{
    Room_ClearPending();
    RoomInstances_ForgetLiveMembers();
    Room_Free();
    g_Room.lastTileId = 0;
    RoomDraw_ResetState();
    Layer_ResetState();
}
