// Layer lookups of the current room for instance creation on a layer.
#pragma once
#include <cstdint>

class CGameRoom;
struct CRoomLayer;

// The room's layer with that id; null when none.
CRoomLayer* Layer_FindById(CGameRoom* room, int32_t id);
// The room's layer with that name, ignoring case; null when none.
CRoomLayer* Layer_FindByName(CGameRoom* room, const char* name);
