// The room change that the step asked for, applied at the end of the frame.
#pragma once
#include <cstdint>

// Pending new-room request: -1 none, -100 end the game, -200 restart,
// -400 end the game (fatal room error, aborted error, game change),
// 0 or more switch to that room.
extern int32_t Run_PendingRoom;
