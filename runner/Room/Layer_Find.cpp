#include "Room/Layer_Find.h"

// Rooms hold no layers until the layer module builds them, so no lookup
// finds one.
CRoomLayer* Layer_FindById(CGameRoom*, int32_t)
{
    return nullptr;
}

CRoomLayer* Layer_FindByName(CGameRoom*, const char*)
{
    return nullptr;
}
