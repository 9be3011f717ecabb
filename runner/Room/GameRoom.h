// A run-time room. Only what the frame reads is here yet; the room module
// fills in the rest.
#pragma once

class CGameRoom {
public:
    int GetSpeed() const { return speed; }

    int speed = 30;  // steps per second (room_speed)
};

// The current room, null while no room runs.
extern CGameRoom* Run_Room;
