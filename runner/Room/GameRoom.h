// A run-time room. Only what the frame and the instances use is here yet;
// the room module fills in the rest.
#pragma once
#include "Room/RoomInstanceList.h"

class CInstance;

class CGameRoom {
public:
    int GetSpeed() const { return speed; }

    // A new instance of the object at (x, y) with the next instance id, in
    // the active list by depth and in the id map. No events run.
    CInstance* CreateInstance(float x, float y, int objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, int depth, int objectIndex);
    // Out of the id map and its list, then deleted.
    void DeleteInstance(CInstance* instance);
    // Deletes the instances of the active list that are marked destroyed.
    void PurgeDestroyedInstances();
    // Moves every instance whose deactivated flag disagrees with its list.
    void ApplyActivation();

    int speed = 30;  // steps per second (room_speed)
    RoomInstanceList activeInstances;
    RoomInstanceList deactivatedInstances;
};

// The current room, null while no room runs.
extern CGameRoom* Run_Room;
