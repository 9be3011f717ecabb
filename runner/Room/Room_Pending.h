// The room change that the step asked for, applied at the end of the frame.
#pragma once
#include <cstdint>

// Pending new-room request: -1 none, -100 end the game, -200 restart,
// -400 end the game (fatal room error, aborted error, game change),
// 0 or more switch to that room.
extern int32_t Run_PendingRoom;

// A request as it stands: a room number, or one of the codes above (a
// saved request put back, a saved game's request).
void Room_SetPending(int32_t request);
// No request (-1).
void Room_ClearPending();
// End the game (-100).
void Room_RequestGameEnd();
// Restart the game (-200).
void Room_RequestGameRestart();
// End the game after a fatal room error or a game change (-400).
void Room_RequestAbort();
