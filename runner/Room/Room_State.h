// The room module's state: the current room, the pending room request, the
// view being drawn, the legacy tile id counter, the layer system's globals,
// the room templates, the drawing of views and the live-member cache of
// with (all). The module owns it; others reach it through the accessors of
// Room/GameRoom.h, Room/Room_Pending.h, Room/View.h, Room/Layer_State.h,
// Room/Room_Table.h and Room/Room_Draw.h (the current room inline: every
// instance walk starts from it). Room_Reset puts it back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Room/Legacy_Draw.h"

class CInstance;
class CGameRoom;
struct RoomInstanceList;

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

// The room templates by index with their names, and the room order.
struct RoomTable {
    std::vector<CGameRoom*> rooms;
    std::vector<std::string> names;
    std::vector<bool> named;
    std::vector<int32_t> order;
    // Templates replaced by room_assign: clones of them may still share
    // their creation code, so they live until the tables are freed.
    std::vector<CGameRoom*> retired;
};

// The drawing of views.
struct RoomViewDraw {
    // The region being drawn (the view's, or the GUI's during the GUI events).
    RoomDrawRect rect;
    // The texture-list id of the surface the current view draws into; -1
    // when it draws into its port.
    int target = -1;
    // The factors applied to every view port while the views are drawn.
    float portScaleX = 1, portScaleY = 1;
    // The last rectangle applied without a 2D camera: x, y, width, height,
    // angle.
    float lastApplied[5] = {0, 0, 0, 0, 0};
    // Nesting of the layer walks (a Draw event drawing the room again).
    int walkDepth = 0;
};

// The live members of a room's active list as last collected, kept while
// neither the list (its stamp) nor any instance's liveness changed: a
// with (all) then copies the array instead of reading every instance.
struct RoomLiveMembers {
    const RoomInstanceList* list = nullptr;
    uint64_t listStamp = 0;
    uint64_t liveness = 0;
    std::vector<CInstance*> live;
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
    RoomTable table;
    RoomViewDraw draw;
    RoomLiveMembers liveMembers;
    // The stamp of the last instance-list change; stamps only grow, so a
    // cached list is never taken for a newer one.
    uint64_t lastListStamp = 0;
};
extern Room_State g_Room;

// Back to the start: no current room, no request, the templates and the
// order freed, the drawing, views, layers and live-member cache at their
// start values (the list stamp goes on growing).
void Room_Reset();
