#include "Room/GameRoom.h"

CGameRoom* Run_Room = nullptr;
