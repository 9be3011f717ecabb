// The room change that the step asked for, applied at the end of the frame.
#pragma once
#include <cstdint>

#include "Room/Room_State.h"

// The requests that are not a room. Their numbers are kept as they are, since
// a saved game stores the pending request as a number.
namespace RoomRequest {
inline constexpr int32_t None = -1;      // no request
inline constexpr int32_t EndGame = -100; // end the game
inline constexpr int32_t Restart = -200; // restart the game
inline constexpr int32_t Abort = -400;   // end after a fatal room error, an aborted error or a game change
} // namespace RoomRequest

// Pending new-room request: one of the RoomRequest codes, or 0 or more to
// switch to that room.
inline int32_t Room_Pending()
{
    return g_Room.pendingRoom;
}

// A request as it stands: a room number, or one of the codes above (a
// saved request put back, a saved game's request).
void Room_SetPending(int32_t request);
// No request.
void Room_ClearPending();
// End the game.
void Room_RequestGameEnd();
// Restart the game.
void Room_RequestGameRestart();
// End the game after a fatal room error or a game change.
void Room_RequestAbort();
