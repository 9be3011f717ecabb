// The room module's state: the current room, the pending room request, the
// view being drawn, the legacy tile id counter and the layer system's
// globals. The module owns it; others reach it through the accessors of
// Room/GameRoom.h, Room/Room_Pending.h, Room/View.h and Room/Layer_State.h
// (the current room inline: every instance walk starts from it).
#pragma once
#include <cstdint>

class CInstance;
class CGameRoom;

struct LayerGlobals {
    int32_t targetRoom = -1;
    int32_t layerIdCounter = 0;
    int32_t largestLoadedLayerId = 0;
    int32_t elementIdCounter = 0;
    uint32_t globalTileMask = 0x7FFFFFFF;
    bool forceDepth = false;
    int32_t forcedDepth = 0;
    CInstance* scriptInstance = nullptr;
};

struct Room_State {
    // The current room, null while no room runs.
    CGameRoom* current = nullptr;
    // Pending new-room request (see Room/Room_Pending.h); none at start.
    int32_t pendingRoom = -1;
    // The view being drawn (view_current); 0 at start.
    int viewCurrent = 0;
    // Legacy tile ids: a new tile or tile entry takes ++counter.
    int32_t lastTileId = 0;
    LayerGlobals layers;
};
extern Room_State g_Room;
