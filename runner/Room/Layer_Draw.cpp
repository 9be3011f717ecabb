// Layers draw nothing until the layer module is built: no room has layers
// before then, so these are never reached.
#include "Room/Layer_Draw.h"

void Layer_DrawAll(const RoomDrawRect&) {}

bool Layer_DrawEventPass(const RoomDrawRect&, int, int, bool)
{
    return false;
}
